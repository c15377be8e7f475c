/*
 * Keeps save entries in the order they were added and finds them by block id. An entry must be
 * added before setCheck or setBeforeSave can attach a hook to it. The free functions walk a bare
 * array up to its first null data pointer, so add must refuse null data or it would cut the list
 * short.
 */
#include "app/save_block_list.h"

bool SaveBlockList::add(int16_t blockId, void* data, uint32_t size, bool packed, SaveBlockFixup afterLoad) {
    if (data == nullptr || count_ >= SAVE_MAX_BLOCKS || find(blockId) != nullptr) return false;
    SaveBlockEntry& e = entries_[count_++];
    e.data = data;
    e.skip = 0;
    e.size = size;
    e.packFlag = packed ? 1 : 0;
    e.blockId = blockId;
    e.afterLoad = afterLoad;
    e.beforeSave = nullptr;
    e.check = nullptr;
    return true;
}

bool SaveBlockList::setCheck(int16_t blockId, SaveBlockCheck check) {
    SaveBlockEntry* e = find(blockId);
    if (e == nullptr) return false;
    e->check = check;
    return true;
}

bool SaveBlockList::setBeforeSave(int16_t blockId, SaveBlockFixup beforeSave) {
    SaveBlockEntry* e = find(blockId);
    if (e == nullptr) return false;
    e->beforeSave = beforeSave;
    return true;
}

SaveBlockEntry* SaveBlockList::find(int16_t blockId) {
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].blockId == blockId) return &entries_[i];
    }
    return nullptr;
}

int saveBlockCount(const SaveBlockEntry* entries) {
    if (entries == nullptr) return 0;
    // The bound is tested before the entry, so an array of exactly 150 entries is not read past
    // its end.
    int n = 0;
    while (n < SAVE_MAX_BLOCKS && entries[n].data != nullptr) ++n;
    return n;
}

const SaveBlockEntry* findSaveBlock(const SaveBlockEntry* entries, int16_t blockId) {
    const int n = saveBlockCount(entries);
    for (int i = 0; i < n; ++i) {
        if (entries[i].blockId == blockId) return &entries[i];
    }
    return nullptr;
}
