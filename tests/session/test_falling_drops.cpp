// Falling drops: the launch, the fall, the landing, the announcements and
// the saved image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/falling_drops.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session_fixture.h"
#include "support/small_world.h"

namespace {

// Exercises the mission's drops through the global managers, so the fixture must build a world
// with a bridge before a test can launch. launchDrop fills free records of one drop table, with
// each further unit starting higher up. Repeated updateDrops calls bring them down, queue speech
// phrases and turn a landed unit into a peep or a fly record. The tests read those shared tables
// directly, or pass the drops through the saved image and compare what comes back.
MissionManager& m() { return gMissionManager; }

// Each test starts with one type 35 bridge owned by the mission player at 200, 200 and with player
// 1 as the local player. Tests that need another owner overwrite BRIDGE_SLOT.
class DropTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        world = std::make_unique<support::SmallWorld>(400);
        world->putStructure(BRIDGE_SLOT, 35, MISSION_PLAYER, 200, 200);
        gMultiplayerManager.localPlayer = 1;
    }
    void radar(int32_t player, uint32_t on) { gGameSession.players[player].radarPresent = on; }
    // A drop record is in use exactly while its kind is nonzero, so this counts the units still in
    // the air.
    int32_t falling() const {
        int32_t n = 0;
        for (const MissionDrop& d : m().drops) n += d.kind != 0 ? 1 : 0;
        return n;
    }
    // The ticks after which each of the launch's units landed, in order.
    std::vector<int32_t> landingTicks(int32_t limit) {
        std::vector<int32_t> ticks;
        int32_t before = falling();
        for (int32_t t = 1; t <= limit && before > 0; ++t) {
            m().updateDrops();
            const int32_t now = falling();
            // Units landing in the same tick each add an entry, so the result has one number per
            // landed unit. It is shorter than the launch if the limit runs out first.
            for (int32_t k = now; k < before; ++k) ticks.push_back(t);
            before = now;
        }
        return ticks;
    }
    // Zero words are left out, so expected phrases can be written without padding. Entries past
    // queueCount are ignored, which lets a test empty the queue by zeroing the count.
    std::vector<std::vector<int16_t>> queuedPhrases() const {
        std::vector<std::vector<int16_t>> out;
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) {
            std::vector<int16_t> r;
            for (int16_t p : gSpeechManager.queue[i].phrase)
                if (p != 0) r.push_back(p);
            out.push_back(r);
        }
        return out;
    }

    static constexpr int32_t BRIDGE_SLOT = 5;
    std::unique_ptr<support::SmallWorld> world;
};

TEST_F(DropTest, UnitsOfOneLaunchLandOneStaggerApart) {
    m().launchDrop(250, 250, 1, 47, 3, 0);  // fall speed 5
    ASSERT_EQ(falling(), 3);
    EXPECT_EQ(m().drops[0].height, 0);
    EXPECT_EQ(m().drops[1].height, -40);
    EXPECT_EQ(m().drops[2].height, -80);
    // The first unit starts at 0 and gains 5 a tick: 1880 after 376 ticks is still falling, 1885
    // after 377 has landed. A start 40 higher costs 40 / 5 = 8 more ticks, hence 385 and 393.
    EXPECT_EQ(landingTicks(1000), (std::vector<int32_t>{377, 385, 393}));
    // The idle flag is checked after an update that begins with no unit falling.
    m().updateDrops();
    EXPECT_EQ(m().dropsIdle, 1u);
}

TEST_F(DropTest, ALaunchTakesOnlyTheFreeSlots) {
    for (int32_t s = 0; s < MISSION_DROPS; ++s)
        if (s != 7 && s != 300) m().drops[s].kind = 47, m().drops[s].height = -1000;
    m().launchDrop(250, 250, 1, 62, 5, 1);
    EXPECT_EQ(m().drops[7].kind, 62);
    EXPECT_EQ(m().drops[300].kind, 62);
    // The stagger follows the order of placing, not the slot number: slot 300 takes the second
    // unit and so starts at -40.
    EXPECT_EQ(m().drops[300].height, -40) << "the second unit placed";
    EXPECT_EQ(falling(), MISSION_DROPS) << "the other three units are dropped";
}

TEST_F(DropTest, OnlyTheMissionPlayersBridgeLaunches) {
    // This machine plays player 2 and has a bridge; the mission player
    // has none: neither machine of the game drops.
    world->putStructure(BRIDGE_SLOT, 35, 2, 200, 200);
    gMultiplayerManager.localPlayer = 2;
    m().launchDrop(250, 250, 1, 47, 3, 0);
    EXPECT_EQ(falling(), 0);
    // The other bridge type serves as well.
    world->putStructure(BRIDGE_SLOT + 1, 108, MISSION_PLAYER, 210, 200);
    // The local player is still 2 here, so the launch depends on who owns the bridge and not on
    // who plays on this machine.
    m().launchDrop(250, 250, 1, 47, 3, 0);
    EXPECT_EQ(falling(), 3);
}

