#include "app/config_file.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "screens/profiles.h"
#include "ui/text_entry.h"
#include "world/map_view.h"

ConfigFile gConfigFile;

namespace {

// The text-entry fields kept in the file, in file order, with their lengths.
struct TextFieldSlot {
    int32_t field;
    size_t bytes;
};
constexpr TextFieldSlot TEXT_FIELDS[] = {
    {5, 15},   // network address for joining
    {6, 5},    // network port
    {7, 15},   // modem telephone number
    {0, 256},  // the player's name in network games
};

constexpr int32_t FIELD_EDITED_AFTER_READ = 9;
constexpr int32_t CHANNEL_MUSIC = 0;
constexpr int32_t CHANNEL_EFFECTS = 1;
constexpr int32_t CHANNEL_VOICE = 3;
constexpr int32_t CHANNEL_COUNT = 9;

int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// Reads a word only when all four bytes are there: an item cut by the end
// of a short file keeps its value.
template <typename T>
void readWord(platform::ByteReader& in, T* target) {
    if (in.has(4)) *target = static_cast<T>(in.u32());
    else in.fail();
}

// A text block takes whatever part of it is there, up to its end byte.
void readText(platform::ByteReader& in, char* target, size_t fieldBytes, size_t targetBytes) {
    size_t available = in.remaining() < fieldBytes ? in.remaining() : fieldBytes;
    if (available == 0) return;
    size_t n = strnlen(reinterpret_cast<const char*>(in.current()), available);
    if (n >= targetBytes) n = targetBytes - 1;
    std::memset(target, 0, targetBytes);
    std::memcpy(target, in.current(), n);
    in.skip(available);
}

void setTextField(int32_t field, const char* text) {
    gTextEntryManager.activateField(field);
    gTextEntryManager.editWith(text);
}

}  // namespace

void ConfigFile::apply(const uint8_t* data, size_t size) {
    platform::ByteReader in(data, size);
    for (const TextFieldSlot& slot : TEXT_FIELDS) {
        char text[257] = {};
        readText(in, text, slot.bytes, sizeof text);
        setTextField(slot.field, text);
    }
    readWord(in, &gGameMode.tickRate);
    readWord(in, &gGameMode.hintsOn);
    readWord(in, &gDisplay.displaySize);
    readWord(in, &gMapView.halfSize);
    readWord(in, &gEdgeScroll.speedMode);
    readWord(in, &gSoundSystem.soundOn);
    readWord(in, &gSoundSystem.masterVolume[CHANNEL_MUSIC]);
    readWord(in, &gSoundSystem.masterVolume[CHANNEL_EFFECTS]);
    if (in.has(4)) {
        int32_t voice = in.i32();
        for (int32_t channel = CHANNEL_VOICE; channel < CHANNEL_COUNT; ++channel) {
            gSoundSystem.masterVolume[channel] = voice;
        }
    } else {
        in.fail();
    }
    readWord(in, &gGameMode.configWordA);
    readWord(in, &gGameMode.configWordB);
    readWord(in, &gMultiplayerManager.savedGameWord);
    readWord(in, &gMouseInput.cursorSet);
    // Kept as it is, bytes and all, for whoever wrote it.
    if (in.remaining() > 0) {
        std::memset(reservedBlock, 0, sizeof reservedBlock);
        size_t n = in.remaining() < sizeof reservedBlock ? in.remaining() : sizeof reservedBlock;
        in.bytes(reservedBlock, n);
    }
    readText(in, gGameMode.userName, sizeof gGameMode.userName, sizeof gGameMode.userName);
    readWord(in, &gGameMode.optionWord);

    // The file is the player's to edit: values the game cannot run with are
    // brought into range.
    gGameMode.tickRate = clamp(gGameMode.tickRate, 1, 40);
    if (gDisplay.displaySize < 1 || gDisplay.displaySize > 4) gDisplay.displaySize = 1;
    for (int32_t channel = 0; channel < CHANNEL_COUNT; ++channel) {
        gSoundSystem.masterVolume[channel] = clamp(gSoundSystem.masterVolume[channel], 0, 100);
    }
    gMouseInput.cursorSet = clamp(gMouseInput.cursorSet, 0, 2);
    gSoundSystem.masterVolume[2] = gSoundSystem.masterVolume[CHANNEL_EFFECTS];
    gSoundSystem.effectSampleMaster = gSoundSystem.masterVolume[CHANNEL_EFFECTS];

    // The user name becomes a folder below "users": one that could leave it
    // is refused.
    gGameMode.userName[sizeof gGameMode.userName - 1] = '\0';
    if (gGameMode.userName[0] != '\0' && !platform::isSafeName(gGameMode.userName)) {
        static bool said = false;
        if (!said) {
            std::fprintf(stderr, "nembrel: the user name in %s cannot be a folder name; no user is chosen\n",
                         CONFIG_FILE_NAME);
            said = true;
        }
        std::memset(gGameMode.userName, 0, sizeof gGameMode.userName);
    }
    if (gGameMode.userName[0] != '\0') createUserFolders();
    finish();
}

