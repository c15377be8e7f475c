// Tiles chosen around a point: the n-th tile of a small four-way walk, a
// random tile in a band of levels for a seed, and the tiles of discs and
// rings written into the queue arrays.
#include <algorithm>

#include "app/geometry.h"
#include "app/random_table.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Writes the tiles of a shape into the queue arrays, keeping those on the
// map, in the order they are offered; never beyond the arrays.
class ShapeWriter {
public:
    explicit ShapeWriter(PathFinder& finder) : f_(finder) {}
    void add(int64_t x, int64_t y) {
        if (count_ >= MAP_TILE_COUNT || x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return;
        const auto tx = static_cast<int32_t>(x);
        const auto ty = static_cast<int32_t>(y);
        if (MapView::isOnMap(tx, ty) == 0) return;
        f_.queueColumn[count_] = static_cast<uint16_t>(tx);
        f_.queueRow[count_] = static_cast<uint16_t>(ty);
        f_.queueSlot[count_] = static_cast<uint32_t>(MapView::tileToSlot(tx, ty));
        ++count_;
    }
    // Row y from x0 to x1, left to right; only the part inside the square
    // can hold tiles.
    void addSpan(int64_t x0, int64_t x1, int64_t y) {
        if (y < 0 || y >= MAP_SIZE) return;
        for (int64_t x = std::max<int64_t>(x0, 0); x <= std::min<int64_t>(x1, MAP_SIZE - 1); ++x) add(x, y);
    }
    // The start and its four edge neighbours: left, right, up, down.
    void addPlus(int32_t x, int32_t y) {
        add(x, y);
        add(int64_t{x} - 1, y);
        add(int64_t{x} + 1, y);
        add(x, int64_t{y} - 1);
        add(x, int64_t{y} + 1);
    }
    int32_t count() const { return count_; }

private:
    PathFinder& f_;
    int32_t count_ = 0;
};

// Steps the midpoint rule around the circle of radius b0, calling
// visit(a, b) for every octant point from the top (a = 0) to the diagonal.
template <class Visit>
void walkCircle(int64_t b0, Visit visit) {
    int64_t a = 0;
    int64_t b = b0;
    int64_t decision = 1 - b0;  // 2 - r, with r = b0 + 1
    while (a <= b) {
        visit(a, b);
        ++a;
        if (decision >= 0) {
            --b;
            decision += 2 * (a - b) + 1;
        } else {
            decision += 2 * a + 1;
        }
    }
}

// Plants the band pickers count, and the vegetation a seed may share a tile
// with: moon grass, and ground items of kind 5.
constexpr int32_t MOON_GRASS = 15;
constexpr int32_t SEED_FRIENDLY_ITEM = 5;
constexpr bool isCountedPlantKind(int32_t kind) {
    switch (kind) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13:
    case 14: return true;
    default: return false;
    }
}
constexpr uint32_t BAND_REFUSED_NEIGHBOUR = TILE_PLANT_AREA | TILE_ITEM;

// Whether the taken tile's vegetation leaves room for a seed, counting a
// plant it looks at.
bool vegetationAdmitsSeed(int32_t vegIndex, int32_t* plantCount) {
    const VegetationManager& v = gVegetationManager;
    if (vegIndex == 0) return false;
    if (vegIndex < GROUND_ITEM_INDEX_BASE) {
        const int32_t kind = v.plantKind(vegIndex);
        if (isCountedPlantKind(kind)) ++*plantCount;
        return kind == MOON_GRASS;
    }
    int32_t x = 0;
    int32_t y = 0;
    return v.groundItemKindAt(vegIndex - GROUND_ITEM_INDEX_BASE, &x, &y) == SEED_FRIENDLY_ITEM;
}

}  // namespace

