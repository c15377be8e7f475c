/*
 * Takes a saved map file apart into its blocks and puts the differences between two such sets into
 * words. The game-state list supplies the ids, sizes and pack flags, while the bytes go into
 * separate buffers, so the live game is not overwritten.
 */
#include "map_blocks.h"

#include <algorithm>

#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"

std::map<int32_t, SavedBlock> blocksOfFile(const std::vector<uint8_t>& file) {
    std::map<int32_t, SavedBlock> blocks;
    SaveBlockList homes;
    buildGameStateBlockList(homes);
    for (const SaveBlockEntry* e = homes.entries(); e->data != nullptr; ++e) {
        std::vector<uint8_t> buffer(e->size);
        SaveBlockList one;
        // A list of one block per read means that a block the file lacks fails alone and is left
        // out of the result.
        one.add(e->blockId, buffer.data(), e->size, e->packFlag != 0);
        SaveDataFile reader;
        if (!reader.readBlocksOnlyFromBytes(one.entries(), e->blockId, file.data(), file.size())) continue;
        SavedBlock& block = blocks[e->blockId];
        // The second bound keeps the index inside the directory's arrays whatever count the file
        // gives.
        for (uint32_t i = 0; i < reader.directory.blockCount && i < SAVE_MAX_BLOCKS; ++i)
            if (reader.directory.blockId[i] == e->blockId) block.storedSize = reader.directory.storedSize[i];
        block.bytes = std::move(buffer);
    }
    return blocks;
}

std::string blockDifferences(const std::map<int32_t, SavedBlock>& a, const std::map<int32_t, SavedBlock>& b) {
    std::string out;
    for (const auto& [id, block] : a) {
        const auto other = b.find(id);
        if (other == b.end()) {
            out += "block " + std::to_string(id) + " missing from the second; ";
            continue;
        }
        const SavedBlock& again = other->second;
        // Blocks with equal bytes but different stored sizes are still reported, just without a
        // changed byte.
        if (block.storedSize == again.storedSize && block.bytes == again.bytes) continue;
        out += "block " + std::to_string(id) + ": stored " + std::to_string(block.storedSize) + " then " +
               std::to_string(again.storedSize);
        const size_t n = std::min(block.bytes.size(), again.bytes.size());
        for (size_t i = 0; i < n; ++i) {
            if (block.bytes[i] == again.bytes[i]) continue;
            out += ", first byte changed at " + std::to_string(i) + " (" + std::to_string(block.bytes[i]) + " then " +
                   std::to_string(again.bytes[i]) + ")";
            break;
        }
        out += "; ";
    }
    // The first loop sees only the ids of a, so those found in b alone need this pass.
    for (const auto& [id, block] : b)
        if (a.find(id) == a.end()) out += "block " + std::to_string(id) + " new in the second; ";
    return out;
}
