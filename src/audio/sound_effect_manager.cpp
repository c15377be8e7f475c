/*
 * Loads effect files into numbered slots, gathers requests for them and starts the requested slots
 * once a frame; speech bypasses the slots and goes straight to a voice channel. A request picks a
 * slot of its type, writes volume and pan into it and raises two counts, the slot's and the
 * frame's. flush then hands requested slots that are not playing to gSoundSystem and clears the
 * requests. Volumes come from a table read from disk, which can be loaded before there are slots
 * and must be applied again once they exist.
 */
#include "audio/sound_effect_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/presentation_random.h"
#include "audio/positional_sound.h"
#include "audio/sound_files.h"
#include "audio/sound_system.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "platform/files.h"

SoundEffectManager gSoundEffectManager;

namespace {

// The loading bar runs on from the sprite sets over this many steps.
constexpr int32_t LOADING_BAR_EFFECT_STEPS = 80;
// Distances (twice the tiles) beyond which a sound gets no quieter.
constexpr int32_t FARTHEST_FADE = 70;

const char* const kAmbienceFiles[4] = {"fx\\Spacehowl01.wav", "fx\\Spacewind01.wav", "fx\\Spacehum01.wav",
                                       "fx\\Spacebase01.wav"};

// Windows drops trailing points and blanks from a file name, and one name
// of the table ends in a point: it is looked up as Windows would.
std::string nameAsOpened(const char* name) {
    // Works on a copy, so the table's own name stays as written: "fx\o2area_01.wav." is opened
    // without its last point.
    std::string opened(name);
    while (!opened.empty() && (opened.back() == '.' || opened.back() == ' ')) opened.pop_back();
    return opened;
}

// Tested before a type is used as an index into typeLists, since callers may pass numbers outside
// the table.
bool validType(int32_t type) { return type >= 0 && type < SOUND_EFFECT_TYPES; }

}  // namespace

SoundEffectManager::SoundEffectManager() {
    // The first four lists get one ambience file each, the others the row end mark. Both are
    // non-null names, so loadVolumeTable later replaces the volume set here.
    for (int32_t list = 0; list < AMBIENCE_LISTS; ++list) {
        ambienceLists[list].files[0] = list < 4 ? kAmbienceFiles[list] : EFFECT_ROW_END;
        ambienceLists[list].volumes[0] = VOLUME_NOT_LISTED;
    }
}

void SoundEffectManager::loadVolumeTable() {
    std::vector<uint8_t> bytes;
    std::string host;
    if (platform::findGameFile(VOLUME_FILE, &host)) {
        // An unreadable or oversized file keeps the table in force.
        bool read = platform::readGameFile(VOLUME_FILE, &bytes, VOLUME_FILE_MAX_BYTES + 1);
        // The read's limit is one byte above the maximum, so that a longer file can show itself by
        // its size; one of exactly the maximum is accepted.
        if (read && bytes.size() <= VOLUME_FILE_MAX_BYTES) {
            volumeTable.parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } else {
            std::fprintf(stderr, "nembrel: %s refused: unreadable or larger than %zu bytes\n", VOLUME_FILE,
                         VOLUME_FILE_MAX_BYTES);
        }
    }
    // Runs whether or not a file was read, so slots and lists take their volumes from whichever
    // table is in force. Slots without a file name are passed over.
    for (EffectSlot& slot : slots) {
        if (slot.fileName != nullptr) slot.baseVolume = volumeForFile(slot.fileName);
    }
    for (AmbienceList& list : ambienceLists) {
        for (int32_t i = 0; i < AMBIENCE_LIST_FILES; ++i) {
            if (list.files[i] != nullptr) list.volumes[i] = volumeForFile(list.files[i]);
        }
    }
}

// The order matters: loadVolumeTable gives a volume only to slots whose file name buildSampleLists
// has already set.
void SoundEffectManager::init() {
    buildSampleLists();
    loadVolumeTable();
}

