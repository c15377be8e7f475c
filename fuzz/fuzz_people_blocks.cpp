// The people's saved blocks as a hostile save may bring them: patches of
// any value over the images of a small settlement and over the cells'
// occupant heads. After the load check every kept record is one the game
// can run: its kind has a definition, a visible record stands on the map
// in its cells, its path fits its buffer and the chains agree with it; and
// walking, linking and the hazards of every record, a tick of the game and
// a draw of the world stay inside the arrays.
//
// Each input starts from the base: the bytes of the images the last input
// patched come back from the base's, and the cells' heads from their copy.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "after_load_tick.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "fuzz_target.h"
#include "peeps/peeps_save_blocks.h"
#include "platform/bytes.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

PeopleBlockImages gBase;
uint16_t gBasePeepHeads[MAP_TILE_COUNT];
uint8_t gBaseRobotHeads[MAP_TILE_COUNT];

void prepareBase() {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world;
    world.walkableSquare(240, 240, 21);
    const int32_t kinds[] = {1, 2, 39, 47, 52, 62, 55, 68};
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t s = support::SmallWorld::placePeep(kinds[k], 245 + k % 3, 245 + k / 3, k % 3);
        gPeepManager.peeps[s].state = PEEP_LIVE;
        gPeepManager.peeps[s].walkStraight(4 + k, k);
        gPeepManager.peeps[s].stepAlongPath(k % 3);
    }
    for (int32_t kind : {41, 46, 49, 50}) support::SmallWorld::placeRobot(kind, 250, 250, 1);
    gPeepManager.spawnPoints[0] = SpawnPoint{MapView::tileToSlot(246, 246), 10};
    gPeepManager.spawnPointCount = 1;
    writePeopleBlockImages();
    gBase = gPeopleBlockImages;
    std::memcpy(gBasePeepHeads, gMapGrid.peepCellHead, sizeof gBasePeepHeads);
    std::memcpy(gBaseRobotHeads, gMapGrid.robotCellHead, sizeof gBaseRobotHeads);
}

// The images' bytes the last input patched.
std::vector<size_t> gPatched;

void patch(uint8_t* block, size_t size, size_t at, uint32_t value) {
    for (size_t b = 0; b < 4 && at + b < size; ++b) {
        block[at + b] = static_cast<uint8_t>(value >> (8 * b));
        gPatched.push_back(static_cast<size_t>(block + at + b - reinterpret_cast<uint8_t*>(&gPeopleBlockImages)));
    }
}

void restoreBase() {
    auto* images = reinterpret_cast<uint8_t*>(&gPeopleBlockImages);
    const auto* base = reinterpret_cast<const uint8_t*>(&gBase);
    for (size_t at : gPatched) images[at] = base[at];
    gPatched.clear();
    std::memcpy(gMapGrid.peepCellHead, gBasePeepHeads, sizeof gBasePeepHeads);
    std::memcpy(gMapGrid.robotCellHead, gBaseRobotHeads, sizeof gBaseRobotHeads);
    gRandomTable.reset(7);
    gGameMode.gameTick = 0;
}

