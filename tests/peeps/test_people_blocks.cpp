// The people's saved blocks: a save and a load give the same bytes again,
// older versions are brought up to date, and hostile images are repaired,
// freed or refused without a read out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "gfx/animation_def.h"
#include "people_fixture.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// Tile (250, 250) is the middle of the walkable ground laid in SetUp, from 240 to 260 on both
// axes, so the peeps, the robots and the spare cell at X + 9 all stand on it.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;

// Walks the layout table of the saved peep image and compares names as text. An unknown name
// records a failure but doesn't stop the test: the first field is returned because the caller
// needs a valid reference, so the patch that follows lands on that field.
const RecordImageField& peepField(const char* name) {
    size_t count = 0;
    const RecordImageField* fields = peepImageFields(&count);
    for (size_t k = 0; k < count; ++k)
        if (std::string(name) == fields[k].name) return fields[k];
    ADD_FAILURE() << name;
    return fields[0];
}

// Writes a value into field `name` of peep image `slot`.
void patchPeep(int32_t slot, const char* name, int64_t value) {
    const RecordImageField& f = peepField(name);
    uint8_t* at = gPeopleBlockImages.peeps + static_cast<size_t>(slot) * PEEP_SAVED_BYTES + f.offset;
    // Low byte first, as many bytes as the field is wide: 900 in a two-byte field becomes 0x84,
    // 0x03. The cast to unsigned before the shift lets a negative value keep its two's complement
    // bytes.
    for (uint8_t b = 0; b < f.width; ++b) at[b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
}

// The header words at their offsets in the image.
void patchHeader(int32_t slot, size_t offset, size_t width, int64_t value) {
    uint8_t* at = gPeopleBlockImages.peeps + static_cast<size_t>(slot) * PEEP_SAVED_BYTES + offset;
    for (size_t b = 0; b < width; ++b) at[b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
}
// Byte offsets from the start of one record's image. They are written out by hand and must follow
// the image layout, or a test damages some other word than the one it names.
constexpr size_t HEADER_KIND = 52;
constexpr size_t HEADER_STATE = 54;
constexpr size_t HEADER_SERIAL = 72;
constexpr size_t HEADER_TILE_X = 114;
constexpr size_t HEADER_TILE_Y = 116;
constexpr size_t HEADER_CELL = 120;

// The tests fill a small world, write the records into gPeopleBlockImages or a file, and read them
// back. The table tests call resetGame and SetUp again for every case, since the framework runs
// SetUp only once per test.
class PeopleBlocksTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 10, Y - 10, 21);
    }

    // A settlement of colonists, creatures and robots of two players.
    void populate() {
        // A character of the cast and a name outside it, and the visitors.
        ASSERT_EQ(gPeepManager.registerColonistName("ardis"), 1);
        // Registering answers with a number counted from 1, while colonistNames and
        // characterTemplates count from 0: "bren" is name 2 and stands at index 1.
        ASSERT_EQ(gPeepManager.registerColonistName("bren"), 2);
        gPeepManager.setUpVisitorKinds();
        gPeepManager.characterTemplates[1].words[3] = 55;
        // Kind 1 comes first so that it takes slot 1, the record most tests patch and check.
        // Owners alternate between 1 and 2, and the seven peeps fill four tiles of row Y and three
        // of row Y + 1, one peep to a tile.
        const int32_t kinds[] = {1, 2, 35, 39, 47, 62, 55};
        int32_t k = 0;
        for (int32_t kind : kinds) {
            const int32_t s = SmallWorld::placePeep(kind, X + k % 4, Y + k / 4, k % 2 + 1);
            ASSERT_NE(s, 0) << kind;
            PeepRecord& p = peep(s);
            p.state = PEEP_LIVE;
            p.happiness = 4000 + 100 * k;
            p.happinessCopy = static_cast<int16_t>(1000 + k);
            p.relationships[k] = -5000 * k;
            p.training[19] = k;
            p.walkStraight(3 + k, k % 8);
            p.stepAlongPath(k);
            p.screenX = 77;  // what the draw left
            ++k;
        }
        // All four robots are placed on the same tile. Their cell's head can name only one of
        // them, and the tests below expect it to be slot 1.
        for (int32_t kind : {41, 46, 49, 50}) {
            const int32_t s = SmallWorld::placeRobot(kind, X + 3, Y + 3, 1);
            ASSERT_NE(s, 0);
            robot(s).state = PEEP_LIVE;
            robot(s).walkStraight(2, 4);
            robot(s).partScreenX[2] = 300;
        }
        gPeepManager.spawnPoints[0] = SpawnPoint{SmallWorld::slot(X, Y), 1234};
        gPeepManager.spawnPointCount = 1;
    }

    static std::vector<uint8_t> saveFile() {
        SaveBlockList list;
        buildGameStateBlockList(list);
        std::vector<uint8_t> file;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        return file;
    }
    static void loadFile(const std::vector<uint8_t>& file) {
        SaveBlockList list;
        buildGameStateBlockList(list);
        ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
        gMapGrid.startMapPlay();
    }
    static std::vector<uint8_t> images() {
        // Writing fills the one global buffer, so the bytes are copied out before a later write
        // replaces them.
        writePeopleBlockImages();
        const auto* p = reinterpret_cast<const uint8_t*>(&gPeopleBlockImages);
        return std::vector<uint8_t>(p, p + sizeof gPeopleBlockImages);
    }
    // The images of the settlement, ready to be damaged and loaded.
    void prepareImages() {
        populate();
        writePeopleBlockImages();
    }
};

