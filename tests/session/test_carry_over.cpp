// The campaign carry-over: what a win records and the files it leaves, the
// credits and goods the next start puts back within its limits, the
// colonists brought back with their needs, training and relationships, the
// placement past the table, the arrival lists, and a hostile carry-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "content/cast_names.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "search/path_finder.h"
#include "session/carry_over.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/game_folders.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "session_fixture.h"

namespace {

using support::SmallWorld;

// The bridge's corner tile. Expected positions below are written as offsets from it.
constexpr int32_t BRIDGE_X = 240;
constexpr int32_t BRIDGE_Y = 240;
// Kinds below this one are not trade goods. The limit for kind k sits at index k - 3, so food uses
// entry 0.
constexpr int32_t FOOD = 3;  // the first of the trade goods

// Plays the end of one mission and the start of the next on a small map. Tests prepare players,
// structures and colonists, call recordMissionWon to fill m.carryOver or fill it by hand, and then
// call applyMissionStartValues or applyCarriedGoods to see what comes back. The two halves meet in
// m.carryOver and m.castSettings.
class CarryOverTest : public SessionTest {
protected:
    // The user's folders must exist before a win, since recordMissionWon writes the settlement and
    // the progress there.
    void SetUp() override {
        SessionTest::SetUp();
        folders_ = std::make_unique<support::GameFolders>();
        std::strcpy(gGameMode.userName, "ann");
        ASSERT_EQ(gFileService.createUserFolders("ann"), 1);
        world_ = std::make_unique<SmallWorld>(SmallWorld::StartedMap{}, 400);
        world_->seeAll();
        MissionManager& m = gMissionManager;
        std::memset(&m.campaign, 0, sizeof m.campaign);
        // Three missions named m0 to m2, at indices 0 to 2, so a win on index 1 still has a next
        // mission to open.
        for (int32_t n = 0; n < 3; ++n) m.addMissionToCampaign(("m" + std::to_string(n)).c_str(), -1);
        // The files a win leaves take this name: trip.pos and trip_map_1.sav.
        std::strcpy(m.campaignName, "trip");
    }
    void TearDown() override {
        // The world goes first, then the folders, then the base fixture: the reverse of SetUp.
        world_.reset();
        folders_.reset();
        SessionTest::TearDown();
    }
    // Puts an active bridge in the given structure slot. Distances are then measured from the tile
    // six in from its corner, and the search for free tiles around a bridge relies on them.
    void bridgeFor(int32_t player, int32_t slot, int32_t x, int32_t y) {
        world_->putStructure(slot, 35, player, x, y);
        gStructureManager.records[slot].state = STRUCTURE_ACTIVE;
        // As the grid's placement leaves them.
        gPathFinder.buildBridgeDistanceMap();
        gPathFinder.updateBaseDistance(x + 6, y + 6, 80, player);
    }
    // A colonist of the cast on the player's roster at the tile.
    static PeepRecord& colonist(int32_t castId, int32_t player, int32_t x, int32_t y) {
        // Registering the name gives the kind to place, with 0 meaning failure. The kind is what
        // ties the new peep to its cast id.
        const int32_t kind = gPeepManager.registerColonistName(castName(castId));
        EXPECT_NE(kind, 0) << castId;
        PeepRecord& p = gPeepManager.peeps[SmallWorld::placePeep(kind, x, y, player)];
        p.state = PEEP_LIVE;
        gGameSession.addToRoster(player, p.slot);
        // Brings the roster up to date after the addition, before the tests look up roster slots.
        gGameSession.refreshRosters();
        return p;
    }
    // Collects the peeps the player's roster really refers to, in roster order.
    static std::vector<PeepRecord*> roster(int32_t player) {
        std::vector<PeepRecord*> out;
        const PlayerRecord& r = gGameSession.players[player];
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
            PeepRecord* p = gPeepManager.peepInSlot(r.roster[i]);
            // A slot number alone is not enough, because a slot can come to hold a different peep.
            // The serial stored beside it must match as well.
            if (p != nullptr && p->serial == r.rosterSerials[i]) out.push_back(p);
        }
        return out;
    }
    // Finds a colonist by cast id, which stays the same across missions while peep slots and
    // roster places may not. Returns null when that character is not on the roster.
    static PeepRecord* cast(int32_t player, int32_t castId) {
        for (PeepRecord* p : roster(player))
            if (p->castId() == castId) return p;
        return nullptr;
    }

