#include "audio/music_cycle.h"

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/music_tracks.h"
#include "audio/sound_system.h"
#include "platform/clock.h"

MusicCycle gMusicCycle;

void MusicCycle::write(platform::ByteWriter& out) const {
    for (int32_t word : record.words) out.i32(word);
}

bool MusicCycle::read(platform::ByteReader& in) {
    MusicCycleRecord stored;
    for (int32_t& word : stored.words) word = in.i32();
    if (!in.ok()) return false;
    if (stored.offset() < 0 || stored.offset() > 3 || stored.count() < 1 || stored.count() > 4) return false;
    record = stored;
    return true;
}

void startInGameMusicCycle() {
    // Music is what this machine plays: its choice draws from the local
    // generator, never from the simulation's table.
    MusicCycleRecord& r = gMusicCycle.record;
    r.words[0] = 1;
    r.words[1] = static_cast<int32_t>(gPresentationRandom.next() % 4);
    r.words[5] = static_cast<int32_t>(gPresentationRandom.next() % 4) + 1;
    gGameMode.musicCycleTimers[0] = 0;
    gGameMode.musicCycleTimers[1] = 0;
    gGameMode.musicCycleTimers[2] = 0;
    gGameMode.musicCycleTimers[3] = static_cast<int32_t>(platform::nowMs());
}

void prepareMusicForSavedGameRead() {
    if (gMusicCycle.record.mode() == MUSIC_MODE_RESTART) {
        gSoundSystem.fadeOutMusic();
        gMusicCycle.record.words[0] = 1;
    }
    startInGameMusicCycle();
}

void restoreMusicAfterLoad(int32_t storedTrack) {
    gSoundSystem.selectedTrack = -1;
    gSoundSystem.fadeOutMusic();
    if (storedTrack < 0 || storedTrack >= MUSIC_TRACK_COUNT) storedTrack = 0;
    gSoundSystem.setMusicTrack(storedTrack);
}