void SoundEffectManager::buildSampleLists() {
    int32_t barStart = gGfxManager.loadingSetCount;
    for (int32_t type = 0; type < SOUND_EFFECT_TYPES; ++type) {
        EffectTypeList& list = typeLists[type];
        list = EffectTypeList{};
        // A row ends at its end mark, at a null entry or after EFFECT_ROW_NAMES names. Type 30
        // lists eight files and no end mark, so it relies on the other two.
        for (int32_t i = 0; i < EFFECT_ROW_NAMES; ++i) {
            const char* name = SOUND_EFFECT_FILES[type][i];
            if (name == nullptr || std::strcmp(name, EFFECT_ROW_END) == 0) break;
            int32_t image = gSoundSystem.loadFileToMemory(nameAsOpened(name).c_str());
            // A file that cannot be loaded ends its type's row.
            if (image < 1 || image >= EFFECT_SLOTS) break;
            // A first slot of 0 means none yet, which is why image 0 is refused above. Once set,
            // the type owns firstSlot to firstSlot + slotCount - 1, and slotForRequest and
            // stopType count on that unbroken run.
            if (list.firstSlot == 0) list.firstSlot = image;
            // Images are numbered in load order, so a type's slots follow one another.
            if (image != list.firstSlot + list.slotCount) break;
            ++list.slotCount;
            // Keeps the pointer to the table's name, which lives as long as the program. A
            // non-null name also marks the slot as loaded for flush and loadVolumeTable.
            slots[image].fileName = name;
        }
        // Multiplying before dividing keeps the small steps; the last type brings the bar to
        // exactly barStart + LOADING_BAR_EFFECT_STEPS.
        gGfxManager.drawLoadingProgress(barStart + LOADING_BAR_EFFECT_STEPS * (type + 1) / SOUND_EFFECT_TYPES,
                                        barStart + LOADING_BAR_EFFECT_STEPS);
    }
}

// Returns the slot under the cursor and then moves the cursor, so a random pick decides the type's
// next request, not this one. In turn, three slots go 0, 1, 2 and back to 0. Null means an invalid
// type or one without slots.
EffectSlot* SoundEffectManager::slotForRequest(int32_t type, bool randomPick) {
    if (!validType(type)) return nullptr;
    EffectTypeList& list = typeLists[type];
    if (list.firstSlot == 0 || list.slotCount <= 0) return nullptr;
    EffectSlot* slot = &slots[list.firstSlot + list.cursor];
    if (randomPick) {
        // The local presentation generator: what one machine hears must not
        // move the simulation's random table.
        list.cursor = static_cast<int32_t>(gPresentationRandom.next() % static_cast<uint32_t>(list.slotCount));
    } else {
        list.cursor = list.cursor + 1 >= list.slotCount ? 0 : list.cursor + 1;
    }
    return slot;
}

// flush sets the frame's count back to 0 but leaves the peak standing.
void SoundEffectManager::noteRequest() {
    ++requestCount;
    peakRequestCount = std::max(peakRequestCount, requestCount);
}

int32_t SoundEffectManager::playAt(int32_t tileX, int32_t tileY, int32_t type) {
    if (!validType(type) || typeLists[type].firstSlot == 0) return requestCount;
    ViewPlacement placement = placeTileInView(tileX, tileY);
    // Leaving before a slot is picked means that an unheard sound neither moves the cursor nor
    // counts as a request.
    if (!placement.audible) return requestCount;
    // Not null here: the type is valid and has a first slot, and buildSampleLists counts at least
    // one slot for such a type.
    EffectSlot* slot = slotForRequest(type, type == EFFECT_TYPE_RANDOM_PICK);
    int32_t d = 2 * placement.distance;
    // Each tile takes off two percent: base volume 80 at 10 tiles gives 80 * 80 / 100 = 64. From
    // 35 tiles on it stays at 30 percent, here 24.
    slot->volume = slot->baseVolume * (100 - std::min(d, FARTHEST_FADE)) / 100;
    slot->pan = placement.pan;
    // When several requests in a frame fall on one slot, the last one's volume and pan hold and
    // the slot still starts once.
    ++slot->requestCount;
    noteRequest();
    return requestCount;
}

