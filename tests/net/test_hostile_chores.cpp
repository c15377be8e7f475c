// Chores that must do nothing: slots out of range, stale serials, another
// player's records, values the operations do not know, unsafe names, map
// editing in a running game. Whether player 2 issued them on its own
// machine or they arrived from it, the saved game stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "chore_world.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/tile_flags.h"

namespace {

using support::SmallWorld;
using support::TEST_TYPE_A;
using support::testStructureType;

// SetUp defines this type with 3, and the build rows send 3 as their fourth word. The footprint
// row sends 2, so there only the size disagrees with the item.
constexpr int32_t TYPE_WITH_ITEM = 117;
// -1 as a 16-bit word: 0xFFFF reads as -1 once it is taken as a signed 16-bit value. The recall
// rows send it where a peep slot would stand, and their second word is then a player number
// instead of a serial.
constexpr uint32_t NEGATIVE_ONE = 0xFFFF;

// Gives players 1 and 2 a structure and a peep each, plus one fly, so that a row can aim at a
// record that really exists and be wrong only in its owner or its serial. The slots are kept in
// fields because the rows build their words from them later.
class HostileChores : public ChoreWorld {
public:
    // The base setup comes first because the lines below work on its world and its types. The test
    // body calls this again after a failed comparison, so it must build the same world each time,
    // or the first snapshot could no longer serve as the reference.
    void SetUp() override {
        ChoreWorld::SetUp();
        StructureTypeDef plain = testStructureType(2);
        plain.price = 500;
        plain.powerUse = 3;
        types.add(TEST_TYPE_A, plain).add(TYPE_WITH_ITEM, testStructureType(3));
        world->placeStructure(240, 240, TEST_TYPE_A, 1, &theirStructure);
        world->placeStructure(250, 240, TEST_TYPE_A, 2, &ownStructure);
        theirPeep = SmallWorld::placePeep(1, 245, 250);
        ownPeep = SmallWorld::placePeep(2, 255, 250, 2);
        world->flyLine(21, 1, 260, 260);
        // Has to follow flyLine, which makes the fly whose slot is read here.
        fly = world->lastFlies()[0];
        // One zero factor makes the whole product 0, so this single check covers all five slots. A
        // slot left at 0 would let the rows about owners and serials be refused for their slot,
        // and they would pass without testing what they name.
        ASSERT_NE(theirStructure * ownStructure * theirPeep * ownPeep * fly, 0);
    }
    // Goes through the returned pointer without a null check, so the slot must hold a record. The
    // rows with an impossible slot therefore send a literal serial or the one of ownStructure. The
    // same holds for peepSerial.
    static uint32_t structureSerial(int32_t s) { return gStructureManager.structureAt(s)->serial; }
    static uint32_t peepSerial(int32_t s) { return gPeepManager.peepInSlot(s)->serial; }
    int32_t theirStructure = 0, ownStructure = 0, theirPeep = 0, ownPeep = 0, fly = 0;
};

// Each row is tried by three routes against one snapshot taken at the start. A refusal means a
// result of 0, untouched session fields in the manager and an unchanged blocks() string, so a
// chore that reports 0 after changing something still fails.
TEST_F(HostileChores, DoNothingWhereverTheyWereIssued) {
    using H = HostileChores;
    // The type is already registered here, since SetUp runs before the test body. The build rows
    // capture the id by value.
    const uint32_t item = static_cast<uint32_t>(structureTypeToItemId(TYPE_WITH_ITEM));
    // The issuer is always player 2; player 1 owns the targets named "their".
    struct Case {
        const char* what;
        int32_t type;
        // Called when the case runs, not when the table is made, so slots and serials come from
        // the fixture as it stands then, even after SetUp has rebuilt the world.
        std::function<std::vector<uint32_t>(H&)> words;
        const char* name;
        // The mode the chore runs in: 14 is a running game, 12 the map editor. The rows with 12
        // use chores the editor accepts, so their refusal has to come from the radius, tile or
        // item they carry.
        int32_t state;
    };
    // The stale rows add 1 to the live serial while slot and owner still fit: a record with serial
    // 7 is addressed with 8. The build rows work alike: {200, 200, item, 3, 16, 0} is spoiled by
    // its variant, {2, 2, item, 3, 0, 0} by its tile.
    const Case cases[] = {
        {"demolish slot 0", CHORE_DEMOLISH_STRUCTURE, [](H&) { return std::vector<uint32_t>{0, 50, 0}; }, nullptr, 14},
        {"demolish slot 3000", CHORE_DEMOLISH_STRUCTURE, [](H& t) { return std::vector<uint32_t>{3000, 50, H::structureSerial(t.ownStructure)}; }, nullptr, 14},
        {"demolish slot 65535", CHORE_DEMOLISH_STRUCTURE, [](H&) { return std::vector<uint32_t>{65535, 50, 1}; }, nullptr, 14},
        {"demolish a stale serial", CHORE_DEMOLISH_STRUCTURE, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.ownStructure), 50, H::structureSerial(t.ownStructure) + 1}; }, nullptr, 14},
        {"demolish another player's structure", CHORE_DEMOLISH_STRUCTURE, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.theirStructure), 50, H::structureSerial(t.theirStructure)}; }, nullptr, 14},
        {"switch a stale serial", CHORE_SWITCH_STRUCTURE, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.ownStructure), 0, H::structureSerial(t.ownStructure) + 1}; }, nullptr, 14},
        {"switch another player's structure", CHORE_SWITCH_STRUCTURE, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.theirStructure), 0, H::structureSerial(t.theirStructure)}; }, nullptr, 14},
        {"set another player's structure", CHORE_STRUCTURE_SETTING, [](H& t) { return std::vector<uint32_t>{3, static_cast<uint32_t>(t.theirStructure), H::structureSerial(t.theirStructure), 9}; }, nullptr, 14},
        {"set a stale serial", CHORE_STRUCTURE_SETTING, [](H& t) { return std::vector<uint32_t>{3, static_cast<uint32_t>(t.ownStructure), H::structureSerial(t.ownStructure) + 1, 9}; }, nullptr, 14},
        {"a target tile off the map", CHORE_STRUCTURE_SETTING, [](H& t) { return std::vector<uint32_t>{5, static_cast<uint32_t>(t.ownStructure), H::structureSerial(t.ownStructure), 125500}; }, nullptr, 14},
        {"move another player's structure", CHORE_MOVE_STRUCTURE, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.theirStructure), H::structureSerial(t.theirStructure), 260, 260}; }, nullptr, 14},
        {"order another player's peep", CHORE_ORDER_PEEP, [](H& t) { return std::vector<uint32_t>{2, 255, 255, static_cast<uint32_t>(t.theirPeep), 0, H::peepSerial(t.theirPeep)}; }, nullptr, 14},
        {"order a stale peep serial", CHORE_ORDER_PEEP, [](H& t) { return std::vector<uint32_t>{2, 255, 255, static_cast<uint32_t>(t.ownPeep), 0, H::peepSerial(t.ownPeep) + 1}; }, nullptr, 14},
        {"set another player's peep", CHORE_PEEP_SETTING, [](H& t) { return std::vector<uint32_t>{12, static_cast<uint32_t>(t.theirPeep), H::peepSerial(t.theirPeep)}; }, nullptr, 14},
        {"a peep slot 65535", CHORE_PEEP_SETTING, [](H&) { return std::vector<uint32_t>{12, 65535, 1}; }, nullptr, 14},
        {"a fly's stale serial", CHORE_SET_FLY_STATE, [](H& t) { return std::vector<uint32_t>{1, static_cast<uint32_t>(t.fly), gFlyPool.records[t.fly].serial + 1}; }, nullptr, 14},
        {"build off the diamond", CHORE_BUILD_STRUCTURE, [item](H&) { return std::vector<uint32_t>{2, 2, item, 3, 0, 0}; }, nullptr, 14},
        {"build variant 16", CHORE_BUILD_STRUCTURE, [item](H&) { return std::vector<uint32_t>{200, 200, item, 3, 16, 0}; }, nullptr, 14},
        {"build item 349", CHORE_BUILD_STRUCTURE, [](H&) { return std::vector<uint32_t>{200, 200, 349, 3, 0, 0}; }, nullptr, 14},
        {"build item 550", CHORE_BUILD_STRUCTURE, [](H&) { return std::vector<uint32_t>{200, 200, 550, 3, 0, 0}; }, nullptr, 14},
        {"build a footprint unlike the item's", CHORE_BUILD_STRUCTURE, [item](H&) { return std::vector<uint32_t>{200, 200, item, 2, 0, 0}; }, nullptr, 14},
        {"swap position 9", CHORE_SWAP_LIST_ENTRIES, [](H&) { return std::vector<uint32_t>{9, 2}; }, nullptr, 14},
        {"swap position 18", CHORE_SWAP_LIST_ENTRIES, [](H&) { return std::vector<uint32_t>{18, 2}; }, nullptr, 14},
        {"swap another player's list", CHORE_SWAP_LIST_ENTRIES, [](H&) { return std::vector<uint32_t>{1, 1}; }, nullptr, 14},
        {"swap player 5's list", CHORE_SWAP_LIST_ENTRIES, [](H&) { return std::vector<uint32_t>{1, 5}; }, nullptr, 14},
        {"another player's wage", CHORE_SET_PLAYER_VALUE, [](H&) { return std::vector<uint32_t>{1, 7}; }, nullptr, 14},
        {"player 5's wage", CHORE_SET_PLAYER_VALUE, [](H&) { return std::vector<uint32_t>{5, 7}; }, nullptr, 14},
        {"trade for another player", CHORE_TRADE_GOODS, [](H&) { return std::vector<uint32_t>{1, 1, 3, 1}; }, nullptr, 14},
        {"trade mode 3", CHORE_TRADE_GOODS, [](H&) { return std::vector<uint32_t>{3, 2, 3, 1}; }, nullptr, 14},
        {"fly type 80", CHORE_LAUNCH_FLY, [](H&) { return std::vector<uint32_t>{2, 2000, 2000, 8, 80, 0}; }, nullptr, 14},
        {"a fly off the map", CHORE_LAUNCH_FLY, [](H&) { return std::vector<uint32_t>{2, 16, 16, 8, 21, 0}; }, nullptr, 14},
        {"recall for player 5", CHORE_RECALL_PEEP, [](H&) { return std::vector<uint32_t>{NEGATIVE_ONE, 5}; }, nullptr, 14},
        {"recall for another player", CHORE_RECALL_PEEP, [](H&) { return std::vector<uint32_t>{NEGATIVE_ONE, 1}; }, nullptr, 14},
        {"recall another player's peep", CHORE_RECALL_PEEP, [](H& t) { return std::vector<uint32_t>{static_cast<uint32_t>(t.theirPeep), H::peepSerial(t.theirPeep)}; }, nullptr, 14},
        {"save under a name with ..", CHORE_SAVE_GAME, [](H&) { return std::vector<uint32_t>{1, 2, 0}; }, "..", 14},
        {"save under a name with a separator", CHORE_SAVE_GAME, [](H&) { return std::vector<uint32_t>{1, 2, 0}; }, "saves/one", 14},
        {"save under a name without its NUL", CHORE_SAVE_GAME, [](H&) { return std::vector<uint32_t>{1, 2, 0}; }, "", 14},
        {"load a name with ..", CHORE_LOAD_NETWORK_GAME, [](H&) { return std::vector<uint32_t>{}; }, "../x", 14},
        {"load a name without its NUL", CHORE_LOAD_NETWORK_GAME, [](H&) { return std::vector<uint32_t>{}; }, "", 14},
        {"wipe in a game", CHORE_WIPE_AREA, [](H&) { return std::vector<uint32_t>{250, 250, 3}; }, nullptr, 14},
        {"brush in a game", CHORE_BRUSH_CLEAR, [](H&) { return std::vector<uint32_t>{250, 250, 3, 1}; }, nullptr, 14},
        {"paint in a game", CHORE_BRUSH_PAINT, [](H&) { return std::vector<uint32_t>{250, 250, 3, TILE_ITEM, 0}; }, nullptr, 14},
        {"rebuild in a game", CHORE_REBUILD_MAP_AREA, [](H&) { return std::vector<uint32_t>{300, 0, 0, 0}; }, nullptr, 14},
        {"a corridor line off the diamond", CHORE_BUILD_CORRIDOR_LINE, [](H&) { return std::vector<uint32_t>{2, 2, 250, 230, 0, 0}; }, nullptr, 14},
        {"place an item in a game", CHORE_PLACE_ITEM, [](H&) { return std::vector<uint32_t>{250, 230, 463, 1, 0}; }, nullptr, 14},
        {"mark in a game", CHORE_MARK_AREA, [](H&) { return std::vector<uint32_t>{250, 250, 521, 3}; }, nullptr, 14},
        {"place an object in a game", CHORE_PLACE_OBJECT, [](H&) { return std::vector<uint32_t>{250, 230, 490}; }, nullptr, 14},
        {"fog in a game", CHORE_SET_FOG, [](H&) { return std::vector<uint32_t>{250, 250, 3, 343}; }, nullptr, 14},
        {"wipe radius 8 in the editor", CHORE_WIPE_AREA, [](H&) { return std::vector<uint32_t>{250, 250, 8}; }, nullptr, 12},
        {"brush off the diamond in the editor", CHORE_BRUSH_CLEAR, [](H&) { return std::vector<uint32_t>{2, 2, 1, 0}; }, nullptr, 12},
        {"fog radius 8 in the editor", CHORE_SET_FOG, [](H&) { return std::vector<uint32_t>{250, 250, 8, 340}; }, nullptr, 12},
        {"an unknown object in the editor", CHORE_PLACE_OBJECT, [](H&) { return std::vector<uint32_t>{250, 230, 499}; }, nullptr, 12},
    };
    // Taken once, before any chore has run. All later comparisons use this string, so a change
    // that slips through in one case would also show in the next if the world were not rebuilt.
    const std::string before = blocks();
    for (const Case& c : cases) {
        for (int32_t way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(c.what) + (way == 0 ? ", scripted" : way == 1 ? ", issued here" : ", from the peer"));
            // Ends whatever session the previous route left behind, so that each route starts from
            // the same footing. It comes before the mode and the setup words are touched, which
            // keeps its own effects out of the checks below.
            leaveSession();
            gGameMode.state = c.state;
            MultiplayerManager& m = gMultiplayerManager;
            // Copied after leaveSession, so a difference found later can only come from the chore
            // or its delivery.
            const int32_t setup[2] = {m.setupWords[0], m.setupWords[1]};
            // Clears the name left by the previous case. Without this, a short name would be
            // followed by old bytes, and rows without a name would carry one.
            std::memset(m.choreBytes, 0, sizeof m.choreBytes);
            if (c.name != nullptr) {
                // A name that starts with NUL selects the unterminated case: 33 bytes of 'a' with
                // no NUL among them. Other names are copied with their NUL, so ".." takes 3 bytes.
                if (c.name[0] == '\0') std::memset(m.choreBytes, 'a', 33);
                else std::memcpy(m.choreBytes, c.name, std::strlen(c.name) + 1);
            }
            const std::vector<uint32_t> v = c.words(*this);
            // Six words, the rest 0.
            uint32_t a[6] = {};
            // Short lists are padded with zeros, and anything past six words would be dropped. {9,
            // 2} goes out as {9, 2, 0, 0, 0, 0}, and the empty list of the load rows as six zeros.
            for (size_t i = 0; i < v.size() && i < 6; ++i) a[i] = v[i];
            int32_t result = 0;
            if (way == 0) result = run(c.type, {a[0], a[1], a[2], a[3], a[4], a[5]}, 2);
            else if (way == 1) result = issueHere(c.type, {a[0], a[1], a[2], a[3], a[4], a[5]}, 2);
            else result = fromPeer(c.type, {a[0], a[1], a[2], a[3], a[4], a[5]}, 2);
            EXPECT_EQ(result, 0);
            // The save and load rows could leave traces in the manager rather than in the world,
            // so its fields are checked separately from the snapshot.
            EXPECT_EQ(m.setupWords[0], setup[0]);
            EXPECT_EQ(m.setupWords[1], setup[1]);
            EXPECT_EQ(m.playersLoading, 0);
            EXPECT_EQ(m.savedSlot, 0);
            // Rows that ran in the editor return to 14 first, so that all snapshots after a chore
            // are taken in the same mode.
            gGameMode.state = 14;
            const std::string after = blocks();
            EXPECT_EQ(after, before);
            if (after != before) {
                // Start again for the next case, so each failure is its own.
                SetUp();
                // The rebuilt world must match the first snapshot, or the remaining cases would
                // all fail for a reason that is not theirs. A mismatch therefore ends the test
                // here.
                ASSERT_EQ(blocks(), before);
            }
        }
    }
}

}  // namespace
