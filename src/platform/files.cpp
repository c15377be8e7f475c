#include "platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
std::string gDataRoot = ".";
std::string gUserRoot;
}  // namespace

void setDataRoot(const std::string& path) { gDataRoot = path.empty() ? std::string(".") : path; }
void setUserRoot(const std::string& path) { gUserRoot = path; }
const std::string& dataRoot() { return gDataRoot; }

const std::string& userRoot() {
    if (gUserRoot.empty()) gUserRoot = defaultUserRoot();
    return gUserRoot;
}

std::string defaultUserRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/nembrel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/nembrel";
    return "./nembrel-user";
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        if (!partial.empty() && !isDirectory(partial)) {
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        start = slash + 1;
    }
    return isDirectory(path);
}

}  // namespace platform
