/*
 * Runs an Xvfb process for one test and decodes the window dump the server keeps on disk. Starting
 * spawns the server, waits on a pipe for the display number and derives the DISPLAY string and the
 * dump's path from it. Stopping ends and reaps the process, and the destructor and a start without
 * a display number go through it too. Reading a shot needs only the path. The drawing settings go
 * into this process's environment, so they must be in place before SDL opens its video.
 */
#include "xvfb_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>


extern char** environ;

namespace windowtest {

PrivateXvfb::~PrivateXvfb() { stop(); }

bool PrivateXvfb::start(int width, int height, const std::string& screenDir, std::string* reason) {
    int fds[2];
    if (pipe(fds) != 0) {
        *reason = "no pipe";
        return false;
    }
    // The child inherits the pipe's write end under the same descriptor number, so the number can
    // be passed as text.
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb",  "-displayfd", fd,        "-screen", "0",       screen,
                                     "-fbdir", screenDir,   "-nolisten", "tcp",    "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must be closed: while it is open, a server that dies gives no end
    // of file and the loop below waits out its whole timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        // A failed spawn leaves the pid unspecified; -1 keeps stop from signalling some other
        // process.
        pid_ = -1;
        *reason = std::string("Xvfb could not be run: ") + std::strerror(spawned);
        return false;
    }

    // The server writes its display number once it takes connections.
    std::string number;
    pollfd waiting{fds[0], POLLIN, 0};
    for (;;) {
        // The 15 seconds count anew for each byte. The bytes "9", "9", newline give the number 99
        // and the display ":99".
        int ready = poll(&waiting, 1, 15000);
        if (ready <= 0) break;
        char c = 0;
        ssize_t got = read(fds[0], &c, 1);
        if (got <= 0 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        stop();
        *reason = "Xvfb did not report a display";
        return false;
    }
    display_ = ":" + number;
    screenFile_ = screenDir + "/Xvfb_screen0";
    return true;
}

void PrivateXvfb::stop() {
    // Makes a second stop harmless, and keeps kill from a pid of 0 or below, which would address a
    // group of processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool readScreenShot(const std::string& path, ScreenShot* out, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 25 words of 4 bytes: past this check each header word can be read. A file that cannot be
    // opened reads as empty and ends here too.
    if (file.size() < 100) {
        *reason = "no screen file";
        return false;
    }
    // The header is 25 words in the server's byte order, version 7.
    auto word = [&](size_t index, bool bigEndian) {
        const uint8_t* p = &file[index * 4];
        return bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                         : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    };
    // The version word tells the byte order: 7 read the wrong way round is 0x07000000.
    bool big = word(1, true) == 7;
    if (!big && word(1, false) != 7) {
        *reason = "not a window dump";
        return false;
    }
    uint32_t headerSize = word(0, big);
    uint32_t width = word(4, big);
    uint32_t height = word(5, big);
    uint32_t byteOrder = word(7, big);
    uint32_t bitsPerPixel = word(11, big);
    uint32_t bytesPerLine = word(12, big);
    uint32_t redMask = word(14, big);
    uint32_t greenMask = word(15, big);
    uint32_t blueMask = word(16, big);
    uint32_t colours = word(19, big);
    if (bitsPerPixel != 32 || redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF) {
        *reason = "not a 24-bit true-colour screen";
        return false;
    }
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 160 bytes
    // and 256 entries put them at 3232.
    size_t pixelsAt = static_cast<size_t>(headerSize) + static_cast<size_t>(colours) * 12;
    // The offset is tested first, so that the subtraction after it cannot wrap below zero.
    if (pixelsAt > file.size() || static_cast<size_t>(bytesPerLine) * height > file.size() - pixelsAt ||
        bytesPerLine < width * 4) {
        *reason = "the screen file is short";
        return false;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = &file[pixelsAt + static_cast<size_t>(y) * bytesPerLine];
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            // With order 0 the bytes 33 22 11 00 give 0x112233; otherwise 00 11 22 33 do. The
            // padding byte is dropped.
            uint32_t v = byteOrder == 0 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                        : (uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            out->pixels[static_cast<size_t>(y) * width + x] = v;
        }
    }
    return true;
}

std::vector<std::string> softwareDrawingSettings(const std::string& display) {
    return {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
            "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=", "DISPLAY=" + display};
}

void useSoftwareDrawing(const std::string& display) {
    for (const std::string& setting : softwareDrawingSettings(display)) {
        const size_t equals = setting.find('=');
        const std::string name = setting.substr(0, equals);
        const std::string value = setting.substr(equals + 1);
        // An empty value removes the variable instead of setting it to an empty string; the others
        // replace what was inherited.
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace windowtest