void ConfigFile::applyDefaults() {
    for (const TextFieldSlot& slot : TEXT_FIELDS) setTextField(slot.field, "");
    gSoundSystem.masterVolume[1] = 85;
    gSoundSystem.masterVolume[2] = 85;
    gSoundSystem.effectSampleMaster = 85;
    std::memset(gGameMode.userName, 0, sizeof gGameMode.userName);
    gSoundSystem.masterVolume[CHANNEL_MUSIC] = 100;
    int32_t voice = gTextTable.language == LANGUAGE_ENGLISH || gTextTable.language == LANGUAGE_AMERICAN ? 60 : 75;
    for (int32_t channel = CHANNEL_VOICE; channel < CHANNEL_COUNT; ++channel) {
        gSoundSystem.masterVolume[channel] = voice;
    }
    gMouseInput.cursorSet = 0;
    finish();
}

void ConfigFile::finish() {
    gTextEntryManager.activateField(FIELD_EDITED_AFTER_READ);
    // The view always starts at full size, and the saved-game word belongs
    // to the game being played, not to the settings.
    gMapView.halfSize = 0;
    gMultiplayerManager.savedGameWord = 0;
}

bool ConfigFile::read() {
    std::memset(reservedBlock, 0, sizeof reservedBlock);
    std::vector<uint8_t> bytes;
    if (!platform::readGameFile(CONFIG_FILE_NAME, &bytes, CONFIG_FILE_BYTES)) {
        applyDefaults();
        return false;
    }
    apply(bytes.data(), bytes.size());
    return true;
}

std::vector<uint8_t> ConfigFile::build() const {
    platform::ByteWriter out;
    for (const TextFieldSlot& slot : TEXT_FIELDS) out.fixedText(gTextEntryManager.fieldText(slot.field), slot.bytes);
    out.i32(gGameMode.tickRate);
    out.i32(gGameMode.hintsOn);
    out.u32(gDisplay.displaySize);
    out.i32(gMapView.halfSize);
    out.i32(gEdgeScroll.speedMode);
    out.i32(gSoundSystem.soundOn);
    out.i32(gSoundSystem.masterVolume[CHANNEL_MUSIC]);
    out.i32(gSoundSystem.masterVolume[CHANNEL_EFFECTS]);
    out.i32(gSoundSystem.masterVolume[CHANNEL_VOICE]);
    out.i32(gGameMode.configWordA);
    out.i32(gGameMode.configWordB);
    out.i32(gMultiplayerManager.savedGameWord);
    out.i32(gMouseInput.cursorSet);
    out.bytes(reservedBlock, sizeof reservedBlock);
    out.fixedText(gGameMode.userName, sizeof gGameMode.userName);
    out.i32(gGameMode.optionWord);
    return std::move(out.buffer());
}

bool ConfigFile::write() {
    std::vector<uint8_t> bytes = build();
    return platform::writeGameFile(CONFIG_FILE_NAME, bytes.data(), bytes.size());
}