TEST_F(PeopleBlocksTest, ASaveAndALoadGiveTheSameBlocksAgain) {
    populate();
    // Taken while screenX is still 77, yet equal to the images written after the load, when it is
    // 0. Both checks can only hold if the writer leaves the drawn values out.
    const std::vector<uint8_t> before = images();
    const std::vector<uint16_t> peepHeads(gMapGrid.peepCellHead, gMapGrid.peepCellHead + MAP_TILE_COUNT);
    const std::vector<uint8_t> robotHeads(gMapGrid.robotCellHead, gMapGrid.robotCellHead + MAP_TILE_COUNT);
    const std::vector<uint8_t> file = saveFile();
    gPeepManager.reset();
    // The heads lie in gMapGrid, outside the manager, so they are cleared separately. With the old
    // heads still there, the comparison could pass without the load having done anything.
    std::memset(gMapGrid.peepCellHead, 0, sizeof gMapGrid.peepCellHead);
    std::memset(gMapGrid.robotCellHead, 0, sizeof gMapGrid.robotCellHead);
    loadFile(file);
    EXPECT_EQ(images(), before) << "the five blocks, written again";
    EXPECT_EQ(std::vector<uint16_t>(gMapGrid.peepCellHead, gMapGrid.peepCellHead + MAP_TILE_COUNT), peepHeads);
    EXPECT_EQ(std::vector<uint8_t>(gMapGrid.robotCellHead, gMapGrid.robotCellHead + MAP_TILE_COUNT), robotHeads);
    // The records work again: bound to their kinds, in their cells.
    const PeepRecord& p = peep(1);
    EXPECT_EQ(p.definition, peepKindDef(1));
    EXPECT_EQ(p.sprite.definition, peepKindDef(1)->animation);
    EXPECT_EQ(robot(1).parts[0].sprite.definition, robotKindDef(41)->partAnimation[0]);
    EXPECT_EQ(p.screenX, 0) << "presentation words come back as 0";
    EXPECT_EQ(robot(1).partScreenX[2], 0);
    EXPECT_EQ(std::string(gPeepManager.colonistNames[1]), "bren");
    EXPECT_EQ(gPeepManager.spawnPointCount, 1u);
    EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, 1234);
    EXPECT_EQ(gMapGrid.robotCellHead[robot(1).cell], 1);
}

TEST_F(PeopleBlocksTest, OlderVersionsAreBroughtUpToDate) {
    struct Case {
        uint32_t version;
        bool moodFromHappiness, shownFromNeeds;
    };
    // The images are the same at every version; the map start brings the
    // fields that older versions lacked up to date.
    const Case cases[] = {{205, true, true}, {206, false, true}, {208, false, true}, {209, false, false},
                          {226, false, false}};
    // Two borders are tried. Happiness is copied for 205 but not for 206, and the shown needs are
    // made anew for 208 but not for 209; 226 lies beyond both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        support::resetGame();
        SetUp();
        populate();
        // Marks that differ from anything derived: a kept field still reads 9 or 11, a rebuilt one
        // reads 0 or the cash of 6000.
        peep(1).needWarnings[3] = 9;
        peep(1).shownNeeds[1] = 11;
        peep(1).cash = 6000;
        writePeopleBlockImages();
        gPeepManager.reset();
        loadPeopleBlockImages();
        // The version must be in place before startMapPlay, which brings the fields up to date by
        // it. The images are loaded directly here, without a file, so the test sets it itself.
        gSaveDataFile.loadedVersion = c.version;
        gMapGrid.startMapPlay();
        EXPECT_EQ(peep(1).happinessCopy, c.moodFromHappiness ? 4000 : 1000);
        EXPECT_EQ(peep(1).needWarnings[3], c.shownFromNeeds ? 0 : 9);
        EXPECT_EQ(peep(1).shownNeeds[1], c.shownFromNeeds ? 6000 : 11);
        EXPECT_EQ(peep(1).voiceHandle, 0);
    }
}

