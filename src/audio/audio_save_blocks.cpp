#include "audio/audio_save_blocks.h"

#include "app/save_block_list.h"

void addAudioSaveBlocks(SaveBlockList&) {
    // TODO: the sound state word 3071 (unpacked), the advisor hint state
    // 4027 (2,002, packed), and the music cycle record and current track.
}
