// Sight stamps: the precomputed circles of sight that everything that sees
// lays over a fog map, keeping the lower value of stamp and fog on each tile.
// The twenty stamps are cast once as rays from the map's centre; the ray
// arithmetic is single-precision as the stamps have always been made, and
// the build compiles without contraction or extended precision, so that
// every machine makes the same bytes (a test pins their checksum).
#include <cstring>

#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_CHICKEN_FARMER = 104;
// The chicken farmer clears a smaller square than its footprint.
constexpr int32_t CHICKEN_FARMER_CLEARED_SIDE = 5;
constexpr int32_t REFOG_MARGIN = 34;
constexpr int32_t REFOG_MARGIN_CORRIDOR = 1;
// A structure whose type's reveal kind is this keeps its footprint dim.
constexpr int32_t REVEAL_KIND_DIM = 2;
constexpr uint8_t FOOTPRINT_DIM = 150;

// The rays start at the centre tile (250, 250) in map pixels, eight to a
// tile, and the stamps are the 80 x 80 tiles around it.
constexpr int32_t RAY_CENTRE = 2000;
constexpr int32_t STAMP_FIRST_TILE = 250 - SIGHT_STAMP_HALF;
// Along a ray the fog stays clear while the walked distance is below this.
constexpr int32_t RAY_CLEAR_DISTANCE = 44;

// Built once and kept whatever the path finder's reset does: the stamps as
// they are stored, and each also row by row for laying it over a map, where
// the tiles of one row lie next to each other.
struct SightStampTables {
    bool built = false;
    SightStamp stamps[SIGHT_STAMP_COUNT] = {};
    uint8_t rows[SIGHT_STAMP_COUNT][SIGHT_STAMP_SIDE][SIGHT_STAMP_SIDE] = {};
    // Per row the columns from the first to the last value below 255; the
    // rest of the row changes nothing (an empty row has first = end).
    uint8_t spanFirst[SIGHT_STAMP_COUNT][SIGHT_STAMP_SIDE] = {};
    uint8_t spanEnd[SIGHT_STAMP_COUNT][SIGHT_STAMP_SIDE] = {};
};

SightStampTables gStampTables;

// One ray of stamp building from the centre to (px, py): the tiles it enters
// take the value of the distance walked, until the value passes 255 or the
// ray leaves the map.
void castRay(uint8_t* scratch, int32_t px, int32_t py, float start) {
    const int32_t dx = px - RAY_CENTRE;
    const int32_t dy = py - RAY_CENTRE;
    const int32_t adx = dx < 0 ? -dx : dx;
    const int32_t ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int32_t major = xMajor ? adx : ady;
    const int32_t minor = xMajor ? ady : adx;
    const int32_t stepX = dx < 0 ? -1 : 1;
    const int32_t stepY = dy < 0 ? -1 : 1;
    int32_t error = 2 * minor - major;
    int32_t x = RAY_CENTRE;
    int32_t y = RAY_CENTRE;
    float distance = start;
    int32_t lastTileX = -1;
    int32_t lastTileY = -1;
    for (int32_t i = 0; i <= major; ++i) {
        const int32_t tileX = x / 8;
        const int32_t tileY = y / 8;
        // The rays stay far inside a fresh map, whose only 0x30 tiles are its
        // row ends; the shape test gives the same stamps whatever the map in
        // memory is.
        if (!isDiamondTile(tileX, tileY)) break;
        if (tileX != lastTileX || tileY != lastTileY) {
            const int32_t value = static_cast<int32_t>(distance) < RAY_CLEAR_DISTANCE
                                      ? 0
                                      : static_cast<int32_t>((distance - 44.0f) * 0.9f);
            if (value > 255) break;
            lastTileX = tileX;
            lastTileY = tileY;
            const int32_t c = tileX - STAMP_FIRST_TILE;
            const int32_t r = tileY - STAMP_FIRST_TILE;
            if (c >= 0 && c < SIGHT_STAMP_SIDE && r >= 0 && r < SIGHT_STAMP_SIDE) {
                uint8_t& fog = scratch[c * SIGHT_STAMP_SIDE + r];
                if (value < fog) fog = static_cast<uint8_t>(value);
            }
        }
        distance += 1.0f;
        if (i < major) distance += 0.25f * static_cast<float>(minor) / static_cast<float>(major - i);
        if (xMajor) {
            x += stepX;
            if (error > 0) {
                y += stepY;
                error += 2 * (minor - major);
            } else {
                error += 2 * minor;
            }
        } else {
            y += stepY;
            if (error > 0) {
                x += stepX;
                error += 2 * (minor - major);
            } else {
                error += 2 * minor;
            }
        }
    }
}

