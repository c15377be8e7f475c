/*
 * Resets the image tables and works out how far a set's image numbers may run before they meet the
 * next range. Clearing drops the pointers and frees nothing; the buffers stay with their owner.
 */
#include "gfx/image_tables.h"

#include <algorithm>

#include "gfx/landscape_theme.h"
#include "gfx/tile_cache.h"

constinit ImageTables gImageTables;

void ImageTables::reset() {
    std::fill(std::begin(images), std::end(images), ImageEntry{});
    std::fill(std::begin(headers), std::end(headers), ImageHeader{});
    std::fill(std::begin(cachedSizes), std::end(cachedSizes), CachedImageSize{});
    std::fill(std::begin(setFirstImage), std::end(setFirstImage), 0);
    for (int32_t s = FIRST_CACHE_SLOT; s < SET_SLOT_COUNT; ++s) setFirstImage[s] = cacheSlotFirstImage(s);
}

void ImageTables::clearImages(int32_t first, int32_t count) {
    // The end is counted from the unclamped first, so a range that starts below 0 loses that part:
    // first -5 with count 10 clears 0 to 4.
    const int32_t from = std::clamp(first, 0, IMAGE_NUMBER_COUNT);
    const int32_t to = std::clamp(first + std::max(count, 0), from, IMAGE_NUMBER_COUNT);
    std::fill(images + from, images + to, ImageEntry{});
    const int32_t headerTo = std::min(to, HEADER_NUMBER_COUNT);
    if (from < headerTo) std::fill(headers + from, headers + headerTo, ImageHeader{});
}

int32_t imageNumberLimit(int32_t first) {
    if (first < 1) return 0;
    if (first < FIRST_THEME_IMAGE) return FIRST_THEME_IMAGE;
    if (first < FIRST_CACHE_IMAGE) {
        // THEME_SETS is not in number order, so each start is compared: 38690 gives 38722, and
        // 41900, the highest, gives 50000.
        int32_t limit = FIRST_CACHE_IMAGE;
        for (const ThemeSet& t : THEME_SETS)
            if (t.firstImage > first) limit = std::min(limit, t.firstImage);
        return limit;
    }
    if (first >= IMAGE_NUMBER_COUNT) return first;
    // Rounds up to the end of the slot that holds first: 50300 lies in the second slot and gives
    // 50512.
    const int32_t slotEnd = FIRST_CACHE_IMAGE + ((first - FIRST_CACHE_IMAGE) / CACHE_SLOT_IMAGES + 1) * CACHE_SLOT_IMAGES;
    return std::min(slotEnd, IMAGE_NUMBER_COUNT);
}

const uint8_t* ImageEntry::tallTopStream(bool half) const {
    if ((tallTop & (half ? TALL_TOP_HALF : TALL_TOP_FULL)) == 0) return nullptr;
    return data + (half ? HALF_TILE_PIXELS : TILE_PIXELS);
}
