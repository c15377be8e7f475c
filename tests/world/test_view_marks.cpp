// What the world view shows over the map: the status icons of structures,
// beams, timed icons on the fake clock, and per-tile markers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "support/sprite_recorder.h"
#include "support/text_table_writer.h"
#include "world/world_draw_fixture.h"

namespace {

using worlddraw::SpriteLog;

constexpr int32_t FONT = 18;
// text() passes this to the recorder's glyphText, which turns the recorded glyphs back into
// readable characters. It goes with the plain font set that SetUp assigns to FONT; with another
// set there, text() would no longer match.
constexpr int32_t FONT_BASE = SET_FONT_PLAIN * 1000 - 1;

// A table where string n of sections 49 and 229 reads "<section>:<n>".
std::vector<uint8_t> namedStrings() {
    // The tests look for strings up to 49:61 and 229:71, so a size of 80 covers both sections. A
    // test on a higher string number needs a larger table.
    constexpr int32_t SECTIONS[] = {49, 229};
    return support::buildNamedTextTable(SECTIONS, 80);
}

// Calls the overlay of structure record 9 directly at a fixed pen, without a walk over the map.
// Sprites end up in log and letters in glyphs, so a test has to look at both to claim that nothing
// was shown.
class OverlayTest : public worlddraw::WorldDrawTest {
protected:
    void SetUp() override {
        WorldDrawTest::SetUp();
        glyphs.emplace();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[FONT], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        gMapView.iconPhase = 17;  // 17 mod 14 = 3: the pulse's fourth image, 4
        // The tutorial marker's image comes from the last digit of this counter: 23 % 10 + 1 = 4.
        gMapView.tenthCounter = 23;
    }
    // Every call wipes record 9 before filling it, so damage, notices or a changed owner from an
    // earlier case don't leak into the next. The record isn't placed on the map; a test that draws
    // the whole world has to enter index 9 on a tile itself.
    StructureRecord& building(int32_t type, int32_t owner) {
        StructureRecord& s = gStructureManager.records[9];
        s = StructureRecord{};
        s.state = 2;
        s.kind = s.kindCopy = static_cast<int16_t>(type);
        s.owner = static_cast<int16_t>(owner);
        s.operating = 1;
        s.maxHitPoints = 1000;
        return s;
    }
    // The overlay stands above the structure, so its height comes off the pen: a footprint of 3
    // gives 24, which puts the power icon at 400 - 24 - 50 = 326.
    static int32_t footprintHeight(int32_t type) { return structureTypeDef(type)->footprint * 8; }
    std::string text() const { return glyphs->glyphText(FONT_BASE); }
    // Both recorders are emptied first, so counts and text after draw() belong to that one draw
    // alone.
    void draw() {
        log.clear();
        glyphs->clear();
        gMapView.drawStructureOverlay(9, X, Y, 0);
    }

    static constexpr int32_t X = 500;
    static constexpr int32_t Y = 400;
    std::optional<support::SpriteRecorder> glyphs;
    SpriteLog log;
};

TEST_F(OverlayTest, TheLocalPlayersUnpoweredStructureShowsThePulsingPowerIcon) {
    // Type 97 uses power as well but is kept out of the choice, so the test stands on an ordinary
    // power user.
    const int32_t type = typeWhere([](int32_t t, const StructureTypeDef& d) { return d.powerUse != 0 && t != 97; });
    StructureRecord& s = building(type, 1);
    s.operating = 0;
    log.perform = false;
    draw();
    ASSERT_EQ(log.calls.size(), 1u);
    const WorldSpriteCall& icon = log.calls[0];
    EXPECT_EQ(icon.op, WorldSpriteOp::ThroughMask);
    EXPECT_EQ(icon.set, SET_STATUS_ICONS);
    EXPECT_EQ(icon.image, 4);
    EXPECT_EQ(icon.maskSet, SET_STATUS_ICONS_MASK);
    EXPECT_EQ(icon.maskImage, 1);
    EXPECT_EQ(icon.x, X + 14);
    EXPECT_EQ(icon.y, Y - footprintHeight(type) - 50);
    EXPECT_EQ(text(), "");

    // In the tutorial's second mode with its marker and hint.
    gGameMode.tutorialRunning = 2;
    // The power icon is still the first call, since the structure is still without power; the
    // marker follows as the second, and the hint is checked through the glyphs.
    draw();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[1].set, SET_TUTORIAL_MARKERS);
    EXPECT_EQ(log.calls[1].image, 23 % 10 + 1);
    EXPECT_EQ(log.calls[1].x, X - 30);
    EXPECT_EQ(log.calls[1].y, Y - footprintHeight(type) - 178);
    EXPECT_NE(text().find("229:71"), std::string::npos);