    std::unique_ptr<support::GameFolders> folders_;
    std::unique_ptr<SmallWorld> world_;
};

TEST_F(CarryOverTest, AWinCarriesATenthOfCreditsAndAQuarterOfTheStructuresWithinTheNextLimit) {
    support::ScopedStructureTypes types;
    StructureTypeDef worth = support::testStructureType(1);
    // Four of these make 40,000, so a quarter is a round 10,000.
    worth.price = 10000;
    types.add(support::TEST_TYPE_A, worth);
    for (int32_t k = 0; k < 4; ++k) {
        world_->putStructure(20 + k, support::TEST_TYPE_A, 1, 200 + 3 * k, 200);
        gStructureManager.records[20 + k].state = STRUCTURE_ACTIVE;
    }
    // Neither another player's nor a structure not yet active counts.
    world_->putStructure(30, support::TEST_TYPE_A, 2, 220, 220);
    gStructureManager.records[30].state = STRUCTURE_ACTIVE;
    world_->putStructure(31, support::TEST_TYPE_A, 1, 224, 220);
    // Any state other than STRUCTURE_ACTIVE keeps a structure out of the value; without this rule
    // the quarter would be 12,500.
    gStructureManager.records[31].state = 1;
    MissionManager& m = gMissionManager;
    PlayerRecord& player = gGameSession.players[MISSION_PLAYER];
    player.credits = 5000;
    player.wageRate = 7;
    // The reserves are stored by player number. Two different players and two different values
    // show that neither the index nor the two fields get mixed up.
    gGameSession.players[3].airReserve = 1234;
    gGameSession.players[4].powerReserve = 4321;
    m.missionIndex = 1;
    m.campaign.missions[1].linkedMission = 24;  // outside the campaign
    testing::internal::CaptureStderr();
    m.recordMissionWon();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.carryOver.creditsAtWin, 5000);
    EXPECT_EQ(m.carryOver.structureValueQuarter, 10000);
    // A tenth of the credits and the structure quarter together: (5000 + 10000) / 10 = 1500.
    EXPECT_EQ(m.carryOver.carriedCredits, 1500);
    EXPECT_EQ(m.carryOver.playerValue, 7);
    EXPECT_EQ(m.carryOver.reserveA[3], 1234);
    EXPECT_EQ(m.carryOver.reserveB[4], 4321);
    EXPECT_EQ(m.campaign.missions[1].won, 1);
    // The link to 24 is unusable, so the win falls back on the id. Index 1 has id 2, and taken as
    // an index that opens mission 2. The loop below shows that no later mission opens with it.
    EXPECT_EQ(m.campaign.missions[2].open, 1) << "the mission its id names";
    for (int32_t k = 3; k < CAMPAIGN_MISSIONS; ++k) EXPECT_EQ(m.campaign.missions[k].open, 0) << k;
    // The settlement and the progress pairs in the user's campaigns folder.
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_CAMPAIGNS, "trip_map_1.sav"), 1);
    // Sixteen bytes are enough to show that the settlement was written and can be opened.
    uint8_t head[16] = {};
    EXPECT_EQ(gFileService.openCurrentAndRead(head, sizeof head), 1);
    gFileService.closeFile();
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_CAMPAIGNS, "trip.pos"), 1);
    uint8_t pairs[sizeof(CampaignProgress)] = {};
    ASSERT_EQ(gFileService.openCurrentAndRead(pairs, sizeof pairs), 1);
    // The file service works on one current file, so it is closed before the next use.
    gFileService.closeFile();
    EXPECT_EQ(pairs[1 * 4], 1) << "mission 1 won";
    // A pair takes four bytes, won first and open two bytes after it: mission 2 starts at byte 8,
    // so its open value is at byte 10.
    EXPECT_EQ(pairs[2 * 4 + 2], 1) << "mission 2 open";

    struct Case {
        int32_t limit;
        int32_t credits;
    };
    // The recorded 1500 is cut to 1000 by a lower limit, left whole by a higher one, and left
    // whole by -1, which stands for no limit.
    for (const Case c : {Case{1000, 1000}, Case{-1, 1500}, Case{2000, 1500}}) {
        m.carriedCreditsLimit = c.limit;
        // Clears what the previous case left and puts a nonzero count in boughtGoodsDelivered, so
        // the expected values must come from this call.
        player.credits = 0;
        player.wageRate = 0;
        player.boughtGoodsDelivered = 5;
        m.applyCarriedGoods();
        EXPECT_EQ(player.credits, c.credits) << c.limit;
        EXPECT_EQ(player.wageRate, 7);
        EXPECT_EQ(player.boughtGoodsDelivered, 0);
    }
}

