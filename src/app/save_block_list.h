#pragma once
// The lists of blocks a saved-data file carries: each entry points at one
// array or variable of some subsystem, with its size, block id and whether
// it is stored packed. A list ends at an entry without data, or after 150.
#include <cstddef>
#include <cstdint>

constexpr int SAVE_MAX_BLOCKS = 150;

// Run once a load has put the block's bytes in place, for owners whose
// stored bytes need checking or binding again; a fix-up shared by several
// blocks runs once per load. A before-save hook runs before the block is
// written, for owners that clear what a save must not carry.
using SaveBlockFixup = void (*)();
// Run on a block's bytes as a load found them, before anything of the game
// changes; false refuses the whole file.
using SaveBlockCheck = bool (*)(const uint8_t* data, uint32_t size);

struct SaveBlockEntry {
    void* data = nullptr;
    uint32_t skip = 0;  // non-zero: the writer leaves the entry out
    uint32_t size = 0;
    int16_t packFlag = 0;
    int16_t blockId = 0;
    SaveBlockFixup afterLoad = nullptr;
    SaveBlockFixup beforeSave = nullptr;
    SaveBlockCheck check = nullptr;
};

class SaveBlockList {
public:
    // Adds an entry; false when the list is full, data is null or the id is
    // already there (each id names one home).
    bool add(int16_t blockId, void* data, uint32_t size, bool packed, SaveBlockFixup afterLoad = nullptr);

    template <class T>
    bool addValue(int16_t blockId, T& value, bool packed, SaveBlockFixup afterLoad = nullptr) {
        return add(blockId, &value, static_cast<uint32_t>(sizeof(T)), packed, afterLoad);
    }

    // Gives the entry with the id a before-save hook; false without one.
    bool setBeforeSave(int16_t blockId, SaveBlockFixup beforeSave);
    // Gives the entry with the id a load check; false without one.
    bool setCheck(int16_t blockId, SaveBlockCheck check);

    SaveBlockEntry* find(int16_t blockId);
    int count() const { return count_; }
    // The entries, ended by one without data (there is room for it past 150).
    SaveBlockEntry* entries() { return entries_; }
    const SaveBlockEntry* entries() const { return entries_; }
    void clear() { *this = SaveBlockList{}; }

private:
    SaveBlockEntry entries_[SAVE_MAX_BLOCKS + 1] = {};
    int count_ = 0;
};

// Number of entries of a caller's list: up to the first without data, at most 150.
int saveBlockCount(const SaveBlockEntry* entries);

// The first entry with the id, or null.
const SaveBlockEntry* findSaveBlock(const SaveBlockEntry* entries, int16_t blockId);
