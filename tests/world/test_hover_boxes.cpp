// The hover information boxes: which box the pointer gets and for how long,
// the answer the cursor reads for the selected colonist, the removal box,
// and the description box's reveal on the fake clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gfx/anim_object.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "support/sprite_recorder.h"
#include "support/text_table_writer.h"
#include "ui/dialog_window.h"
#include "world/vegetation_manager.h"
#include "world/world_draw_fixture.h"

namespace {

// Drives the map view's hover box pass one frame at a time and checks which box it chose, what
// text it drew and what it left in the shared globals. A test fills the global managers, sets the
// picks, moves the fake clock and calls frame(), which carries the hovered peep over, runs the
// pass and then zeroes the picks. Picks therefore have to be set again before a frame that needs
// them. Results are read from gMapView.shownBox and from the recorded glyphs, where a string
// appears as its section and index, such as 249:26.
constexpr int32_t MOUSE_X = 300;
constexpr int32_t MOUSE_Y = 200;
constexpr int32_t TITLE_FONT = 17;
constexpr int32_t BOX_FONT = 18;
// Text checks search the drawn glyphs for names like 27:12, so a section whose strings are checked
// has to be listed here.
constexpr int32_t TEXT_SECTIONS[] = {27, 29, 49, 232, 236, 237, 241, 242, 244, 248, 249};
// A structure type given a test definition: a workplace whose question is
// only whether it runs.
constexpr int32_t WORKPLACE = 50;
constexpr int32_t WORK = 13;  // a work with a training of its own

// A table where string n of each section the boxes read is "<section>:<n>".
std::vector<uint8_t> namedStrings() {
    return support::buildNamedTextTable(TEXT_SECTIONS, 200);
}

class HoverBoxTest : public worlddraw::WorldDrawTest {
protected:
    // Puts the globals into a neutral state: pointer on the map, no dialog under it, no command
    // mode, player 1 local. Some tests call this by hand in a loop, so it has to work on a fixture
    // that is already set up; emplace destroys the old recorder before making the new one.
    void SetUp() override {
        WorldDrawTest::SetUp();
        glyphs.emplace();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        // Both box fonts draw from the same sprite set, so one glyphText call returns the text of
        // both as a single string.
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[BOX_FONT], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[TITLE_FONT], SET_FONT_PLAIN, 0, 1, 12, 20, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        clock.emplace(fake.source());
        // The clock starts well above zero, because a stickyTime or tipStartTime of 0 is what the
        // tests read as nothing remembered.
        fake.ms = 10000;
        gMapView.overMap = 1;
        gMouseInput.x = MOUSE_X;
        gMouseInput.y = MOUSE_Y;
        gMultiplayerManager.localPlayer = 1;
        gMainDialogWindow.mouseOver = 0;
        gSideDialogWindow.mouseOver = 0;
        gSideDialogWindow.shownId = -1;
        gInGameInterface.commandMode = 0;
        gGameSession.tail.wagesPaid[1] = 1;
    }
    // Drops the clock override while fake, which feeds it, still exists. Loops also call this by
    // hand; gtest's own call afterwards then finds an empty optional, whose reset does nothing.
    void TearDown() override {
        clock.reset();
        gMapView.pickPixel = nullptr;
    }