TEST_F(CarryOverTest, CarriedGoodsArriveInLoadsOfTenWithinTheTradeKindsLimits) {
    MissionManager& m = gMissionManager;
    // One carried kind, its limit, and the sizes of the loads expected to arrive.
    struct Case {
        int32_t kind;
        int32_t carried;
        uint16_t limit;  // of the kind's trade entry, for the first ten
        std::vector<int32_t> loads;
    };
    const Case cases[] = {
        {FOOD, 150, 100, std::vector<int32_t>(15, 10)},  // 100: no limit
        {FOOD, 150, 25, {10, 10, 5}},
        {FOOD, 7, 0, {}},
        {22, 23, 0, {10, 10, 3}},  // past the first ten: no limit applies
        {1, 12, 0, {10, 2}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the counts below do not include calls from the case before.
        support::CallLog calls;
        std::memset(m.carryOver.carriedGoods, 0, sizeof m.carryOver.carriedGoods);
        m.carryOver.carriedGoods[c.kind] = static_cast<uint16_t>(c.carried);
        for (uint16_t& limit : m.carriedGoodsLimits) limit = 0;
        // Just the first entry is set, and it belongs to FOOD. Kind 22 lies 19 past FOOD, beyond
        // the ten limited kinds, and kind 1 lies before it, so both arrive in full although the
        // limits are 0.
        m.carriedGoodsLimits[0] = c.limit;
        m.applyCarriedGoods();
        std::vector<int32_t> loads;
        // Counts the logged calls by load size, from 1 to 10, so the loads come out sorted and
        // their order of arrival is not compared. A load above ten would be missed here and leave
        // the list short of what is expected.
        for (int32_t n = 1; n <= 10; ++n) {
            const std::string call = "tradeGoodsForPlayer(3, 1, " + std::to_string(c.kind) + ", " + std::to_string(n) + ")";
            for (int32_t k = calls.count(call); k > 0; --k) loads.push_back(n);
        }
        std::vector<int32_t> expected = c.loads;
        // Sorted to match the counting above: 25 carried as 10, 10, 5 is compared as 5, 10, 10.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(loads, expected) << c.kind << " " << c.carried << " limit " << c.limit;
    }
}

TEST_F(CarryOverTest, ColonistsComeBackWithTheirNeedsTrainingRelationshipsAndBeds) {
    bridgeFor(1, 5, BRIDGE_X, BRIDGE_Y);
    PeepRecord& a = colonist(1, 1, BRIDGE_X - 10, BRIDGE_Y);
    PeepRecord& b = colonist(2, 1, BRIDGE_X - 12, BRIDGE_Y);
    PeepRecord& gone = colonist(3, 1, BRIDGE_X - 14, BRIDGE_Y);
    // Every need gets its own value, so two needs swapped on the way out or back would show.
    a.happiness = 6100;
    a.dirtiness = 11;
    a.tiredness = 22;
    a.health = 33;
    a.hunger = 44;
    a.fun = 55;
    a.stress = 66;
    a.cash = 77;
    a.training[4] = 3;
    a.trainingProgress[4] = 120;
    a.jobStack[0] = 9;
    a.affectionCastId = 2;
    a.carriedWord = 0xC0FFEE42;
    b.broughtBack = 0;
    // Relationships and meet flags on a live peep are indexed by the other colonist's roster slot,
    // not by cast id, so the slots are looked up before writing.
    const int32_t ia = gGameSession.findRosterSlot(a.slot);
    const int32_t ib = gGameSession.findRosterSlot(b.slot);
    a.relationships[ib] = 42000;
    // Differs from the other direction in size and sign, so the two sides cannot be confused.
    b.relationships[ia] = -5000;
    a.meetFlags[ib] = 2;
    // Ardis's bed, which names her as its occupant.
    world_->putStructure(9, 42, 1, BRIDGE_X + 20, BRIDGE_Y);
    // The bed refers to its occupant by cast id, here 1, which still means the same character
    // after the next start has given out new slots.
    gStructureManager.records[9].bedAppearance = 1;
    MissionManager& m = gMissionManager;
    m.missionIndex = 0;
    testing::internal::CaptureStderr();
    m.recordMissionWon();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m.carryOver.colonists[1].castId, 1);
    EXPECT_EQ(m.carryOver.colonists[1].needs[6], 77) << "cash last";
    // In the carry-over the index is the cast id: the value for roster slot ib is now under 2. The
    // conversion is needed because the roster order of the next mission may differ.
    EXPECT_EQ(m.carryOver.colonists[1].relationships[2], 42000);
    EXPECT_EQ(m.carryOver.colonists[1].carriedWord, 0xC0FFEE42u);

    // The next mission brings back ardis (1) and bexley (2); corwin (3)
    // takes no part and stays behind.
    m.castSettings[1] = 1;
    m.castSettings[2] = 2;
    // Setting 0 keeps a character out even though the carry-over holds a record for it.
    m.castSettings[3] = 0;
    (void)gone;
    m.applyMissionStartValues();
    // Three colonists were on the roster before; two are now. The start values replace the old
    // roster and do not add to it.
    ASSERT_EQ(roster(1).size(), 2u);
    EXPECT_EQ(cast(1, 3), nullptr);
    // Looked up again by cast id, since the references taken before the start may no longer be the
    // colonists on the roster.
    PeepRecord* na = cast(1, 1);
    PeepRecord* nb = cast(1, 2);
    ASSERT_NE(na, nullptr);
    ASSERT_NE(nb, nullptr);
    EXPECT_EQ(na->happiness, 6100);
    EXPECT_EQ(na->shownNeeds[0], 6100);
    const int32_t needs[] = {na->dirtiness, na->tiredness, na->health, na->hunger, na->fun, na->stress, na->cash};
    const int32_t expected[] = {11, 22, 33, 44, 55, 66, 77};
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(needs[k], expected[k]) << k;
    EXPECT_EQ(na->shownNeeds[3], 11);
    // The shown needs use an order of their own: happiness is at 0, cash at 1 and dirtiness at 3,
    // while the carry-over keeps cash at 6.
    EXPECT_EQ(na->shownNeeds[1], 77);
    EXPECT_EQ(na->training[4], 3);
    EXPECT_EQ(na->trainingProgress[4], 120);
    EXPECT_EQ(na->jobStack[0], 9);
    EXPECT_EQ(na->affectionCastId, 2);
    EXPECT_EQ(na->carriedWord, 0xC0FFEE42u);
    EXPECT_EQ(nb->carriedWord, 0u);
    EXPECT_EQ(na->broughtBack, 1u);
    EXPECT_EQ(nb->broughtBack, 1u) << "brought back, though not carried with its needs";
    // Asked for by peep slot, so this passes only if the value kept under the cast id was put back
    // at the other colonist's new roster slot.
    EXPECT_EQ(na->getRelationshipValue(nb->slot), 42000);
    EXPECT_EQ(nb->getRelationshipValue(na->slot), -5000);
    EXPECT_EQ(na->meetFlags[gGameSession.findRosterSlot(nb->slot)], 2);
    EXPECT_EQ(na->assignedStructure, 9) << "her bed";
    // The link has two ends, and both must be restored: the colonist names the structure, and the
    // structure names the colonist's new slot.
    EXPECT_EQ(gStructureManager.records[9].unitIndex, na->slot);
    EXPECT_EQ(nb->assignedStructure, 0);
    // At the table's first two places, in CastId order (16 pixels on from
    // the tile the table names).
    EXPECT_EQ(na->tileX, BRIDGE_X + 3 + 2);
    // The table's first place is 3, 3 from the bridge corner. The 16 pixels add 2 tiles, which
    // gives 5, 5.
    EXPECT_EQ(na->tileY, BRIDGE_Y + 3 + 2);
    EXPECT_EQ(nb->tileX, BRIDGE_X + 6 + 2);
    EXPECT_EQ(nb->tileY, BRIDGE_Y + 3 + 2);
    // The presets the arrivals seed with are these records.
    ASSERT_NE(m.characterPreset(1), nullptr);
    EXPECT_EQ(m.characterPreset(1)->relationships[2], 42000);
    EXPECT_NE(m.characterPreset(3), nullptr) << "corwin is carried, though not brought back";
    EXPECT_EQ(m.characterPreset(5), nullptr);
    // An id far outside the cast gives null and must not read past the records.
    EXPECT_EQ(m.characterPreset(1000), nullptr);
    m.clearRelationshipPresets();
    EXPECT_EQ(m.characterPreset(1), nullptr);
    // Clearing removes the colonist records but keeps the rest of the carry-over. The 4 is the
    // player's wageRate as it stood at the win; this test never sets it.
    EXPECT_EQ(m.carryOver.playerValue, 4);
}

