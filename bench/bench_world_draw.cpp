// The build mode's work each frame while a structure type is held on the
// mouse: the placement test of the site under the cursor and the preview
// (marks or ghost frames, the parts' pictures, the spots), for the largest
// structure of the catalogue with all its parts, on a 500 x 500 map; the
// preview's tiles are cleared after each frame as the world draw does.
// The goal is at most 50 µs a frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/definitions.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr double GOAL_US = 50.0;
// The site, and the square of tiles the draw clears after each frame.
constexpr int32_t SITE_X = 240;
constexpr int32_t SITE_Y = 240;
constexpr int32_t CLEARED_SIDE = 48;

void clearPreviewSquare() {
    for (int32_t ty = SITE_Y - 2; ty < SITE_Y - 2 + CLEARED_SIDE; ++ty) {
        for (int32_t tx = SITE_X - 2; tx < SITE_X - 2 + CLEARED_SIDE; ++tx)
            gMapGrid.clearPreviewTile(MapView::tileToSlot(tx, ty));
    }
    gMapGrid.endPreviewFrame();
}

// The tiles a type's tested squares cover, its group included.
int32_t testedTiles(const StructureTypeDef& d) {
    int32_t tiles = 0;
    for (int32_t k = 0; k < d.groupCount && k < STRUCTURE_GROUP_ENTRIES; ++k) {
        const StructureTypeDef* p = k == 0 ? &d : structureTypeDef(d.group[k].type);
        if (p == nullptr) continue;
        const int32_t side = p->footprint + (p->hasSurround != 0 ? 2 : 0);
        tiles += side * side;
    }
    return tiles;
}

// The largest type that free ground takes, so that the whole preview is drawn.
int32_t largestFreeStandingType() {
    int32_t best = 0;
    int32_t bestTiles = 0;
    for (int32_t type = 1; type <= STRUCTURE_TYPE_LAST; ++type) {
        const StructureTypeDef* d = structureTypeDef(type);
        if (d == nullptr || d->placementFlags != 0 || d->placementFlags2 != 0 || d->storedKind != 0 ||
            d->tag1054Flag != 0 || d->isInterior != 0 || d->tag1014Value == 0)
            continue;
        const int32_t tiles = testedTiles(*d);
        if (tiles > bestTiles) {
            best = type;
            bestTiles = tiles;
        }
    }
    return best;
}

void BM_PlacementTestAndPreviewOfTheLargestStructure(benchmark::State& state) {
    static const bool built = (buildDefinitions(), true);
    (void)built;
    support::SmallWorld world(500);
    const int32_t type = largestFreeStandingType();
    const StructureTypeDef* d = structureTypeDef(type);
    if (d == nullptr) {
        state.SkipWithError("no structure type");
        return;
    }
    const int32_t size = d->footprint;
    const int32_t x = SITE_X;
    const int32_t y = SITE_Y;
    int32_t free = 0;
    for (auto _ : state) {
        gMapGrid.testStructurePlacement(1, x, y, 0, type, size, 1, PLACEMENT_FOR_INTERFACE);
        gMapGrid.showPlacementPreview(x, y, 0, size);
        free += gMapGrid.placementBlocked == PLACEMENT_FREE ? 1 : 0;
        // What the world draw clears of the tiles it drew.
        clearPreviewSquare();
        benchmark::DoNotOptimize(gMapGrid.spriteLayers[3].frame[MapView::tileToSlot(x, y)]);
    }
    state.counters["type"] = type;
    state.counters["tested_tiles"] = testedTiles(*d);
    state.counters["group"] = d->groupCount;
    state.counters["free_site"] = free == static_cast<int32_t>(state.iterations()) ? 1 : 0;
}
BENCHMARK(BM_PlacementTestAndPreviewOfTheLargestStructure)->Unit(benchmark::kMicrosecond);

// The clearing alone, to be taken from the figure above.
void BM_ClearingThePreviewTiles(benchmark::State& state) {
    support::SmallWorld world(500);
    for (auto _ : state) {
        clearPreviewSquare();
        benchmark::DoNotOptimize(gMapGrid.spriteLayers[3].frame[MapView::tileToSlot(SITE_X, SITE_Y)]);
    }
}
BENCHMARK(BM_ClearingThePreviewTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("goal: at most %.0f us a frame for the test and the preview\n", GOAL_US);
    benchmark::Shutdown();
    return 0;
}
