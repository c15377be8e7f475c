// The configuration reader on any bytes: it never reads outside the file,
// and leaves only values the game can run with.
#include <cstdlib>
#include <cstring>

#include "app/config_file.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "fuzz_target.h"
#include "platform/files.h"
#include "ui/text_entry.h"

namespace {

// Unlike assert, this still stops the run when NDEBUG is defined, and libFuzzer then reports the
// input that led here.
void check(bool condition) {
    if (!condition) std::abort();
}

void useRootsThatCannotBeWritten() {
    // The stored user name makes folders: here they can never be made.
    static bool done = false;
    // The entry point runs once per input in the same process, so only the first call sets the
    // roots.
    if (done) return;
    platform::setUserRoot("/proc/nembrel-fuzz-none");
    platform::setDataRoot("/proc/nembrel-fuzz-none");
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    useRootsThatCannotBeWritten();
    gConfigFile.apply(data, size);
    check(gGameMode.tickRate >= 1 && gGameMode.tickRate <= 40);
    check(gDisplay.displaySize >= 1 && gDisplay.displaySize <= 4);
    check(gMouseInput.cursorSet <= 2);
    for (int32_t volume : gSoundSystem.masterVolume) check(volume >= 0 && volume <= 100);
    // strnlen stops at the array's end, so a name that fills it without a terminator gives the
    // full size and fails the next check instead of being read further.
    size_t nameLength = strnlen(gGameMode.userName, sizeof gGameMode.userName);
    check(nameLength < sizeof gGameMode.userName);
    check(nameLength == 0 || platform::isSafeName(gGameMode.userName));
    for (int32_t field = 0; field < TEXT_FIELD_COUNT; ++field) {
        check(strnlen(gTextEntryManager.fieldText(field), TEXT_FIELD_BYTES) < TEXT_FIELD_BYTES);
    }
    check(gConfigFile.build().size() == CONFIG_FILE_BYTES);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    gGameMode.reset();
    platform::copyBounded(gGameMode.userName, sizeof gGameMode.userName, "Ann");
    // editWith takes no field number, so the field has to be activated before its text is entered.
    gTextEntryManager.activateField(5);
    gTextEntryManager.editWith("10.0.0.2");
    gTextEntryManager.activateField(0);
    gTextEntryManager.editWith("Player");
    seeds.push_back(gConfigFile.build());
    // A file that ends early, at 300 bytes. The list must be empty on entry, so that seeds[0] is
    // the file just built.
    seeds.push_back(FuzzInput(seeds[0].begin(), seeds[0].begin() + 300));
    FuzzInput bad = seeds[0];
    std::memset(bad.data() + 291, 0xFF, 52);
    std::memcpy(bad.data() + 423, "../..", 5);
    seeds.push_back(bad);
    gGameMode.reset();
}
