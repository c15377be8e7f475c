#pragma once
// The global image numbers of the sprite store. Image n (from 1) of set s is
// image number setFirstImage[s] + n - 1:
//   1 .. 38,689          the start-up sets, numbered in load order
//   38,690 .. 49,999     the landscape theme sets, at fixed numbers
//   50,000 + 256 i ...   cache slot 1024 + i, at most 256 images each
#include <cstdint>

#include "gfx/image_stream.h"
#include "gfx/sprite_set_file.h"

constexpr int32_t SET_SLOT_COUNT = 1536;
constexpr int32_t FIRST_CACHE_SLOT = 1024;
constexpr int32_t CACHE_SLOT_COUNT = SET_SLOT_COUNT - FIRST_CACHE_SLOT;
constexpr int32_t FIRST_THEME_IMAGE = 38690;
constexpr int32_t FIRST_CACHE_IMAGE = 50000;
constexpr int32_t CACHE_SLOT_IMAGES = 256;
// Image numbers 0 .. 181,071.
constexpr int32_t IMAGE_NUMBER_COUNT = 181072;
// Numbers below this keep their whole ImageHeader; cache images only their size.
constexpr int32_t HEADER_NUMBER_COUNT = FIRST_CACHE_IMAGE;

constexpr int32_t cacheSlotFirstImage(int32_t slot) {
    return FIRST_CACHE_IMAGE + CACHE_SLOT_IMAGES * (slot - FIRST_CACHE_SLOT);
}

// One image's bytes. drawable says which stream encoding validated for the
// width the draw entry points pass (0 none, else StreamEncoding + 1).
struct ImageEntry {
    uint8_t* data = nullptr;  // in the store's own buffers
    uint32_t bytes = 0;
    uint8_t drawable = 0;
    // A palette tile with the content flag: TALL_TOP_FULL when a palette
    // stream as wide as the image follows a full tile's 256 bytes,
    // TALL_TOP_HALF when one follows a half tile's 64.
    uint8_t tallTop = 0;
    // A drawable 16-bit image's blit form, in its slot's memory: its spans
    // and where it starts (null without a form).
    uint16_t formControls = 0;
    const uint8_t* form = nullptr;

    bool drawableAs(StreamEncoding e) const { return drawable == static_cast<uint8_t>(e) + 1; }
    // The stream as the blitters take it, with its form.
    StreamBytes stream() const { return StreamBytes(data, bytes, BlitFormRef{form, formControls}); }
    // The tall top's stream, or null when the image has none that was
    // found whole when it was loaded.
    const uint8_t* tallTopStream(bool half) const;
};

constexpr uint8_t TALL_TOP_FULL = 1;
constexpr uint8_t TALL_TOP_HALF = 2;

struct CachedImageSize {
    int16_t width = 0;
    int16_t height = 0;
};

struct ImageTables {
    ImageEntry images[IMAGE_NUMBER_COUNT];
    ImageHeader headers[HEADER_NUMBER_COUNT];
    CachedImageSize cachedSizes[CACHE_SLOT_COUNT * CACHE_SLOT_IMAGES];
    int32_t setFirstImage[SET_SLOT_COUNT] = {};

    // Clears every image and presets the cache slots' first numbers.
    void reset();
    // Forgets the images of numbers first .. first + count - 1.
    void clearImages(int32_t first, int32_t count);
};

extern ImageTables gImageTables;

// The highest image number + 1 that a set whose images start at `first`
// may reach without running into the next range or set.
int32_t imageNumberLimit(int32_t first);
