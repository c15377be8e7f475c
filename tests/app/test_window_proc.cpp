/*
 * Drives windowProcedure with hand-made events and checks what it does to the game's shared state,
 * which calls it makes and in what order. The fixture puts a fake clock, a recording display
 * backend and a temporary user folder under the program, then starts a log of calls; a key handed
 * to the default handling shows up there as DefWindowProc with its number. Many key rules are
 * tables with one row per situation, whose loops reset the state or the log where a row must not
 * see the one before. Because the state is global, a test sets up the conditions it relies on
 * before it sends an event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_keys.h"
#include "app/window_proc.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screens/menu_history.h"
#include "screens/profiles.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/help_viewer.h"
#include "world/map_grid.h"

namespace {

using platform::Event;
using platform::EventKind;

Event message(EventKind kind) {
    Event e;
    e.kind = kind;
    return e;
}

Event keyMessage(EventKind kind, uint16_t key, bool repeated = false) {
    Event e = message(kind);
    e.virtualKey = key;
    e.repeat = repeated ? 1 : 0;
    return e;
}

class WindowProcTest : public ::testing::Test {
protected:
    // The clock and the backend go in before the display is created, so create and start already
    // run on them. The request delay (-1 stands for no pending change) and the posted events are
    // cleared afterwards, so that nothing from the start-up passes for the effect of a later
    // event. The log comes last and therefore holds no set-up calls.
    void SetUp() override {
        support::resetGame();
        clock.ms = 1000;
        platform::installClock(clock.source());
        gDisplay.installBackend(backend.backend());
        previousUserRoot = platform::userRoot();
        platform::setUserRoot(user.path());
        ASSERT_TRUE(gDisplay.create("Nembrel Demo", 101));
        ASSERT_TRUE(gDisplay.start(1, 1));
        gGameMode.requestDelay = -1;
        platform::clearPostedEvents();
        log = std::make_unique<support::CallLog>();
    }
    // The log ends first, before the teardown makes calls of its own. The display is reset while
    // its recording backend is still installed, and the backend and the clock are replaced before
    // these members are destroyed.
    void TearDown() override {
        log.reset();
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        platform::installClock(platform::systemClock());
        platform::setUserRoot(previousUserRoot);
        platform::clearPostedEvents();
    }

    int32_t keyDown(uint16_t key, bool repeated = false) {
        return windowProcedure(keyMessage(EventKind::KeyDown, key, repeated));
    }
    bool passedOn(uint16_t key) const { return log->has("DefWindowProc(" + std::to_string(key) + ")"); }
    void inGame(int32_t state = 12, int32_t subState = SUBSTATE_NORMAL) {
        gGameMode.state = state;
        gGameMode.subState = subState;
    }

    platform::FakeClock clock;
    platform::RecordingDisplayBackend backend;
    support::TempDir user;
    std::string previousUserRoot;
    std::unique_ptr<support::CallLog> log;
};

// ---- Escape ---------------------------------------------------------------

struct EscapeCase {
    const char* name;
    std::function<void()> setUp;
    bool repeated;
    bool passedOn;
    std::function<void(const support::CallLog&)> check;
};

// One row per situation for Escape. Many rows switch on a second condition that would give a
// different result by itself, so the outcome also shows which rule is asked first. Changing the
// order of the rules in windowProcedure can therefore fail here even if each rule still works
// alone.
TEST_F(WindowProcTest, EscapeRoutine) {
    const EscapeCase cases[] = {
        {"fade running: passed on, even in the tutorial",
         [] {
             // The tutorial alone would open menu 11, as the next row shows; the menu staying at 0
             // means the fade takes precedence.
             gGameMode.fadeCounter = 5;
             gGameMode.tutorialRunning = 1;
         },
         false, true, [](const support::CallLog&) { EXPECT_EQ(gMenuHistory.openMenuId, 0); }},
        {"tutorial: asks whether to leave it",
         [] { gGameMode.tutorialRunning = 1; }, false, true,
         [](const support::CallLog& log) {
             // The question, the menu and the spoken line go together, and the key is still passed
             // on. The row after this one uses an auto-repeated key and tutorial value 2: the menu
             // opens there too, so repeats are not filtered out in the tutorial.
             EXPECT_EQ(gMenuHistory.pendingQuestion, 52);
             EXPECT_EQ(gMenuHistory.openMenuId, 11);
             EXPECT_TRUE(log.has("SpeechManager::sayNow(345)"));
         }},
        {"tutorial: asks again on a repeat",
         [] { gGameMode.tutorialRunning = 2; }, true, true,
         [](const support::CallLog&) { EXPECT_EQ(gMenuHistory.openMenuId, 11); }},
        {"repeat: passed on",
         [] { gMainDialogWindow.shownId = 34; }, true, true,
         [](const support::CallLog& log) {
             // A fresh press on dialog 34 issues this chore and closes the dialog, as a later row
             // shows. Holding the key down must do neither.
             EXPECT_FALSE(log.has("MultiplayerManager::issueChore(92)"));
             EXPECT_EQ(gMainDialogWindow.shownId, 34);
         }},
        {"dialog 29 with question 47 swallows the key",
         [] {
             // State 106 has its own rule, which would close the dialog and request a state. With
             // question 47 neither happens, and the key is not passed on either: it simply has no
             // effect.
             gMainDialogWindow.shownId = 29;
             gMenuHistory.pendingQuestion = 47;
             gGameMode.state = 106;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gMainDialogWindow.shownId, 29);
             EXPECT_EQ(gGameMode.requestDelay, -1);
         }},
        {"dialog 29 with another question goes on to the screen's own rule",
         [] {
             // The same dialog and state with question 3. Now the rule of state 106 applies: the
             // dialog closes and 106 is requested anew with delay 0.
             gMainDialogWindow.shownId = 29;
             gMenuHistory.pendingQuestion = 3;
             gGameMode.state = 106;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gMainDialogWindow.shownId, -1);
             EXPECT_EQ(gGameMode.requestedState, 106);
             EXPECT_EQ(gGameMode.requestDelay, 0);
         }},
        {"dialog 34 answers the network wait",
         [] { gMainDialogWindow.shownId = 34; }, false, false,
         [](const support::CallLog& log) {
             EXPECT_EQ(gMultiplayerManager.choreArgs[0], 1u);
             EXPECT_TRUE(log.has("MultiplayerManager::issueChore(92)"));
             EXPECT_EQ(gMainDialogWindow.shownId, -1);
         }},
        {"dialog 402 closes", [] { gMainDialogWindow.shownId = 402; }, false, false,
         [](const support::CallLog&) { EXPECT_EQ(gMainDialogWindow.shownId, -1); }},
        {"dialog 27 closes", [] { gMainDialogWindow.shownId = 27; }, false, false,
         [](const support::CallLog&) { EXPECT_EQ(gMainDialogWindow.shownId, -1); }},
        {"dialog 32 closes", [] { gMainDialogWindow.shownId = 32; }, false, false,
         [](const support::CallLog&) { EXPECT_EQ(gMainDialogWindow.shownId, -1); }},
        {"menu open over the profile dialog: the profile menu's back button",
         [] {
             // Menu 7 is open in this row and the next; dialog 35 is what sends the key to the
             // profile handler. The check on goBack keeps the two paths exclusive.
             gMenuHistory.openMenuId = 7;
             gMainDialogWindow.shownId = 35;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_TRUE(log.has("handleProfileMenuButton(17)"));
             EXPECT_FALSE(log.has("MenuHistory::goBack"));
         }},
        {"menu open: back in the menu history",
         [] {
             // State 12 alone would open the in-game menu and request a state change. The delay of
             // -1 shows that an open menu takes the key before that.
             gMenuHistory.openMenuId = 7;
             gGameMode.state = 12;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_TRUE(log.has("MenuHistory::goBack"));
             EXPECT_EQ(gGameMode.requestDelay, -1);
         }},
        {"help screen closes its page", [] { gGameMode.state = 22; }, false, false,
         [](const support::CallLog& log) { EXPECT_TRUE(log.has("HelpViewer::openPage(-1)")); }},
        {"credits go back to the main screen",
         [] {
             gGameMode.state = 45;
             gMainDialogWindow.shownId = 7;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_TRUE(log.has("HelpViewer::close"));
             EXPECT_EQ(gMainDialogWindow.shownId, -1);
             EXPECT_EQ(gGameMode.requestedState, 106);
         }},
        {"an open help window closes",
         [] {
             gHelpViewer.windowOpen = 1;
             gGameMode.state = 12;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_TRUE(log.has("HelpViewer::close"));
             EXPECT_EQ(gMenuHistory.openMenuId, 0);
         }},
        {"the help window of dialog 28 stays and the in-game menu opens",
         [] {
             // Dialog 28 is the exception to the row above: its help window is left open and the
             // key carries on to the in-game rule.
             gHelpViewer.windowOpen = 1;
             gMainDialogWindow.shownId = 28;
             gGameMode.state = 12;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_FALSE(log.has("HelpViewer::close"));
             EXPECT_EQ(gMenuHistory.openMenuId, 5);
         }},
        {"dialog 12 keeps the key",
         [] {
             gMainDialogWindow.shownId = 12;
             gGameMode.state = 12;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gMenuHistory.openMenuId, 0);
             EXPECT_EQ(gMainDialogWindow.shownId, 12);
         }},
        {"in game with a side dialog: back to state 14",
         [] {
             // The side dialog lives in a separate window object. With it shown, Escape leaves
             // state 16 for 14 instead of opening the menu.
             gGameMode.state = 16;
             gSideDialogWindow.shownId = 400;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gGameMode.requestedState, 14);
             EXPECT_EQ(gMenuHistory.openMenuId, 0);
         }},
        {"in game while a change to another screen is pending: nothing",
         [] {
             gGameMode.state = 12;
             // A change to 106 is waiting with a delay of 500. Opening the menu now would put it
             // over a screen on its way out, so the key does nothing and the request survives.
             gGameMode.requestState(106, 500);
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gMenuHistory.openMenuId, 0);
             EXPECT_EQ(gGameMode.requestedState, 106);
         }},
        {"in game with a change to state 16 pending: the menu opens",
         [] {
             gGameMode.state = 14;
             // A pending change alone does not block the menu; here both the current state and the
             // target belong to the game.
             gGameMode.requestState(16, 500);
         },
         false, false, [](const support::CallLog&) { EXPECT_EQ(gMenuHistory.openMenuId, 5); }},
        {"state 14 with the interface hidden: the menu opens over it",
         [] {
             gGameMode.state = 14;
             // The interface is already hidden, so the flag records that and no state is
             // requested. Toggling here would bring the interface back behind the menu.
             gGameMode.subState = SUBSTATE_HIDDEN;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gGameMode.menuOpenedFromHiddenInterface, 1);
             EXPECT_EQ(gMenuHistory.openMenuId, 5);
             EXPECT_EQ(gGameMode.requestDelay, -1);  // the interface is not toggled
         }},
        {"state 12: the interface is hidden and the menu opens",
         [] {
             gGameMode.state = 12;
             gGameMode.menuOpenedFromHiddenInterface = 1;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gGameMode.menuOpenedFromHiddenInterface, 0);
             EXPECT_EQ(gMenuHistory.openMenuId, 5);
             // Hiding works by a request: the hidden sub-state is stored for state 12 and the same
             // state is requested again.
             EXPECT_EQ(gGameMode.rememberedSubState12, SUBSTATE_HIDDEN);
             EXPECT_EQ(gGameMode.requestedState, 12);
         }},
        {"load screen back to the main screen",
         [] {
             gGameMode.state = 110;
             gMainDialogWindow.shownId = 5;
         },
         false, false,
         [](const support::CallLog&) {
             EXPECT_EQ(gMainDialogWindow.shownId, -1);
             EXPECT_EQ(gGameMode.requestedState, 106);
         }},
        {"campaign screen with a changed list scans the campaigns",
         [] {
             gGameMode.state = 113;
             gCampaignListChanged = 1;
         },
         false, false,
         [](const support::CallLog& log) {
             EXPECT_EQ(gGameMode.requestedState, 106);
             EXPECT_TRUE(log.has("MissionManager::scanCampaignFiles"));
         }},
        {"campaign screen with the list unchanged does not",
         [] { gGameMode.state = 113; }, false, false,
         [](const support::CallLog& log) {
             EXPECT_EQ(gGameMode.requestedState, 106);
             EXPECT_FALSE(log.has("MissionManager::scanCampaignFiles"));
         }},
        {"any other screen swallows the key", [] { gGameMode.state = 3; }, false, false,
         [](const support::CallLog&) { EXPECT_EQ(gGameMode.requestDelay, -1); }},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share global state, so each starts from a reset. The delay is then set to -1
        // again, because a pending request would spoil the checks on requestDelay.
        support::resetGame();
        gGameMode.requestDelay = -1;
        // Created after the reset and destroyed with the iteration, so a row sees its own calls
        // and no others.
        support::CallLog caseLog;
        c.setUp();
        int32_t result = keyDown(platform::VK_ESCAPE, c.repeated);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(caseLog.has("DefWindowProc(27)"), c.passedOn);
        c.check(caseLog);
    }
}

// ---- the key-down table ---------------------------------------------------

TEST_F(WindowProcTest, EditingKeysReachTheTextEntryAndItsKeyQueue) {
    struct Case {
        uint16_t key;
        const char* operation;  // nullptr: none besides the edit code
        int code;
    };
    const Case cases[] = {
        {platform::VK_LEFT, "TextEntryManager::caretLeft", 242},
        {platform::VK_RIGHT, "TextEntryManager::caretRight", 243},
        {platform::VK_UP, nullptr, 244},
        {platform::VK_DOWN, nullptr, 245},
        {platform::VK_DELETE, "TextEntryManager::deleteAtCaret", 249},
        {platform::VK_BACK, "TextEntryManager::deleteBeforeCaret", 248},
        {platform::VK_PRIOR, nullptr, 250},
        {platform::VK_NEXT, nullptr, 251},
        {platform::VK_RETURN, "TextEntryManager::confirm", 241},
        {platform::VK_HOME, "TextEntryManager::caretHome", 246},
        {platform::VK_END, "TextEntryManager::caretToEnd", 247},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log->clear();
        EXPECT_EQ(keyDown(c.key), 0);
        // The whole log is compared, so order counts: the caret operation, then the edit code,
        // then the default handling. The left arrow (key 37) gives caretLeft, pushKey(242),
        // DefWindowProc(37); the up arrow (38) has no operation and gives just pushKey(244) and
        // DefWindowProc(38).
        std::vector<std::string> expected;
        if (c.operation != nullptr) expected.push_back(c.operation);
        expected.push_back("TextEntryManager::pushKey(" + std::to_string(c.code) + ")");
        expected.push_back("DefWindowProc(" + std::to_string(c.key) + ")");
        EXPECT_EQ(log->entries(), expected);
    }
}

TEST_F(WindowProcTest, ArrowKeysHoldTheScrollUntilReleasedAndNotDuringTheFade) {
    struct Case {
        uint16_t key;
        uint32_t EdgeScroll::*held;
    };
    const Case cases[] = {
        {platform::VK_LEFT, &EdgeScroll::leftHeld},
        {platform::VK_RIGHT, &EdgeScroll::rightHeld},
        {platform::VK_UP, &EdgeScroll::upHeld},
        {platform::VK_DOWN, &EdgeScroll::downHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gGameMode.fadeCounter = 0;
        keyDown(c.key);
        EXPECT_EQ(gEdgeScroll.*c.held, 1u);
        keyDown(c.key, true);  // the repeats keep it
        EXPECT_EQ(gEdgeScroll.*c.held, 1u);
        windowProcedure(keyMessage(EventKind::KeyUp, c.key));
        EXPECT_EQ(gEdgeScroll.*c.held, 0u);

        gGameMode.fadeCounter = 30;
        log->clear();
        keyDown(c.key);
        EXPECT_EQ(gEdgeScroll.*c.held, 0u);
        // During the fade the text entry is cut off as well: no caret move and no edit code, just
        // the default handling.
        EXPECT_EQ(log->entries(), std::vector<std::string>{"DefWindowProc(" + std::to_string(c.key) + ")"});
    }
}

TEST_F(WindowProcTest, HeldArrowScrollsTheMapUntilReleased) {
    inGame();
    keyDown(platform::VK_LEFT);
    for (int frame = 0; frame < 3; ++frame) {
        clock.ms += 20;
        gEdgeScroll.update();
        EXPECT_EQ(gEdgeScroll.direction, 6u);
        EXPECT_EQ(gEdgeScroll.scrolling, 1u);
    }
    EXPECT_GT(gEdgeScroll.speed, 1);
    // Left is still held, so the two flags combine into the diagonal 7. After both releases the
    // direction reads 15 and scrolling stops.
    keyDown(platform::VK_UP);
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.direction, 7u);
    windowProcedure(keyMessage(EventKind::KeyUp, platform::VK_LEFT));
    windowProcedure(keyMessage(EventKind::KeyUp, platform::VK_UP));
    gEdgeScroll.update();
    EXPECT_EQ(gEdgeScroll.direction, 15u);
    EXPECT_EQ(gEdgeScroll.scrolling, 0u);
}

TEST_F(WindowProcTest, BarKeyTogglesTheTileCursorInGameOnly) {
    inGame();
    keyDown(platform::VK_SPACE);
    EXPECT_EQ(gMapGrid.tileCursorMode, 1);
    keyDown(platform::VK_SPACE, true);
    EXPECT_EQ(gMapGrid.tileCursorMode, 1);
    keyDown(platform::VK_SPACE);
    EXPECT_EQ(gMapGrid.tileCursorMode, 0);
    // The mode is 0 here, so a toggle let through despite the dialog or state 106 would show as 1.
    gMainDialogWindow.shownId = 20;
    keyDown(platform::VK_SPACE);
    EXPECT_EQ(gMapGrid.tileCursorMode, 0);
    gMainDialogWindow.shownId = -1;
    gGameMode.state = 106;
    keyDown(platform::VK_SPACE);
    EXPECT_EQ(gMapGrid.tileCursorMode, 0);
}

TEST_F(WindowProcTest, TabHidesTheInterfaceUnlessSomethingHoldsIt) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool repeated;
        bool toggles;
    };
    const Case cases[] = {
        {"plain", [] {}, false, true},
        {"repeated", [] {}, true, false},
        {"during the fade", [] { gGameMode.fadeCounter = 1; }, false, false},
        {"tutorial step 1", [] { gGameMode.tutorialRunning = 1; }, false, false},
        {"tutorial step 2", [] { gGameMode.tutorialRunning = 2; }, false, true},
        {"locked by the mission", [] { gMissionManager.result = 1; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::resetGame();
        gGameMode.requestDelay = -1;
        inGame();
        c.setUp();
        keyDown(platform::VK_TAB, c.repeated);
        // A toggle shows as a request with delay 0 and the hidden sub-state stored for state 12.
        // Fade, tutorial value 1 and a mission result of 1 hold it back; tutorial value 2 does
        // not.
        EXPECT_EQ(gGameMode.requestDelay == 0 && gGameMode.rememberedSubState12 == SUBSTATE_HIDDEN, c.toggles);
    }
}

TEST_F(WindowProcTest, PTogglesThePauseAndShowsItsNotice) {
    inGame();
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 1);
    EXPECT_TRUE(log->has("setOverlayValue(23)"));
    log->clear();
    keyDown('P', true);
    EXPECT_EQ(gGameMode.paused, 1);
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 0);
    EXPECT_FALSE(log->has("setOverlayValue(23)"));

    gGameMode.tutorialRunning = 1;
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 0);
    gGameMode.tutorialRunning = 2;
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 1);
    // Back to 0, so that a toggle in state 106 or in an open session would show up as 1.
    gGameMode.paused = 0;
    gGameMode.state = 106;
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 0);
    // In a session a pause would hold one machine alone.
    inGame();
    gMultiplayerManager.sessionOpen = 1;
    keyDown('P');
    EXPECT_EQ(gGameMode.paused, 0);
    gMultiplayerManager.sessionOpen = 0;
}

TEST_F(WindowProcTest, InsertTogglesTheInsertMode) {
    EXPECT_EQ(gInsertMode.insertOn, 1u);
    keyDown(platform::VK_INSERT);
    EXPECT_EQ(gInsertMode.insertOn, 0u);
    // Unlike the bar and P, this key also acts on repeats: 0 goes back to 1.
    keyDown(platform::VK_INSERT, true);
    EXPECT_EQ(gInsertMode.insertOn, 1u);
}

TEST_F(WindowProcTest, FunctionAndKeypadKeysArePassedOnAsOthers) {
    struct Case {
        EventKind kind;
        uint16_t key;
        // The key number that reaches the default handling. Of the plain presses here F3, F7 and
        // F10 turn into the space bar while F1, F2 and F11 keep their number; as system keys F10
        // to F12 turn and F3 does not. Keypad digits become the character codes, so keypad 4 (100)
        // is passed on as '4' (52).
        uint16_t passedAs;
    };
    const Case cases[] = {
        {EventKind::KeyDown, platform::VK_F1, platform::VK_F1},
        {EventKind::KeyDown, platform::VK_F1 + 1, platform::VK_F1 + 1},
        {EventKind::KeyDown, platform::VK_F3, platform::VK_SPACE},
        {EventKind::KeyDown, platform::VK_F1 + 6, platform::VK_SPACE},
        {EventKind::KeyDown, platform::VK_F10, platform::VK_SPACE},
        {EventKind::KeyDown, platform::VK_F11, platform::VK_F11},
        {EventKind::KeyDown, platform::VK_NUMPAD0, '0'},
        {EventKind::KeyDown, platform::VK_NUMPAD9, '9'},
        {EventKind::SysKeyDown, platform::VK_F3, platform::VK_F3},
        {EventKind::SysKeyDown, platform::VK_F10, platform::VK_SPACE},
        {EventKind::SysKeyDown, platform::VK_F11, platform::VK_SPACE},
        {EventKind::SysKeyDown, platform::VK_F12, platform::VK_SPACE},
        {EventKind::SysKeyDown, platform::VK_NUMPAD0 + 4, '4'},
        {EventKind::SysKeyDown, 'X', 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log->clear();
        EXPECT_EQ(windowProcedure(keyMessage(c.kind, c.key)), 0);
        EXPECT_EQ(log->entries(), std::vector<std::string>{"DefWindowProc(" + std::to_string(c.passedAs) + ")"});
    }
}

TEST_F(WindowProcTest, TypedCharactersGoToTheFieldAndTheKeyQueue) {
    Event typed = message(EventKind::Char);
    typed.character = 0xE9;  // e acute in the code page
    windowProcedure(typed);
    // 233 is 0xE9 taken as unsigned. The character goes to the field first, then to the queue, and
    // there is no default handling.
    EXPECT_EQ(log->entries(), (std::vector<std::string>{"TextEntryManager::typeChar(233)",
                                                        "TextEntryManager::pushKey(233)"}));
}

// ---- system keys ----------------------------------------------------------

TEST_F(WindowProcTest, AltItselfIsKeptFromTheDefaultHandling) {
    // The result 1 and the empty log set this key apart from the system keys in the table above,
    // which return 0 and are passed on.
    EXPECT_EQ(windowProcedure(keyMessage(EventKind::SysKeyDown, platform::VK_MENU)), 1);
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(WindowProcTest, AltQCapturesTheScreenInGameOnly) {
    gGameMode.state = 106;
    windowProcedure(keyMessage(EventKind::SysKeyDown, 'Q'));
    EXPECT_FALSE(user.exists("screen_capture.bmp"));
    inGame(14);
    windowProcedure(keyMessage(EventKind::SysKeyDown, 'Q'));
    // 800 by 600 pixels at 3 bytes plus 54 bytes of bitmap headers: 1,440,054. A row is 2,400
    // bytes, a multiple of 4, so it needs no padding.
    EXPECT_EQ(user.read("screen_capture.bmp").size(), 800u * 600u * 3u + 54u);
    EXPECT_TRUE(passedOn('Q'));
}

TEST_F(WindowProcTest, AltOneTogglesSeeThroughStructures) {
    windowProcedure(keyMessage(EventKind::SysKeyDown, '1'));
    EXPECT_EQ(gGameMode.seeThroughStructures, 1);
    windowProcedure(keyMessage(EventKind::SysKeyDown, '1'));
    EXPECT_EQ(gGameMode.seeThroughStructures, 0);
}

// ---- window messages ------------------------------------------------------

TEST_F(WindowProcTest, ActivationCycle) {
    gMouseInput.setButtons(5, 6, 1);
    gMouseInput.update();
    ASSERT_EQ(gMouseInput.leftDown, 1u);

    Event away = message(EventKind::ActivateApp);
    away.activate = 0;
    // Going away marks the surfaces for restoring and leaves the mouse alone; the held button is
    // dropped later, on return.
    windowProcedure(away);
    EXPECT_EQ(gDisplay.active, 0u);
    EXPECT_EQ(gDisplay.restorePending, 1u);
    EXPECT_EQ(gDisplay.presentRequest, 1u);
    EXPECT_TRUE(log->has("SoundSystem::stopForDeactivation"));
    EXPECT_EQ(gMouseInput.leftDown, 1u);

    // Back, but the surfaces cannot be restored: still pending, clicks gone.
    gMouseInput.setButtons(7, 8, 3);
    backend.failRestore = true;
    int setUps = backend.setUps;
    Event back = message(EventKind::ActivateApp);
    back.activate = 1;
    windowProcedure(back);
    EXPECT_EQ(gDisplay.active, 1u);
    EXPECT_EQ(gDisplay.restorePending, 1u);
    // The failed restore leaves restorePending at 1 and starts no new set-up, so a later
    // activation can try again. The mouse is cleared regardless.
    EXPECT_EQ(backend.setUps, setUps);
    EXPECT_EQ(gMouseInput.rawButtons, 0u);
    EXPECT_EQ(gMouseInput.leftDown, 0u);

    // Back again with the surfaces: full screen starts again.
    backend.failRestore = false;
    gMouseInput.setButtons(7, 8, 1);
    // 2 counts as an activation just as 1 does. No deactivation lies between the two; the flag
    // left pending is what triggers the restore.
    back.activate = 2;
    windowProcedure(back);
    EXPECT_EQ(gDisplay.restorePending, 0u);
    EXPECT_EQ(backend.setUps, setUps + 1);
    EXPECT_EQ(gDisplay.presentRequest, 1u);
    EXPECT_EQ(gMouseInput.rawButtons, 0u);
    // Just the first press, at x 5, went through update while held, so it is the one valid entry;
    // the raw clicks at 7 do not reach the history.
    EXPECT_EQ(gMouseInput.history[0].x, 5);
    EXPECT_EQ(gMouseInput.history[0].valid, 1);
    EXPECT_EQ(gMouseInput.history[1].valid, 0);

    // An activation with nothing to restore leaves the mouse alone.
    gMouseInput.setButtons(7, 8, 1);
    windowProcedure(back);
    EXPECT_EQ(gMouseInput.rawButtons, RAW_LEFT);
}

TEST_F(WindowProcTest, FocusPausesAndResumesSoundAndVideos) {
    windowProcedure(message(EventKind::KillFocus));
    windowProcedure(message(EventKind::SetFocus));
    // Sound comes before videos in both directions, and the argument tells pausing (1) from
    // resuming (0).
    EXPECT_EQ(log->entries(), (std::vector<std::string>{"SoundSystem::pauseAll", "VideoPlayer::pauseAll(1)",
                                                        "SoundSystem::resumeAll", "VideoPlayer::pauseAll(0)"}));
}

TEST_F(WindowProcTest, PaintPresentsOutsideTheGameAndAlwaysAsksForARedraw) {
    gGameMode.state = 106;
    clock.ms += 100;
    int presents = backend.presents;
    windowProcedure(message(EventKind::Paint));
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(gDisplay.presentRequest, 2u);
    EXPECT_EQ(gFullRedrawRequested, 1);

    inGame();
    // Both paints get the same 100 ms, so the state alone explains why this one does not present.
    // The request stays at 2, and the redraw flag has to be set again after being cleared by hand.
    clock.ms += 100;
    gFullRedrawRequested = 0;
    windowProcedure(message(EventKind::Paint));
    EXPECT_EQ(backend.presents, presents + 1);
    EXPECT_EQ(gDisplay.presentRequest, 2u);
    EXPECT_EQ(gFullRedrawRequested, 1);
}

TEST_F(WindowProcTest, CloseDestroysTheWindowAndEndsTheLoop) {
    windowProcedure(message(EventKind::Close));
    EXPECT_EQ(gDisplay.quitRequest, 3u);
    EXPECT_EQ(gDisplay.window, 0u);
    EXPECT_EQ(backend.windowsDestroyed, 1);
    Event next;
    ASSERT_TRUE(platform::pollEvent(&next));
    EXPECT_EQ(next.kind, EventKind::Quit);
    // pollEvent took the event out of the queue; it goes back so that pumpOneEvent can meet it,
    // answer false and raise the quit flag.
    platform::postEvent(next);
    bool quit = false;
    EXPECT_FALSE(pumpOneEvent(&quit));
    EXPECT_TRUE(quit);
}

TEST_F(WindowProcTest, WindowPlacementMessages) {
    Event change = message(EventKind::DisplayChange);
    change.width = 1600;
    change.height = 900;
    windowProcedure(change);
    EXPECT_EQ(gDisplay.desktopWidth, 1600);
    EXPECT_EQ(gDisplay.desktopHeight, 900);

    // Full screen: moves do not skip presents; the client is the screen.
    windowProcedure(message(EventKind::Move));
    EXPECT_EQ(gDisplay.presentSkipCount, 0);
    windowProcedure(message(EventKind::Size));
    EXPECT_EQ(gDisplay.clientRect, (DisplayRect{0, 0, 800, 600}));

    // The first argument 0 leaves full screen. From here the client area follows the window: 120 +
    // 800 = 920 and 80 + 600 = 680.
    ASSERT_TRUE(gDisplay.start(0, 1));
    backend.clientX = 120;
    backend.clientY = 80;
    windowProcedure(message(EventKind::Size));
    EXPECT_EQ(gDisplay.clientRect, (DisplayRect{120, 80, 920, 680}));
    backend.clientX = 10;
    windowProcedure(message(EventKind::Move));
    // In a window a move sets the skip count to 10 and refreshes the rectangle too: 10 + 800 =
    // 810.
    EXPECT_EQ(gDisplay.presentSkipCount, 10);
    EXPECT_EQ(gDisplay.clientRect, (DisplayRect{10, 80, 810, 680}));
}

TEST_F(WindowProcTest, MouseMessagesSetTheRawWords) {
    struct Case {
        EventKind kind;
        // The rows build on one another without a reset, so this is the sum of what is still held:
        // after the three presses, releasing left leaves right and middle.
        uint16_t buttonsAfter;
    };
    const Case cases[] = {
        {EventKind::LeftDown, RAW_LEFT},
        {EventKind::RightDown, RAW_LEFT | RAW_RIGHT},
        {EventKind::MiddleDown, RAW_LEFT | RAW_RIGHT | RAW_MIDDLE},
        {EventKind::MouseMove, RAW_LEFT | RAW_RIGHT | RAW_MIDDLE},
        {EventKind::LeftUp, RAW_RIGHT | RAW_MIDDLE},
        {EventKind::MiddleUp, RAW_RIGHT},
        {EventKind::RightUp, 0},
    };
    int32_t x = 3;
    for (const Case& c : cases) {
        Event e = message(c.kind);
        // x runs from 4 to 10 and y is twice that, so a stale or swapped coordinate shows.
        e.x = ++x;
        e.y = x * 2;
        windowProcedure(e);
        // A frame between the messages: a release before its press was seen waits for one.
        gMouseInput.update();
        EXPECT_EQ(gMouseInput.rawButtons, c.buttonsAfter);
        EXPECT_EQ(gMouseInput.rawX, x);
        EXPECT_EQ(gMouseInput.rawY, x * 2);
    }
    Event wheel = message(EventKind::Wheel);
    // Two notches of 120, kept with their sign and unscaled.
    wheel.wheelDelta = -240;
    windowProcedure(wheel);
    EXPECT_EQ(gMouseInput.rawWheel, -240);
}

}  // namespace
