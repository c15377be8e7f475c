#pragma once
// Opening a web page in the desktop's browser. The address is handed to
// "xdg-open" as one element of its argument vector: no shell ever sees it,
// so nothing in it can become a command.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct UrlOpener {
    void* context = nullptr;
    // True when the opener was started.
    bool (*open)(void* context, const char* address) = nullptr;
};

// Runs "xdg-open <address>" in a process of its own, without waiting for it.
UrlOpener xdgUrlOpener();
// Opens nothing and says so: runs without a desktop (tests, the default).
UrlOpener noUrlOpener();
void installUrlOpener(const UrlOpener& opener);
const UrlOpener& installedUrlOpener();

// An address we hand to the opener: "http://" or "https://" followed by
// printable characters without spaces, at most 255 in all. Anything else
// (a local file, an option word, a control character) is refused.
bool isWebAddress(std::string_view address);

// Opens a web address through the installed opener; false for an address
// that isWebAddress refuses or when the opener could not be started.
bool openUrl(const char* address);

// The program and argument vector the xdg opener runs for an address.
std::vector<std::string> urlOpenerCommand(const char* address);

// Test double: records every address it is asked to open.
class RecordingUrlOpener {
public:
    std::vector<std::string> opened;
    bool result = true;
    UrlOpener opener();

private:
    static bool record(void* context, const char* address);
};

}  // namespace platform