    // Another player's structure, or one that works, shows nothing.
    gGameMode.tutorialRunning = 0;
    // Player 1 is the local one here. The structure is still without power, so the owner alone
    // accounts for the empty log; the next step restores the owner and turns the structure on to
    // check the other condition by itself.
    s.owner = 2;
    draw();
    EXPECT_TRUE(log.calls.empty());
    s.owner = 1;
    s.operating = 1;
    draw();
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(OverlayTest, ADamagedStructureOnTheNetworkShowsItsIconLoweredByType) {
    struct Case {
        int32_t type;
        int32_t drop;
    };
    // A positive drop moves the icon down, a negative one up. Type 42 gives y = 400 + 36 - 30 =
    // 406 less the footprint height, type 51 gives 400 - 36 - 30 = 334 less it.
    const Case cases[] = {{42, 36}, {59, 36}, {51, -36}, {52, 18}, {62, 65}, {64, 30},
                          {126, 13}, {146, 13}, {127, -25}, {145, 17}};
    for (const Case& k : cases) {
        // The rule under test is for interior types, so a changed definition is reported here
        // rather than as a puzzling wrong position further down.
        ASSERT_NE(structureTypeDef(k.type)->isInterior, 0) << k.type;
        StructureRecord& s = building(k.type, 1);
        s.damage = 100;
        log.perform = false;
        draw();
        ASSERT_EQ(log.calls.size(), 1u) << k.type;
        // The pulse image 4 is the same as for the power icon, moved on by 8 to the damage
        // pictures: image 12, drawn through mask 5.
        EXPECT_EQ(log.calls[0].image, 4 + 8) << k.type;
        EXPECT_EQ(log.calls[0].maskImage, 5) << k.type;
        EXPECT_EQ(log.calls[0].y, Y + k.drop - footprintHeight(k.type) - 30) << k.type;
        // One point below the damage that showed the icon. With 1000 maximum hit points, 100 shows
        // it and 99 does not.
        s.damage = 99;
        draw();
        EXPECT_TRUE(log.calls.empty()) << k.type;
    }
}

TEST_F(OverlayTest, NoticesHitPointsAndTheEditorsBuildNumber) {
    // A type with neither power use nor an interior can't raise the power or network icon, so
    // whatever is drawn comes from the field being tested. Type 93 is kept out because it is used
    // below as the type that shows no hit points.
    const int32_t type = typeWhere([](int32_t t, const StructureTypeDef& d) {
        return d.powerUse == 0 && d.isInterior == 0 && t != 93;
    });
    StructureRecord& s = building(type, 1);
    // Notice n reads string 58 + n of section 49, so 1, 2 and 3 give 49:59, 49:60 and 49:61. The
    // value 4 tried after the loop lies past the last notice and must write nothing.
    for (int32_t notice = 1; notice <= 3; ++notice) {
        s.noticeIcon = static_cast<uint16_t>(notice);
        draw();
        EXPECT_NE(text().find("49:" + std::to_string(58 + notice)), std::string::npos) << notice;
        ASSERT_FALSE(glyphs->calls.empty());
        EXPECT_EQ(glyphs->calls[0].x, X + 16);
    }
    s.noticeIcon = 4;
    draw();
    EXPECT_EQ(text(), "");
    s.noticeIcon = 0;

    // The hit points show in state 16's sub-state 36, by tenths.
    gGameMode.state = 16;
    gGameMode.subState = 36;
    // 47 percent counts as 4 full tenths, which picks image 4 + 17 = 21.
    s.hitPercent = 47;
    log.perform = false;
    draw();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].set, SET_FLOATS);
    EXPECT_EQ(log.calls[0].image, 4 + 17);
    EXPECT_EQ(log.calls[0].y, Y - footprintHeight(type) - 30);
    // A structure with no maximum shows no hit points at all. The maximum then becomes 10 again,
    // so that the next empty log can come only from type 93.
    s.maxHitPoints = 0;
    draw();
    EXPECT_TRUE(log.calls.empty());
    s.maxHitPoints = 10;
    s.kind = s.kindCopy = 93;
    draw();
    EXPECT_TRUE(log.calls.empty());
    s.kind = s.kindCopy = static_cast<int16_t>(type);

    // The editor numbers other players' structures in the order placed.
    gGameMode.state = 12;
    // The owner is still the local player, so the first draw must leave the number out; the same
    // record with owner 2 shows it.
    s.buildSequence = 57;
    draw();
    EXPECT_EQ(text(), "");
    s.owner = 2;
    draw();
    EXPECT_NE(text().find("57"), std::string::npos);
    ASSERT_FALSE(glyphs->calls.empty());
    EXPECT_EQ(glyphs->calls[0].x, X);
    // The text goes to the back buffer for the overlay only.
    EXPECT_EQ(gTextDrawer.textTarget, 0);
}

