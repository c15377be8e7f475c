/*
 * Cuts the map grid's per-tile arrays into fixed-size chunks, sums them, and copies received
 * chunks back in. An array number gives both a kind, which fixes size and chunk count, and a view
 * of the memory, which may be null. Summing and writing take offsets and lengths from the same
 * helpers, so a chunk means the same bytes to both. All of it works directly on the global map
 * grid and keeps no state of its own.
 */
#include "net/map_chunks.h"

#include <cstring>

#include "app/geometry.h"
#include "net/chore_types.h"
#include "net/side_by_side_sums.h"
#include "world/map_grid.h"

namespace {

// T must deduce to the array type itself, since sizeof then gives the whole array's bytes; a
// pointer would give only its own size.
template <class T>
MapArrayView viewOf(T& array, uint32_t mask = 0) {
    return {reinterpret_cast<uint8_t*>(array), static_cast<int32_t>(sizeof array), mask};
}

constexpr int32_t TILE_FLAG_BYTES = MAP_TILE_COUNT * 4;
constexpr int32_t WORD_ARRAY_BYTES = MAP_TILE_COUNT * 2;
constexpr int32_t BYTE_ARRAY_BYTES = MAP_TILE_COUNT;

// Rounds up, so a partial tail counts as a chunk: 3,920 bytes give 1, 3,921 give 2.
constexpr int32_t chunksOf(int32_t bytes) { return (bytes + MAP_CHUNK_BYTES - 1) / MAP_CHUNK_BYTES; }
// The tile flags are the largest kind, so a stride equal to their count keeps the item ranges of
// neighbouring arrays apart.
static_assert(chunksOf(TILE_FLAG_BYTES) == MAP_CHUNK_STRIDE);
// Every tail is whole words, so a chunk's sum never reads past its array.
static_assert(TILE_FLAG_BYTES % 4 == 0 && WORD_ARRAY_BYTES % 4 == 0 && BYTE_ARRAY_BYTES % 4 == 0);

// Chunk lengths come from here, not from the view's byteCount, so an array given a number must
// have the size of that number's kind.
int32_t kindBytes(MapArrayKind kind) {
    switch (kind) {
    case MAP_ARRAY_TILE_FLAGS:
        return TILE_FLAG_BYTES;
    case MAP_ARRAY_WORDS:
        return WORD_ARRAY_BYTES;
    case MAP_ARRAY_BYTES:
        return BYTE_ARRAY_BYTES;
    }
    return 0;
}

}  // namespace

MapArrayKind mapArrayKind(int32_t arrayNumber) {
    if (arrayNumber <= 0) return MAP_ARRAY_TILE_FLAGS;
    return arrayNumber <= 9 ? MAP_ARRAY_WORDS : MAP_ARRAY_BYTES;
}

MapArrayView mapArrayView(int32_t arrayNumber) {
    MapGrid& g = gMapGrid;
    // 2 and 7 are arrays the map never saves nor reads back; 11, 12, 15 and
    // 17-20 name nothing in this edition. All of them sum 0 and are never sent.
    switch (arrayNumber) {
    case 0:
        return viewOf(g.tileFlags);
    case 1:
        return viewOf(g.tileVariant);
    case 3:
        return viewOf(g.vegIndex);
    case 4:
        return viewOf(g.structureIndex);
    case 5:
        return viewOf(g.peepCellHead);
    case 6:
        return viewOf(g.flyCellHead);
    case 8:
        return viewOf(g.zoneMap);
    case 9:
        return viewOf(g.terrainCode);
    case 10:
        return viewOf(g.damageMark);
    case 13:
        return viewOf(g.passability);
    case 14:
        return viewOf(g.presenceBits);
    case 16:
        return viewOf(g.groundDetail);
    default:
        return {nullptr, 0, 0};
    }
}

// Goes by kind alone: a number with no array behind it still has chunks, so callers must also test
// the view for null.
int32_t mapChunkCount(int32_t arrayNumber) {
    if (arrayNumber < 0 || arrayNumber >= MAP_ARRAY_NUMBERS) return 0;
    return chunksOf(kindBytes(mapArrayKind(arrayNumber)));
}

