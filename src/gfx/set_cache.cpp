// The animation-set cache: per-character animation sets loaded on demand
// into slots 1024-1535, kept within a byte budget, the least useful set
// evicted when room is needed.
#include <cstdio>
#include <cstring>
#include <new>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "gfx/current_path_keeper.h"
#include "gfx/gfx_manager.h"

namespace {

// A set asked for last this many ticks ago or earlier goes first, whatever
// its uses.
constexpr int64_t STALE_AGE = 15000;
constexpr uint16_t EVENT_FRAME_MARK = 0x8000;
// Loaded in place of a set that could not be loaded, except for requests with pin 1, which fail
// instead.
constexpr const char* FALLBACK_SET = "other\\spacesuit";

// Characters count from 1 and actions from 0, which is why the tables are indexed [character -
// 1][action]. Callers test this before they touch cacheSet_, cacheUses_ or cacheTime_.
bool validEntry(int32_t character, int32_t action) {
    return character >= 1 && character <= CACHE_CHARACTERS && action >= 0 && action < CACHE_ACTIONS;
}

bool isCacheSlot(int32_t slot) { return slot >= FIRST_CACHE_SLOT && slot < SET_SLOT_COUNT; }

}  // namespace

// 0 means "not cached" and cannot be mistaken for a slot, because cache slots start at 1024.
int32_t GfxManager::cachedSetSlot(int32_t character, int32_t action) const {
    return validEntry(character, action) ? cacheSet_[character - 1][action] : 0;
}

uint16_t GfxManager::cacheMarks(int32_t slot) const {
    return isCacheSlot(slot) ? cache_[slot - FIRST_CACHE_SLOT].marks : 0;
}

bool GfxManager::cacheSlotOccupied(int32_t slot) const {
    return isCacheSlot(slot) && cache_[slot - FIRST_CACHE_SLOT].occupied != 0;
}

uint8_t GfxManager::cacheEventFrame(int32_t slot) const {
    return isCacheSlot(slot) ? cache_[slot - FIRST_CACHE_SLOT].eventFrame : NO_EVENT_FRAME;
}

// The higher the score, the sooner the set is evicted. Up to STALE_AGE the age is divided by half
// the use count: age 12000 with 6 uses gives weight 3 and score 4000. Past it the age itself is
// the score, so a set of age 16000 outranks every set that is not stale, whose score is at most
// 15000.
int64_t GfxManager::cacheScore(int32_t character, int32_t action) const {
    if (!validEntry(character, action)) return 0;
    const int64_t age = static_cast<int64_t>(static_cast<uint32_t>(gGameMode.gameTick)) -
                        static_cast<int64_t>(cacheTime_[character - 1][action]);
    if (age > STALE_AGE) return age;
    // Uses 1 and 2 weigh 1, uses 3 and 4 weigh 2. The floor below keeps the divisor positive when
    // the count is 0 or negative.
    int64_t weight = (cacheUses_[character - 1][action] + 1) / 2;
    if (weight < 1) weight = 1;
    return age / weight;
}

// The slot must be a cache slot, as the index is not checked. The size, character and action are
// read before the record is reset, because the byte total and the lookup entry can only be put
// right from them. The entry is zeroed only if it still names this slot.
void GfxManager::releaseCacheSlot(int32_t slot) {
    CacheSlot& c = cache_[slot - FIRST_CACHE_SLOT];
    cacheBytesUsed -= static_cast<int32_t>(c.size);
    if (validEntry(c.character, c.action) && cacheSet_[c.character - 1][c.action] == slot)
        cacheSet_[c.character - 1][c.action] = 0;
    c = CacheSlot{};
    // Nothing may draw from the released buffer any more.
    clearSlot(slot);
    slotData_[static_cast<size_t>(slot)].frameList = nullptr;
    gImageTables.clearImages(cacheSlotFirstImage(slot), CACHE_SLOT_IMAGES);
}

// Releases the highest-scoring set that carries no mark, and returns false if there is none. A
// best of 0 stands for "no candidate yet", so the first one is taken even at score 0; on equal
// scores the lowest slot wins.
bool GfxManager::evictOneCachedSet() {
    int32_t best = 0;
    int64_t bestScore = 0;
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i) {
        const CacheSlot& c = cache_[i];
        if (c.occupied == 0 || c.marks != 0) continue;
        const int64_t score = cacheScore(c.character, c.action);
        if (best == 0 || score > bestScore) {
            best = FIRST_CACHE_SLOT + i;
            bestScore = score;
        }
    }
    // Every occupied slot pinned or in use: there is nothing to give up.
    if (best == 0) return false;
    releaseCacheSlot(best);
    return true;
}

