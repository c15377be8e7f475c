#include "audio/sound_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <set>

#include "platform/files.h"

namespace {

// Longest game path we accept; the game's own names are far shorter.
constexpr size_t MAX_GAME_PATH = 260;

std::set<std::string> gReportedMissing;
// Folder listings by host path, read once: most lookups repeat.
std::map<std::string, std::vector<std::string>> gListings;

const std::vector<std::string>& listing(const std::string& folder) {
    auto it = gListings.find(folder);
    if (it != gListings.end()) return it->second;
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return gListings.emplace(folder, std::move(names)).first->second;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

void reportMissing(const char* gamePath) {
    if (gReportedMissing.insert(gamePath).second) {
        std::fprintf(stderr, "nembrel: sound file %s not found\n", gamePath);
    }
}

}  // namespace

// TODO: point at FileService's case-insensitive lookup once it lands.
std::string soundFileHostPath(const char* gamePath) {
    if (gamePath == nullptr || gamePath[0] == '\0') return std::string();
    std::string game(gamePath);
    if (game.size() > MAX_GAME_PATH || game[0] == '\\' || game[0] == '/') {
        reportMissing(gamePath);
        return std::string();
    }
    std::string path = platform::dataRoot();
    size_t start = 0;
    while (start <= game.size()) {
        size_t end = game.find_first_of("\\/", start);
        if (end == std::string::npos) end = game.size();
        std::string part = game.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == "..") {
            reportMissing(gamePath);
            return std::string();
        }
        std::string exact = path + "/" + part;
        if (exists(exact)) {
            path = exact;
            continue;
        }
        const std::string* found = nullptr;
        for (const std::string& name : listing(path)) {
            if (strcasecmp(name.c_str(), part.c_str()) == 0) {
                found = &name;
                break;
            }
        }
        if (found == nullptr) {
            reportMissing(gamePath);
            return std::string();
        }
        path += "/" + *found;
    }
    return path;
}

bool readSoundFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    std::string host = soundFileHostPath(gamePath);
    if (host.empty()) return false;
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (f == nullptr) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && static_cast<unsigned long>(size) <= maxBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

void resetSoundFileLookup() {
    gReportedMissing.clear();
    gListings.clear();
}
