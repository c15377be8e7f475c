// Saved games as a hostile file brings them: a game-written file with one
// record word, count or block changed. Each is refused and changes
// nothing, or loads with the word brought back into its range; a file that
// loads starts, ticks through the structures', people's and robots',
// flies' and vegetation's passes and is drawn, with no word running past
// its type (the sanitizer build sees any that does).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "gfx/animation_def.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/saved_data_writer.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Blocks = std::map<int16_t, Bytes>;

constexpr int32_t X = 250;
constexpr int32_t Y = 250;
constexpr int32_t TICKS = 4;

constexpr int16_t FLIES_BLOCK = 3038;
constexpr int16_t BREEZE_BLOCK = 3040;
constexpr int16_t GAME_TICK_BLOCK = 3049;
constexpr int16_t STRUCTURE_INDEX_BLOCK = 3026;
constexpr int16_t STRUCTURES_BLOCK = 3081;
// Offsets in the records' images.
constexpr size_t SPRITE_IMAGE_AT = 24;
constexpr size_t SECOND_SPRITE_IMAGE_AT = 180;
constexpr size_t FLY_SIZE_AT = 326;                  // the trail copy level, a blast's size
constexpr size_t FLY_BLAST_RING_AT = 412 + 2 * 27;  // type word 27
constexpr size_t BREEZE_COUNTDOWN_AT = 8;
constexpr size_t BREEZE_PARITY_AT = 12;

// The settlement the file holds: a light, a shuttle pad complex (a wide
// footprint), a colonist and a creature, a robot with its mine, wasps, a
// blast and plants, on a small map.
struct Settlement {
    int32_t light = 0;
    int32_t pad = 0;
    int32_t colonist = 0;
    int32_t creature = 0;
    int32_t robot = 0;
    int32_t blast = 0;
};

Settlement buildSettlement() {
    Settlement s;
    support::SmallWorld world(160);
    world.walkableSquare(X - 20, Y - 20, 40).seeAll();
    s.light = support::SmallWorld::build(97, 1, X + 6, Y + 6);
    s.pad = support::SmallWorld::build(9, 1, X - 16, Y + 4);
    s.colonist = support::SmallWorld::placePeep(1, X, Y, 1);
    s.creature = support::SmallWorld::placePeep(47, X + 3, Y - 2, 0);
    s.robot = support::SmallWorld::placeRobot(41, X - 3, Y + 2, 1);
    const int32_t mine = support::SmallWorld::build(2, 1, X - 12, Y + 10);
    if (s.robot != 0) {
        gPeepManager.robots[s.robot].assignedStructure = static_cast<int16_t>(mine);
        gPeepManager.robots[s.robot].assignedStructureSerial = gStructureManager.serialOf(mine);
    }
    world.flyLine(21, 3, X - 6, Y - 6);
    s.blast = gFlyPool.createFlyAt(1, 8 * (X + 2) + 4, 8 * (Y - 8) + 4, 20, 45, 0);
    if (s.blast != 0) gFlyPool.records[s.blast].trailCopyLevel = 101;
    support::SmallWorld::placePlant(VEG_BAMBOO, X - 10, Y - 10);
    support::SmallWorld::placePlant(VEG_SPINEWEED, X + 10, Y - 10);
    return s;
}

void enterGame() {
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

// What a load could change: every block's bytes as they lie, and the
// records that the blocks of images are read into.
Blocks snapshot() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    Blocks out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out[e.blockId] = Bytes(p, p + e.size);
    }
    auto records = [&](int16_t key, const auto& array) {
        const auto* p = reinterpret_cast<const uint8_t*>(&array);
        out[key] = Bytes(p, p + sizeof array);
    };
    records(-1, gStructureManager.records);
    records(-2, gStructureManager.animObjects);
    records(-3, gPeepManager.peeps);
    records(-4, gPeepManager.robots);
    records(-5, gFlyPool.records);
    records(-6, gVegetationManager.records);
    records(-7, gVegetationManager.groundItems);
    return out;
}