TEST_F(OverlayTest, EntranceTilesQueueTheIconsOfTheirNetworkOrPlainStructure) {
    const int32_t type = typeWhere([](int32_t t, const StructureTypeDef& d) { return d.powerUse != 0 && t != 97; });
    const int32_t tile = support::SmallWorld::slot(250, 250);
    StructureRecord& s = building(type, 1);
    s.operating = 0;
    gMapGrid.tileFlags2[tile] |= TILE2_ENTRANCE;
    gMapGrid.structureIndex[tile] = 9;
    log.perform = false;
    gMapView.drawWorld();
    // The whole world is drawn here, so the log can hold other sprites too; only the status icon
    // set is counted.
    EXPECT_EQ(log.withSet(SET_STATUS_ICONS).size(), 1u);

    // The other bit reads the network index, which is empty here.
    gMapGrid.tileFlags2[tile] = TILE2_ENTRANCE_ALT;
    log.clear();
    gMapView.drawWorld();
    // The plain index still holds 9 on this tile, so an empty result proves that the second bit
    // reads the other index and does not fall back on this one.
    EXPECT_TRUE(log.withSet(SET_STATUS_ICONS).empty());
    gMapGrid.networkStructureIndex[tile] = 9;
    gMapView.drawWorld();
    EXPECT_EQ(log.withSet(SET_STATUS_ICONS).size(), 1u);
}

// ---- Beams -------------------------------------------------------------------------

class BeamTest : public worlddraw::WorldDrawTest {
protected:
    // Draws a single beam into a blacked-out back buffer and counts the pixels that are no longer
    // zero. Freeing slot 0 at the end matters: a beam left there would be drawn again by the next
    // call and add its pixels to that count.
    int32_t changedPixels(int32_t kind) {
        std::fill(back.memory.begin(), back.memory.end(), static_cast<uint16_t>(0));
        // A tile is 8 units wide and 4 is its middle, so the beam runs from 2004 to 2028 along x,
        // three tiles, on one y.
        gMapView.addBeam(250 * 8 + 4, 250 * 8 + 4, 0, 30, 253 * 8 + 4, 250 * 8 + 4, 10, kind, 0);
        gMapView.drawBeams();
        gMapView.beams[0] = Beam{};
        return static_cast<int32_t>(std::count_if(back.memory.begin(), back.memory.end(), [](uint16_t p) { return p != 0; }));
    }
    int32_t liveBeams() const {
        return static_cast<int32_t>(
            std::count_if(std::begin(gMapView.beams), std::end(gMapView.beams), [](const Beam& b) { return b.lifetime > 0; }));
    }
};

TEST_F(BeamTest, TheWideBeamCoversMoreThanANarrowOne) {
    const int32_t narrow = changedPixels(0);
    const int32_t wide = changedPixels(5);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
}

TEST_F(BeamTest, FiftyBeamsAFrameLiveOneFrameOrAsLongAsTheGameIsPaused) {
    for (int32_t i = 0; i < 51; ++i) gMapView.addBeamAt(i * 8, 0, 0, 0, i * 8 + 40, 40, 0, 0);
    EXPECT_EQ(liveBeams(), 50);
    // The slots fill in order and a full table refuses the next beam: slot 49 keeps 49 * 8 = 392,
    // where an overwrite by the 51st would have left 400.
    EXPECT_EQ(gMapView.beams[49].px1, 49 * 8);

    gGameMode.paused = 1;
    gMapView.resetVisibleLightAndMarks();
    EXPECT_EQ(liveBeams(), 50);
    gGameMode.paused = 0;
    gMapView.resetVisibleLightAndMarks();
    EXPECT_EQ(liveBeams(), 0);

    // A target off the map lights nothing and is still drawn.
    gMapView.addBeam(2000, 2000, 0, 0, -900000, 900000, 0, 0, 100);
    EXPECT_EQ(liveBeams(), 1);
    EXPECT_EQ(gMapView.beams[0].percent, 100);
}