    // A peep of the local player whose box holds the pointer's point unless
    // moved.
    int32_t person(int32_t kind, int32_t owner = 1) {
        const int32_t slot = gPeepManager.createPeep(owner, 250 * 8, 250 * 8, 8, kind);
        EXPECT_GT(slot, 0) << kind;
        PeepRecord& p = gPeepManager.peeps[slot];
        p.state = PEEP_LIVE;
        p.health = 7500;
        placeUnderPointer(p, true);
        return slot;
    }
    // Adds the pointer's point to the view's origin and puts the peep 40 below it. With under
    // false it stands 300 further right, at 300 + 300 = 600 from the origin, so its box no longer
    // holds the pointer.
    static void placeUnderPointer(PeepRecord& p, bool under) {
        p.anchorX = 0;
        p.anchorY = 0;
        p.screenX = static_cast<int16_t>(gMapView.screenOriginX + MOUSE_X + (under ? 0 : 300));
        p.screenY = static_cast<int16_t>(gMapView.screenOriginY + MOUSE_Y + 40);
    }
    // Stores the serial beside the slot, so the selection names this peep and not just whichever
    // one occupies the slot.
    void select(int32_t slot) {
        gPeepManager.selectedPeep = slot;
        gPeepManager.selectedPeepSerial = gPeepManager.peeps[slot].serial;
        gPeepManager.peepSelectionActive = 1;
    }
    // The boxes of one frame with the picks the test set, as the world
    // draw runs them: the peep boxed last becomes the remembered one, and
    // the picks are this frame's only (what the boxes left of them is kept
    // for the checks).
    void frame() {
        // Has to run before the pass, while hoverPeep still holds what the previous frame set. If
        // that frame hovered nobody, the older remembered peep stays, and the pass decides by its
        // age whether it still gets a box.
        gMapView.stickyPeep = gMapView.hoverPeep != 0 ? gMapView.hoverPeep : gMapView.stickyPeep;
        gMapView.hoverPeep = 0;
        glyphs->clear();
        log.clear();
        gMapView.drawHoverBoxes();
        // Read before the picks are zeroed below; otherwise a pick cleared by the pass could not
        // be told from one cleared here.
        leftRobot = gMapView.pickedRobot;
        leftFly = gMapView.pickedFly;
        // With the picks gone, another frame() without setting one plays a pointer that has left
        // its target, which the lingering tests rely on.
        gMapView.pickedPeep = gMapView.pickedRobot = gMapView.pickedFly = 0;
        gMapView.pickedStructure = gMapView.pickedVegetation = gMapView.pickedAnimObject = 0;
        gMapView.socialIconText = 0;
    }
    int32_t leftRobot = 0;
    int32_t leftFly = 0;
    // A live structure record at a tile, knowing its own slot.
    StructureRecord& building(int32_t slot, int32_t type, int32_t tile) {
        StructureRecord& s = structureAt(slot, type, tile);
        s.slot = static_cast<int16_t>(slot);
        return s;
    }
    const HoverBoxShown& shown() const { return gMapView.shownBox; }
    int32_t glyphCount() const { return static_cast<int32_t>(glyphs->ofKind(support::SpriteCallKind::Glyph).size()); }

    // The workplace: a running structure of the test type whose worker job
    // is WORK.
    StructureRecord& workplace(int32_t useKind = 0) {
        // Starts from a copy of the installed definition, so fields not set here keep their
        // values. A use kind of 45 makes the job check ask for a charge; the default 0 does not.
        StructureTypeDef def = *structureTypeDef(WORKPLACE);
        def.workerJob = WORK;
        def.useKind = static_cast<int16_t>(useKind);
        def.powerUse = 0;
        def.isInterior = 0;
        def.workerActivity = 0;
        EXPECT_TRUE(installStructureTypeDef(WORKPLACE, def));
        StructureRecord& s = building(20, WORKPLACE, MapView::tileToSlot(252, 252));
        s.definition = structureTypeDef(WORKPLACE);
        s.serial = 77;
        s.linkSerials[0] = 77;
        s.jobCode = WORK;
        s.operating = 1;
        return s;
    }

