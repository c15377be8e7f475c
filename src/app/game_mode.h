#pragma once
// The top-level state machine: the current game state, its sub-state and
// tab page, scheduled state changes, and the game-wide words many parts of
// the program read.
#include <cstdint>

// Sub-states of the in-game screens.
enum InGameSubState : int32_t {
    SUBSTATE_NORMAL = 10,
    SUBSTATE_HIDDEN = 60,
    SUBSTATE_ALTERNATIVE = 61,
    SUBSTATE_ALTERNATIVE_HIDDEN = 62,
    SUBSTATE_STATE12_RESTORED = 231,
};

using LeaveCallback = void (*)(int32_t);

// The most ticks a saved game tick or tick counter may hold: some 310 days
// of play at 40 ticks a second. A file's counter above it is no game's, and
// one at the 32-bit limit would overflow on the next tick.
constexpr int32_t MOST_SAVED_TICKS = 1 << 30;

class GameMode {
public:
    int32_t requestDelay = 0;
    uint32_t requestTime = 0;
    int32_t state = 0;
    int32_t subState = SUBSTATE_NORMAL;
    int32_t tabPage = 0;
    int32_t requestedState = 0;
    int32_t requestedSubState = 0;
    int32_t rememberedSubState14 = 0;
    int32_t rememberedSubState16 = 0;
    int32_t rememberedSubState12 = 0;
    int32_t subStateBeforeHiding = 0;
    int32_t gameTick = 0;
    int32_t gameKind = 0;
    int32_t gameRunning = 0;
    int32_t tickIndex = 0;
    int32_t ticksThisFrame = 0;
    int32_t ticksPreviousFrame = 0;
    uint32_t averageTickMs = 0;
    uint32_t ticksStartTime = 0;
    uint32_t nextSerial = 1;
    // The serial the next droid or repair request takes: one counter for
    // both, so that no two requests share a serial while the game lasts.
    uint32_t requestSerial = 1;
    int32_t tickRate = 40;
    // 1 normal, 10 fast: above 1 it divides the tick length, below 0 it
    // multiplies it; held at 1 in a network session.
    int32_t gameSpeedFactor = 1;
    // The kind of the network connection: 4 TCP/IP, the one this edition has.
    int32_t connectionKind = 0;
    int32_t hintsOn = 1;
    int32_t pendingLocalPlayer = 0;
    LeaveCallback leaveCallback = nullptr;
    // The pause flag: 1 paused, 0 running, -1 cleared at the next tick
    // (which then runs whatever a pause or a menu would hold). And the
    // ticks after which the pause falls again: the chores that act while
    // paused lift it for a few ticks so that what they did shows.
    int32_t paused = 0;
    uint32_t pauseCountdown = 0;
    int32_t fadeCounter = 0;
    char userName[100] = {};
    int32_t tutorialRunning = 0;
    // The game-mode phase word: while it is 1 the cursor is the hand.
    // Nothing in this edition sets it.
    int32_t phase = 0;
    // The layout position set in force; stays 0 in this edition, so the
    // defaults apply. Music choice reads it.
    int32_t layoutPositionSet = 0;
    // A mode word during which no voice line starts on the rotating voice
    // channels (value 4).
    int32_t modeWord = 0;
    // Timer words of the in-game music cycle; the last is its start time.
    int32_t musicCycleTimers[4] = {};

    // Words stored in the configuration file beside the ones above.
    int32_t configWordA = 1;
    int32_t configWordB = 33;
    // The configuration's option word, cleared before the file is read.
    int32_t optionWord = 0;
    // Set by Escape when the in-game menu is opened from the hidden interface;
    // read by the menu history when the menu closes.
    int32_t menuOpenedFromHiddenInterface = 0;
    // The world view's see-through drawing of structures (Alt+1).
    int32_t seeThroughStructures = 0;
    // Flags of 1 read by the structure, people and world-draw code.
    int32_t structureDrawFlag = 1;
    int32_t peepDrawFlag = 1;
    int32_t worldDrawFlag = 1;
    // Set whenever video channel 1 is closed; the front end reads it.
    int32_t videoChannel1Closed = 0;
    // While set, scripted sequences are built without their narrative music.
    int32_t narrativeMusicBlocked = 0;
    // Not 0 while a scripted sequence holds the game: breakdowns do not
    // build up and encounters become plain friendly meetings.
    uint32_t scriptedSequenceWord = 0;

    // What the load menus and the network set-up show of a saved game or
    // map; the owners fill them before a write and the leading sections of
    // the saved-data file carry them.
    int32_t descriptionWordA = 0;
    int32_t descriptionWordB = 0;
    int32_t descriptionWordC = 0;
    int32_t descriptionWordD = 0;
    int32_t descriptionWordE = 0;  // a map's hidden flag
    int32_t descriptionWordF = 0;
    int32_t descriptionWordG = 0;
    uint8_t descriptionArea[1000] = {};
    uint8_t descriptionField[20] = {};
    char gameName[81] = {};
    // Thirteen game words stored as one block; a load sets each to 1 before
    // it reads the file.
    int32_t storedFlagWords[13] = {};
    // gameTick when the last saved game or map was loaded.
    int32_t lastLoadTick = 0;

    void requestState(int32_t stateId, int32_t delayMs);
    void update();
    bool isInGame() const { return state == 12 || state == 14 || state == 16; }
    bool isSimulationHeld() const;
    bool isInterfaceHidden() const { return subState == SUBSTATE_HIDDEN || subState == SUBSTATE_ALTERNATIVE_HIDDEN; }
    void toggleInterfaceHidden();
    bool requestPending() const { return requestDelay != -1; }

    void reset() { *this = GameMode{}; }
};

extern GameMode gGameMode;