// A paused game's ticks light nothing: its frames leave the reset of the
// light and the see-through marks out while nothing set them, over the
// tiles the last reset walked; a beam's light, a mark of what hides a
// tile or a moved view bring the reset back.
TEST_F(BeamTest, APausedFrameResetsTheLightAndMarksOnlyWhenSomethingSetThem) {
    // The first draw sets the visible area, which tells the reset which tiles to walk.
    gMapView.drawWorld();
    ASSERT_NE(gMapView.visibleArea.valid, 0);
    gGameMode.paused = 1;
    gMapView.resetLightAndMarksOfFrame();
    // The lit beam further down ends at x = 253 * 8 + 4, which is on this tile, so its light shows
    // here.
    const int32_t lit = MapView::tileToSlot(253, 250);
    ASSERT_EQ(gMapGrid.light[lit], 255);
    // Nothing set them: the reset is left out, and what it would clear
    // outside its writers stays.
    gMapGrid.light[lit] = 7;
    // The 7 was written straight into the array, past the code that notes a change, so the reset
    // has no reason to run and the 7 survives.
    gMapView.resetLightAndMarksOfFrame();
    EXPECT_EQ(gMapGrid.light[lit], 7);
    // Put back by hand, since the skipped reset won't do it and the cases below take any other
    // value as a sign that light was set.
    gMapGrid.light[lit] = 255;

    const int32_t block = MapView::tileToSlot(252, 252);
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"a lit beam",
         [] {
             gMapView.lastTickOfFrame = 1;
             gMapView.addBeam(250 * 8 + 4, 250 * 8 + 4, 0, 30, 253 * 8 + 4, 250 * 8 + 4, 10, 0, 0);
             gMapView.lastTickOfFrame = 0;
         }},
        {"a block that hides the pointer's tile",
         [this, block] {
             world->flagSquare(252, 252, 1, TILE_BLOCKING);
             gMapGrid.terrainCode[block] = 1 << 12;
             gMapGrid.markOccludersOfTile(251, 251, -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from full light and no marks, so what is found after its set() was put
        // there by that case.
        gMapView.resetLightAndMarksOfFrame();
        c.set();
        // Guards against an empty success: if set() had changed nothing, the checks after the
        // reset would hold without any reset.
        EXPECT_TRUE(gMapGrid.light[lit] != 255 || (gMapGrid.tileFlags2[block] & TILE2_SEE_THROUGH_NOW) != 0)
            << "nothing was set";
        gMapView.resetLightAndMarksOfFrame();
        EXPECT_EQ(gMapGrid.light[lit], 255);
        EXPECT_EQ(gMapGrid.tileFlags2[block] & TILE2_SEE_THROUGH_NOW, 0u);
        // A paused game keeps its beams alive, so this one has to be removed by hand before the
        // next case.
        gMapView.beams[0] = Beam{};
    }
    // The view moved: its tiles are others, and they are reset.
    gMapGrid.light[lit] = 7;
    // The tile at x = 253 is still walked around the new centre at 240, so its 7 must turn back
    // into 255 although no beam or mark asked for a reset.
    gMapView.centreOnTile(240, 250);
    gMapView.drawWorld();
    gMapView.resetLightAndMarksOfFrame();
    EXPECT_EQ(gMapGrid.light[lit], 255);
    gGameMode.paused = 0;
}

// ---- Timed icons ---------------------------------------------------------------------

class TimedIconTest : public worlddraw::WorldDrawTest {
protected:
    void SetUp() override {
        WorldDrawTest::SetUp();
        clock.emplace(fake.source());
        tile = support::SmallWorld::slot(250, 250);
    }
    // Searches by tile slot, and null means no icon. Draws can drop entries, so the tests look the
    // icon up again after each draw instead of keeping the pointer. Free entries have slot 0, so 0
    // is no use as a search value.
    TimedIcon* iconOf(int32_t slot) {
        for (TimedIcon& i : gMapView.timedIcons)
            if (i.slot == static_cast<uint32_t>(slot)) return &i;
        return nullptr;
    }
    void drawAt(uint32_t ms) {
        fake.ms = ms;
        log.clear();
        gMapView.drawTimedIcons();
    }
    // Must stay declared before clock: members are destroyed in reverse order, so the scoped clock
    // goes while the source it was given still exists.
    platform::FakeClock fake;
    std::optional<platform::ScopedClock> clock;
    SpriteLog log;
    int32_t tile = 0;
};

TEST_F(TimedIconTest, PostingAgainKeepsTheFirstStartAndTheTextFadesOnItsSchedule) {
    log.perform = false;
    fake.ms = 1000;
    gMapView.postTimedIcon(tile, 4, -6, 49, 59, -1, 0);
    fake.ms = 1400;
    // The second post changes the variant from -1 to 3 but not the start time, so reposting an
    // icon does not prolong it.
    gMapView.postTimedIcon(tile, 4, -6, 49, 59, 3, 0);
    TimedIcon* icon = iconOf(tile);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->startTime, 1000u);
    EXPECT_EQ(icon->variant, 3);
    EXPECT_EQ(icon->one, 1);

    struct Step {
        uint32_t elapsed;
        int16_t level;
    };
    // The level stays 0 up to 1116 ms and then rises by one each 12 ms, rounded down: 84 / 12 = 7
    // at 1200, 284 / 12 = 23 at 1400 and 384 / 12 = 32 at 1500.
    const Step steps[] = {{100, 0}, {1116, 0}, {1117, 0}, {1200, 7}, {1400, 23}, {1500, 32}};
    for (const Step& s : steps) {
        drawAt(1000 + s.elapsed);
        ASSERT_NE(iconOf(tile), nullptr) << s.elapsed;
        EXPECT_EQ(iconOf(tile)->textLevel, s.level) << s.elapsed;
    }
    // The icon's picture follows the clock in steps of 25 ms, up and down;
    // variant 3 is the second sequence.
    drawAt(1000 + 25 * 30);
    ASSERT_EQ(log.calls.size(), 1u);
    // 750 ms after the first post is 30 steps of 25 ms, so entry 30 of the sequence is used; 25
    // moves it to the second sequence and 1 makes it a one-based image.
    EXPECT_EQ(log.calls[0].image, ICON_SEQUENCE[30] + 25 + 1);
    EXPECT_EQ(log.calls[0].x, gMapView.screenXOfTile(250, 250) + 4 - 27);
    EXPECT_EQ(log.calls[0].y, gMapView.screenYOfTile(250, 250) - 6 + 3);

    // One millisecond past the last step of the fade the icon is dropped by the draw itself.
    drawAt(1000 + 1501);
    EXPECT_EQ(iconOf(tile), nullptr);
}