    // Declared before clock and so destroyed after it, since members go in reverse order and the
    // scoped clock takes its source from here.
    platform::FakeClock fake;
    std::optional<platform::ScopedClock> clock;
    std::optional<support::SpriteRecorder> glyphs;
    worlddraw::SpriteLog log;
};

TEST_F(HoverBoxTest, ARobotBeatsTheRememberedPeepAndClearsTheMemory) {
    const int32_t colonist = person(1);
    // The colonist is remembered as of this very moment, so by age alone it would still get a box.
    // The robot has to win over it and wipe both the peep and its time.
    gMapView.stickyPeep = colonist;
    gMapView.stickyTime = fake.ms;
    const int32_t robot = gPeepManager.createRobot(1, 250 * 8, 250 * 8, 8, 41);
    ASSERT_GT(robot, 0);
    gPeepManager.robots[robot].state = PEEP_LIVE;
    gMapView.pickedRobot = robot;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::Robot);
    EXPECT_EQ(shown().subject, robot);
    EXPECT_EQ(gMapView.stickyPeep, 0);
    EXPECT_EQ(gMapView.stickyTime, 0u);
    EXPECT_EQ(gMapView.hoverPeep, 0);
    EXPECT_EQ(gMapView.clickRobot, robot);
}

TEST_F(HoverBoxTest, WhileAColonistIsSelectedRobotsAndFliesGetNoBox) {
    select(person(1));
    // The selected colonist stands elsewhere.
    placeUnderPointer(gPeepManager.peeps[gPeepManager.selectedPeep], false);
    const int32_t robot = gPeepManager.createRobot(1, 250 * 8, 250 * 8, 8, 41);
    ASSERT_GT(robot, 0);
    for (const bool fly : {false, true}) {
        gMapView.pickedRobot = fly ? 0 : robot;
        gMapView.pickedFly = fly ? 5 : 0;
        frame();
        EXPECT_EQ(shown().kind, HoverBoxKind::None) << fly;
        EXPECT_EQ(leftRobot, 0);
        EXPECT_EQ(leftFly, 0);
    }
    // The click still sees the robot.
    EXPECT_EQ(gMapView.clickRobot, 0);
    // The last round picked just the fly, which is why clickRobot was 0. With the robot picked
    // again clickRobot gets it, even though the selection keeps the robot from having a box.
    gMapView.pickedRobot = robot;
    frame();
    EXPECT_EQ(gMapView.clickRobot, robot);
}

TEST_F(HoverBoxTest, OverADialogWindowNoBoxIsDrawnAndTheHoverWordIsZero) {
    const int32_t colonist = person(1);
    // Seeded with 1, so the zero found after the first frame must come from the pass.
    gMouseInput.hoverWord = 1;
    for (DialogWindow* w : {&gMainDialogWindow, &gSideDialogWindow}) {
        w->mouseOver = 1;
        gMapView.pickedPeep = colonist;
        frame();
        EXPECT_EQ(shown().kind, HoverBoxKind::None);
        EXPECT_EQ(gMouseInput.hoverWord, 0u);
        EXPECT_EQ(glyphCount(), 0);
        w->mouseOver = 0;
    }
    // The same pick with both windows out of the way does give a box, so it was the windows that
    // held it back. The bar is the peep's health, 7500 on a scale of 10000.
    gMapView.pickedPeep = colonist;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::Peep);
    EXPECT_EQ(shown().barValue, 7500);
    EXPECT_EQ(shown().barMaximum, 10000);
}

TEST_F(HoverBoxTest, AColonistWalkingAwayKeepsItsBoxForHalfASecond) {
    const int32_t colonist = person(1);
    gMapView.pickedPeep = colonist;
    frame();
    ASSERT_EQ(shown().kind, HoverBoxKind::Peep);
    // The next frames have no pick and the colonist no longer stands under the pointer, so its box
    // can come from memory alone.
    placeUnderPointer(gPeepManager.peeps[colonist], false);
    const uint32_t seen = fake.ms;
    // Time counts from the last real pick, not from the last box: the frame at 499 ms still shows
    // the box but does not renew it, or the frame at 500 ms, a single millisecond later, would
    // show it too.
    for (const auto& [after, boxed] : {std::pair{499u, true}, std::pair{500u, false}}) {
        fake.ms = seen + after;
        frame();
        EXPECT_EQ(shown().kind == HoverBoxKind::Peep, boxed) << after;
    }
}

