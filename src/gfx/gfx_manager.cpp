/*
 * Sets up, empties and restores the graphics engine's memory and state. The constructor and
 * setBufferSizes both go through allocateBuffers, which records its outcome in constructionError.
 * reset puts the drawing fields back, empties the store through resetStore and allocates again
 * only when the buffers are not the standard ones. The storeInUse_ flag links these steps:
 * whatever puts something in the store must set it, or resetStore skips the expensive clearing.
 */
#include "gfx/gfx_manager.h"

#include <algorithm>
#include <new>

#include "gfx/control_graphics.h"

GfxManager gGfxManager(STANDARD_IMAGE_BUDGET, STANDARD_POOL_SIZE, 0);

namespace {

// Failure comes back as null instead of an exception. A request for 0 bytes still takes one.
std::unique_ptr<uint8_t[]> allocate(uint32_t bytes) {
    // Left uninitialised: only bytes a load has written are ever read.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
}

}  // namespace

GfxManager::GfxManager(uint32_t imageBudget, uint32_t poolSize, uint32_t workSize)
    : sets_(SET_SLOT_COUNT), slotData_(SET_SLOT_COUNT) {
    resetBlitTables();
    allocateBuffers(imageBudget, poolSize, workSize);
    // Everything else starts empty as it is; only the cache slots' image
    // numbers are preset.
    for (int32_t s = FIRST_CACHE_SLOT; s < SET_SLOT_COUNT; ++s)
        gImageTables.setFirstImage[s] = cacheSlotFirstImage(s);
}

GfxManager::~GfxManager() = default;

bool GfxManager::allocateBuffers(uint32_t imageBudget, uint32_t poolSize, uint32_t workSize) {
    // The old buffers go first, so old and new never take up memory together. After a failure the
    // buffers not yet reached stay null.
    imageArea_.reset();
    workBuffer_.reset();
    halfWorkBuffer_.reset();
    pool_.reset();
    // The sizes are recorded before the allocations, so after a failure they tell what was asked
    // for, not what is held.
    imageBudget_ = imageBudget;
    poolSize_ = poolSize;
    workSize_ = workSize;
    constructionError = 0;
    // In the order of construction, stopping at the first failure.
    imageArea_ = allocate(imageBudget);
    if (imageArea_ == nullptr) {
        constructionError = 1;
        return false;
    }
    if (workSize != 0) {
        workBuffer_ = allocate(workSize);
        if (workBuffer_ == nullptr) {
            constructionError = 2;
            return false;
        }
        halfWorkBuffer_ = allocate(workSize / 2);
        if (halfWorkBuffer_ == nullptr) {
            constructionError = 3;
            return false;
        }
    }
    pool_ = allocate(poolSize);
    if (pool_ == nullptr) {
        // The pool shares code 1 with the image area, so the code alone does not tell which of the
        // two failed.
        constructionError = 1;
        return false;
    }
    return true;
}

void GfxManager::resetStore() {
    imageBytesUsed = 0;
    nextImage = 0;
    nextSet = 0;
    loadingSetCount = 0;
    frameLayout = 0;
    pictureCount = 0;
    pictureTop = PICTURE_RECORDS - 1;
    cacheBudget = STANDARD_CACHE_BUDGET;
    cacheBytesUsed = 0;
    currentTheme = -1;
    setNames_ = nullptr;
    setNameCount_ = 0;
    loadingBarShownWidth_ = -1;
    loadingBarShownAt_ = 0;
    // The counters above are reset on each call; the large tables below are cleared only after
    // use.
    if (!storeInUse_) {
        // Cheap enough to put back always, whoever changed it.
        for (int32_t s = 0; s < SET_SLOT_COUNT; ++s)
            gImageTables.setFirstImage[s] = s >= FIRST_CACHE_SLOT ? cacheSlotFirstImage(s) : 0;
        return;
    }
    sets_.clear();
    for (SlotData& d : slotData_) d = SlotData{};
    for (auto& b : themeBuffers_) b.reset();
    for (CacheSlot& c : cache_) c = CacheSlot{};
    std::fill(&cacheSet_[0][0], &cacheSet_[0][0] + CACHE_CHARACTERS * CACHE_ACTIONS, int16_t{0});
    std::fill(&cacheUses_[0][0], &cacheUses_[0][0] + CACHE_CHARACTERS * CACHE_ACTIONS, int16_t{0});
    std::fill(&cacheTime_[0][0], &cacheTime_[0][0] + CACHE_CHARACTERS * CACHE_ACTIONS, 0u);
    std::fill(std::begin(pictures), std::end(pictures), PictureRecord{});
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    for (auto& f : pictureForms_) std::vector<uint8_t>().swap(f);
    std::fill(std::begin(pictureFormControls_), std::end(pictureFormControls_), 0u);
    fileBytes_ = {};
    plan_ = {};
    gImageTables.reset();
    storeInUse_ = false;
}

bool GfxManager::setBufferSizes(uint32_t imageBudget, uint32_t poolSize) {
    // Forces the full clearing, since the buffers that the sets and pictures were loaded into are
    // about to be freed.
    storeInUse_ = true;
    resetStore();
    return allocateBuffers(imageBudget, poolSize, 0);
}

void GfxManager::reset() {
    target = TARGET_BACK_BUFFER;
    altTarget = TARGET_DISPLAY;
    targetBuffer = nullptr;
    halfScale = 0;
    backRowMin = 0;
    backRowMax = BACK_BUFFER_ROWS;
    screenRowMin = 0;
    screenRowMax = 600;
    setScreenClip(0, 0, 800, 600);
    useDisplaySurfaces();
    resetBlitTables();
    resetStore();
    // The null tests matter because a failed allocation can leave the standard sizes recorded
    // without the buffers. When everything matches, the buffers are kept with their old bytes.
    if (imageBudget_ != STANDARD_IMAGE_BUDGET || poolSize_ != STANDARD_POOL_SIZE || workSize_ != 0 ||
        imageArea_ == nullptr || pool_ == nullptr)
        allocateBuffers(STANDARD_IMAGE_BUDGET, STANDARD_POOL_SIZE, 0);
}

// The slot is not range-checked here, so the caller must pass 0 to SET_SLOT_COUNT - 1. The frame
// list pointer is not touched by the lines below.
void GfxManager::clearSlot(int32_t slot) {
    releaseSlotForms(slot);
    sets_[static_cast<size_t>(slot)] = SpriteSet{};
    slotData_[static_cast<size_t>(slot)].palettes.clear();
    slotData_[static_cast<size_t>(slot)].points.clear();
}

const SpriteSet& GfxManager::setHead(int32_t slot) const {
    // One shared empty head serves all slots out of range, so callers get a valid reference
    // without a null test.
    static const SpriteSet none{};
    if (slot < 0 || slot >= SET_SLOT_COUNT) return none;
    return sets_[static_cast<size_t>(slot)];
}

uint16_t* GfxManager::headPalette(int32_t slot, int32_t n) {
    if (slot < 0 || slot >= SET_SLOT_COUNT || n < 0 || n >= HEAD_PALETTES) return nullptr;
    // The caller can write through the returned pointer, so the store counts as used from here on;
    // otherwise a later reset would leave those colours in place.
    storeInUse_ = true;
    return sets_[static_cast<size_t>(slot)].palettes[n];
}