TEST_F(TimedIconTest, AWorkedKeeperHoldsItsIconAndAKeeperOutsideThePartsHoldsNothing) {
    const int32_t part = gStructureManager.createAnimObject(1, 250, 250, 1, 0);
    ASSERT_NE(part, 0);
    gStructureManager.animObject(part)->secondUserSlot = 4;
    fake.ms = 0;
    gMapView.postTimedIcon(tile, 0, 0, 0, 0, 0, part);
    const int32_t other = support::SmallWorld::slot(251, 250);
    gMapView.postTimedIcon(other, 0, 0, 0, 0, 0, 3000);
    // At 5000 ms both icons are far past their 1500. The one whose part has a user stays with its
    // text level held at 32, while keeper 3000 names no part and saves nothing.
    drawAt(5000);
    ASSERT_NE(iconOf(tile), nullptr);
    EXPECT_EQ(iconOf(tile)->textLevel, 32);
    EXPECT_EQ(iconOf(other), nullptr);
    // Once the part has no user, the next draw drops the icon, because its age was not held back
    // along with it.
    gStructureManager.animObject(part)->secondUserSlot = 0;
    drawAt(5001);
    EXPECT_EQ(iconOf(tile), nullptr);

    // Keeper -1 takes an icon away at once.
    gMapView.postTimedIcon(tile, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(iconOf(tile), nullptr);
    gMapView.postTimedIcon(tile, 0, 0, 0, 0, 0, TIMED_ICON_REMOVE);
    EXPECT_EQ(iconOf(tile), nullptr);
}

TEST_F(TimedIconTest, AnIconOffTheScreenStillAgesAndPausingFreezesTheAgeingButNotThePicture) {
    log.perform = false;
    const int32_t far = support::SmallWorld::slot(100, 250);
    fake.ms = 0;
    gMapView.postTimedIcon(far, 0, 0, 49, 1, 0, 0);
    gMapView.postTimedIcon(tile, 0, 0, 49, 1, 0, 0);
    // Both icons have aged alike, to level 184 / 12 = 15, yet only the one on screen makes a
    // sprite call.
    drawAt(1300);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(iconOf(far)->textLevel, (1300 - 1116) / 12);

    gGameMode.paused = 1;
    // An age of 4000 would end the icon in a running game. Paused, it keeps level 15, while the
    // picture moves on to step 160, which is entry 160 % 48 = 16.
    drawAt(4000);
    ASSERT_NE(iconOf(tile), nullptr);
    EXPECT_EQ(iconOf(tile)->textLevel, (1300 - 1116) / 12);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].image, ICON_SEQUENCE[(4000 / 25) % 48] + 25 + 1);
    gGameMode.paused = 0;
    drawAt(4001);
    EXPECT_EQ(iconOf(tile), nullptr);
    EXPECT_EQ(iconOf(far), nullptr);
}

