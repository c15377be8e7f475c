// Path building from names that come from files and the peer: every path
// built stays below its root and fits its slot; the rest are refused.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "fuzz_target.h"
#include "platform/files.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Counts separators plus one: "a\b\c" gives 3, and an empty path gives 1.
size_t components(std::string_view path) {
    size_t n = 1;
    for (char c : path) n += c == '\\' ? 1 : 0;
    return n;
}

// A result of 0 must leave the current path empty; any other must leave a safe one. An expected
// count of 0 means that the number of components is not checked.
void checkBuilt(int32_t built, size_t expectedComponents) {
    const char* path = gFileService.currentPath();
    size_t length = strnlen(path, PATH_BYTES);
    check(length < PATH_BYTES);
    if (built == 0) {
        check(length == 0);
        return;
    }
    check(platform::isSafeGamePath(path));
    if (expectedComponents != 0) check(components(path) == expectedComponents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Gives -2 to 26, so values on both sides of the accepted 1 to 24 occur: byte 0 becomes -2 and
    // byte 28 becomes 26.
    int32_t kind = static_cast<int32_t>(data[0] % 29) - 2;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The user ends at the first NUL and the name at the second; later bytes are ignored. With no
    // NUL, all the bytes are the user and the name is empty.
    size_t cut = rest.find('\0');
    std::string user = rest.substr(0, cut);
    std::string name = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    name = name.substr(0, name.find('\0'));

    std::memset(gGameMode.userName, 0, sizeof gGameMode.userName);
    // A user as long as the field or longer fills it with no terminator, so buildPath also meets
    // that case.
    std::memcpy(gGameMode.userName, user.data(), user.size() < sizeof gGameMode.userName ? user.size() : sizeof gGameMode.userName);

    int32_t built = gFileService.buildPath(kind, name.c_str());
    size_t expected = kind == FOLDER_USER_SAVES || kind == FOLDER_USER_CAMPAIGNS ? 4 : (kind == FOLDER_PEOPLE_STATS ? 3 : 0);
    checkBuilt(built, expected);
    if (kind < 1 || kind > 24) check(built == 0);
    // Each build is checked before the next, because checkBuilt reads the one current path they
    // share.
    checkBuilt(gFileService.buildSpeechPath(user.c_str(), name.c_str(), kind), 4);
    checkBuilt(gFileService.buildPeopleVideoPath(user.c_str(), name.c_str()), 3);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto seed = [&seeds](uint8_t kind, std::string_view user, std::string_view name) {
        FuzzInput in{kind};
        in.insert(in.end(), user.begin(), user.end());
        in.push_back(0);
        in.insert(in.end(), name.begin(), name.end());
        seeds.push_back(in);
    };
    // The first byte is 2 above the kind it selects: 3 gives kind 1 and 26 gives kind 24, the two
    // ends of the accepted range.
    seed(3, "Ann", "game1.sav");
    seed(26, "Ann", "c1.pos");
    seed(21, "Ruth", "Ruth");
    seed(17, "x", "..\\..\\etc\\passwd");
    seed(13, "Ruth", "interface\\button_HR");
    seed(3, "..", "a\\b");
}