template <class Record>
void checkKept(const Record& r, int32_t slot, bool robot) {
    if (r.state == PEEP_FREE) return;
    check(r.state == PEEP_NEW || r.state == PEEP_LIVE || r.state == PEEP_TO_DELETE || r.state == PEEP_FADING_OUT);
    check(robot ? robotKindDef(r.kind) != nullptr : peepKindDef(r.kind) != nullptr);
    check(r.slot == slot);
    check(r.pathLength >= -1 && r.pathLength <= PATH_MAX_CODES);
    // A path cut short mid-walk may leave the index past its length.
    check(r.pathIndex >= 0 && r.pathIndex <= PATH_MAX_CODES);
    check(r.subStep >= 0 && r.subStep <= 8 && r.stepDirection >= 0 && r.stepDirection <= 7);
    check(r.fadeLevel >= 0 && r.fadeLevel <= 32);
    if (r.hidden == 0) {
        check(MapView::isOnMap(r.tileX, r.tileY) != 0);
        check(r.cell == MapView::tileToSlot(r.tileX, r.tileY));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        prepareBase();
        ready = true;
    }
    restoreBase();

    platform::ByteReader in(data, size);
    PeopleBlockImages& i = gPeopleBlockImages;
    while (in.remaining() >= 8) {
        const uint8_t target = in.u8();
        const uint8_t index = in.u8();
        const uint16_t offset = in.u16();
        const uint32_t value = in.u32();
        switch (target % 6) {
        case 0: patch(i.peeps, sizeof i.peeps, (index % 12) * PEEP_SAVED_BYTES + offset % PEEP_SAVED_BYTES, value); break;
        case 1:
            patch(i.robots, sizeof i.robots, (index % 6) * ROBOT_SAVED_BYTES + offset % ROBOT_SAVED_BYTES, value);
            break;
        case 2: patch(i.names, sizeof i.names, (static_cast<size_t>(index) << 16 | offset) % sizeof i.names, value); break;
        case 3: patch(i.spawnPoints, sizeof i.spawnPoints, offset % sizeof i.spawnPoints, value); break;
        case 4: patch(i.spawnPointCount, sizeof i.spawnPointCount, 0, value); break;
        default:
            if (offset % 2 == 0) {
                gMapGrid.peepCellHead[value % MAP_TILE_COUNT] = index;
            } else {
                gMapGrid.robotCellHead[value % MAP_TILE_COUNT] = index;
            }
            break;
        }
    }

    const PeopleLoadReport report = loadPeopleBlockImages();
    PeepManager& m = gPeepManager;
    if (!report.refused) {
        check(m.colonistNameCount <= MOST_COLONIST_NAMES && m.spawnPointCount <= SPAWN_POINT_SLOTS);
        for (const char* name : m.colonistNames) check(std::memchr(name, 0, COLONIST_NAME_BYTES) != nullptr);
    }
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) checkKept(m.peeps[s], s, false);
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) checkKept(m.robots[s], s, true);
    forEachNonZeroEntry(
        [&](int32_t c) {
            const uint16_t head = gMapGrid.peepCellHead[c];
            check(head < PEEP_SLOTS && (head == 0 || m.peeps[head].cell == c));
            check(gMapGrid.robotCellHead[c] < ROBOT_SLOTS);
        },
        gMapGrid.peepCellHead, gMapGrid.robotCellHead);

    // Whatever was kept runs: the map start, walks, links and hazards.
    m.relinkAfterLoad(static_cast<uint32_t>(size % 230));
    for (int32_t s = 1; s < 16; ++s) {
        PeepRecord& p = m.peeps[s];
        if (p.state == PEEP_FREE) continue;
        for (int32_t k = 0; k < 12; ++k) p.stepAlongPath(k % 3);
        p.applyCellHazards();
        p.settleStandingHeight();
        p.takeOffMap();
        p.putBackOnMap();
        int32_t steps = 0, x = 0, y = 0;
        p.traceStraightPath(&steps, &x, &y);
    }
    for (int32_t s = 1; s < 8; ++s) {
        RobotRecord& r = m.robots[s];
        if (r.state == PEEP_FREE) continue;
        for (int32_t k = 0; k < 6; ++k) r.stepAlongPath(1);
        r.runCommand(static_cast<int32_t>(size % 3));
        r.applyCellHazards();
    }
    tickAndDrawWorld(245, 245);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto patchInput = [](uint8_t target, uint8_t index, uint16_t offset, uint32_t value) {
        platform::ByteWriter w;
        w.u8(target);
        w.u8(index);
        w.u16(offset);
        w.u32(value);
        return w.buffer();
    };
    seeds.push_back({});
    // Peep 1 in state 5, a kind without a definition, a far cell.
    seeds.push_back(patchInput(0, 1, 54, 5));
    seeds.push_back(patchInput(0, 2, 52, 42));
    seeds.push_back(patchInput(0, 3, 120, 0x7FFFFFFF));
    // 35 names, and a name without its end.
    seeds.push_back(patchInput(2, 0, 0, 35));
    FuzzInput name;
    for (uint16_t k = 0; k < 100; k += 4) {
        const FuzzInput p = patchInput(2, 0, static_cast<uint16_t>(2 + k), 0x61616161);
        name.insert(name.end(), p.begin(), p.end());
    }
    seeds.push_back(name);
    // A head naming a free record, and a cycle through a peep's next word.
    seeds.push_back(patchInput(5, 40, 0, 63000));
    FuzzInput cycle = patchInput(5, 1, 0, 0);
    const FuzzInput next = patchInput(0, 1, 0, 1);
    cycle.insert(cycle.end(), next.begin(), next.end());
    seeds.push_back(cycle);
    // A spawn count past the list, and a robot's parts counted past 18.
    seeds.push_back(patchInput(4, 0, 0, 1000));
    seeds.push_back(patchInput(1, 1, 3306, 0xFFFF));
}