// A world tick (every pass of the simulation), and the world drawn after it.
void tickAndDraw() {
    gGameSession.worldTick();
    gMapView.resetVisibleLightAndMarks();
    gMapView.drawWorld();
}

// The file's parts a case changes: its blocks in order, and the container.
struct FileParts {
    std::vector<support::StoredBlock> blocks;
    support::SavedDataOptions options;

    support::StoredBlock& block(int16_t id) {
        for (support::StoredBlock& b : blocks)
            if (b.block.id == id) return b;
        ADD_FAILURE() << "no block " << id;
        static support::StoredBlock none;
        return none;
    }
};

// A word of a block changed: little-endian, of 2 or 4 bytes.
std::function<void(FileParts&)> word(int16_t id, size_t at, uint32_t value, int width = 4) {
    return [=](FileParts& f) {
        support::StoredBlock& b = f.block(id);
        std::vector<uint8_t>& raw = b.block.raw;
        ASSERT_LE(at + static_cast<size_t>(width), raw.size());
        for (int k = 0; k < width; ++k) raw[at + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * k));
        // Written again: stored as it is where it fits the data area.
        b.stored.clear();
        b.block.packed = raw.size() > 1000000;
    };
}

size_t peepFieldAt(const char* name) {
    size_t count = 0;
    const RecordImageField* fields = peepImageFields(&count);
    for (size_t k = 0; k < count; ++k)
        if (std::strcmp(fields[k].name, name) == 0) return fields[k].offset;
    ADD_FAILURE() << "no peep field " << name;
    return 0;
}

struct HostileCase {
    const char* name;
    std::function<void(FileParts&)> change;
    bool refused;
    // After the load, before the map start; after the ticks and draws.
    std::function<void()> loaded = [] {};
    std::function<void()> ran = [] {};
    // What the load says of its repair.
    const char* says = nullptr;
};

class HostileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
    }
    void TearDown() override { support::resetGame(); }
};