// The caller gets a pointer into the slot's own frame list, not a copy. An empty list is reported
// as null with length 0, and a null info is allowed.
void GfxManager::fillCachedSetInfo(int32_t slot, CachedSetInfo* info) const {
    if (info == nullptr) return;
    const SpriteSet& head = sets_[static_cast<size_t>(slot)];
    const std::vector<uint16_t>* list = slotData_[static_cast<size_t>(slot)].frameList;
    const bool none = list == nullptr || list->empty();
    info->frameList = none ? nullptr : list->data();
    info->frameListLength = none ? 0 : static_cast<int32_t>(list->size());
    info->directions = head.directions;
    info->layoutFlag = head.layoutFlag;
    info->frameDelay = head.frameDelay;
    info->imageCount = head.imageCount;
}

// Each step writes its reason to why before it can fail, so a false return leaves the matching
// text there. On failure the slot stays claimed; requestCachedSet releases it.
bool GfxManager::loadIntoCacheSlot(int32_t slot, const uint8_t* data, size_t size, CachedSetInfo* info,
                                   const char** why) {
    SpriteSetFile file;
    const SetFileCheck check = parseSpriteSetFile(data, size, &file);
    *why = describeSetFileCheck(check);
    if (check != SetFileCheck::Ok) return false;
    // The buffer is as large as the head says; a head that asks for more
    // than its file holds is refused rather than trusted.
    *why = "a buffer size larger than its file";
    if (file.head.cacheDataSize > size) return false;
    CacheSlot& c = cache_[slot - FIRST_CACHE_SLOT];
    // The nothrow form makes the null test below meaningful. A size of 0 still allocates one byte.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[file.head.cacheDataSize == 0 ? 1 : file.head.cacheDataSize]);
    *why = "no memory for its buffer";
    if (buffer == nullptr) return false;
    // Each cache slot owns a fixed run of CACHE_SLOT_IMAGES image numbers. The run is emptied
    // first so that a smaller set does not inherit entries from the one before.
    gImageTables.setFirstImage[slot] = cacheSlotFirstImage(slot);
    gImageTables.clearImages(cacheSlotFirstImage(slot), CACHE_SLOT_IMAGES);
    // The buffer stays local until the install succeeds. On failure it is freed on return, so the
    // slot is cleared before that.
    if (!installSet(slot, file, LoadKind::Cache, 0, buffer.get(), file.head.cacheDataSize, why)) {
        clearSlot(slot);
        return false;
    }
    c.buffer = std::move(buffer);
    c.size = file.head.cacheDataSize;
    // Counted only after a successful install, and from c.size, the same figure releaseCacheSlot
    // later subtracts.
    cacheBytesUsed += static_cast<int32_t>(c.size);

    // The first entry above 0x8000 marks the event frame and stands for
    // frame 0xFFFF - value; later ones stay as stored.
    std::vector<uint16_t> list(static_cast<size_t>(file.head.frameListLength));
    c.eventFrame = NO_EVENT_FRAME;
    for (int32_t k = 0; k < file.head.frameListLength; ++k) {
        uint16_t v = file.frameEntry(k);
        // The bound on k keeps the index within 8 bits and distinct from NO_EVENT_FRAME itself.
        // For example, 0xFFFC at k = 5 makes 5 the event frame and stores frame 3 there.
        if (c.eventFrame == NO_EVENT_FRAME && v > EVENT_FRAME_MARK && k < NO_EVENT_FRAME) {
            c.eventFrame = static_cast<uint8_t>(k);
            v = static_cast<uint16_t>(0xFFFF - v);
        }
        list[static_cast<size_t>(k)] = v;
    }
    slotData_[static_cast<size_t>(slot)].frameList = keepFrameList(std::move(list));
    fillCachedSetInfo(slot, info);
    return true;
}

