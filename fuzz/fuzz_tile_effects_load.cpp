// The tile effects' saved values as a file may bring them (the ambient tick
// counter, the two countdowns and the decay cursor), with emitter flags,
// tile variants and fog of any value, then sight stamps and light at any
// centre, number and player. After the load check the values lie in their
// ranges, and the upkeep of many ticks stays inside the map's arrays.
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "platform/bytes.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        support::resetGame();
        gMapGrid.markRowEnds();
        gPathFinder.buildSightStamps();
        ready = true;
    }
    MapGrid& g = gMapGrid;
    platform::ByteReader in(data, size);
    g.emitterTickCounter = in.i32();
    g.emitterCountdownA = in.i32();
    g.emitterCountdownB = in.i32();
    g.decaySweepCursor = in.i32();
    g.repairTileEffectsAfterLoad();
    check(g.emitterTickCounter >= 0);
    check(g.emitterCountdownA >= 0 && g.emitterCountdownA < 180);
    check(g.emitterCountdownB >= 0 && g.emitterCountdownB < 80);
    check(g.decaySweepCursor >= 0 && g.decaySweepCursor <= 125600 && g.decaySweepCursor % 200 == 0);

    // Tiles: emitter and edge flags, variants, fog of any player.
    int32_t touched[64];
    int32_t count = 0;
    while (in.remaining() >= 8 && count < 64) {
        const int32_t slot = static_cast<int32_t>(in.u32() % MAP_TILE_COUNT);
        const uint8_t what = in.u8();
        const uint16_t value = in.u16();
        in.u8();
        touched[count++] = slot;
        g.tileFlags[slot] |= TILE_EMITTER | ((what & 1) != 0 ? TILE_OFF_MAP & value : 0);
        g.tileVariant[slot] = value;
        g.fog[what % FOG_PLAYERS][slot] = static_cast<uint8_t>(value);
    }
    g.collectEmitterTiles();
    check(g.emitterCount >= 0 && g.emitterCount <= EMITTER_SLOTS);
    for (int32_t i = 0; i < g.emitterCount; ++i) {
        const int32_t s = g.emitterSlots[i];
        check(s >= 0 && s < MAP_TILE_COUNT && (g.tileFlags[s] & TILE_EMITTER) != 0 &&
              (g.tileFlags[s] & TILE_OFF_MAP) == 0);
    }
    for (int32_t t = 0; t < 40; ++t) {
        g.tickAmbientEvents();
        g.tickTileDecay();
    }
    check(g.emitterCountdownA >= 0 && g.emitterCountdownB >= 0);

    // Stamps and light wherever the numbers point.
    platform::ByteReader again(data, size);
    gMapView.lastTickOfFrame = 1;
    while (again.remaining() >= 16) {
        const int32_t x = again.i32();
        const int32_t y = again.i32();
        const int32_t n = again.i32();
        const int32_t player = again.i32();
        gPathFinder.applySightStamp(x, y, n, player);
        gPathFinder.applySightStamp(x % 600 - 50, y % 600 - 50, n % 25, player % 6);
        gMapGrid.stampLight(x);
        check(gPathFinder.circlePoints(x % 4000, y % 4000, n % 2000) <= CIRCLE_POINT_CAPACITY);
    }

    // The next input starts from a clean map.
    for (int32_t i = 0; i < count; ++i) {
        g.tileFlags[touched[i]] = 0;
        g.tileVariant[touched[i]] = 0;
    }
    g.markRowEnds();
    g.fillFog(FOG_UNSEEN);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // A counter at its largest, countdowns and a cursor out of range, then
    // an emitter on slot 70,000 seen by player 2.
    seeds.push_back(
        {0xFF, 0xFF, 0xFF, 0x7F, 0xB4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 123, 0, 0, 0, 0x70, 0x11, 1, 0, 1, 35, 0, 0});
    // Stamps past the map's corners and numbers out of range.
    seeds.push_back({0xD9, 0xFF, 0xFF, 0xFF, 0x1A, 0x02, 0,    0,    20,   0,    0,    0,    0, 0, 0, 0,
                     0xF3, 0x01, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xEC, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0});
}
