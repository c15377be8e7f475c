#pragma once
// A private X server for the window tests: Xvfb on a display of its own
// choosing, writing its screen to a file that the test reads back.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace windowtest {

class PrivateXvfb {
public:
    PrivateXvfb() = default;
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    // Starts the server with one screen of width x height at 24 bits; false
    // (with the reason) when it cannot start.
    bool start(int width, int height, const std::string& screenDir, std::string* reason);
    void stop();
    // ":N", the DISPLAY to connect to.
    const std::string& display() const { return display_; }
    const std::string& screenFile() const { return screenFile_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string screenFile_;
};

// The screen as Xvfb writes it (an X window dump): 0x00RRGGBB per pixel.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Reads the dump file; false when it is not one this reader knows.
bool readScreenShot(const std::string& path, ScreenShot* out, std::string* reason);

// The settings a game on that display draws with: X11, SDL's own software
// renderer, and the window's pixels sent to the server as they are. SDL would
// otherwise put them through a GL texture, whose driver starts a pool of
// threads that live to the process's exit, where the leak checker's stop of
// every thread has crashed on them.
std::vector<std::string> softwareDrawingSettings(const std::string& display);
// The same settings for this process.
void useSoftwareDrawing(const std::string& display);

}  // namespace windowtest
