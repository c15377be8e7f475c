#pragma once
// The per-tile arrays the state checks sum and the resynchronisation
// sends, by their wire number 0-20, and the one chunk geometry the sums,
// the comparison and the transfer share: chunk k of an array covers bytes
// 3,920k up to 3,920(k + 1) or the array's end, whichever comes first.
#include <cstdint>

constexpr int32_t MAP_ARRAY_NUMBERS = 21;
constexpr int32_t MAP_CHUNK_BYTES = 3920;
// The most chunks an array has (the tile flags'); an array's chunk k sits
// at item 129a + k of the layer category.
constexpr int32_t MAP_CHUNK_STRIDE = 129;
constexpr int32_t MAP_CHUNK_ITEMS = MAP_ARRAY_NUMBERS * MAP_CHUNK_STRIDE;

// Which resynchronisation chore carries an array number: 0 the tile
// flags, 1-9 the 16-bit arrays, 10-20 the byte arrays.
enum MapArrayKind : int32_t {
    MAP_ARRAY_TILE_FLAGS = 0,
    MAP_ARRAY_WORDS = 1,
    MAP_ARRAY_BYTES = 2,
};

struct MapArrayView {
    uint8_t* bytes;     // null: no array of this edition has the number
    int32_t byteCount;  // 0 when there is none
    // The 3-bit array's words are masked before they are summed; 0 none.
    uint32_t sumMask;
};

MapArrayKind mapArrayKind(int32_t arrayNumber);
// The array behind the number in the map grid; {nullptr, 0, 0} outside 0-20
// and for the numbers no array of this edition takes.
MapArrayView mapArrayView(int32_t arrayNumber);
// The chunks of an array's kind: 129 tile flags, 65 16-bit, 33 byte arrays.
int32_t mapChunkCount(int32_t arrayNumber);
// The bytes of chunk k: 3,920, or the array's tail; 0 outside the array.
int32_t mapChunkBytes(int32_t arrayNumber, int32_t chunk);
int32_t mapChunkItem(int32_t arrayNumber, int32_t chunk);
// The chunk's sum over its own bytes only; 0 for an array of none.
uint32_t mapChunkSum(int32_t arrayNumber, int32_t chunk);
// Every chunk's sum at its item (MAP_CHUNK_ITEMS words; the items no chunk
// takes are left as they are), four chunks side by side.
void mapChunkSums(uint32_t* items);
// A chunk as a resynchronisation chore of choreType carries it: refused
// (false, nothing written) when the array is not of that chore's kind, has
// no array behind it, or the chunk lies past its end.
bool writeMapChunk(int32_t choreType, uint32_t arrayNumber, uint32_t chunk, const uint8_t* source);
