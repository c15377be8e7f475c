// The first mission of the kit's campaign, entered from the front end as a
// player enters it, paused with P again and again in its first few hundred
// ticks: the frames a paused game draws change no block a save would
// write (the view and this machine's music aside), however early the
// pause comes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "audio/audio_save_blocks.h"
#include "screens/main_bar.h"
#include "session/briefing_screen.h"
#include "session/mission_manager.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "support/player_steps.h"

namespace {

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t GAME = 14;
constexpr int ENOUGH_FRAMES = 3000;
constexpr int PAUSED_FRAMES = 60;

// Written as the view and the player here left them; no decision reads them.
bool viewOrMusicBlock(int32_t id) { return id == 3044 || id == 3045 || id == 3101 || id == MUSIC_CYCLE_BLOCK_ID; }

// Each block that differs, with how many bytes and the first of them.
std::string changedBlocks(const Blocks& before, const Blocks& after) {
    std::string s;
    for (const auto& [id, bytes] : before) {
        if (viewOrMusicBlock(id)) continue;
        const auto other = after.find(id);
        if (other == after.end()) {
            s += std::to_string(id) + " (gone); ";
            continue;
        }
        if (other->second == bytes) continue;
        size_t count = 0, first = 0;
        const size_t n = std::min(bytes.size(), other->second.size());
        for (size_t i = n; i-- > 0;)
            if (bytes[i] != other->second[i]) {
                ++count;
                first = i;
            }
        s += std::to_string(id) + " (" + std::to_string(count) + " bytes from " + std::to_string(first) + "); ";
    }
    return s;
}

class PausedMissionStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(written_);
        testing::internal::CaptureStderr();
        capturing_ = true;
        game_.start(kit_.path(), user_.path(), CommandLine{});
        game_.frames(1);
    }
    void TearDown() override {
        if (capturing_) testing::internal::GetCapturedStderr();
        game_.stop();
    }

    void clickArea(int32_t x, int32_t y) {
        game_.clickArea(x, y, 1);
        game_.frames(1);
    }

    // The logos clicked away, play, the kit's campaign, its first briefing
    // to its start button.
    void intoTheFirstMission() {
        for (int n = 0; n < 6 && gGameMode.state != MAIN_SCREEN; ++n) clickArea(400, 300);
        ASSERT_TRUE(game_.reach(MAIN_SCREEN)) << "state " << gGameMode.state;
        clickArea(163, 464);
        ASSERT_TRUE(game_.reach(PLAY_SCREEN)) << "state " << gGameMode.state;
        clickArea(79, 26);
        ASSERT_TRUE(game_.reach(BRIEFING_STATE)) << "state " << gGameMode.state;
        ASSERT_TRUE(game_.framesUntil(
            [] { return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount; }, 600));
        clickArea(724 + 20, 550 + 10);
        ASSERT_TRUE(game_.reach(GAME)) << "state " << gGameMode.state;
        ASSERT_EQ(gMissionManager.result, RESULT_RUNNING);
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
    support::TempDir user_;
    support::HeadlessGame game_;
    bool capturing_ = false;
};

Blocks gameBlocks() {
    Blocks out;
    for (auto& [id, bytes] : support::gameBlockImages()) out[id] = std::move(bytes);
    return out;
}

TEST_F(PausedMissionStart, PausesInTheFirstTicksChangeNoBlock) {
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    // From the mission's first frames, at its own speed, then sped up.
    const int32_t pauses[] = {0, 2, 10, 40, 90, 160, 250, 330};
    bool fast = false;
    for (const int32_t at : pauses) {
        if (!fast && at >= 90) {
            int32_t sx = 0, sy = 0;
            ASSERT_TRUE(support::mainBarButtonPoint(BAR_FAST_SPEED, &sx, &sy));
            game_.click(sx, sy);
            fast = true;
        }
        ASSERT_TRUE(game_.framesUntil([at] { return gGameMode.gameTick >= at; }, ENOUGH_FRAMES))
            << "tick " << gGameMode.gameTick;
        game_.key('P');
        ASSERT_EQ(gGameMode.paused, 1);
        const int32_t tick = gGameMode.gameTick;
        const Blocks before = gameBlocks();
        game_.frames(PAUSED_FRAMES);
        EXPECT_EQ(gGameMode.gameTick, tick) << "the paused game's tick stands";
        const std::string changed = changedBlocks(before, gameBlocks());
        EXPECT_TRUE(changed.empty()) << "paused at tick " << tick << ", frames changed " << changed;
        game_.key('P');
        ASSERT_EQ(gGameMode.paused, 0);
    }
}

}  // namespace