TEST_F(CarryOverTest, ColonistsPastThePlacementTableFindFreeTilesAroundTheBridge) {
    bridgeFor(1, 5, BRIDGE_X, BRIDGE_Y);
    bridgeFor(3, 6, BRIDGE_X + 40, BRIDGE_Y);
    // Open ground around both bridges, so that the search finds enough free tiles once the table
    // is used up.
    world_->walkableSquare(BRIDGE_X - 30, BRIDGE_Y - 30, 110);
    // bridgeFor measured the distances before the ground was made walkable, so they are measured
    // again for both players.
    gPathFinder.updateBaseDistance(BRIDGE_X + 6, BRIDGE_Y + 6, 80, 1);
    gPathFinder.updateBaseDistance(BRIDGE_X + 46, BRIDGE_Y + 6, 80, 3);
    MissionManager& m = gMissionManager;
    // Every named character for both players: more than the table holds.
    int32_t carried = 0;
    // Starts at 1 because cast 0 is the generic colonist and not a named character.
    for (int32_t c = 1; c < CAST_COUNT; ++c) {
        m.carryOver.colonists[c].castId = static_cast<int16_t>(c);
        m.carryOver.player3Colonists[c].castId = static_cast<int16_t>(c);
        m.castSettings[c] = 1;
        carried += 2;
    }
    // Guards the test itself: with a smaller cast the table would be enough and the fallback would
    // not be reached.
    ASSERT_GT(carried, CARRY_OVER_PLACEMENTS);
    testing::internal::CaptureStderr();
    m.applyMissionStartValues();
    testing::internal::GetCapturedStderr();
    const std::vector<PeepRecord*> own = roster(1);
    const std::vector<PeepRecord*> theirs = roster(3);
    EXPECT_GT(own.size() + theirs.size(), static_cast<size_t>(CARRY_OVER_PLACEMENTS));
    // No two stand on one tile, and each stands near its bridge.
    std::vector<int32_t> tiles;
    for (const std::vector<PeepRecord*>* list : {&own, &theirs})
        for (const PeepRecord* p : *list) {
            // Packs both coordinates into one number, which is unique as long as tileY stays below
            // 1000.
            const int32_t tile = (p->tileX) * 1000 + p->tileY;
            EXPECT_EQ(std::count(tiles.begin(), tiles.end(), tile), 0) << p->tileX << "," << p->tileY;
            tiles.push_back(tile);
        }
    // The table's places, then the path finder's, given out in order.
    int32_t x = 0;
    int32_t y = 0;
    // Places count from 0, so 47 is the last one in the table and 48 the first that the path
    // finder supplies.
    ASSERT_TRUE(carryOverPlacementTile(BRIDGE_X, BRIDGE_Y, 1, 47, &x, &y));
    EXPECT_EQ(x, BRIDGE_X + 8);
    EXPECT_EQ(y, BRIDGE_Y + 7);
    ASSERT_TRUE(carryOverPlacementTile(BRIDGE_X, BRIDGE_Y, 1, 48, &x, &y));
    // The same search the placement makes: tiles at base distance 3 from the point six in from the
    // corner, for player 1. Nobody is placed between the two calls, so both find the same tile.
    const int32_t slot = gPathFinder.findFreeTileAtBaseDistance(BRIDGE_X + 6, BRIDGE_Y + 6, 3, 1);
    int32_t fx = 0;
    int32_t fy = 0;
    MapView::slotToTile(slot, &fx, &fy);
    // The placement tile lies two short of where the colonist will stand, because the 16 pixels
    // are added later. The path finder's tile is the standing place itself.
    EXPECT_EQ(x + 2, fx);
    EXPECT_EQ(y + 2, fy);
}

