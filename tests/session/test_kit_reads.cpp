// The data kit has every file, clip and sprite frame the game reads on the
// way a new player goes: the start-up, the demo campaign's first briefing
// (its portraits and their clips), the mission with its colonists walking,
// the bridge on each page, the colonist panel and its pages, the option
// dialogs of the build menus, the objectives and hints dialogs, and the win
// screen. A file or clip the kit lacks is reported on standard error; a
// set short of a frame its draw reads is kept by the image store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "screens/bridge_screen.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/structure_dialogs.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "peeps/peep_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "support/campaign_writer.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"

namespace {

using platform::EventKind;

constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t GAME = 14;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t FRAME_MS = 20;
constexpr size_t AUDIO_FRAMES = 22050 * FRAME_MS / 1000;

// Sets whose numbers the kit gives rows of its own (a fly set, animation
// sets, a vegetation kind, a structure look, the game chrome), so that
// their screens' frames are not the kit's to draw: the zoo's pictures 1
// and 4 (527, 528), the colonist panel's training icons (550), the plant
// choices (604) and the statue choices (862).
bool isTakenByAnotherRow(int32_t set) {
    switch (set) {
    case 527: case 528: case 550: case 604: case 862: return true;
    default: return false;
    }
}

// The lines of a report that tell of something the kit lacks. A new
// player's own files ("users\<name>\...") are not there yet: the game
// looks for them and goes on.
std::vector<std::string> lackLines(const std::string& report) {
    std::vector<std::string> out;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        const bool lacks = line.find("missing") != std::string::npos || line.find("refused") != std::string::npos ||
                           line.find("not found") != std::string::npos;
        if (lacks && line.find("users\\") == std::string::npos) out.push_back(line);
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

class KitReads : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        testing::internal::CaptureStderr();
        const bool written = datakit::writeDataKit(kit_.path());
        const std::string writerReport = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(written) << writerReport;
        EXPECT_EQ(writerReport, "") << "the kit is written without reading anything it lacks";
        support::resetGame();
        clock_.msStepPerRead = 1;
        platform::installClock(clock_.source());
        platform::installEventSource(events_.source());
        gDisplay.installBackend(backend_.backend());
        CommandLine line;
        line.dataRoot = kit_.path();
        line.userRoot = user_.path();
        savedData_ = platform::dataRoot();
        savedUser_ = platform::userRoot();
        platform::setDataRoot(kit_.path());
        platform::setUserRoot(user_.path());
        testing::internal::CaptureStderr();
        capturing_ = true;
        buildDefinitions();
        gTextTable.load();
        runStartup(line);
        frame();
    }
    void TearDown() override {
        if (capturing_) testing::internal::GetCapturedStderr();
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::setDataRoot(savedData_);
        platform::setUserRoot(savedUser_);
        support::resetGame();
    }
    std::string report() {
        capturing_ = false;
        return testing::internal::GetCapturedStderr();
    }

