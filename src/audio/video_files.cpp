/*
 * Builds the bounded, backslash-separated paths of videos and resolves such a path to a real file
 * under the data root. The builders share one formatter that refuses what does not fit, while the
 * finder walks a path component by component and matches each against the folder reached so far,
 * ignoring case.
 */
#include "audio/video_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace {

template <typename... Args>
bool format(char (&path)[VIDEO_PATH_BYTES], const char* pattern, Args... args) {
    // snprintf returns the length it wanted to write, without the end byte: 80 characters fit, 81
    // fail. A cut-off path is emptied so that it cannot name some other file.
    int n = std::snprintf(path, VIDEO_PATH_BYTES, pattern, args...);
    if (n < 0 || static_cast<size_t>(n) >= VIDEO_PATH_BYTES) {
        path[0] = '\0';
        return false;
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The entry of a folder whose name matches without regard to case.
bool findEntry(const std::string& folder, const std::string& name, std::string* found) {
    // An exact match wins when several names differ only in case, and it saves scanning the
    // folder. Otherwise the first match in directory order is taken.
    if (exists(folder + "/" + name)) {
        *found = name;
        return true;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool ok = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            *found = entry->d_name;
            ok = true;
            break;
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool buildFilmPath(const char* name, char (&path)[VIDEO_PATH_BYTES]) {
    if (name == nullptr) return false;
    return format(path, "binks\\%s", name);
}

bool buildCastClipPath(const char* character, const char* clip, char (&path)[VIDEO_PATH_BYTES]) {
    if (character == nullptr || clip == nullptr) return false;
    return format(path, "people\\%s\\%s_%s.bik", character, character, clip);
}

// hostPath is written only once the whole path has been found, so a failed search leaves the
// caller's string alone.
bool findVideoFile(const char* gamePath, std::string* hostPath) {
    if (gamePath == nullptr || gamePath[0] == '\0') return false;
    std::string at = platform::dataRoot().empty() ? std::string(".") : platform::dataRoot();
    std::string component;
    // The loop also handles the end byte, which closes the last component just as a separator
    // does. A trailing separator therefore leaves an empty component and fails.
    for (const char* p = gamePath;; ++p) {
        char c = *p;
        if (c != '\\' && c != '/' && c != '\0') {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            component += c;
            continue;
        }
        // No empty, "." or ".." steps: a video is always below the data folder.
        if (component.empty() || component == "." || component == "..") return false;
        std::string found;
        if (!findEntry(at, component, &found)) return false;
        at += "/" + found;
        component.clear();
        if (c == '\0') break;
    }
    *hostPath = at;
    return true;
}