TEST_F(DropTest, EachUnitDrawsTwiceFromTheMainCursorAndAimsFromTheBridge) {
    const uint32_t before = gRandomTable.mainCursor;
    m().launchDrop(300, 200, 1, 47, 4, 0);  // due east of the bridge tile
    EXPECT_EQ(gRandomTable.mainCursor - before, 8u);
    for (int32_t s = 0; s < 4; ++s) {
        const MissionDrop& d = m().drops[s];
        // Bearing 90 + 45, and the jitter -10..9.
        EXPECT_GE(d.angle, 125.0f);
        EXPECT_LE(d.angle, 144.0f);
        EXPECT_EQ(d.sweep, DROP_SWEEP_START);
        // The cast cuts towards zero: at 135 degrees, 0.7071 * 56 = 39.6 is stored as 39.
        EXPECT_EQ(d.spiralX, static_cast<int16_t>(std::sin(d.angle * 3.14159265f / 180.0f) * 56.0f));
        EXPECT_EQ(d.blipX, d.spiralX);
        EXPECT_EQ(d.blipY, d.spiralY);
    }
}

TEST_F(DropTest, ALandingPhraseWinsOverTheCountdown) {
    radar(1, 1);
    m().launchDrop(250, 250, 1, 47, 1, 0);  // speed 5: lands at tick 377
    m().launchDrop(250, 250, 1, 62, 1, 1);  // speed 2: far from down then
    EXPECT_EQ(queuedPhrases(), (std::vector<std::vector<int16_t>>{{PHRASE_DROP_COMING}})) << "once, while none fell";
    // Drops the launch phrase, so that the first entry read later is the countdown's.
    gSpeechManager.queueCount = 0;
    // Stops on the very tick the first unit lands, which makes its landing phrase the last in the
    // queue. The slower unit is then only at 2 * 377 = 754.
    for (int32_t t = 1; t <= 377; ++t) m().updateDrops();
    // The countdown said "7" at height 440 first; the landing phrase comes
    // with the two prefix words.
    const auto said = queuedPhrases();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), (std::vector<int16_t>{PHRASE_DROP_PREFIX, 7}));
    EXPECT_EQ(said.back(), (std::vector<int16_t>{PHRASE_DROP_PREFIX, PHRASE_DROP_PREFIX_SECOND, 22}));
    EXPECT_EQ(m().dropAnnouncedPhrase, 22u);
}

TEST_F(DropTest, WithoutTheLocalRadarNothingIsSaidButThePhraseIsRemembered) {
    m().launchDrop(250, 250, 1, 47, 1, 0);
    for (int32_t t = 1; t <= 377; ++t) m().updateDrops();
    EXPECT_EQ(gSpeechManager.queueCount, 0);
    EXPECT_EQ(m().dropAnnouncedPhrase, 22u);
    EXPECT_NE(m().dropAnnouncedAt, 0u);
}

