#include "audio/audio_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "audio/music_cycle.h"
#include "audio/music_tracks.h"
#include "audio/sound_system.h"
#include "session/mission_manager.h"

int32_t gStoredMusicTrack = 0;

namespace {

// A record the cycle could not have made would pick tracks past its table;
// one of zeros is a game whose cycle never started.
bool checkMusicCycle(const uint8_t* data, uint32_t size) {
    platform::ByteReader in(data, size);
    MusicCycleRecord record;
    const MusicCycleRecord none;
    if (size == MUSIC_CYCLE_RECORD_BYTES && (std::memcmp(data, &none, sizeof none) == 0 || readMusicCycle(in, record)))
        return true;
    std::fprintf(stderr, "nembrel: saved music cycle out of range: not loaded\n");
    return false;
}

// A negative track means none; one past the table is not a track.
bool checkMusicTrack(const uint8_t* data, uint32_t size) {
    int32_t track = 0;
    std::memcpy(&track, data, size < sizeof track ? size : sizeof track);
    if (size == sizeof track && track < MUSIC_TRACK_COUNT) return true;
    std::fprintf(stderr, "nembrel: saved music track %d is not a track: not loaded\n", static_cast<int>(track));
    return false;
}

void rememberPlayingTrack() { gStoredMusicTrack = gSoundSystem.currentTrack; }

// A game saved while the music was being restarted comes back in the
// cycle, its music fading out.
void leaveRestartMode() {
    if (gSoundSystem.musicCycle.mode != MUSIC_MODE_RESTART) return;
    gSoundSystem.fadeOutMusic();
    gSoundSystem.musicCycle.mode = 1;
}

}  // namespace

void addAudioSaveBlocks(SaveBlockList& list) {
    // The marks of the periodic announcements and the advisor hints live in
    // the mission-event words; they travel with the game as its speech state.
    list.addValue(4027, gMissionManager.eventWords, true);
    // The in-game music cycle and the track that was playing, which the load
    // selects again. Block 3071 stays unwritten: nothing in the game reads a
    // sound word back from a saved game, and a file that carries it has it
    // ignored.
    list.addValue(MUSIC_CYCLE_BLOCK_ID, gSoundSystem.musicCycle, false, leaveRestartMode);
    list.setCheck(MUSIC_CYCLE_BLOCK_ID, checkMusicCycle);
    list.addValue(MUSIC_TRACK_BLOCK_ID, gStoredMusicTrack, false);
    list.setBeforeSave(MUSIC_TRACK_BLOCK_ID, rememberPlayingTrack);
    list.setCheck(MUSIC_TRACK_BLOCK_ID, checkMusicTrack);
}