TEST_F(HoverBoxTest, ASoldiersBoxLingersOnlyAShortWhileItsPanelShows) {
    const int32_t soldier = person(55);
    // Panel 454 makes the difference to the colonist's case: the box is still there after 149 ms
    // and gone after 151, instead of lasting to 499.
    gSideDialogWindow.shownId = 454;
    gMapView.pickedPeep = soldier;
    gMouseInput.pickState = 1;
    frame();
    ASSERT_EQ(shown().kind, HoverBoxKind::Peep);
    EXPECT_EQ(gMouseInput.pickState, -2);
    placeUnderPointer(gPeepManager.peeps[soldier], false);
    // Each box it gets while the panel shows brings its time forward.
    const uint32_t seen = fake.ms;
    fake.ms = seen + 149;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::Peep);
    fake.ms = seen + 151;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::None);
}

TEST_F(HoverBoxTest, TheSocialIconsTextShowsUnderTheNameAndAnUnknownTextShowsNoBox) {
    const int32_t colonist = person(1);
    struct Case {
        int32_t text;
        bool boxed;
        std::string line;
    };
    // The 12 is used as an index into section 27. The negative numbers are special: -3 reads 29:1
    // and -1 reads 49:41, while -2 has no text and so no box.
    const Case cases[] = {{12, true, "27:12"}, {-3, true, "29:1"}, {-1, true, "49:41"}, {-2, false, ""}};
    for (const Case& c : cases) {
        gMapView.pickedPeep = colonist;
        gMapView.socialIconText = c.text;
        frame();
        EXPECT_EQ(shown().kind == HoverBoxKind::Social, c.boxed) << c.text;
        // The colonist counts as hovered even when the text is unknown, so the next frame still
        // remembers it.
        EXPECT_EQ(gMapView.hoverPeep, colonist) << c.text;
        if (c.boxed) {
            const std::string drawn = glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1);
            EXPECT_NE(drawn.find(c.line), std::string::npos) << drawn;
        } else {
            EXPECT_EQ(glyphCount(), 0);
        }
    }
}

TEST_F(HoverBoxTest, AnotherColonistUnderThePointerIsHighlightedForTheSelectedOne) {
    select(person(1));
    placeUnderPointer(gPeepManager.peeps[gPeepManager.selectedPeep], false);
    const int32_t other = person(2);
    gMapView.pickedPeep = other;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::Peep);
    EXPECT_EQ(gPeepManager.peeps[other].highlightCounter, 20);
    // Held for the player's selection: no highlight.
    gPeepManager.peeps[other].highlightCounter = 0;
    // The counter had to be zeroed first, since the earlier frame left 20 in it. Activity 10100
    // now keeps the pass from raising it again.
    gPeepManager.peeps[other].activity = 10100;
    gMapView.pickedPeep = other;
    frame();
    EXPECT_EQ(gPeepManager.peeps[other].highlightCounter, 0);
}