// Takes the slots in turn even for EFFECT_TYPE_RANDOM_PICK, unlike the two requests that have a
// tile.
int32_t SoundEffectManager::play(int32_t type) {
    EffectSlot* slot = slotForRequest(type, false);
    if (slot == nullptr) return requestCount;
    slot->volume = slot->baseVolume;
    slot->pan = PAN_CENTRE;
    ++slot->requestCount;
    noteRequest();
    return requestCount;
}

int32_t SoundEffectManager::playAtUnchecked(int32_t tileX, int32_t tileY, int32_t type) {
    if (!validType(type) || typeLists[type].firstSlot == 0) return requestCount;
    ViewPlacement placement = placeTileInView(tileX, tileY);
    EffectSlot* slot = slotForRequest(type, type == EFFECT_TYPE_RANDOM_PICK);
    // placement.audible is not consulted and distance does not lower the volume; only the pan
    // depends on the tile.
    slot->volume = slot->baseVolume;
    slot->pan = placement.pan;
    ++slot->requestCount;
    noteRequest();
    return requestCount;
}

void SoundEffectManager::stopType(int32_t type) {
    if (!validType(type)) return;
    const EffectTypeList& list = typeLists[type];
    // A type without slots has a count of 0, so nothing is ended. Requests already noted this
    // frame stay and are seen by the next flush.
    for (int32_t i = 0; i < list.slotCount; ++i) gSoundSystem.endEffectSlot(list.firstSlot + i);
}

void SoundEffectManager::flush() {
    gSoundSystem.restoreDuckedMusic();
    runAmbienceSelector();
    for (int32_t index = 1; index < EFFECT_SLOTS; ++index) {
        EffectSlot& slot = slots[index];
        // Asked of every loaded slot: it frees the samples of finished sounds.
        bool playing = slot.fileName != nullptr && gSoundSystem.isEffectSlotPlaying(index);
        // A request for a slot that is still playing is dropped, not put off, because the count is
        // cleared below either way.
        if (!playing && slot.requestCount > 0) {
            gSoundSystem.bindEffectSlot(index);
            // Volume and pan are set before the start, so the sound does not begin with those of
            // an earlier request.
            gSoundSystem.setEffectSlotVolumePan(index, slot.volume, slot.pan);
            gSoundSystem.startEffectSlot(index);
        }
        slot.volume = 100;
        slot.pan = PAN_CENTRE;
        slot.requestCount = 0;
    }
    requestCount = 0;
}

int32_t SoundEffectManager::volumeForFile(const char* name) const {
    if (name == nullptr) return VOLUME_NOT_LISTED;
    return volumeTable.volumeFor(name);
}

void SoundEffectManager::clearAmbienceCounters() {
    for (int32_t& counter : ambienceCounters) counter = 0;
}

void SoundEffectManager::playSpeechNamed(const char* name) {
    char path[PATH_BYTES];
    // A path that does not fit returns before lastSpeechName changes, so a name that was not
    // played is not remembered as the last one.
    if (!platform::joinBounded(path, sizeof path, {"fx\\speech\\", name})) return;
    platform::copyBounded(lastSpeechName, sizeof lastSpeechName, name);
    gSoundSystem.playOnNextVoiceChannel(path);
}

void SoundEffectManager::playSpeechOnVoiceChannel(const char* name) {
    if (name == nullptr) return;
    bool sameAsLast = std::strcmp(name, lastSpeechName) == 0;
    bool stillSpeaking = gSoundSystem.isPlaying(3) || gSoundSystem.isPlaying(4);
    // A different name goes ahead even while a voice is speaking; only a repeat of the last name
    // is held back, and "buildingwreck_01.wav" may repeat.
    if (sameAsLast && stillSpeaking && std::strcmp(name, "buildingwreck_01.wav") != 0) return;
    playSpeechNamed(name);
}

void SoundEffectManager::playSpeechOnIdleVoiceChannel(const char* name) {
    if (name == nullptr || gSoundSystem.isPlaying(3) || gSoundSystem.isPlaying(4)) return;
    playSpeechNamed(name);
}

void playMessageChime(int32_t player, int32_t id) {
    if (player != gMultiplayerManager.localPlayer || id != CHIME_BUILD_ITEM) return;
    gSoundEffectManager.play(CHIME_EFFECT_TYPE);
}
