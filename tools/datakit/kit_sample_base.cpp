// The small base the kit's sample map carries, placed as a player's
// placement would: a bridge site, the power plants, an oxygen plant, a
// warehouse, a dome with its interior pieces and a corridor, an extractor
// with its annex and the shuttle pad complex.
#include "data_kit.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace datakit {

namespace {

struct BasePiece {
    int16_t type;
    int16_t dx;
    int16_t dy;
};

// Offsets from the base's corner; no two footprints overlap, and the
// interior pieces stand on the dome's floor. A corridor is laid only on
// seen ground.
constexpr BasePiece SAMPLE_BASE[] = {
    {108, 0, 0},    // bridge site, 14 x 14
    {5, 0, 16},     // lava, solar and iridium power plants
    {6, 8, 16},
    {7, 12, 16},
    {4, 0, 24},     // oxygen plant
    {9, 30, 12},    // the shuttle pad complex (pads, warehouse, import bay, conveyor)
    {11, 45, 0},    // a warehouse of its own
    {123, 45, 12},  // small bio dome, 10 x 10
    {42, 46, 13},   // a bed and a mess hall with its food counter, on the dome
    {44, 51, 13},
    {93, 57, 16},   // a corridor of four pieces beside the dome
    {2, 60, 0},     // base nutrient extractor with its annex below it
};

}  // namespace

std::vector<int32_t> placeSampleBase(int32_t player, int32_t x, int32_t y) {
    std::vector<int32_t> placed;
    for (const BasePiece& p : SAMPLE_BASE) {
        const StructureTypeDef* def = structureTypeDef(p.type);
        const int32_t slot = def == nullptr ? 0
                                            : gMapGrid.buildStructure(player, x + p.dx, y + p.dy,
                                                                      structureTypeToItemId(p.type), def->footprint, 0,
                                                                      -1);
        placed.push_back(slot);
    }
    return placed;
}

}  // namespace datakit
