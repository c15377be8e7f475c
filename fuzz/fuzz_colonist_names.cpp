// Colonist names as mission events (files) bring them: any bytes, cut into
// names at each 0 byte. Registration never writes past a name slot, keeps
// every stored name terminated and safe as a folder name, gives a name the
// kind it gave before, and never registers more than 34.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/definitions.h"
#include "fuzz_target.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "support/game_reset.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool prepared = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!prepared) {
        support::resetGame();
        buildDefinitions();
        prepared = true;
    }
    gPeepManager.clearColonistNames();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos) end = input.size();
        const std::string name = input.substr(start, end - start);
        const int32_t before = gPeepManager.colonistNameCount;
        const int32_t kind = gPeepManager.registerColonistName(name.c_str());
        check(kind >= 0 && kind <= MOST_COLONIST_NAMES);
        check(gPeepManager.colonistNameCount >= before && gPeepManager.colonistNameCount <= MOST_COLONIST_NAMES);
        if (kind != 0) {
            check(std::strcmp(gPeepManager.colonistNames[kind - 1], name.c_str()) == 0);
            check(gPeepManager.registerColonistName(name.c_str()) == kind);
            const int32_t cast = gPeepManager.characterTemplates[kind - 1].words[TEMPLATE_PARAM_CAST_INDEX];
            check(cast >= 0 && cast <= 20);
        }
        start = end + 1;
    }
    for (int32_t k = 0; k < COLONIST_NAME_SLOTS; ++k) {
        const char* name = gPeepManager.colonistNames[k];
        const size_t n = strnlen(name, COLONIST_NAME_BYTES);
        check(n < static_cast<size_t>(COLONIST_NAME_BYTES));
        if (k < gPeepManager.colonistNameCount) check(platform::isSafeName(std::string_view(name, n)));
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto seed = [&seeds](std::string_view names) { seeds.emplace_back(names.begin(), names.end()); };
    seed(std::string_view("ardis\0bexley\0ardis", 18));
    seed(std::string_view("tourist_mum\0android\0Ardis", 25));
    seed(std::string_view("..\0a\\b\0c/d\0\x01x", 13));
    seed(std::string(120, 'n'));
    std::string many;
    for (int32_t k = 0; k < 40; ++k) many += "n" + std::to_string(k) + '\0';
    seed(many);
}