TEST_F(HoverBoxTest, TheJobCheckAnswersWhetherTheSelectedColonistCanBeSent) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t level;
        int32_t operating;
        int32_t useKind;
        int32_t charge;
        uint32_t word;
    };
    // Word 1 means the colonist can be sent, 2 that it cannot. Training at level 1 suffices, the
    // structure has to run, and use kind 45 also wants a charge: 1000 gives 1, 999 gives 2. Kind
    // 39 is refused despite its level 1.
    const Case cases[] = {
        {"trained, running", 1, 1, 1, 0, 0, 1},
        {"untrained", 1, 0, 1, 0, 0, 2},
        {"not running", 1, 2, 0, 0, 0, 2},
        {"needs a charge, has it", 1, 1, 1, 45, 1000, 1},
        {"needs a charge, lacks it", 1, 1, 1, 45, 999, 2},
        {"the android is refused here", 39, 1, 1, 0, 0, 2},
    };
    // The training array starts at FIRST_TRAINING_CODE, so a smaller code would index before its
    // beginning.
    const int32_t code = trainingCodeForWork(WORK);
    ASSERT_GE(code, FIRST_TRAINING_CODE);
    for (const Case& c : cases) {
        // Gives each case fresh state by running the fixture's setup by hand, paired with the
        // TearDown at the end of the round.
        SetUp();
        const int32_t sel = person(c.kind);
        select(sel);
        placeUnderPointer(gPeepManager.peeps[sel], false);
        gPeepManager.peeps[sel].training[code - FIRST_TRAINING_CODE] = c.level;
        StructureRecord& s = workplace(c.useKind);
        s.operating = static_cast<uint16_t>(c.operating);
        s.charge = static_cast<int16_t>(c.charge);
        gMapView.pickedStructure = 20;
        frame();
        EXPECT_EQ(gMouseInput.hoverWord, c.word) << c.what;
        // An untrained or refused colonist gets the structure's own box.
        const bool answered = c.level != 0 && c.kind != 39;
        // The box kind does not follow the word: a trained colonist at a stopped workplace gets 2
        // and still a WorkAnswer box, while an untrained one gets 2 with the Job box.
        EXPECT_EQ(shown().kind, answered ? HoverBoxKind::WorkAnswer : HoverBoxKind::Job) << c.what;
        if (answered) {
            EXPECT_EQ(gStructureManager.queryPeep, static_cast<uint32_t>(sel)) << c.what;
            // Section 249 is indexed by structure type, so the arrow is followed by the name of
            // type 50, the workplace.
            const std::string drawn = glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1);
            EXPECT_NE(drawn.find("->249:50"), std::string::npos) << c.what << ": " << drawn;
        }
        TearDown();
    }
}

TEST_F(HoverBoxTest, TheOxygenPlantAsksForItsOwnTraining) {
    const int32_t code = trainingCodeForWork(19);
    for (const int32_t level : {0, 1}) {
        SetUp();
        const int32_t sel = person(1);
        select(sel);
        placeUnderPointer(gPeepManager.peeps[sel], false);
        gPeepManager.peeps[sel].training[code - FIRST_TRAINING_CODE] = level;
        StructureRecord& s = building(20, 4, MapView::tileToSlot(252, 252));
        s.operating = 1;
        // At least 1, so the record has a job code even if the type's worker job is 0.
        s.jobCode = static_cast<uint16_t>(std::max<int32_t>(s.def()->workerJob, 1));
        gMapView.pickedStructure = 20;
        frame();
        EXPECT_EQ(gMouseInput.hoverWord, level != 0 ? 1u : 2u) << level;
        if (level != 0) {
            EXPECT_EQ(shown().kind, HoverBoxKind::WorkAnswer);
            EXPECT_NE(glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1).find("244:19"), std::string::npos);
        }
        TearDown();
    }
}

TEST_F(HoverBoxTest, AStructureWhoseFirstLinkIsStaleGetsItsOwnBox) {
    StructureRecord& s = building(20, 26, MapView::tileToSlot(252, 252));
    s.serial = 5;
    s.jobCode = 0;
    s.linkSlots[0] = 31;  // a freed record, then one reused under another serial
    s.linkSerials[0] = 9;
    // Covers both ways a link goes stale: state 0 is the freed record, state 2 one in use again.
    // Either way slot 31 holds serial 10 where the link expects 9, so the pass must not follow it
    // and names structure 20 itself.
    for (const uint16_t state : {uint16_t{0}, uint16_t{2}}) {
        StructureRecord& other = gStructureManager.records[31];
        other = StructureRecord{};
        other.state = state;
        other.serial = 10;
        gMapView.pickedStructure = 20;
        frame();
        EXPECT_EQ(shown().kind, HoverBoxKind::Name) << state;
        EXPECT_EQ(shown().subject, 20) << state;
        EXPECT_NE(glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1).find("249:26"), std::string::npos);
    }
}