TEST_F(PeopleBlocksTest, AfterALoadTheCastAndTheVisitorsComeFromTheCastAgain) {
    populate();
    // A third colonist named as the android, and templates that no longer
    // say what the cast says.
    ASSERT_EQ(gPeepManager.registerColonistName("android"), 3);
    // Index 0 is name 1, "ardis". Its attribute and its cast index are both made wrong, so that
    // the right answers after the load can't come from the saved template.
    gPeepManager.characterTemplates[0].words[1] = 999;
    gPeepManager.characterTemplates[0].words[TEMPLATE_PARAM_CAST_INDEX] = 7;
    gPeepManager.characterTemplates[2].words[TEMPLATE_PARAM_CAST_INDEX] = 25;
    gPeepManager.characterTemplates[36].words[1] = 5;
    std::memset(gPeepManager.colonistNames[37], 0, COLONIST_NAME_BYTES);
    gGameSession.addToRoster(peep(1).owner, 1);
    writePeopleBlockImages();
    gPeepManager.reset();
    loadPeopleBlockImages();
    gSaveDataFile.loadedVersion = 226;
    gMapGrid.startMapPlay();
    const CharacterTemplate* t = gPeepManager.characterTemplates;
    EXPECT_EQ(t[0].words[TEMPLATE_PARAM_CAST_INDEX], 1) << "ardis by its name";
    EXPECT_EQ(t[0].words[1], 50) << "its attributes from the cast";
    EXPECT_EQ(t[2].words[TEMPLATE_PARAM_CAST_INDEX], 0) << "a visitor's name is no colonist's character";
    EXPECT_EQ(t[36].words[1], 90) << "the visitors set up again";
    EXPECT_STREQ(gPeepManager.colonistNames[37], "tourist_girl");
    EXPECT_EQ(peep(1).castId(), 1);
    EXPECT_EQ(gPeepManager.findRosterPeepByCastId(peep(1).owner, 1), 1) << "found by its character again";
}

TEST_F(PeopleBlocksTest, AWalkThatFoundNoNewPathIsKeptAsItWas) {
    populate();
    // A step refused mid-walk whose new request found no path: the index
    // stays past a path of length 0, and the next step ends the walk.
    PeepRecord& p = peep(1);
    p.pathIndex = 3;
    p.pathLength = 0;
    p.pathState = PATH_WALKING;
    p.walking = 0;
    const std::vector<uint8_t> before = images();
    gPeepManager.reset();
    const PeopleLoadReport report = loadPeopleBlockImages();
    // Index 3 lies past length 0 but well inside the path buffer. A load that measured the index
    // against the length would count a repair here and change the walk.
    EXPECT_EQ(report.recordsRepaired, 0);
    EXPECT_EQ(images(), before);
    EXPECT_EQ(peep(1).pathIndex, 3);
    EXPECT_EQ(peep(1).pathState, PATH_WALKING);
}

