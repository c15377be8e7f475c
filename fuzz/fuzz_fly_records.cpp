// The reader of block 3038 over any bytes: the input fills the first
// records of the block (slots 1-3 and 2000-2002) after two words that head
// the fly lists of two tiles, and the load check runs as after a file.
// Whatever the bytes hold, no read leaves its image, every fly kept has a
// definition, its own slot range and finite floats, every kept record
// written again passes the check again, and the tiles' lists hold exactly
// the flies that belong in them, each once, also after the loaded flies
// have flown for two passes, and a tick of the game and a draw of the world
// after them stay inside the arrays.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "after_load_tick.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "app/save_format.h"
#include "flies/fly_load_check.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr size_t RECORD = FLY_RECORD_SAVED_BYTES;
constexpr size_t BLOCK = static_cast<size_t>(FLY_SLOTS) * RECORD;
constexpr int32_t SLOTS[] = {1, 2, 3, 2000, 2001, 2002};

void check(bool condition) {
    if (!condition) std::abort();
}

void checkLists() {
    std::vector<int32_t> times(FLY_SLOTS, 0);
    forEachNonZeroEntry(
        [&](int32_t cell) {
            int32_t steps = 0;
            for (int32_t at = gMapGrid.flyCellHead[cell]; at != 0; at = gFlyPool.records[at].nextInTile) {
                check(isFlySlot(at) && ++steps <= FLY_SLOTS);
                const FlyRecord& f = gFlyPool.records[at];
                check(f.state != FLY_FREE && f.hidden == 0 && f.cell == cell);
                ++times[static_cast<size_t>(at)];
            }
        },
        gMapGrid.flyCellHead);
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        const bool belongs = f.state != FLY_FREE && f.hidden == 0 && f.cell != 0;
        check(times[static_cast<size_t>(s)] == (belongs ? 1 : 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        buildFlyTypeDefinitions();
        static support::SmallWorld world(160);
        return true;
    }();
    check(ready);
    static std::vector<uint8_t> image(BLOCK, 0);

    std::memset(gMapGrid.flyCellHead, 0, sizeof gMapGrid.flyCellHead);
    gRandomTable.reset(7);
    gGameMode.gameTick = 0;
    platform::ByteReader in(data, size);
    gMapGrid.flyCellHead[MapView::tileToSlot(250, 250)] = in.u16();
    gMapGrid.flyCellHead[MapView::tileToSlot(251, 250)] = in.u16();
    const uint32_t version = 199 + in.u8() % 5;
    for (int32_t slot : SLOTS) {
        const size_t n = in.remaining() < RECORD ? in.remaining() : RECORD;
        if (n == 0) break;
        std::memcpy(image.data() + static_cast<size_t>(slot) * RECORD, in.current(), n);
        in.skip(n);
    }

    loadFlyRecordsImage(image.data(), image.size());
    gFlyPool.relinkAfterLoad(version, 0);
    for (FlyRecord& r : gFlyPool.records) placeLoadedFlyRecord(r);
    repairFlyCellLists();

    for (int32_t s = 0; s < FLY_SLOTS; ++s) {
        const FlyRecord& f = gFlyPool.records[s];
        if (f.state == FLY_FREE) continue;
        check(s != 0);
        const FlyTypeDef* d = flyTypeDef(f.typeCopy());
        check(d != nullptr && f.def() == d);
        check((d->effectSlots != 0) == (s >= FLY_FIRST_EFFECT_SLOT));
        check(f.slot == s && f.owner >= 0 && f.owner < FLY_OWNERS);
        check(std::isfinite(f.floatX) && std::isfinite(f.heading) && std::isfinite(f.speed));
        check(f.routeBuffer >= 0 && f.routeBuffer < FLY_ROUTES && f.routeIndex < FLY_ROUTE_WAYPOINTS);
        platform::ByteWriter out;
        f.writeTo(out);
        check(out.size() == RECORD);
        FlyRecord again;
        check(readCheckedFlyImage(out.buffer().data(), s, again) == nullptr);
    }
    checkLists();

    // The loaded flies fly on: their flights, impacts and trails keep every
    // word in range and every list whole, whatever the records said.
    gGameSession.cycleStep = 1;
    for (int32_t pass = 0; pass < 2; ++pass) gFlyPool.updateAll();
    checkLists();
    tickAndDrawWorld(250, 250);

    // The next input's load replaces every record.
    for (int32_t slot : SLOTS) std::memset(image.data() + static_cast<size_t>(slot) * RECORD, 0, RECORD);
    return 0;
}

namespace {

// A valid record image of a type in a slot, as the pool writes it.
FuzzInput recordOf(int32_t type, int32_t slot, int32_t mode = 16) {
    FlyRecord r;
    r.clear();
    r.state = FLY_LIVE;
    r.kind = static_cast<int16_t>(type);
    r.kindCopy = static_cast<int16_t>(type);
    r.slot = static_cast<int16_t>(slot);
    r.owner = 1;
    r.pixelX = 250 * 8 + 4;
    r.pixelY = 250 * 8 + 4;
    r.height = 20;
    r.floatX = 2004.5f;
    r.movementMode = static_cast<int16_t>(mode);
    if (mode != 16) {
        // A flight set up toward a point north-east and lower.
        r.speed = 0.5f;
        r.launchSpeed = 30;
        r.launchAngle = 30;
        r.heightDifference = -10;
        r.setUpFlight(r.pixelX, r.pixelY, r.height, r.pixelX + 40, r.pixelY - 20, 10);
    }
    platform::ByteWriter out;
    r.writeTo(out);
    return out.buffer();
}

}  // namespace

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Three wasps on one tile in a loop of their next words, and three
    // effects, one of them in the list of the other tile.
    FuzzInput seed = {2, 0, 0x10, 0x20, 3};
    for (int32_t slot : SLOTS) {
        FuzzInput r = recordOf(slot < 2000 ? 21 : 13, slot);
        r[158] = static_cast<uint8_t>(slot < 2000 ? (slot % 3) + 1 : 0);
        seed.insert(seed.end(), r.begin(), r.end());
    }
    seeds.push_back(seed);
    // An ordinary type in an effect slot, a frozen copy and a free record
    // with words.
    FuzzInput mixed = {0, 0, 0, 0, 0};
    for (int32_t slot : SLOTS) {
        FuzzInput r = recordOf(slot == 2001 ? 9 : 21, slot);
        if (slot == 2001) r[52] = r[53] = 0;
        if (slot == 3) r[54] = 0;
        mixed.insert(mixed.end(), r.begin(), r.end());
    }
    seeds.push_back(mixed);
    // Flights in the air: arcs of two modes, straight lines of both kinds
    // and the effects' arcs.
    FuzzInput flying = {0, 0, 0, 0, 4};
    const int32_t TYPES[] = {62, 30, 25, 2, 29, 2};
    const int32_t MODES[] = {1, 17, 15, 8, 0, 12};
    for (size_t i = 0; i < 6; ++i) {
        FuzzInput r = recordOf(TYPES[i], SLOTS[i], MODES[i]);
        flying.insert(flying.end(), r.begin(), r.end());
    }
    seeds.push_back(flying);
}