constexpr int32_t LANES = 16;

// Sixteen tiles of a row at once on each of the maps, through copies the
// compiler keeps in vector registers.
template <int32_t MAPS>
inline void lowerLanes(uint8_t* const* maps, int32_t at, const uint8_t* stamp, const uint8_t* onMap) {
    uint8_t v[LANES];
    uint8_t on[LANES];
    std::memcpy(v, stamp, LANES);
    std::memcpy(on, onMap, LANES);
    // All ones off the map: the stamp's value becomes 255 there.
    for (int32_t k = 0; k < LANES; ++k) {
        v[k] = static_cast<uint8_t>(v[k] | static_cast<uint8_t>(0 - (on[k] == 0 ? 1 : 0)));
    }
    for (int32_t m = 0; m < MAPS; ++m) {
        uint8_t f[LANES];
        std::memcpy(f, maps[m] + at, LANES);
        for (int32_t k = 0; k < LANES; ++k) f[k] = f[k] < v[k] ? f[k] : v[k];
        std::memcpy(maps[m] + at, f, LANES);
    }
}

// fog = min(fog, stamp) over n tiles of one row from slot `at`, leaving the
// tiles that are not on the map. The last sixteen may overlap the ones
// before: taking the minimum twice changes nothing.
template <int32_t MAPS>
inline void lowerRow(uint8_t* const* maps, int32_t at, const uint8_t* stamp, const uint8_t* onMap, int32_t n) {
    if (n < LANES) {
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t v = onMap[i] != 0 ? stamp[i] : FOG_UNSEEN;
            for (int32_t m = 0; m < MAPS; ++m) {
                uint8_t& f = maps[m][at + i];
                f = f < v ? f : v;
            }
        }
        return;
    }
    for (int32_t i = 0; i + LANES < n; i += LANES) lowerLanes<MAPS>(maps, at + i, stamp + i, onMap + i);
    lowerLanes<MAPS>(maps, at + n - LANES, stamp + n - LANES, onMap + n - LANES);
}

}  // namespace

int32_t PathFinder::circlePoints(int32_t cx, int32_t cy, int32_t r) {
    if (r < 2) return 0;
    int32_t count = 0;
    const auto emit = [&](int32_t px, int32_t py) {
        if (count >= CIRCLE_POINT_CAPACITY) return;
        circleX[count] = static_cast<int16_t>(px);
        circleY[count] = static_cast<int16_t>(py);
        ++count;
    };
    int32_t x = r;
    int32_t y = 0;
    int32_t e = 1 - r;
    int32_t k = 0;
    // The midpoint circle, keeping one step in four; stops at the capacity.
    while (count < CIRCLE_POINT_CAPACITY) {
        if (k == 0) {
            if (y == 0) {
                emit(cx + x, cy);
                emit(cx - x, cy);
                emit(cx, cy + x);
                emit(cx, cy - x);
            } else {
                emit(cx + x, cy + y);
                emit(cx - x, cy + y);
                emit(cx + x, cy - y);
                emit(cx - x, cy - y);
                if (y != x) {
                    emit(cx + y, cy + x);
                    emit(cx - y, cy + x);
                    emit(cx + y, cy - x);
                    emit(cx - y, cy - x);
                }
            }
        }
        k = (k + 1) % 4;
        y += 1;
        if (e < 0) {
            e += 1 + 2 * y;
        } else {
            x -= 1;
            e += 1 + 2 * (y - x);
        }
        if (x < y) break;
    }
    return count;
}