TEST_F(HoverBoxTest, TheRemovalModeShowsWhatRemovingPaysBack) {
    gInGameInterface.commandMode = 39;
    StructureRecord& s = building(20, 26, MapView::tileToSlot(252, 252));
    s.createdTick = 100;
    gGameMode.gameTick = 600;  // age 500
    gMapView.pickedStructure = 20;
    gMapView.pickedPeep = 0;
    frame();
    ASSERT_EQ(shown().kind, HoverBoxKind::Refund);
    const int32_t price = s.def()->price;
    // The expected amount comes from the refund function itself, so what is checked is that the
    // pass hands it the right type, price and age, here 600 - 100 = 500. The amount is not pinned.
    EXPECT_EQ(shown().number, MapView::structureRefund(26, price, 500));
    const std::string drawn = glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1);
    EXPECT_NE(drawn.find("248:126" + std::to_string(shown().number) + "248:46"), std::string::npos) << drawn;
    // The bridge is never offered for removal.
    building(21, 35, MapView::tileToSlot(260, 260));
    gMapView.pickedStructure = 21;
    frame();
    EXPECT_EQ(shown().kind, HoverBoxKind::Bridge);
}

TEST_F(HoverBoxTest, TheCyberneticsFactoryCountsWhatItStillLacks) {
    StructureRecord& s = building(20, 32, MapView::tileToSlot(252, 252));
    s.goods[8] = 0;
    s.goods[19] = 2;
    s.damage = 30;
    gMapView.pickedStructure = 20;
    log.perform = false;
    frame();
    ASSERT_EQ(shown().kind, HoverBoxKind::Cybernetics);
    // The bar shows what is left after damage: 100 - 30 = 70.
    EXPECT_EQ(shown().barValue, 70);
    const std::string drawn = glyphs->glyphText(SET_FONT_PLAIN * 1000 - 1);
    EXPECT_NE(drawn.find("49:3913"), std::string::npos) << drawn;
    const auto pods = log.withSet(SET_RESOURCE_PODS);
    ASSERT_EQ(pods.size(), 2u);
    EXPECT_EQ(pods[0].image, 2);
    EXPECT_EQ(pods[1].image, 9);
}

// ---- The description box ----------------------------------------------------------

class DescriptionBoxTest : public HoverBoxTest {
protected:
    // Searches for the first ground item kind with a tooltip instead of naming one, so the tests
    // do not depend on which kinds have text. The item == 0 condition ends the search once one is
    // placed.
    void SetUp() override {
        HoverBoxTest::SetUp();
        for (int32_t kind = 1; kind < GROUND_ITEM_KIND_COUNT && item == 0; ++kind) {
            const GroundItemKindRow* row = groundItemKindRow(kind);
            if (row == nullptr || row->tooltip == 0) continue;
            gVegetationManager.groundItems[7].kind = static_cast<uint16_t>(kind);
            gVegetationManager.groundItems[7].state = 2;
            tip = row->tooltip;
            // Ground items share pickedVegetation with the plants; the base added to slot 7 tells
            // the two apart.
            item = GROUND_ITEM_INDEX_BASE + 7;
        }
        ASSERT_NE(item, 0);
        title = "232:" + std::to_string(tip);
        body = "232:" + std::to_string(tip + 1);
    }
    // Runs one frame at an absolute time, not after a delay. With picked false the pointer is over
    // nothing but has not moved.
    void pickAt(uint32_t ms, bool picked = true) {
        fake.ms = ms;
        gMapView.pickedVegetation = picked ? item : 0;
        gMapView.pickedStructure = 0;
        frame();
    }
    int32_t item = 0;
    int32_t tip = 0;
    std::string title;
    std::string body;
};

