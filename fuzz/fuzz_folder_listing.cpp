// Folder listings of names from outside: files of any name in the data and
// user roots listed through a pattern, as the menus' lists and the user
// folders are. The pattern matcher agrees with a plain reference, and every
// list stays within its entries and holds only names that match.
//
// Input: lines. The first is the pattern's last component; each further line
// a name, made a file in the data root's "maps" folder (the lines after a
// line "-" in the user root's, those after "+" folders below "users").
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_service.h"
#include "fuzz_target.h"
#include "platform/files.h"
#include "support/game_folders.h"
#include "support/game_reset.h"

namespace fs = std::filesystem;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Every way the pattern's stars could stretch, tried one by one.
bool referenceMatch(std::string_view p, std::string_view n) {
    if (p == "*" || p == "*.*") return true;
    std::vector<std::vector<char>> m(p.size() + 1, std::vector<char>(n.size() + 1, 0));
    m[p.size()][n.size()] = 1;
    for (size_t i = p.size(); i-- > 0;) {
        for (size_t j = n.size() + 1; j-- > 0;) {
            if (p[i] == '*') m[i][j] = m[i + 1][j] || (j < n.size() && m[i][j + 1]);
            else m[i][j] = j < n.size() && (p[i] == '?' || lower(p[i]) == lower(n[j])) && m[i + 1][j + 1];
        }
    }
    return m[0][0] != 0;
}

// A name the host's file system can hold.
bool hostName(const std::string& name) {
    return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

struct Roots {
    support::GameFolders folders;
    Roots() { support::resetGame(); }
};

Roots& roots() {
    static Roots r;
    return r;
}

void emptyFolder(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
    fs::create_directories(path, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Roots& r = roots();
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    lines.push_back(line);
    // The pattern reaches the lists as a C string, up to its first NUL, and
    // stands for the last component of the folder's path.
    const std::string pattern = lines[0].substr(0, lines[0].find_first_of(std::string("\0/\\", 3)));
    const std::string dataMaps = r.folders.data().path() + "/maps";
    const std::string userMaps = r.folders.user().path() + "/maps";
    const std::string users = r.folders.user().path() + "/users";
    emptyFolder(dataMaps);
    emptyFolder(userMaps);
    emptyFolder(users);
    std::string folder = dataMaps;
    std::vector<std::string> names;
    for (size_t k = 1; k < lines.size() && k < 40; ++k) {
        if (lines[k] == "-") {
            folder = userMaps;
            continue;
        }
        if (lines[k] == "+") {
            folder = users;
            continue;
        }
        check(platform::wildcardMatch(pattern, lines[k]) == referenceMatch(pattern, lines[k]));
        if (!hostName(lines[k])) continue;
        std::error_code ignored;
        if (folder == users) {
            fs::create_directories(folder + "/" + lines[k], ignored);
        } else {
            std::ofstream(folder + "/" + lines[k]) << "x";
            names.push_back(lines[k]);
        }
    }
    platform::clearDirectoryCache();

    FileService& files = gFileService;
    files.scanFolder(("maps\\" + pattern).c_str());
    check(files.listCount >= 0 && files.listCount <= FILE_LIST_SIZE);
    for (int32_t i = 0; i < files.listCount; ++i) {
        const char* listed = files.listedName(i);
        check(listed != nullptr && std::memchr(listed, 0, LIST_NAME_BYTES) != nullptr);
        // The name up to its first dot of a file that matches.
        bool found = false;
        for (const std::string& n : names) {
            if (n.compare(0, n.find('.'), listed) == 0 && platform::wildcardMatch(pattern, n)) found = true;
        }
        check(found);
    }
    files.listUserFolders();
    check(files.userFolderCount >= 0 && files.userFolderCount <= USER_FOLDER_LIST_SIZE);
    for (int32_t i = 0; i < files.userFolderCount; ++i) {
        check(std::memchr(files.userFolders[i], 0, USER_FOLDER_NAME_BYTES) != nullptr);
        check(files.userFolders[i][0] != '.');
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto add = [&](const std::string& text) { seeds.emplace_back(text.begin(), text.end()); };
    add("*.map\nmoon.map\nMARS.MAP\nnotes.txt\n-\nmoon.map\nearth.map\n+\nAnn\n.hidden\nBob");
    add("*.*\na\nb.c.d\n.x");
    add("m?o*.m*p\nmoon.map\nmoo.mp\nmo.map\n*star*.map");
    add("*a*a*a*b\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
}