TEST_F(TimedIconTest, ThirtyIconsAtMostAndOnlyOnTilesOfTheMap) {
    for (int32_t i = 0; i < 31; ++i) gMapView.postTimedIcon(tile + i, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(iconOf(tile + 30), nullptr);
    EXPECT_NE(iconOf(tile + 29), nullptr);
    // The table has to be emptied first: while it is full, the posts below would be refused for
    // that reason and say nothing about their tiles.
    gMapView.clearTimedIcons();
    gMapView.postTimedIcon(0, 0, 0, 0, 0, 0, 0);
    gMapView.postTimedIcon(MAP_TILE_COUNT, 0, 0, 0, 0, 0, 0);
    gMapView.postTimedIcon(-4, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(std::all_of(std::begin(gMapView.timedIcons), std::end(gMapView.timedIcons),
                            [](const TimedIcon& i) { return i.slot == 0; }));
}

// ---- Markers ---------------------------------------------------------------------------

TEST_F(BeamTest, MarkersChainPerTileRefuseTwinsFillUpAndGoAfterTheDraw) {
    const int32_t tile = support::SmallWorld::slot(250, 250);
    gMapView.addMarker(SET_FLOATS, 3, 100, 50, tile, 7);
    gMapView.addMarker(SET_FLOATS, 3, 120, 60, tile, 8);  // the same set and frame: refused
    gMapView.addMarker(4, 120, 60, tile, 8);              // set 304, another frame
    // The count is the next free slot and starts at 1, so two accepted markers make it 3. The
    // newest is the head of the tile's chain and points back to the older one: 2, then 1, then the
    // end.
    EXPECT_EQ(gMapView.markerCount, 3);
    ASSERT_EQ(gMapGrid.markerHead[tile], 2);
    EXPECT_EQ(gMapView.markers[2].set, SET_FLOATS);
    EXPECT_EQ(gMapView.markers[2].frame, 4);
    EXPECT_EQ(gMapView.markers[2].next, 1);
    EXPECT_EQ(gMapView.markers[1].offsetX, 100 - gGfxManager.getSetOriginX(SET_FLOATS));
    EXPECT_EQ(gMapView.markers[1].extra, 7);

    // Each marker gets a tile of its own, so none is refused as a twin and only the size of the
    // table stops them. Slots 3 to 1999 are left, which is 1997 markers, for i from 0 to 1996.
    for (int32_t i = 0; i < MAP_MARKER_SLOTS + 10; ++i) gMapView.addMarker(SET_FLOATS, 1, 0, 0, 1000 + i, 0);
    EXPECT_EQ(gMapView.markerCount, MAP_MARKER_SLOTS);
    // Slot 0 is never handed out: 1,999 markers, the last on tile 2996.
    EXPECT_NE(gMapGrid.markerHead[1000 + 1996], 0);
    EXPECT_EQ(gMapGrid.markerHead[1000 + 1997], 0);
    gMapView.addMarker(SET_FLOATS, 9, 0, 0, 0, 0);

    gMapView.drawWorld();
    // The draw empties the table back to a count of 1 and clears the chain heads too; a head left
    // behind would lead into slots that the next frame fills with other markers.
    EXPECT_EQ(gMapView.markerCount, 1);
    EXPECT_TRUE(std::all_of(gMapGrid.markerHead, gMapGrid.markerHead + MAP_TILE_COUNT, [](uint16_t h) { return h == 0; }));
}

}  // namespace