TEST_F(DescriptionBoxTest, TheBoxGrowsThenShadesThenTypesOneCharacterEveryThreeMilliseconds) {
    const uint32_t start = 20000;
    pickAt(start);
    EXPECT_EQ(shown().kind, HoverBoxKind::None);
    pickAt(start + 500);
    EXPECT_EQ(shown().kind, HoverBoxKind::None);
    // The delay has to be exceeded, not just reached: at 500 ms there is no box yet, at 501 there
    // is.
    pickAt(start + 501);
    ASSERT_EQ(shown().kind, HoverBoxKind::Description);
    // The later phases depend on this height, so it is read from the box instead of written as a
    // number.
    const int32_t H = shown().extraHeight;
    ASSERT_GT(H, 0);
    const uint32_t up = start + 500;
    struct Step {
        uint32_t a;
        TipPhase phase;
        int32_t characters;
    };
    // Title and body are typed as one run. The last step has time for 100 characters, far more
    // than the two short strings hold, so the count must stop at their sum.
    const int32_t total = static_cast<int32_t>(title.size() + body.size());
    // Times count from the end of the 500 ms delay. The frame phase lasts through H + 4, shading
    // through 2H + 4, and typing starts at 2H + 5. With H = 40 these would be 44, 84 and 85; at
    // 106, 21 ms into typing, 21 / 3 = 7 characters are out.
    const Step steps[] = {
        {static_cast<uint32_t>(H + 4), TipPhase::Frame, 0},
        {static_cast<uint32_t>(H + 5), TipPhase::Shade, 0},
        {static_cast<uint32_t>(2 * H + 4), TipPhase::Shade, 0},
        {static_cast<uint32_t>(2 * H + 5), TipPhase::Type, 0},
        {static_cast<uint32_t>(2 * H + 5 + 3 * 3), TipPhase::Type, 3},
        {static_cast<uint32_t>(2 * H + 5 + 3 * 7), TipPhase::Type, 7},
        {static_cast<uint32_t>(2 * H + 5 + 3 * 100), TipPhase::Type, total},
    };
    for (const Step& s : steps) {
        pickAt(up + s.a);
        ASSERT_EQ(shown().kind, HoverBoxKind::Description) << s.a;
        EXPECT_EQ(shown().tipPhase, s.phase) << s.a;
        if (s.phase == TipPhase::Type) {
            EXPECT_EQ(shown().number, s.characters) << s.a;
            EXPECT_EQ(glyphCount(), s.characters) << s.a;
        } else {
            EXPECT_EQ(glyphCount(), 0) << s.a;
        }
    }
    // Typing cut copies: the table's strings are whole.
    EXPECT_EQ(std::string(gTextDrawer.getString(232, tip)), title);
    EXPECT_EQ(std::string(gTextDrawer.getString(232, tip + 1)), body);
}

TEST_F(DescriptionBoxTest, TheBoxStaysHalfASecondAfterThePickLeavesWhileTheMouseRests) {
    pickAt(30000);
    pickAt(31000);
    ASSERT_EQ(shown().kind, HoverBoxKind::Description);
    // Exactly 500 ms after the last pick this box is still there, unlike the colonist's, which is
    // gone by then. At 600 ms it has ended and its start time is cleared, so a later pick has to
    // wait out the delay again.
    pickAt(31500, false);
    EXPECT_EQ(shown().kind, HoverBoxKind::Description);
    pickAt(31600, false);
    EXPECT_EQ(shown().kind, HoverBoxKind::None);
    EXPECT_EQ(gMapView.tipStartTime, 0u);
    // A moved mouse forgets the box at once.
    pickAt(40000);
    pickAt(41000);
    ASSERT_EQ(shown().kind, HoverBoxKind::Description);
    // One pixel is enough. Just 1 ms has passed since the last pick, so it is the movement that
    // ends the box, not time.
    gMouseInput.x += 1;
    pickAt(41001, false);
    EXPECT_EQ(shown().kind, HoverBoxKind::None);
    EXPECT_EQ(gMapView.tipObject, 0);
}

}  // namespace