int32_t PathFinder::bandPick(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t mode,
                             const int32_t* directions, int32_t directionCount) {
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE || MapView::isOnMap(x, y) == 0) return 0;
    MapGrid& g = gMapGrid;
    startSearch(MapView::tileToSlot(x, y), y, x);
    nearbyPlantCount = 0;
    candidateCount = 0;
    const auto stamp = static_cast<int16_t>(generation);
    const StructureManager& sm = gStructureManager;
    while (queueHead != queueTail) {
        const int32_t t = static_cast<int32_t>(queueSlot[queueHead]);
        const int32_t row = queueRow[queueHead];
        const int32_t column = queueColumn[queueHead];
        currentLevel = g.distanceField[t];
        if (currentLevel > maximum) break;
        const uint16_t vegetation = g.vegIndex[t];
        for (int32_t k = 0; k < directionCount; ++k) {
            const int32_t d = directions[k];
            const int32_t n = t + g.neighbourDelta[row][d];
            if (g.generationStamps[n] == stamp || (g.tileFlags[n] & TILE_OFF_MAP) != 0) continue;
            const uint32_t flags = g.tileFlags[n];
            if (currentLevel >= minimum) {
                // A tile counts once for every neighbour that leaves it room.
                bool refused = false;
                if ((flags & TILE_PLANT) != 0 || vegetation != 0) {
                    refused = !vegetationAdmitsSeed(vegetation, &nearbyPlantCount);
                }
                refused = refused || (flags & BAND_REFUSED_NEIGHBOUR) != 0 || g.peepCellHead[n] != 0 ||
                          g.robotCellHead[n] != 0;
                const int32_t structure = g.structureIndex[n];
                if (!refused && structure != 0 && structure < STRUCTURE_SLOTS) {
                    refused = sm.records[structure].hitPoints == 0;
                }
                refused = refused || (mode == 1 && (flags & TILE_ANY_STRUCTURE) != 0);
                // A full list takes no more; the draw is over what it holds.
                if (!refused && candidateCount < BAND_CANDIDATE_SLOTS) {
                    candidateSlots[candidateCount++] = static_cast<uint32_t>(t);
                }
            }
            if (mode == 1 && (flags & TILE_ANY_STRUCTURE) != 0) continue;
            g.distanceField[n] = static_cast<int16_t>(currentLevel + 1);
            g.generationStamps[n] = stamp;
            queueSlot[queueTail] = static_cast<uint32_t>(n);
            queueRow[queueTail] = static_cast<uint16_t>(row + TILE_DIRECTION_DY[d]);
            queueColumn[queueTail] = static_cast<uint16_t>(column + TILE_DIRECTION_DX[d]);
            if (++queueTail == MAP_TILE_COUNT) queueTail = 0;
        }
        if (++queueHead == MAP_TILE_COUNT) queueHead = 0;
    }
    if (candidateCount == 0) return 0;
    return static_cast<int32_t>(candidateSlots[gRandomTable.next() % candidateCount]);
}

int32_t PathFinder::pickRandomTileInBand(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t mode) {
    static constexpr int32_t ALL[TILE_DIRECTION_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7};
    return bandPick(x, y, minimum, maximum, mode, ALL, TILE_DIRECTION_COUNT);
}

int32_t PathFinder::pickRandomTileInBandTowards(int32_t x, int32_t y, int32_t minimum, int32_t maximum,
                                                int32_t mode, int32_t targetX, int32_t targetY) {
    int32_t d = gGeometry.direction8(x, y, targetX, targetY);
    if (d < 0 || d >= TILE_DIRECTION_COUNT) d = 0;
    return bandPick(x, y, minimum, maximum, mode, CONE_ORDER.row[d], 3);
}

void PathFinder::findNthNearbyTile(int32_t n, int32_t x, int32_t y) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    if (!isDiamondTile(x, y)) return;
    const int32_t start = MapView::tileToSlot(x, y);
    if (n < 1) {
        pickX = x;
        pickY = y;
        pickSlot = start;
        return;
    }
    // Every queued tile was counted first, so up to n = 999 the queue holds;
    // a larger n runs dry at once.
    if (n >= NEARBY_TILE_QUEUE) return;

    struct Entry {
        int32_t slot, x, y;
    };
    Entry queue[NEARBY_TILE_QUEUE];
    int32_t tail = 0;
    queue[tail++] = {start, x, y};
    int32_t count = 0;
    const MapGrid& g = gMapGrid;
    for (int32_t head = 0; head < tail; ++head) {
        const Entry e = queue[head];
        for (int32_t d = DIRECTION_UP; d < TILE_DIRECTION_COUNT; d += 2) {
            const int32_t nx = e.x + TILE_DIRECTION_DX[d];
            const int32_t ny = e.y + TILE_DIRECTION_DY[d];
            // Only from a start with a 0x30 bit can a neighbour lie off the
            // diamond; such a neighbour does not exist.
            if (!isDiamondTile(nx, ny)) continue;
            const int32_t slot = e.slot + g.neighbourDelta[e.y][d];
            bool seen = false;
            for (int32_t k = 0; k < tail && !seen; ++k) seen = queue[k].slot == slot;
            if (seen) continue;
            if (++count == n) {
                pickX = nx;
                pickY = ny;
                pickSlot = slot;
                return;
            }
            if ((g.tileFlags[slot] & TILE_OFF_MAP) == 0) queue[tail++] = {slot, nx, ny};
        }
    }
}