TEST_F(PeopleBlocksTest, HostileRecordsAreRepairedOrFreed) {
    struct Case {
        const char* what;
        void (*damage)();
        bool freed;
        bool (*check)();
    };
    // The first six damage what the record is or where it stands, and the record is freed. The
    // others are put right: subStep 40 comes down to 8 and fadeLevel 90 to 32, stepDirection 9
    // goes back to 0, a lost cell is worked out from the tile, and a path with an impossible
    // length or index is dropped whole, with pathLength -1.
    const Case cases[] = {
        {"state 5", [] { patchHeader(1, HEADER_STATE, 2, 5); }, true, nullptr},
        {"kind 42", [] { patchHeader(1, HEADER_KIND, 2, 42); }, true, nullptr},
        {"kind 300", [] { patchHeader(1, HEADER_KIND, 2, 300); }, true, nullptr},
        {"a robot kind in the peep array", [] { patchHeader(1, HEADER_KIND, 2, 41); }, true, nullptr},
        {"a serial not handed out yet", [] { patchHeader(1, HEADER_SERIAL, 4, 0x7FFFFFFF); }, true, nullptr},
        {"a tile off the map", [] { patchHeader(1, HEADER_TILE_X, 2, 0), patchHeader(1, HEADER_TILE_Y, 2, 0); }, true,
         nullptr},
        {"a cell off the map", [] { patchHeader(1, HEADER_CELL, 4, 9999999); }, false,
         [] { return peep(1).cell == MapView::tileToSlot(peep(1).tileX, peep(1).tileY); }},
        {"pathLength 900", [] { patchPeep(1, "pathLength", 900); }, false,
         [] { return peep(1).pathLength == -1 && peep(1).pathState == PATH_NONE && peep(1).walking == 0; }},
        {"pathIndex past the path buffer", [] { patchPeep(1, "pathIndex", 801); }, false,
         [] { return peep(1).pathLength == -1 && peep(1).pathIndex == 0; }},
        {"subStep 40", [] { patchPeep(1, "subStep", 40); }, false, [] { return peep(1).subStep == 8; }},
        {"stepDirection 9", [] { patchPeep(1, "stepDirection", 9); }, false,
         [] { return peep(1).stepDirection == 0; }},
        {"fadeLevel 90", [] { patchPeep(1, "fadeLevel", 90); }, false, [] { return peep(1).fadeLevel == 32; }},
        {"a step cell far away", [] { patchPeep(1, "stepTileX", 20); }, false,
         [] { return peep(1).stepTileX == peep(1).tileX && peep(1).stepCell == peep(1).cell; }},
        {"maximum hit points 0", [] { patchHeader(1, 100, 4, 0); }, false,
         [] { return peep(1).maxHitPoints == 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::resetGame();
        SetUp();
        prepareImages();
        c.damage();
        const PeopleLoadReport report = loadPeopleBlockImages();
        EXPECT_FALSE(report.refused);
        EXPECT_EQ(peep(1).state == PEEP_FREE, c.freed);
        EXPECT_EQ(report.recordsFreed, c.freed ? 1 : 0);
        if (c.check != nullptr) {
            EXPECT_TRUE(c.check());
            EXPECT_GE(report.recordsRepaired, 1);
        }
        EXPECT_EQ(peep(2).state, PEEP_LIVE) << "the others are kept";
        if (c.freed) {
            EXPECT_TRUE(report.chainsRebuilt) << "a freed record leaves its cell's chain";
            // Record 1 was the head of its own cell. If a head still named it, a walk over that
            // cell would reach a free slot.
            for (int32_t cell = 0; cell < MAP_TILE_COUNT; ++cell) ASSERT_NE(gMapGrid.peepCellHead[cell], 1) << cell;
        }
    }
}

// Stopping short of the path's end mid-walk leaves the index past the new
// length; the walk ends at the next tile boundary, so a load keeps it.
TEST_F(PeopleBlocksTest, APathCutShortBehindItsIndexIsKept) {
    prepareImages();
    patchPeep(1, "pathLength", 0);
    patchPeep(1, "pathIndex", 2);
    const PeopleLoadReport report = loadPeopleBlockImages();
    EXPECT_EQ(report.recordsRepaired, 0);
    EXPECT_EQ(peep(1).pathLength, 0);
    EXPECT_EQ(peep(1).pathIndex, 2);
}

// A walk request that found no path leaves the old index over an empty
// path; a load keeps it, so a loaded game goes on as the saved one would.
TEST_F(PeopleBlocksTest, AStaleIndexOverNoPathIsKept) {
    prepareImages();
    // Here the path state itself says that there is no path, yet the leftover index must come back
    // as it was and count as no repair.
    patchPeep(1, "pathState", PATH_NONE);
    patchPeep(1, "pathLength", 0);
    patchPeep(1, "pathIndex", 2);
    const PeopleLoadReport report = loadPeopleBlockImages();
    EXPECT_FALSE(report.refused);
    EXPECT_EQ(peep(1).pathIndex, 2);
    EXPECT_EQ(peep(1).pathLength, 0);
    EXPECT_EQ(report.recordsRepaired, 0);
}

TEST_F(PeopleBlocksTest, HostileNamesAndCountsAreClearedDroppedOrRefused) {
    prepareImages();
    // Name 0 without its terminator, name 1 a path out of its folder.
    std::memset(gPeopleBlockImages.names + 2, 'a', COLONIST_NAME_BYTES);
    // The five bytes are two dots, the backslash, the x and the closing zero, so this name is
    // properly terminated and is cleared for its content alone. Names start 2 bytes in, behind the
    // count.
    std::memcpy(gPeopleBlockImages.names + 2 + COLONIST_NAME_BYTES, "..\\x", 5);
    // Template 3's cast id out of range; a spawn point off the map and a
    // count past the list.
    const size_t templates = 2 + COLONIST_NAME_SLOTS * COLONIST_NAME_BYTES + 2;
    const int32_t cast = 99;
    // Templates take 1656 bytes each and their words 4, so template 3 starts 3 x 1656 = 4968 bytes
    // behind the first.
    std::memcpy(gPeopleBlockImages.names + templates + 3 * 1656 + 4 * TEMPLATE_PARAM_CAST_INDEX, &cast, 4);
    const int32_t offMap[2] = {0, 5};
    // A saved spawn point is 8 bytes, the cell and then the countdown, so offset 8 is entry 1.
    // Cell 0 is no cell of the map.
    std::memcpy(gPeopleBlockImages.spawnPoints + 8, offMap, 8);
    const uint32_t count = 150;
    std::memcpy(gPeopleBlockImages.spawnPointCount, &count, 4);
    const PeopleLoadReport report = loadPeopleBlockImages();
    EXPECT_FALSE(report.refused);
    EXPECT_EQ(report.namesCleared, 2);
    EXPECT_EQ(gPeepManager.colonistNames[0][0], 0);
    EXPECT_EQ(gPeepManager.colonistNames[1][0], 0);
    EXPECT_EQ(gPeepManager.characterTemplates[3].words[TEMPLATE_PARAM_CAST_INDEX], 0);
    EXPECT_EQ(gPeepManager.spawnPointCount, 1u);
    EXPECT_EQ(gPeepManager.spawnPoints[0].countdown, 1234);

    // 35 names cannot belong to 34 colonist kinds: the blocks are refused
    // and the records stay as they were.
    const uint16_t names = 35;
    std::memcpy(gPeopleBlockImages.names, &names, 2);
    // Two traces for a refusal that copies records anyway: peep 2 is free in the image but live in
    // the game, and peep 3's activity is changed only in the game. Both must stay as the game has
    // them.
    patchHeader(2, HEADER_STATE, 2, PEEP_FREE);
    peep(3).activity = 4321;
    const PeopleLoadReport refused = loadPeopleBlockImages();
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(peep(2).state, PEEP_LIVE);
    EXPECT_EQ(peep(3).activity, 4321);
    EXPECT_EQ(gPeepManager.colonistNameCount, 2);
}

TEST_F(PeopleBlocksTest, OccupantChainsThatDisagreeAreRebuiltFromTheRecords) {
    struct Case {
        const char* what;
        void (*damage)();
    };
    // Heads are damaged in gMapGrid itself, not in the images, because the load compares the
    // loaded records with the heads it finds there. Only seven peeps exist, so record 40 is free,
    // and tile X + 9, Y + 9 is walkable ground where nobody stands.
    const Case cases[] = {
        {"a head naming a free record", [] { gMapGrid.peepCellHead[MapView::tileToSlot(X + 9, Y + 9)] = 40; }},
        {"a head naming a record of another cell",
         [] { gMapGrid.peepCellHead[MapView::tileToSlot(X + 9, Y + 9)] = 1; }},
        {"a cyclic chain",
         [] {
             const int32_t cell = peep(1).cell;
             gMapGrid.peepCellHead[cell] = 1;
             patchPeep(1, "nextInCell", 1);
         }},
        {"a listed record left out", [] { gMapGrid.peepCellHead[peep(2).cell] = 0; }},
        {"a robot head out of range", [] { gMapGrid.robotCellHead[robot(1).cell] = 250; }},
        {"cell 0 with a head", [] { gMapGrid.peepCellHead[0] = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::resetGame();
        SetUp();
        prepareImages();
        c.damage();
        const PeopleLoadReport report = loadPeopleBlockImages();
        EXPECT_TRUE(report.chainsRebuilt);
        // Every live visible record is listed in its cell, in slot order.
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            const PeepRecord& p = peep(s);
            if (p.state == PEEP_FREE) continue;
            int32_t q = gMapGrid.peepCellHead[p.cell];
            int32_t previous = 0;
            bool found = false;
            // At most five steps, so a chain that still loops can't hang the test.
            for (int32_t n = 0; q != 0 && n < 5; ++n) {
                // Slots must rise along a chain. A record pointing at itself fails at once: after
                // slot 1, 1 is not greater than 1.
                ASSERT_GT(q, previous);
                found |= q == s;
                previous = q;
                q = peep(q).nextInCell;
            }
            EXPECT_TRUE(found) << s;
        }
        EXPECT_EQ(gMapGrid.peepCellHead[MapView::tileToSlot(X + 9, Y + 9)], 0);
        EXPECT_EQ(gMapGrid.peepCellHead[0], 0);
        EXPECT_EQ(gMapGrid.robotCellHead[robot(1).cell], 1);
    }
    // Chains that agree are kept as they are.
    support::resetGame();
    SetUp();
    prepareImages();
    EXPECT_FALSE(loadPeopleBlockImages().chainsRebuilt);
}

}  // namespace