TEST_F(HostileSaveTest, EachChangedWordIsRefusedOrBoundedAndTheGamePlaysOnAndDraws) {
    const Settlement s = buildSettlement();
    ASSERT_NE(s.light, 0);
    ASSERT_NE(s.pad, 0);
    ASSERT_NE(s.colonist, 0);
    ASSERT_NE(s.creature, 0);
    ASSERT_NE(s.robot, 0);
    ASSERT_NE(s.blast, 0);
    enterGame();
    for (int32_t t = 0; t < 2; ++t) tickAndDraw();
    ASSERT_EQ(gPeepManager.robots[s.robot].state, PEEP_LIVE) << "the robot stays at its home";
    SaveBlockList list;
    buildGameStateBlockList(list);
    Bytes written;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), written));
    const std::vector<support::StoredBlock> gameBlocks = support::readSavedBlocks(written);
    ASSERT_FALSE(gameBlocks.empty());
    // The file as the game wrote it loads without a repair.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), written.data(), written.size(), false));
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* repair : {"freed", "cleared", "rebuilt", "built again", "dropped"})
        EXPECT_EQ(said.find(repair), std::string::npos) << said;

    support::TestSurface display{800, 600, 800, 0, 0};
    support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gDisplay.modeWidth = 800;
    gDisplay.modeHeight = 600;

    const size_t peep = static_cast<size_t>(s.colonist) * PEEP_SAVED_BYTES;
    // A creature draws from a set of its own (a colonist's is its character's).
    const size_t creature = static_cast<size_t>(s.creature) * PEEP_SAVED_BYTES;
    const size_t robot = static_cast<size_t>(s.robot) * ROBOT_SAVED_BYTES;
    const size_t pad = static_cast<size_t>(s.pad) * STRUCTURE_SAVED_BYTES;
    const size_t blast = static_cast<size_t>(s.blast) * FLY_RECORD_SAVED_BYTES;
    // The settlement's player's record in the block of player records.
    const size_t player = sizeof(PlayerRecord);
    const PeepRecord& colonist = gPeepManager.peeps[s.colonist];
    // A tile of the settlement outside the light's footprint, and the light's.
    const int32_t away = MapView::tileToSlot(X - 2, Y + 8);
    const int32_t lit = MapView::tileToSlot(X + 6, Y + 6);
    const size_t awayAt = 2 * static_cast<size_t>(away);
    const std::vector<HostileCase> cases = {
        {"a directory of no blocks", [](FileParts& f) { f.blocks.clear(); }, true},
        {"a format version newer than ours", [](FileParts& f) { f.options.version = SAVE_FORMAT_VERSION + 1; }, true},
        {"the game tick at the 32-bit limit", word(GAME_TICK_BLOCK, 0, 0x7FFFFFFF), true},
        {"a game tick below 0", word(GAME_TICK_BLOCK, 0, 0xFFFFFFFF), true},
        {"the game tick at the most a file may hold", word(GAME_TICK_BLOCK, 0, MOST_SAVED_TICKS), false, [] {},
         [] { EXPECT_EQ(gGameMode.gameTick, MOST_SAVED_TICKS + 1 + TICKS); }},
        {"a structure's image at the 32-bit limit", word(STRUCTURES_BLOCK, pad + SPRITE_IMAGE_AT, 0x7FFFFFFF), false,
         [&] { EXPECT_EQ(gStructureManager.records[s.pad].sprite.image, EMPTY_FRAME_IMAGE); }},
        {"a structure's second image at the 32-bit limit",
         word(STRUCTURES_BLOCK, pad + SECOND_SPRITE_IMAGE_AT, 0x7FFFFFFF), false,
         [&] { EXPECT_EQ(gStructureManager.records[s.pad].sprite2.image, EMPTY_FRAME_IMAGE); }},
        {"a peep's image at the 32-bit limit", word(PEEPS_BLOCK_ID, creature + SPRITE_IMAGE_AT, 0x7FFFFFFF), false,
         [&] { EXPECT_EQ(gPeepManager.peeps[s.creature].sprite.image, EMPTY_FRAME_IMAGE); }},
        {"a peep's image past it", word(PEEPS_BLOCK_ID, creature + SPRITE_IMAGE_AT, 0x80000000), false,
         [&] { EXPECT_EQ(gPeepManager.peeps[s.creature].sprite.image, EMPTY_FRAME_IMAGE); }},
        {"a robot's image past the 32-bit limit", word(ROBOTS_BLOCK_ID, robot + SPRITE_IMAGE_AT, 0x80000000), false,
         [&] { EXPECT_EQ(gPeepManager.robots[s.robot].sprite.image, EMPTY_FRAME_IMAGE); }},
        {"the breeze's parity at the 32-bit limit", word(BREEZE_BLOCK, BREEZE_PARITY_AT, 0x7FFFFFFF), false,
         [] { EXPECT_EQ(gVegetationManager.breeze.parity, 0); }},
        {"the breeze's countdown at the lowest", word(BREEZE_BLOCK, BREEZE_COUNTDOWN_AT, 0x80000000), false,
         [] { EXPECT_EQ(gVegetationManager.breeze.countdown, BREEZE_COUNTDOWN_START); }},
        {"a colonist's ticks since a meal at the 32-bit limit",
         word(PEEPS_BLOCK_ID, peep + peepFieldAt("ticksSinceMeal"), 0x7FFFFFFF), false,
         [&] { EXPECT_EQ(colonist.ticksSinceMeal, MOST_SAVED_TICKS); },
         // Counted on by the passes from the bound.
         [&] { EXPECT_GT(colonist.ticksSinceMeal, MOST_SAVED_TICKS); }},
        {"a colonist's mood at the 32-bit limit", word(PEEPS_BLOCK_ID, peep + peepFieldAt("happiness"), 0x7FFFFFFF),
         false, [&] { EXPECT_EQ(colonist.happiness, 10000); }},
        {"a colonist's training progress at the 32-bit limit",
         word(PEEPS_BLOCK_ID, peep + peepFieldAt("trainingProgress") + 4, 0x7FFFFFFF), false,
         [&] { EXPECT_EQ(colonist.trainingProgress[1], MOST_SAVED_TICKS); }},
        {"a colonist's personality at the 16-bit limit",
         word(PEEPS_BLOCK_ID, peep + peepFieldAt("personality"), 0x7FFF, 2), false,
         [&] { EXPECT_LT(colonist.getTrainingEffort(FIRST_TRAINING_CODE), 0); }},
        {"a blast of the largest size ringing for ever",
         [=](FileParts& f) {
             word(FLIES_BLOCK, blast + FLY_SIZE_AT, 32767, 2)(f);
             word(FLIES_BLOCK, blast + FLY_BLAST_RING_AT, 32767, 2)(f);
         },
         false, [&] { EXPECT_EQ(gFlyPool.records[s.blast].state, FLY_FREE); }, [] {}, "blast"},
        {"a player's power handed out at the lowest",
         word(PLAYER_RECORDS_BLOCK_ID, player + offsetof(PlayerRecord, powerHandedOut), 0x80000000), false,
         [] { EXPECT_EQ(gGameSession.players[1].powerHandedOut, 0); }, [] {}, "power handed out"},
        {"a player's air consumers at the 32-bit limit",
         word(PLAYER_RECORDS_BLOCK_ID, player + offsetof(PlayerRecord, airConsumers), 0x7FFFFFFF), false,
         [] { EXPECT_LE(gGameSession.players[1].airConsumers, 1 << 24); }, [] {}, "air consumers"},
        {"a player's power demand at the 32-bit limit",
         word(PLAYER_RECORDS_BLOCK_ID, player + offsetof(PlayerRecord, lastPowerDemand), 0x7FFFFFFF), false,
         [] { EXPECT_LE(gGameSession.players[1].lastPowerDemand, 1 << 24); }, [] {}, "power demand"},
        {"a player's air reserve at the 32-bit limit",
         word(PLAYER_RECORDS_BLOCK_ID, player + offsetof(PlayerRecord, airReserve), 0x7FFFFFFF), false,
         [] { EXPECT_LE(gGameSession.players[1].airReserve, 1 << 24); }, [] {}, "air reserve"},
        {"a structure index outside the footprint it names",
         word(STRUCTURE_INDEX_BLOCK, awayAt, static_cast<uint32_t>(s.light), 2), false, [&] {
             EXPECT_EQ(gMapGrid.structureIndex[away], 0);
             EXPECT_EQ(gMapGrid.structureIndex[lit], s.light);
         },
         [] {}, "structure index"},
        {"a structure index naming a free record",
         word(STRUCTURE_INDEX_BLOCK, awayAt, 2990, 2), false,
         [&] { EXPECT_EQ(gMapGrid.structureIndex[away], 0); }, [] {}, "structure index"},
    };

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        FileParts parts{gameBlocks, {}};
        c.change(parts);
        const Bytes file = support::writeStoredBlocks(parts.blocks, parts.options);
        const Blocks before = c.refused ? snapshot() : Blocks{};
        testing::internal::CaptureStderr();
        const bool loaded = gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.refused) {
            EXPECT_FALSE(loaded);
            EXPECT_STRNE(gSaveDataFile.lastErrorText, "");
            EXPECT_TRUE(snapshot() == before) << "a refused file changes nothing";
            continue;
        }
        ASSERT_TRUE(loaded) << gSaveDataFile.lastErrorText;
        if (c.says != nullptr) {
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
        c.loaded();
        testing::internal::CaptureStderr();
        gMapGrid.startMapPlay();
        testing::internal::GetCapturedStderr();
        enterGame();
        gMapView.setViewArea(0, 0, 800, 600);
        gMapView.centreOnTile(X, Y);
        // The first frame draws what the map start left, then the game runs.
        gMapView.drawWorld();
        for (int32_t t = 0; t < TICKS; ++t) tickAndDraw();
        c.ran();
    }
}

}  // namespace