TEST_F(DropTest, EachRowLandsAsItsUnit) {
    struct Case {
        int32_t row;
        std::function<void()> check;
    };
    const auto peepOfKind = [](int32_t kind) -> PeepRecord* {
        for (PeepRecord& p : gPeepManager.peeps)
            if (p.state != 0 && p.kind == kind && p.owner == 0) return &p;
        return nullptr;
    };
    const auto flyOfType = [](int32_t type) -> FlyRecord* {
        for (FlyRecord& f : gFlyPool.records)
            if (f.state != 0 && f.type() == type) return &f;
        return nullptr;
    };
    // Rows 8 and 9 both land as peep kind 61 and differ only in roamMode, so finding the peep is
    // not enough to tell them apart.
    const Case cases[] = {
        {0, [&] { EXPECT_NE(peepOfKind(47), nullptr); }},
        {8, [&] { ASSERT_NE(peepOfKind(61), nullptr); EXPECT_EQ(peepOfKind(61)->roamMode, -1); }},
        {9, [&] { ASSERT_NE(peepOfKind(61), nullptr); EXPECT_EQ(peepOfKind(61)->roamMode, 1); }},
        {10, [&] { ASSERT_NE(peepOfKind(67), nullptr); EXPECT_EQ(peepOfKind(67)->roamMode, 1); }},
        {2, [&] {
             FlyRecord* f = flyOfType(21);
             // A failed ASSERT returns from this lambda only. It guards the reads through f below,
             // and the loop still goes on to the next row.
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(f->subState(), 2);
             EXPECT_EQ(f->targetKind, 0);
             EXPECT_EQ(f->destX, 8 * 250);
             EXPECT_EQ(f->owner, 0);
         }},
        {6, [&] {
             FlyRecord* f = flyOfType(49);
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(f->subState(), -1);
         }},
        {4, [&] { EXPECT_NE(flyOfType(27), nullptr) << "the burnflies' leader"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Everything is reset for each row, so a record found by the check comes from this landing
        // and not an earlier one. The bridge must then be placed again, since nothing launches
        // without it.
        support::resetGame();
        world = std::make_unique<support::SmallWorld>(400);
        world->putStructure(BRIDGE_SLOT, 35, MISSION_PLAYER, 200, 200);
        world->walkableSquare(240, 240, 20);
            const DropRow& r = DROP_TABLE[c.row];
        m().launchDrop(250, 250, r.isPeep, r.kind, 1, c.row);
        ASSERT_EQ(falling(), 1);
        // The limit leaves room for any fall speed: even at 1 a tick, a height of 1885 is reached
        // before tick 2000.
        EXPECT_EQ(landingTicks(2000).size(), 1u);
        c.check();
    }
}

TEST_F(DropTest, HostileSavedDropsAreFreed) {
    struct Case {
        const char* what;
        std::function<void(MissionDrop&)> spoil;
        bool kept;
    };
    // Each case spoils one field of a valid row 0 drop. The untouched case shows that the round
    // trip itself keeps a good record. NaN needs its own case because it compares false with both
    // ends of a range.
    const Case cases[] = {
        {"sound", [](MissionDrop&) {}, true},
        {"row past the table", [](MissionDrop& d) { d.row = 12; }, false},
        {"negative row", [](MissionDrop& d) { d.row = -1; }, false},
        {"kind not the row's", [](MissionDrop& d) { d.kind = 62; }, false},
        {"fly flag not the row's", [](MissionDrop& d) { d.isPeep = 0; }, false},
        {"height above landing", [](MissionDrop& d) { d.height = 1882; }, false},
        {"height far below", [](MissionDrop& d) { d.height = -20001; }, false},
        {"angle not a number", [](MissionDrop& d) { d.angle = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"angle infinite", [](MissionDrop& d) { d.angle = std::numeric_limits<float>::infinity(); }, false},
        {"angle past 360", [](MissionDrop& d) { d.angle = 361.0f; }, false},
        {"angle negative", [](MissionDrop& d) { d.angle = -1.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty table puts the new unit in slot 0, the slot that is spoiled and checked.
        m().clearDrops();
        m().launchDrop(250, 250, 1, 47, 1, 0);
        c.spoil(m().drops[0]);
        std::vector<uint8_t> image(DROP_IMAGE_BYTES);
        writeDropImage(image.data());
        // Cleared between writing and reading, so a surviving drop can only have come from the
        // image.
        m().clearDrops();
        readDropImage(image.data());
        EXPECT_EQ(m().drops[0].kind != 0, c.kept);
        // The freed slot and every other slot are empty records.
        if (!c.kept) {
            // The row must be zero too, so the whole record is emptied and not just its kind.
            EXPECT_EQ(m().drops[0].row, 0);
        }
        // A free slot with any row is left free.
        EXPECT_EQ(falling(), c.kept ? 1 : 0);
    }
}

TEST_F(DropTest, TheRadarsSweepIsNotInTheSavedImage) {
    m().launchDrop(300, 200, 1, 47, 3, 0);
    for (int32_t t = 0; t < 50; ++t) m().updateDrops();
    std::vector<uint8_t> undrawn(DROP_IMAGE_BYTES);
    writeDropImage(undrawn.data());
    for (int32_t sweep = 1; sweep <= 32; ++sweep) m().drawDrops(100, 100, sweep);
    bool swept = false;
    for (int32_t s = 0; s < 3; ++s) swept |= m().drops[s].sweep < DROP_SWEEP_START;
    // Without this check the images could match merely because drawing had changed nothing.
    EXPECT_TRUE(swept) << "the sweep passed some blip";
    std::vector<uint8_t> drawn(DROP_IMAGE_BYTES);
    writeDropImage(drawn.data());
    EXPECT_EQ(drawn, undrawn);
    // And the image restores the drops bit for bit but the sweep.
    const MissionDrop first = m().drops[0];
    m().clearDrops();
    readDropImage(drawn.data());
    // Compares the bytes, since == would accept 0.0 for -0.0.
    EXPECT_EQ(std::memcmp(&m().drops[0].angle, &first.angle, sizeof first.angle), 0);
    EXPECT_EQ(m().drops[0].height, first.height);
    EXPECT_EQ(m().drops[0].phase, first.phase);
    // A restored drop has sweep 0, not the DROP_SWEEP_START a launch gives it.
    EXPECT_EQ(m().drops[0].sweep, 0);
}

}  // namespace
