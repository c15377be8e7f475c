#include "platform/url_opener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr size_t MAX_ADDRESS_LENGTH = 255;
constexpr const char* OPENER_PROGRAM = "xdg-open";
// Descriptors above this are not looked at when the child lets go of ours.
constexpr int MAX_INHERITED_DESCRIPTOR = 4096;

UrlOpener gUrlOpener = noUrlOpener();

bool openNothing(void*, const char*) { return false; }

// The opener's full path from PATH, so that the child needs no search
// (only async-signal-safe calls may run between fork and exec).
bool findProgram(const char* program, std::string* path) {
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr || searchPath[0] == '\0') searchPath = "/usr/local/bin:/usr/bin:/bin";
    std::string_view rest(searchPath);
    while (true) {
        size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        if (!folder.empty() && folder[0] == '/') {
            std::string candidate = std::string(folder) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) {
                *path = candidate;
                return true;
            }
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

[[noreturn]] void runOpener(const char* path, char* const* argv, int reportFd) {
    int nullFd = open("/dev/null", O_RDWR);
    if (nullFd >= 0) {
        dup2(nullFd, STDIN_FILENO);
        dup2(nullFd, STDOUT_FILENO);
        if (nullFd > STDERR_FILENO) close(nullFd);
    }
    // The browser gets none of the game's files, sockets or devices.
    for (int fd = STDERR_FILENO + 1; fd < MAX_INHERITED_DESCRIPTOR; ++fd) {
        if (fd != reportFd) close(fd);
    }
    execv(path, argv);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

bool openWithXdg(void*, const char* address) {
    std::string path;
    if (!findProgram(OPENER_PROGRAM, &path)) return false;
    std::vector<std::string> command = urlOpenerCommand(address);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    // The exec closes the report pipe's write end; only a failed exec
    // writes into it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // A second fork leaves the opener to init, so that no zombie is
        // left behind and the game never waits for the browser.
        pid_t opener = fork();
        if (opener == 0) runOpener(path.c_str(), argv.data(), report[1]);
        _exit(opener < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace

UrlOpener xdgUrlOpener() { return UrlOpener{nullptr, openWithXdg}; }
UrlOpener noUrlOpener() { return UrlOpener{nullptr, openNothing}; }

void installUrlOpener(const UrlOpener& opener) { gUrlOpener = opener.open != nullptr ? opener : noUrlOpener(); }
const UrlOpener& installedUrlOpener() { return gUrlOpener; }

bool isWebAddress(std::string_view address) {
    if (address.size() > MAX_ADDRESS_LENGTH) return false;
    size_t schemeLength = 0;
    if (address.starts_with("https://")) schemeLength = 8;
    else if (address.starts_with("http://")) schemeLength = 7;
    else return false;
    if (address.size() == schemeLength) return false;
    for (char c : address) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    return true;
}

bool openUrl(const char* address) {
    if (address == nullptr || !isWebAddress(address)) return false;
    return gUrlOpener.open(gUrlOpener.context, address);
}

std::vector<std::string> urlOpenerCommand(const char* address) { return {OPENER_PROGRAM, address}; }

UrlOpener RecordingUrlOpener::opener() { return UrlOpener{this, record}; }

bool RecordingUrlOpener::record(void* context, const char* address) {
    auto* self = static_cast<RecordingUrlOpener*>(context);
    self->opened.emplace_back(address);
    return self->result;
}

}  // namespace platform