int32_t PathFinder::buildDiscOffsets(int32_t x, int32_t y, int32_t radius) {
    ShapeWriter out(*this);
    if (radius == 1) {
        out.add(x, y);
    } else if (radius == 2) {
        out.addPlus(x, y);
    } else if (radius >= 3) {
        const int64_t r = radius;
        // Only offsets that land inside the square can be kept; the order of
        // those is the order of the whole disc.
        const int64_t dxFirst = std::max(-r, -int64_t{x});
        const int64_t dxLast = std::min(r, int64_t{MAP_SIZE - 1} - x);
        const int64_t dyFirst = std::max(-r, -int64_t{y});
        const int64_t dyLast = std::min(r, int64_t{MAP_SIZE - 1} - y);
        for (int64_t dx = dxFirst; dx <= dxLast; ++dx) {
            for (int64_t dy = dyFirst; dy <= dyLast; ++dy) {
                if (dx * dx + dy * dy <= r * r) out.add(x + dx, y + dy);
            }
        }
    }
    return out.count();
}

int32_t PathFinder::buildRingOffsets(int32_t x, int32_t y, int32_t radius) {
    ShapeWriter out(*this);
    if (radius == 1) {
        out.add(x, y);
    } else if (radius == 2) {
        out.add(int64_t{x} - 1, y);
        out.add(int64_t{x} + 1, y);
        out.add(x, int64_t{y} - 1);
        out.add(x, int64_t{y} + 1);
    } else if (radius > 2) {
        const int64_t cx = x;
        const int64_t cy = y;
        walkCircle(int64_t{radius} - 1, [&](int64_t a, int64_t b) {
            if (a == 0) {
                out.add(cx + b, cy);
                out.add(cx - b, cy);
                out.add(cx, cy + b);
                out.add(cx, cy - b);
            } else if (a == b) {
                out.add(cx + a, cy + a);
                out.add(cx - a, cy + a);
                out.add(cx + a, cy - a);
                out.add(cx - a, cy - a);
            } else {
                out.add(cx + b, cy + a);
                out.add(cx - b, cy + a);
                out.add(cx + b, cy - a);
                out.add(cx - b, cy - a);
                out.add(cx + a, cy + b);
                out.add(cx - a, cy + b);
                out.add(cx + a, cy - b);
                out.add(cx - a, cy - b);
            }
        });
    }
    return out.count();
}

int32_t PathFinder::buildFilledDiscOffsets(int32_t x, int32_t y, int32_t radius) {
    ShapeWriter out(*this);
    if (radius == 1) {
        out.add(x, y);
    } else if (radius == 2) {
        out.addPlus(x, y);
    } else if (radius > 2) {
        const int64_t cx = x;
        const int64_t cy = y;
        // Spans between the circle's points, row by row; the middle row and
        // the rows of several points are written more than once.
        walkCircle(int64_t{radius} - 1, [&](int64_t a, int64_t b) {
            out.addSpan(cx - b, cx + b, cy + a);
            out.addSpan(cx - b, cx + b, cy - a);
            out.addSpan(cx - a, cx + a, cy + b);
            out.addSpan(cx - a, cx + a, cy - b);
        });
    }
    return out.count();
}

void PathFinder::markDiscTiles(int32_t x, int32_t y, int32_t radius) {
    constexpr int32_t MARKER_SET = 304;
    constexpr int32_t MARKER_FRAME = 57;
    constexpr int32_t MARKER_X = 16;
    constexpr int32_t MARKER_Y = 15;
    constexpr int32_t MARKER_EXTRA = 0x100002;
    const int32_t count = buildDiscOffsets(x, y, radius);
    for (int32_t i = 0; i < count; ++i) {
        gMapView.addMarker(MARKER_SET, MARKER_FRAME, MARKER_X, MARKER_Y, static_cast<int32_t>(queueSlot[i]),
                           MARKER_EXTRA);
    }
}