void PathFinder::buildSightStamps() {
    const int32_t points = circlePoints(RAY_CENTRE, RAY_CENTRE, SIGHT_RAY_RADIUS);
    // A scratch square of its own where the rays lower the fog; no player's
    // map is touched. Every ray stays inside it.
    uint8_t scratch[SIGHT_STAMP_BYTES];
    for (int32_t k = 0; k < SIGHT_STAMP_COUNT; ++k) {
        const float start = k < SIGHT_STAMP_COUNT - 1 ? 7.5f * static_cast<float>(k) : 199.5f;
        std::memset(scratch, FOG_UNSEEN, sizeof scratch);
        for (int32_t p = 0; p < points; ++p) castRay(scratch, circleX[p], circleY[p], start);
        std::memcpy(gStampTables.stamps[k].bytes, scratch, sizeof scratch);
        for (int32_t c = 0; c < SIGHT_STAMP_SIDE; ++c) {
            for (int32_t r = 0; r < SIGHT_STAMP_SIDE; ++r) {
                gStampTables.rows[k][r][c] = scratch[c * SIGHT_STAMP_SIDE + r];
            }
        }
        for (int32_t r = 0; r < SIGHT_STAMP_SIDE; ++r) {
            const uint8_t* row = gStampTables.rows[k][r];
            int32_t first = 0;
            int32_t end = SIGHT_STAMP_SIDE;
            while (first < end && row[first] == FOG_UNSEEN) ++first;
            while (end > first && row[end - 1] == FOG_UNSEEN) --end;
            gStampTables.spanFirst[k][r] = static_cast<uint8_t>(first);
            gStampTables.spanEnd[k][r] = static_cast<uint8_t>(end);
        }
    }
    gStampTables.built = true;
}

const SightStamp& PathFinder::sightStamp(int32_t n) {
    if (!gStampTables.built) buildSightStamps();
    return gStampTables.stamps[n >= 0 && n < SIGHT_STAMP_COUNT ? n : 0];
}

void PathFinder::applySightStamp(int32_t x, int32_t y, int32_t n, int32_t player) {
    // Flies and plants pass stamp numbers of their own: only 0-19 exist.
    if (n < -(SIGHT_STAMP_COUNT - 1) || n > SIGHT_STAMP_COUNT - 1) return;
    if (player < 0 || player > FOG_PLAYERS) return;
    // A centre this far off the map reaches no tile.
    if (x <= -SIGHT_STAMP_HALF || x >= MAP_SIZE + SIGHT_STAMP_HALF) return;
    if (y <= -SIGHT_STAMP_HALF || y >= MAP_SIZE + SIGHT_STAMP_HALF) return;
    if (!gStampTables.built) buildSightStamps();
    const int32_t k = n < 0 ? -n : n;
    uint8_t* maps[FOG_PLAYERS];
    int32_t mapCount = 0;
    if (player == 0) {
        for (uint8_t* map : gMapGrid.fog) maps[mapCount++] = map;
    } else {
        maps[mapCount++] = gMapGrid.fogOf(player);
    }
    const int32_t left = x - SIGHT_STAMP_HALF;
    const int32_t top = y - SIGHT_STAMP_HALF;
    const int32_t firstRow = top < 0 ? 0 : top;
    const int32_t lastRow = top + SIGHT_STAMP_SIDE - 1 > MAP_SIZE - 1 ? MAP_SIZE - 1 : top + SIGHT_STAMP_SIDE - 1;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // What the stamp row sees, within the row's own tiles (whose slots
        // are contiguous).
        const int32_t r = row - top;
        const int32_t rowFirst = MapView::firstXOfRow(row);
        const int32_t rowLast = rowFirst + gMapGrid.rowWidth[row] - 1;
        const int32_t seenFirst = left + gStampTables.spanFirst[k][r];
        const int32_t seenLast = left + gStampTables.spanEnd[k][r] - 1;
        const int32_t from = seenFirst > rowFirst ? seenFirst : rowFirst;
        const int32_t to = seenLast < rowLast ? seenLast : rowLast;
        if (from > to) continue;
        const uint8_t* stamp = gStampTables.rows[k][r] + (from - left);
        const uint8_t* onMap = gMapView.onMap + MAP_SIZE * row + from;
        const int32_t slot = MapView::tileToSlot(from, row);
        if (mapCount == 1) {
            lowerRow<1>(maps, slot, stamp, onMap, to - from + 1);
        } else {
            lowerRow<FOG_PLAYERS>(maps, slot, stamp, onMap, to - from + 1);
        }
    }
}