// Returns the slot holding the set, or 0 if the entry is invalid, no room can be made or nothing
// could be loaded. A hit reads no data: it only refreshes the use count, the time and info.
int32_t GfxManager::requestCachedSet(CachedSetInfo* info, const char* fileName, const uint8_t* data, size_t size,
                                     int32_t character, int32_t action, int32_t pin) {
    if (!validEntry(character, action)) return 0;
    storeInUse_ = true;
    int16_t& entry = cacheSet_[character - 1][action];
    int32_t slot = entry;
    const bool loaded = slot != 0;
    if (!loaded) {
        // Every round either finds a free slot, evicts one set or gives up, so the loop ends. The
        // size of the coming set is not known yet, so the budget test looks only at the bytes
        // already held and keeps CACHE_HEADROOM spare.
        for (;;) {
            if (cacheBytesUsed > cacheBudget - CACHE_HEADROOM) {
                if (!evictOneCachedSet()) return 0;
                continue;
            }
            for (int32_t i = 0; i < CACHE_SLOT_COUNT && slot == 0; ++i)
                if (cache_[i].occupied == 0) slot = FIRST_CACHE_SLOT + i;
            if (slot != 0) break;
            // Reached when the bytes fit but all slots are occupied.
            if (!evictOneCachedSet()) return 0;
        }
        // The slot is claimed before the load, so that after a failure releaseCacheSlot finds the
        // character and action and clears the entry.
        CacheSlot& c = cache_[slot - FIRST_CACHE_SLOT];
        c.occupied = 1;
        c.character = static_cast<int16_t>(character);
        c.action = static_cast<int16_t>(action);
        entry = static_cast<int16_t>(slot);
    }
    CacheSlot& c = cache_[slot - FIRST_CACHE_SLOT];
    // A later request with another pin value leaves the pin in place.
    if (pin == 1 && (c.marks & CACHE_PINNED) == 0) c.marks = CACHE_PINNED;
    // Counts and times belong to the character and action, not to the slot. Releasing a slot
    // leaves them alone, so a set that is loaded again resumes its old count.
    cacheUses_[character - 1][action] = static_cast<int16_t>(cacheUses_[character - 1][action] + 1);
    cacheTime_[character - 1][action] = static_cast<uint32_t>(gGameMode.gameTick);
    if (loaded) {
        fillCachedSetInfo(slot, info);
        return slot;
    }

    const CurrentPathKeeper keeper;
    bool ok = false;
    const char* why = nullptr;
    if (data != nullptr) {
        ok = loadIntoCacheSlot(slot, data, size, info, &why);
    } else if (gFileService.buildPath(CurrentPathKeeper::UNCHANGED_KIND, fileName) != 0 && readSetFile()) {
        ok = loadIntoCacheSlot(slot, fileBytes_.data(), fileBytes_.size(), info, &why);
        if (!ok) std::fprintf(stderr, "nembrel: sprite set %s refused: %s\n", gFileService.currentPath(), why);
    }
    // Also tried when bytes handed in by the caller were refused. The fallback is stored under the
    // requested character and action, so later requests hit it and do not try the original file
    // again while it stays cached.
    if (!ok && pin != 1 && gFileService.buildPath(FOLDER_GM, FALLBACK_SET) != 0 && readSetFile()) {
        ok = loadIntoCacheSlot(slot, fileBytes_.data(), fileBytes_.size(), info, &why);
        if (!ok) std::fprintf(stderr, "nembrel: sprite set %s refused: %s\n", gFileService.currentPath(), why);
    }
    fileBytes_.clear();
    if (!ok) {
        // Forget the entry: no set stands behind it.
        c.marks = 0;
        releaseCacheSlot(slot);
        return 0;
    }
    return slot;
}

int32_t GfxManager::getCachedAnimationSet(CachedSetInfo* info, const char* fileName, int32_t character,
                                          int32_t action, int32_t pin) {
    return requestCachedSet(info, fileName, nullptr, 0, character, action, pin);
}

// Null data would send requestCachedSet down the file route with a null name, so the address of a
// static byte takes its place. With size 0 the parse then ends in ShortHead.
int32_t GfxManager::getCachedAnimationSetFromBytes(CachedSetInfo* info, const uint8_t* data, size_t size,
                                                   int32_t character, int32_t action, int32_t pin) {
    static const uint8_t none = 0;
    return requestCachedSet(info, nullptr, data != nullptr ? data : &none, size, character, action, pin);
}

// Shields the set from eviction until clearSetUsedMarks runs. The use count and time stay as they
// are, and a set that is not cached is ignored.
void GfxManager::markCachedSetUsed(int32_t character, int32_t action) {
    const int32_t slot = cachedSetSlot(character, action);
    if (slot != 0) cache_[slot - FIRST_CACHE_SLOT].marks |= CACHE_USED_THIS_TICK;
}

// Pins survive this. Without this call, used sets would stay marked and evictOneCachedSet would
// run out of candidates.
void GfxManager::clearSetUsedMarks() {
    for (CacheSlot& c : cache_) c.marks &= static_cast<uint16_t>(~CACHE_USED_THIS_TICK);
}

// Ignores marks, so pinned sets go too. Unlike an eviction it also wipes the use counts and times.
void GfxManager::clearSetTables() {
    for (int32_t i = 0; i < CACHE_SLOT_COUNT; ++i)
        if (cache_[i].occupied != 0 || cache_[i].buffer != nullptr) releaseCacheSlot(FIRST_CACHE_SLOT + i);
    std::memset(cacheSet_, 0, sizeof cacheSet_);
    std::memset(cacheUses_, 0, sizeof cacheUses_);
    std::memset(cacheTime_, 0, sizeof cacheTime_);
    cacheBytesUsed = 0;
}