TEST_F(CarryOverTest, CastSettingSixBringsAGenericColonistForEachEmptyRecordOfPlayerThree) {
    bridgeFor(3, 6, BRIDGE_X, BRIDGE_Y);
    world_->walkableSquare(BRIDGE_X - 30, BRIDGE_Y - 30, 80);
    gPathFinder.updateBaseDistance(BRIDGE_X + 6, BRIDGE_Y + 6, 80, 3);
    MissionManager& m = gMissionManager;
    // Player 3 carries two characters of the cast; the other 38 records
    // are empty.
    for (int32_t c : {4, 9}) {
        m.carryOver.player3Colonists[c].castId = static_cast<int16_t>(c);
        // Setting 5 brings these two back for player 3 in every case below, whatever the setting
        // of cast 0 is.
        m.castSettings[c] = 5;
    }
    struct Case {
        uint16_t settingOfCastZero;
        size_t generic;
    };
    // With setting 6 the 40 records less the two carried ones give 38 generic colonists; 0 and 5
    // give none. The cases run one after another on the same world, so the start must also clear
    // the roster of the case before.
    for (const Case& k : {Case{0, 0}, Case{5, 0}, Case{6, CAST_SETTINGS - 2}}) {
        m.castSettings[0] = k.settingOfCastZero;
        testing::internal::CaptureStderr();
        m.applyMissionStartValues();
        testing::internal::GetCapturedStderr();
        size_t generic = 0;
        for (const PeepRecord* p : roster(3)) {
            // Named characters have a nonzero cast id, so what remains is generic.
            if (p->castId() != 0) continue;
            ++generic;
            EXPECT_STREQ(gPeepManager.getPeepName(p->slot), castName(0));
            EXPECT_EQ(p->owner, 3);
            EXPECT_EQ(p->broughtBack, 0u) << "player 3's colonists come without their carried values";
        }
        EXPECT_EQ(generic, k.generic) << "setting " << k.settingOfCastZero;
        EXPECT_NE(cast(3, 4), nullptr);
        EXPECT_NE(cast(3, 9), nullptr);
        // The generic colonists belong to player 3 alone; player 1 carries nobody and gets nobody.
        EXPECT_TRUE(roster(1).empty());
    }
}