    void frame() {
        clock_.ms += FRAME_MS;
        runFrame();
        std::vector<int16_t> stereo(2 * AUDIO_FRAMES);
        gSoundSystem.mixer().render(stereo.data(), AUDIO_FRAMES);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
    bool framesUntil(const std::function<bool()>& done, int limit) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool reach(int32_t state, int limit = 400) {
        return framesUntil([state] { return gGameMode.state == state && gGameMode.requestedState == state; }, limit);
    }
    void send(EventKind kind, int32_t x, int32_t y) {
        platform::Event event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        windowProcedure(event);
        frame();
    }
    void moveTo(int32_t x, int32_t y) { send(EventKind::MouseMove, gDisplay.originX + x, gDisplay.originY + y); }
    void clickAt(int32_t x, int32_t y) {
        const int32_t sx = gDisplay.originX + x;
        const int32_t sy = gDisplay.originY + y;
        send(EventKind::MouseMove, sx, sy);
        send(EventKind::LeftDown, sx, sy);
        send(EventKind::LeftUp, sx, sy);
        frame();
    }

    support::TempDir kit_;
    support::TempDir user_;
    platform::FakeClock clock_;
    platform::ScriptedEventSource events_;
    platform::RecordingDisplayBackend backend_;
    std::string savedData_;
    std::string savedUser_;
    bool capturing_ = false;
};

TEST_F(KitReads, ANewPlayersFirstMissionFindsEveryFileClipAndFrame) {
    // The front end into the demo campaign's first briefing.
    for (int n = 0; n < 4 && gGameMode.state != MAIN_SCREEN; ++n) clickAt(400, 300);
    ASSERT_EQ(gGameMode.state, MAIN_SCREEN);
    clickAt(163, 464);
    ASSERT_TRUE(reach(PLAY_SCREEN));
    clickAt(79, 26);
    ASSERT_TRUE(reach(BRIEFING_STATE));
    ASSERT_TRUE(framesUntil([] { return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount; },
                            600));
    ASSERT_TRUE(framesUntil([] { return gBriefing.portraitsShown >= 6; }, 200));
    // A portrait under the pointer glows; a click plays its character's clip.
    moveTo(100 + 40, 510 + 30);
    frames(20);
    clickAt(100 + 40, 510 + 30);
    frames(30);
    // Each tab's page, then start.
    for (int32_t k = 0; k < gBriefing.pageCount; ++k) {
        clickAt(24 + 30, 82 + 58 * k + 20);
        frames(10);
    }
    moveTo(32 + 30, 420 + 30);
    frames(2);
    clickAt(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(GAME));

    // The mission runs long enough for its people to take up their work.
    const int32_t tick = gGameMode.gameTick;
    ASSERT_TRUE(framesUntil([tick] { return gGameMode.gameTick > tick + 300; }, 3000));

    // The bridge, page by page.
    for (int32_t page = BRIDGE_PAGE_COLONISTS; page <= BRIDGE_PAGE_PRODUCTION; ++page) {
        openBridgeScreen(page, 1);
        frames(30);
    }
    gMainDialogWindow.close();
    frames(1);

    // The colonist panel of a colonist of the player's, and its two pages.
    const PlayerRecord& player = gGameSession.players[MISSION_PLAYER];
    PeepRecord* colonist = nullptr;
    for (int32_t i = 0; i < ROSTER_SLOTS && colonist == nullptr; ++i)
        if (player.roster[i] != 0) colonist = gPeepManager.peepInSlot(player.roster[i]);
    ASSERT_NE(colonist, nullptr) << "the mission gives the player colonists";
    PeepManager& pm = gPeepManager;
    pm.selectedPeep = colonist->slot;
    pm.selectedPeepSerial = colonist->serial;
    pm.peepSelectionActive = 1;
    pm.selectionPanelOpen = 1;
    gSideDialogWindow.open(static_cast<int32_t>(DIALOG_COLONIST_PANEL));
    gInGameInterface.colonistPanel = 1;
    frames(10);
    for (int32_t page : {static_cast<int32_t>(DIALOG_COLONIST_STATS), static_cast<int32_t>(DIALOG_SOCIAL_PIECE)}) {
        gMainDialogWindow.open(page);
        frames(10);
    }
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    frames(1);

    // A build menu, its option dialogs, the objectives and the hints.
    static const int32_t BUILD_LIST[] = {241, 1, 97, 123, 124, 125, 93, 98, 6, 5, 7, 4, 11, 40, 13, 126, 146, -1};
    openBuildMenu(BUILD_LIST);
    frames(10);
    gMainDialogWindow.close();
    frames(1);
    for (int32_t dialog : {static_cast<int32_t>(BUILD_OPTIONS_CORRIDOR), static_cast<int32_t>(BUILD_OPTIONS_PLANTS),
                           static_cast<int32_t>(BUILD_OPTIONS_ZOO), static_cast<int32_t>(BUILD_OPTIONS_STATUES),
                           DIALOG_OBJECTIVES}) {
        gMainDialogWindow.open(dialog);
        frames(10);
        gMainDialogWindow.close();
        frames(1);
    }
    gPopupDialogWindow.open(DIALOG_HINTS);
    frames(10);
    gPopupDialogWindow.close();
    frames(1);

    // The win, and the win screen's panel and count-up.
    for (StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == WAREHOUSE && r.owner == MISSION_PLAYER)
            r.addGoods(GOODS_FOOD, support::SAMPLE_WIN_FOOD, 0);
    gGameSession.players[1].credits = support::SAMPLE_WIN_CREDITS;
    gMissionManager.missionFlags[1] = 1;
    ASSERT_TRUE(reach(WIN_STATE, 3000));
    frames(150);

    EXPECT_EQ(joined(lackLines(report())), "") << "files and clips the kit lacks";
    const char* const* names = spriteSetNames();
    std::string shortSets;
    for (int32_t set = 1; set < SET_SLOT_COUNT; ++set) {
        const int32_t asked = gGfxManager.absentImageAsked[set];
        if (asked == 0 || isTakenByAnotherRow(set)) continue;
        shortSets += "set " + std::to_string(set) + " (" + (set <= STARTUP_SET_COUNT ? names[set] : "cache") +
                     ") has " + std::to_string(gGfxManager.setHead(set).imageCount) + " images, a draw asked for " +
                     std::to_string(asked) + "\n";
    }
    EXPECT_EQ(shortSets, "") << "sets short of frames their draws read";
}

}  // namespace
