#include "audio/audio_save_blocks.h"

#include "app/save_block_list.h"
#include "session/mission_manager.h"

void addAudioSaveBlocks(SaveBlockList& list) {
    // The marks of the periodic announcements and the advisor hints live in
    // the mission-event words; they travel with the game as its speech state.
    list.addValue(4027, gMissionManager.eventWords, true);
    // TODO: the sound state word 3071 (4 bytes, unpacked), and the music
    // cycle record and current track, once the save and load screens give
    // them their blocks.
}