int32_t mapChunkBytes(int32_t arrayNumber, int32_t chunk) {
    if (chunk < 0 || chunk >= mapChunkCount(arrayNumber)) return 0;
    const int32_t rest = kindBytes(mapArrayKind(arrayNumber)) - chunk * MAP_CHUNK_BYTES;
    return rest < MAP_CHUNK_BYTES ? rest : MAP_CHUNK_BYTES;
}

// Array 3, chunk 2 is item 129 * 3 + 2 = 389. Neither argument is range-checked.
int32_t mapChunkItem(int32_t arrayNumber, int32_t chunk) { return MAP_CHUNK_STRIDE * arrayNumber + chunk; }

uint32_t mapChunkSum(int32_t arrayNumber, int32_t chunk) {
    const MapArrayView v = mapArrayView(arrayNumber);
    const int32_t n = mapChunkBytes(arrayNumber, chunk);
    if (v.bytes == nullptr || n <= 0) return 0;
    const uint8_t* start = v.bytes + static_cast<size_t>(chunk) * MAP_CHUNK_BYTES;
    return v.sumMask != 0 ? Geometry::checksumWordsMasked(n, start, v.sumMask) : Geometry::checksumWords(n, start);
}

void mapChunkSums(uint32_t* items) {
    SumSource sources[SIDE_BY_SIDE_SUMS];
    int32_t waiting[SIDE_BY_SIDE_SUMS] = {};
    int32_t n = 0;
    // Sums the batch, puts each result at its remembered item and empties the batch. One batch may
    // span several arrays.
    const auto sumWaiting = [&]() {
        uint32_t sums[SIDE_BY_SIDE_SUMS] = {};
        sumSideBySide(sources, n, sums);
        for (int32_t i = 0; i < n; ++i) items[waiting[i]] = sums[i];
        n = 0;
    };
    for (int32_t a = 0; a < MAP_ARRAY_NUMBERS; ++a) {
        const MapArrayView v = mapArrayView(a);
        for (int32_t k = 0; k < mapChunkCount(a); ++k) {
            const int32_t item = mapChunkItem(a, k);
            const int32_t bytes = mapChunkBytes(a, k);
            if (v.bytes == nullptr || bytes <= 0) {
                items[item] = 0;
                continue;
            }
            // An all-ones mask leaves every word unchanged, standing in for the unmasked case of
            // mapChunkSum.
            sources[n] = SumSource{v.bytes + static_cast<size_t>(k) * MAP_CHUNK_BYTES, bytes,
                                   v.sumMask != 0 ? v.sumMask : 0xFFFFFFFFu};
            waiting[n++] = item;
            if (n == SIDE_BY_SIDE_SUMS) sumWaiting();
        }
    }
    // Takes the last batch if it did not fill up; with nothing waiting, no item is written.
    sumWaiting();
}

bool writeMapChunk(int32_t choreType, uint32_t arrayNumber, uint32_t chunk, const uint8_t* source) {
    // Compared unsigned, before the cast, so a huge number cannot turn negative and slip past the
    // limit.
    if (source == nullptr || arrayNumber >= static_cast<uint32_t>(MAP_ARRAY_NUMBERS)) return false;
    const auto a = static_cast<int32_t>(arrayNumber);
    MapArrayKind wanted = MAP_ARRAY_BYTES;
    if (choreType == CHORE_RESYNC_TILE_FLAGS) wanted = MAP_ARRAY_TILE_FLAGS;
    else if (choreType == CHORE_RESYNC_MAP_WORDS) wanted = MAP_ARRAY_WORDS;
    else if (choreType != CHORE_RESYNC_MAP_BYTES) return false;
    // The byte chore names arrays 10-16 only.
    if (mapArrayKind(a) != wanted || (wanted == MAP_ARRAY_BYTES && a > 16)) return false;
    if (chunk >= static_cast<uint32_t>(mapChunkCount(a))) return false;
    const MapArrayView v = mapArrayView(a);
    // Numbers such as 2 or 11 pass the kind and chunk checks yet have no array.
    if (v.bytes == nullptr) return false;
    const auto k = static_cast<int32_t>(chunk);
    // The source must hold mapChunkBytes bytes; for the last chunk that is only the tail, which
    // keeps the copy inside the array.
    std::memcpy(v.bytes + static_cast<size_t>(k) * MAP_CHUNK_BYTES, source, static_cast<size_t>(mapChunkBytes(a, k)));
    return true;
}
