/*
 * Maps a track number to a music file and to whether that file repeats. The position in the table
 * is the track number, so several numbers can share a file and differ only in looping.
 */
#include "audio/music_tracks.h"

namespace {

// Entries must keep their places, because a stored track number finds its row by position alone.
// Tracks 6 and 7 name the same file, but 6 repeats and 7 plays once. Removing a row without
// lowering MUSIC_TRACK_COUNT would leave a last entry with a null path.
const MusicTrack kTracks[MUSIC_TRACK_COUNT] = {
    {"", 0},
    {"fx\\music\\nb_tune_01.raw", 1},
    {"fx\\music\\nb_theme02.raw", 1},
    {"fx\\music\\nb_tune_02.raw", 1},
    {"fx\\music\\mandloop1.raw", 1},
    {"fx\\music\\mandloop1.raw", 1},
    {"fx\\music\\mandloop1.raw", 1},
    {"fx\\music\\mandloop1.raw", 0},
    {"fx\\music\\mandloop1.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 1},
    {"fx\\music\\demopiece 22k.raw", 0},  // 10
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},
    {"fx\\music\\demopiece 22k.raw", 0},  // 20
    {"fx\\music\\german_easter1.raw", 0},
    {"fx\\music\\suspense1a.raw", 0},
    {"fx\\music\\suspense1b.raw", 0},
    {"fx\\music\\suspense2a.raw", 0},
    {"fx\\music\\suspense2b.raw", 0},
    {"fx\\music\\suspense2c.raw", 0},
    {"fx\\music\\drumloop1c.raw", 0},
    {"fx\\music\\percloop1.raw", 0},
    {"fx\\music\\honor_03.raw", 0},
    {"fx\\music\\honor_03.raw", 0},  // 30
    {"fx\\music\\honor_04.raw", 0},
    {"fx\\music\\honor_05.raw", 0},
    {"fx\\music\\glory_01.raw", 0},
    {"fx\\music\\glory_02.raw", 0},
    {"fx\\music\\glory_03.raw", 0},
    {"fx\\music\\glory_04.raw", 0},
    {"fx\\music\\glory_05.raw", 0},
    {"fx\\music\\glory_06.raw", 0},
    {"fx\\music\\percloop1.raw", 0},
    {"fx\\music\\drumloop1a.raw", 0},  // 40
    {"fx\\music\\drumloop1b.raw", 0},
    {"fx\\music\\bigwin1.raw", 0},
    {"fx\\music\\bigwin2.raw", 0},
    {"fx\\music\\bigwin3.raw", 0},
    {"fx\\music\\bigloss1.raw", 0},
    {"fx\\music\\bigloss2.raw", 0},
};

}  // namespace

// Valid numbers run from 0 to 46, so -1 and 47 both give entry 0. The reference stays good for the
// whole run, as the table is static.
const MusicTrack& musicTrack(int32_t track) {
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return kTracks[0];
    return kTracks[track];
}