TEST_F(CarryOverTest, ArrivalListsTakeTheCastSettingsWithoutDuplicatesOrOverflow) {
    MissionManager& m = gMissionManager;
    colonist(4, 1, 200, 200);  // already here
    // A reference to the array and not a pointer, so sizeof below covers all the settings.
    uint16_t(&settings)[CAST_SETTINGS] = m.campaign.missions[0].castSettings;
    settings[2] = 2;
    settings[4] = 2;  // on the roster: not listed
    settings[6] = 5;
    settings[7] = 3;
    settings[8] = 3;
    settings[9] = 4;
    m.missionIndex = 0;
    // The manager keeps its own copy of the settings beside the campaign's, and both must agree
    // here.
    std::memcpy(m.castSettings, settings, sizeof settings);
    SessionTail& tail = gGameSession.tail;
    // A leftover entry, to show that the first event empties the lists.
    tail.arrivalListB[1][0] = 9;
    m.setUpCharacterArrivals(1);
    EXPECT_EQ(tail.arrivalListA[1][0], 0);
    EXPECT_EQ(tail.arrivalListB[1][0], 0);
    m.setUpCharacterArrivals(2);
    EXPECT_EQ(tail.arrivalListA[1][0], 2);
    EXPECT_EQ(tail.arrivalListA[1][1], 0);
    // Setting 5 leads to player 3's list, while setting 2 leads to player 1's. Cast 4 also has
    // setting 2 but is already on the roster, so the entry after 2 stays 0.
    EXPECT_EQ(tail.arrivalListA[3][0], 6);
    EXPECT_EQ(tail.arrivalListA[3][1], 0);
    m.setUpCharacterArrivals(3);
    m.setUpCharacterArrivals(3);
    // The third event adds setting 3, casts 7 and 8, behind the 2 already listed. Cast 9, with
    // setting 4, is not part of it.
    EXPECT_EQ(tail.arrivalListA[1][1], 7);
    EXPECT_EQ(tail.arrivalListA[1][2], 8);
    EXPECT_EQ(tail.arrivalListA[1][3], 0) << "the second event adds nobody twice";
    // A list nearly full takes only what fits.
    for (int32_t n = 0; n < ARRIVAL_LIST_ENTRIES - 1; ++n) tail.arrivalListA[1][n] = static_cast<int16_t>(20 + n % 5);
    // Zero marks a free entry, so exactly one place is left. The filler ids 20 to 24 do not
    // collide with 7, 8 or 9, which would otherwise count as already listed.
    tail.arrivalListA[1][ARRIVAL_LIST_ENTRIES - 1] = 0;
    m.setUpCharacterArrivals(3);
    m.setUpCharacterArrivals(4);
    // Cast 7 takes the last place; 8 and then 9 find none and are dropped without writing past the
    // end.
    EXPECT_EQ(tail.arrivalListA[1][ARRIVAL_LIST_ENTRIES - 1], 7);
    // The briefing's new faces: every setting but 0, less the roster's.
    int32_t list[CAST_SETTINGS];
    int32_t count = 0;
    m.listNewCastMembers(list, &count);
    // Cast 4 is missing because it is on the roster. The ids come out in rising order, whatever
    // their setting.
    EXPECT_EQ(std::vector<int32_t>(list, list + count), (std::vector<int32_t>{2, 6, 7, 8, 9}));
    // Nothing while the tutorial runs.
    gGameMode.tutorialRunning = 1;
    m.setUpCharacterArrivals(1);
    // The first event would have emptied this list, as it did above, so an entry still standing
    // shows that the call did nothing.
    EXPECT_NE(tail.arrivalListA[1][0], 0);
}