void PathFinder::applyStandingSightStamp(int32_t x, int32_t y, int32_t n, int32_t player) {
    // Places off the map by a stamp's reach at most, as the plain stamp
    // takes them; what it refuses is laid (as nothing) and not kept.
    if (x <= -SIGHT_STAMP_HALF || x >= MAP_SIZE + SIGHT_STAMP_HALF || y <= -SIGHT_STAMP_HALF ||
        y >= MAP_SIZE + SIGHT_STAMP_HALF) {
        applySightStamp(x, y, n, player);
        return;
    }
    const uint64_t raises = gMapGrid.fogRaises;
    const uint32_t place = static_cast<uint32_t>(x + SIGHT_STAMP_HALF) * 73856093u ^
                           static_cast<uint32_t>(y + SIGHT_STAMP_HALF) * 19349663u;
    LaidStamp& laid = laidStamps[place % LAID_STAMP_ENTRIES];
    if (skipLaidStandingStamps && laid.raises == raises && laid.x == x && laid.y == y && laid.n == n &&
        laid.player == player)
        return;
    applySightStamp(x, y, n, player);
    laid = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(n), static_cast<int16_t>(player),
            raises};
}

void PathFinder::revealStructureSight(int32_t structure, int32_t n) {
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return;
    const StructureRecord& s = gStructureManager.records[structure];
    const StructureTypeDef* def = structureTypeDef(s.kindCopy);
    if (def == nullptr) return;
    const int32_t footprint = def->footprint;
    if (n < 0) {
        const int32_t side = s.kindCopy == TYPE_CHICKEN_FARMER ? CHICKEN_FARMER_CLEARED_SIDE : footprint;
        const uint8_t value = def->revealKind == REVEAL_KIND_DIM ? FOOTPRINT_DIM : 0;
        for (int32_t y = s.tileY; y < s.tileY + side; ++y) {
            for (int32_t x = s.tileX; x < s.tileX + side; ++x) {
                if (MapView::isOnMap(x, y)) gMapGrid.setFog(s.owner, MapView::tileToSlot(x, y), value);
            }
        }
        n = n < -(SIGHT_STAMP_COUNT - 1) ? SIGHT_STAMP_COUNT : -n;
    }
    // The centre by the definition's footprint, the chicken farmer's too.
    const int32_t cx = (footprint + 2 * s.tileX) / 2;
    const int32_t cy = (footprint + 2 * s.tileY) / 2;
    applySightStamp(cx, cy, n, s.owner);
}

void refogAroundStructure(int32_t structure) {
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return;
    const StructureRecord& s = gStructureManager.records[structure];
    const StructureTypeDef* def = structureTypeDef(s.kindCopy);
    if (def == nullptr) return;
    const int32_t margin = s.kindCopy == TYPE_CORRIDOR ? REFOG_MARGIN_CORRIDOR : REFOG_MARGIN;
    gMapGrid.refogSquare(s.owner, s.tileX - margin, s.tileY - margin, s.tileX + def->footprint + margin - 1,
                         s.tileY + def->footprint + margin - 1);
}
