/*
 * Starts, checks, stores and restores the record that steers the in-game music. Reader and writer
 * share one word order. The same range test guards a record read from a saved game and the live
 * one after loading, where a failing record is replaced before a track is selected.
 */
#include "audio/music_cycle.h"

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/music_tracks.h"
#include "platform/clock.h"

void startInGameMusicCycle() {
    // Music is what this machine plays: its choice draws from the local
    // generator, never from the simulation's table.
    MusicCycleRecord& r = gSoundSystem.musicCycle;
    r.mode = 1;
    // The remainder gives 0 to 3 and the next line adds one for 1 to 4, so a fresh record passes
    // isValidMusicCycle.
    r.randomOffset = static_cast<int32_t>(gPresentationRandom.next() % 4);
    r.randomCount = static_cast<int32_t>(gPresentationRandom.next() % 4) + 1;
    gGameMode.musicCycleTimers[0] = 0;
    gGameMode.musicCycleTimers[1] = 0;
    gGameMode.musicCycleTimers[2] = 0;
    gGameMode.musicCycleTimers[3] = static_cast<int32_t>(platform::nowMs());
}

bool isValidMusicCycle(const MusicCycleRecord& r) {
    return r.randomOffset >= 0 && r.randomOffset <= 3 && r.randomCount >= 1 && r.randomCount <= 4;
}

void writeMusicCycle(platform::ByteWriter& out, const MusicCycleRecord& r) {
    // Eight words of four bytes make up MUSIC_CYCLE_RECORD_BYTES; readMusicCycle must take them in
    // this same order, unused ones included.
    const int32_t words[8] = {r.mode, r.randomOffset, r.unused2, r.unused3, r.unused4, r.randomCount, r.unused6,
                              r.unused7};
    for (int32_t word : words) out.i32(word);
}

bool readMusicCycle(platform::ByteReader& in, MusicCycleRecord& record) {
    MusicCycleRecord stored;
    stored.mode = in.i32();
    stored.randomOffset = in.i32();
    stored.unused2 = in.i32();
    stored.unused3 = in.i32();
    stored.unused4 = in.i32();
    stored.randomCount = in.i32();
    stored.unused6 = in.i32();
    stored.unused7 = in.i32();
    // The fields went into a local copy first, so a failure here has not touched the caller's
    // record.
    if (!in.ok() || !isValidMusicCycle(stored)) return false;
    record = stored;
    return true;
}

void restoreMusicAfterLoad(int32_t storedTrack) {
    if (!isValidMusicCycle(gSoundSystem.musicCycle)) startInGameMusicCycle();
    gSoundSystem.selectedTrack = -1;
    gSoundSystem.fadeOutMusic();
    if (storedTrack < 0 || storedTrack >= MUSIC_TRACK_COUNT) storedTrack = 0;
    gSoundSystem.setMusicTrack(storedTrack);
}