TEST_F(CarryOverTest, AHostileCarryOverIsRepairedAsItLoads) {
    MissionManager& m = gMissionManager;
    CampaignCarryOver& k = m.carryOver;
    // A valid record and partner, to show that the repair leaves good entries alone.
    k.colonists[3].castId = 3;
    k.colonists[3].partnerCastId = 2;
    k.colonists[4].castId = 77;
    // Another field in the record with the bad cast id. It has to go too, as it would otherwise
    // belong to nobody.
    k.colonists[4].training[0] = 5;
    k.colonists[5].castId = -3;
    k.colonists[6].castId = 6;
    k.colonists[6].partnerCastId = 40;
    // With 40 records numbered from 0, 40 is the first number past the end.
    k.player3Colonists[7].castId = 40;
    k.carriedGoods[5] = 60000;
    testing::internal::CaptureStderr();
    // False means something had to be repaired. The second call at the end returns true, so one
    // pass is enough.
    EXPECT_FALSE(checkCarryOver(k));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(k.colonists[3].castId, 3);
    EXPECT_EQ(k.colonists[3].partnerCastId, 2);
    EXPECT_EQ(k.colonists[4].castId, 0);
    EXPECT_EQ(k.colonists[4].training[0], 0) << "emptied whole";
    EXPECT_EQ(k.colonists[5].castId, 0);
    // A bad partner costs just the partner: it becomes -1 and the colonist's record stays.
    EXPECT_EQ(k.colonists[6].partnerCastId, -1);
    EXPECT_EQ(k.player3Colonists[7].castId, 0);
    EXPECT_EQ(k.carriedGoods[5], 60000) << "goods as stored";
    EXPECT_TRUE(checkCarryOver(k));
}

}  // namespace
