#pragma once
// Missions and campaigns: the loaded campaign, the live mission being
// played (a working copy of one mission's events and settings), the
// carry-over between missions, the objective bar, the mission's result and
// the words the mission start and the event actions set.
//
// The campaign's records and the event layout are in mission_records.h;
// the files in campaign_files.cpp, the events' operations in
// mission_events.cpp, the evaluator in event_evaluator.cpp and the saved
// blocks in mission_save_blocks.cpp.
#include <cstdint>
#include <cstddef>

#include "session/advisor_popups.h"
#include "session/falling_drops.h"
#include "session/mission_event_words.h"
#include "session/mission_records.h"
#include "session/objective_bar.h"

// Build availability flags, one per BuildItemId.
constexpr int32_t BUILD_AVAILABILITY_FLAGS = 560;

// A day and hour of the game clock.
struct TimeLimit {
    uint16_t day = 0;
    uint16_t hour = 0;
};

// The mission's time limit, found at its start from the first timed win or
// loss event.
enum TimeLimitMode : int32_t {
    TIME_LIMIT_NONE = 0,
    TIME_LIMIT_SURVIVE = 1,   // a timed win: survive until then
    TIME_LIMIT_DEADLINE = 2,  // a timed loss
    TIME_LIMIT_SPECIAL = 3,   // a timed loss through a type-41 condition
};

// The mission's result word: the evaluator sets 1 or 2, and 11 or 12 once
// it has requested the win or loss sequence.
enum MissionResult : uint16_t {
    RESULT_RUNNING = 0,
    RESULT_WON = 1,
    RESULT_LOST = 2,
    RESULT_WIN_SHOWN = 11,
    RESULT_LOSS_SHOWN = 12,
};

// Why a mission was lost; the lose screen chooses its text by it.
enum LossReason : uint32_t {
    LOSS_NO_BRIDGE = 0,
    LOSS_NO_COLONISTS = 1,
    LOSS_FIRST_CHARACTER = 2,
    LOSS_TIMED = 3,
    LOSS_OTHER = 4,
};

// The media lists of the mission actions' messages.
constexpr int32_t MEDIA_LIST_SIZE = 100;
constexpr int32_t MEDIA_NAME_BYTES = 81;

// What a mission sets for a character of the cast when it joins a roster:
// the carry-over's record of it (its relationships and meeting flags
// towards every other cast id, its training and its first jobs).
constexpr int32_t PRESET_CAST_IDS = CAST_SETTINGS;
constexpr int32_t PRESET_TRAINING_ENTRIES = 20;
constexpr int32_t PRESET_JOB_WORDS = 4;
using CharacterPreset = CarriedColonist;

class MissionManager {
public:
    // ---- The campaign, the carry-over and the objective bar.
    CampaignRecord campaign;
    CampaignCarryOver carryOver;
    ObjectiveBar objectiveBar;
    // The objective words a load sets before the blocks arrive: a map's
    // word 0, a saved game's -1, and two more words 0. Nothing reads them.
    int32_t mapObjectiveWord = 0;
    int32_t savedGameObjectiveWord = 0;
    int32_t loadObjectiveWordA = 0;
    int32_t loadObjectiveWordB = 0;

    // ---- The live mission (blocks 4000-4005).
    MissionEvent events[MISSION_EVENTS];
    uint32_t missionFlags[MISSION_FLAG_WORDS];
    uint32_t eventCount = 0;
    uint16_t availabilitySettings[AVAILABILITY_SETTINGS];
    uint32_t availabilityRowCount = 0;
    // The availability of each build item: 0 not allowed, 1 allowed.
    uint16_t buildAvailability[BUILD_AVAILABILITY_FLAGS];

    // ---- The current mission's words.
    // The index of the campaign mission being played.
    int32_t missionIndex = 0;
    uint16_t editorFlag = 0;
    uint16_t storyCampaignFlag = 0;
    // The periodic grant, paid with the wages (block 4018).
    int16_t periodicGrant = 0;
    // The landscape theme less one (block 4019); a saved game brings its
    // theme back with it.
    int16_t landscapeTheme = 0;
    uint16_t planetWord = 0;  // the front end's planet screens
    uint16_t crewChoice = 0;
    uint16_t activityCounterStart = 0;
    // Raised by event action 36: new colonists start with fixed needs.
    uint16_t fixedNeedsFlag = 0;
    uint16_t reserveLevelA = 0;
    uint16_t reserveLevelB = 0;
    char mapName[MISSION_NAME_BYTES] = {};
    // The loaded campaign's file name without ".cam".
    char campaignName[MISSION_NAME_BYTES] = {};

    // ---- The live trade and carry settings.
    uint16_t tradePairs[TRADE_PAIR_KINDS][2];  // by GoodsKind: buy allowed, sell allowed
    uint16_t optionFlags[MISSION_OPTION_FLAGS] = {};
    uint16_t carriedGoodsLimits[CARRIED_GOODS_LIMITS] = {};
    int32_t carriedCreditsLimit = 0;
    uint16_t castSettings[CAST_SETTINGS] = {};

    // ---- The time limit (blocks 4007-4009). The mode also chooses the
    // deadline strip's caption.
    int32_t timeLimitMode = TIME_LIMIT_NONE;
    TimeLimit timeLimit;

    // ---- The day hook (blocks 4030 and 4031). While the mode is 1 every
    // power plant shows its alarm light; when the countdown runs out the
    // plants are staggered and the mode falls to 0.
    uint16_t dayHookMode = 0;
    uint16_t dayHookCountdown = 0;

    // ---- The result and its words.
    uint32_t objectivesListed = 0;
    // The satisfied conditions of the last win event evaluated.
    uint16_t winSatisfiedCount = 0;
    uint32_t skipBriefing = 0;
    uint32_t lossReason = LOSS_NO_BRIDGE;
    // While not 0 the bridge's briefing button does nothing.
    uint32_t briefingDisabled = 0;
    // The result word (block 4029); the Tab key does not hide the interface
    // while it is not 0.
    uint16_t result = RESULT_RUNNING;
    // The briefing's alternative page (1-3, 0 none) that event action 24
    // selects for missions 14, 15 and 21 of the story campaign.
    uint32_t briefingAlternativePage = 0;

    // ---- Progress, the pop-up and the drops.
    // The story campaign's progress, "nembrel.nmo".
    uint16_t progressValue = 0;
    AdvisorPopup popup;
    // The falling drops (block 4010) and the drops-idle word (4011), 1
    // while none falls; then what the advisor last said of them, this
    // machine's alone: the multimedia time (0 none) and the phrase.
    MissionDrop drops[MISSION_DROPS] = {};
    uint32_t dropsIdle = 1;
    uint32_t dropAnnouncedAt = 0;
    uint32_t dropAnnouncedPhrase = 0;

    // ---- The media lists of start-up and the difficulty.
    char missionVideos[MEDIA_LIST_SIZE][MEDIA_NAME_BYTES] = {};
    char messageSpeeches[MEDIA_LIST_SIZE][MEDIA_NAME_BYTES] = {};
    uint32_t missionVideoCount = 0;
    uint32_t messageSpeechCount = 0;
    // The difficulty in force (0 or 1, block 4035), which the briefing's
    // start sets, and the one chosen on the briefing, kept for the next
    // start: how often a wasp plants a veronica where it lands, how many
    // units a drop brings.
    int32_t difficulty = 1;
    int32_t chosenDifficulty = 1;

    // ---- The campaign list of start-up.
    CampaignList campaignList;

    // ---- Mission words no event action sets and no stored block of the
    // missions places; saved in the missions' words (block 3211).
    // The reserve setting: at 0 the settlement draws its two reserves at
    // three quarters of the rate.
    uint32_t reserveSetting = 0;
    // From this on the hive's breathers earn gas.
    uint32_t missionStarted = 0;
    // 1 doubles the bridge's power refill.
    uint32_t powerBoost = 0;
    // The training places the mission has left for the training dialog.
    int32_t trainingPlacesLeft = 0;
    // The first mission's hour test has run.
    uint16_t firstMissionOneShot = 0;
    // Action 10 at the mission start: phrase 350 waits for the first
    // armed tick. This machine's announcement alone: nothing decides by it.
    uint32_t startPhrasePending = 0;

    // The relationship presets are the carry-over's records: clearing them
    // (the tutorial's arrivals, the restart) empties the carry-over and
    // sets its carried player value, the preset mode, to 4.
    void clearRelationshipPresets();
    uint16_t eventWords[MISSION_EVENT_WORDS] = {};

    // Event count 0, progress 0, every build item allowed and every goods
    // kind tradable, as after the availability pass over default settings.
    MissionManager();
    // Back to the constructor's state, in place: the records are too large
    // for a temporary.
    void reset();

    // ---- Campaign files (campaign_files.cpp). Every record read from a
    // file passes the load check first; a file that fails leaves the
    // campaign as it was.
    // The campaign list of start-up from "campaigns\*.cam".
    void scanCampaignFiles();
    // The ".cam" file at the file service's current path into the campaign
    // record; false, with the record kept and the reason on standard error,
    // when it cannot be read or fails its check.
    bool loadCampaign();
    // The same for a file's bytes already read.
    bool loadCampaignFromBytes(const uint8_t* bytes, size_t size);
    // The campaign record to the current path, through a temporary file;
    // false, with the old file kept, when it cannot be written.
    bool saveCampaign();
    // The campaign's file again ("<name>.cam"), keeping the status pairs
    // and the carry-over: each mission start plays its events from the file.
    void snapshotBeforeMission();
    // The campaign just loaded becomes `name`: only mission 0 open, then
    // the pairs "<name>.pos" keeps.
    void createCampaignProgress(const char* name);
    // Block 4017 alone from the settlement saved after the mission with the
    // id; nothing when no mission has it.
    void loadMissionSavedMap(int32_t id);
    void writeProgressValue(int32_t value);
    void readProgressValue();
    // The media lists of start-up (FileService::listMissionVideos and
    // listMessageSpeeches fill them).

    // ---- The campaign's missions (mission_manager.cpp).
    void addMissionToCampaign(const char* name, int32_t mapIndex);
    void copyPreviousMissionSettings(int32_t n);
    void deleteMission(int32_t n);
    void storeLiveMission(int32_t n);
    void activateMission(int32_t n);
    // A new mission's two default events, with every setting allowed.
    void setDefaultEvents();
    // No event, every setting allowed (the editor on a map).
    void resetLiveMissionDefaults();
    // A map played without a mission: the default settings, no event.
    void playWithoutEvents();
    // The availability pass over the live settings, or over a record's,
    // whose row count it writes.
    void applyAvailabilitySettings();
    void applyAvailabilitySettings(MissionRecord& record);
    // Non-zero when the mission allows the build item; everything is allowed
    // in the map editor (state 12).
    int32_t isStructureAllowed(int32_t item) const;
    void clearAvailability();
    void makeItemAvailable(int32_t item);

    // ---- The live events (mission_events.cpp).
    // The flags and every fired word cleared, the pass armed and run once.
    void rearmEvents();
    void findTimedEnding();
    void sortEventsByTime();
    void deleteEvent(int32_t i);
    int32_t findFreeEventId() const;
    // Players 2-4 keep back the goods that open events' conditions ask of
    // them.
    void computeKeepLevels();
    int32_t findMissionVideo(int32_t number) const;
    int32_t findMessageSpeech(int32_t number) const;
    int32_t missionVideoNumber(int32_t entry) const;
    int32_t messageSpeechNumber(int32_t entry) const;

    // ---- Mission start and restart (mission_start.cpp).
    // Brings the current mission (missionIndex) into play on the map it
    // names: mapIndex as in its record, -2 its map file, -10 and below the
    // map with no mission events.
    void startMission(const char* name, int32_t mapIndex);
    // The loaded campaign again from its first mission; with no mission the
    // main screen.
    void restartMission();

    // ---- The evaluator (event_evaluator.cpp): mode 0 from the world tick
    // each tick, 2 once at the mission start.
    void evaluateEvents(int32_t mode);

    // ---- Services of the objectives and drops (their issues).
    // A won mission recorded for the campaign.
    void recordMissionWon();
    // The arrival lists from the cast settings (modes 1-4).
    void setUpCharacterArrivals(int32_t mode);
    // ---- The carry-over applied at a mission start (carry_over.cpp).
    // The carried credits, player value and goods, within the mission's
    // limits.
    void applyCarriedGoods();
    // The carried reserves and colonists on a saved settlement.
    void applyMissionStartValues();
    // The CastIds the current mission takes part with that the local
    // roster lacks; the briefing shows them. *count of them into list.
    void listNewCastMembers(int32_t (&list)[CAST_SETTINGS], int32_t* count) const;
    // ---- The objective list (objective_list.cpp): the live events listed
    // by collectObjectives, their count in objectivesListed (block 4022).
    int32_t objectiveEvents[MISSION_EVENTS] = {};
    // Draws the list at (x, y) at a translucency level; compact leaves out
    // the header and the targets. The y below the last line.
    int32_t drawObjectiveList(int32_t x, int32_t y, int32_t level, int32_t compact);
    // count units of a drop-table row falling at the tile (x, y).
    void launchDrop(int32_t x, int32_t y, int32_t isPeep, int32_t kind, int32_t count, int32_t row);

    // ---- The rest of the mission's frame and tick.
    void runAdvisorPopup();
    // Before a load: for a map the map-only objective word becomes 0, for a
    // saved game the saved-game objective word -1; the two objective words
    // the loader resets become 0.
    void prepareObjectivesForLoad(int32_t isMap);
    // The carried record of a cast id, or for player 3's colonists that
    // player's; null when the carry-over holds none for it.
    const CharacterPreset* characterPreset(int32_t castId) const;
    const CharacterPreset* player3CharacterPreset(int32_t castId) const;
    // The objectives of the mission collected for the bridge's objectives
    // page, each time the bridge opens.
    void collectObjectives();
    // Whether the mission lets colonists train skill k (0-18, TrainingCode
    // 138 + k); 0 for any other k.
    int32_t isSkillAllowed(int32_t skill) const;
    // ---- Falling drops (falling_drops.cpp).
    void updateDrops();
    // The blips around the radar's centre for its sweep position 1-32.
    void drawDrops(int32_t x, int32_t y, int32_t sweep);
    void clearDrops();

    // ---- Day hooks and pop-ups (day_hooks.cpp, advisor_popups.cpp).
    void runDayHookCountdown();
    void scheduleDayHook(int32_t hook);
    // Queue an advisor pop-up presented by the corporate boss or by one of
    // the three presenting characters; ignored while the tutorial runs or
    // another pop-up is pending, dropped when its jingle cannot play.
    void queuePopupBoss(int32_t speechId) { queuePopup(POPUP_BOSS, speechId); }
    void queuePopupOrla(int32_t speechId) { queuePopup(POPUP_ORLA, speechId); }
    void queuePopupBrann(int32_t speechId) { queuePopup(POPUP_BRANN, speechId); }
    void queuePopupKeld(int32_t speechId) { queuePopup(POPUP_KELD, speechId); }

private:
    void queuePopup(uint16_t style, int32_t speechId);
};

extern MissionManager gMissionManager;

// The average mood (0-100) of the live members of the player's roster who
// have not departed; 0 with none.
int32_t averageRosterMood(int32_t player);

// The tutorial's lesson over the tutorial map: a message box with a text
// and a spoken line, an arrow and tile highlights, the interface's locks,
// and a script of 70 steps that waits for the player step by step
// (tutorial_controller.cpp, tutorial_script.cpp). It is interface state and
// is not saved; what it changes in the world goes through
// CHORE_TUTORIAL_STEP inside the world tick (tutorial_world_changes.cpp),
// and the words below marked "simulation" are written only there.
constexpr int32_t TUTORIAL_STEP_COUNT = 70;
constexpr int32_t TUTORIAL_HIGHLIGHTS = 3;
constexpr int32_t TUTORIAL_FADE_STEPS = 32;
enum TutorialPhase : int32_t {
    TUTORIAL_ENTER = 0,
    TUTORIAL_TEST = 1,
    TUTORIAL_LEAVE = 2,
    TUTORIAL_STOP = 3,
};

class TutorialController {
public:
    // The peep-line word: while the tutorial runs with this at 0 the
    // colonists say only a few lines of their own; steps 40 and 67 raise
    // it, step 41 lowers it.
    int32_t voiceLinesUnrestricted = 0;
    // Simulation: the step of the script the world has reached (bikes give
    // no rides before step 47). Saved with the session's words (block 3210).
    int32_t step = 0;
    // Simulation: the two tile flags. While the tutorial runs with the
    // oxygen flag (tile flag B, step 3) the oxygen plants work as if
    // manned; with the forced-station word (tile flag A, steps 4-5) a
    // bridge station counts as manned. Saved with the session's words.
    int32_t oxygenFlag = 0;
    uint32_t forcedStation = 0;
    // The tiles the tutorial points at (slots; marked with TileFlag2
    // 0x1000000 while set), the colour of each marker and the string of
    // section 229 shown over it (0 none). Drawn only.
    int32_t highlightSlots[TUTORIAL_HIGHLIGHTS] = {};
    int32_t highlightColours[TUTORIAL_HIGHLIGHTS] = {};
    int32_t highlightLabels[TUTORIAL_HIGHLIGHTS] = {};
    // The interface's locks while the tutorial runs, by the script's enable
    // flag n at [n - 1]: 1 view scrolling and minimap clicks, 2 structure
    // clicks, 3 the main bar's and the bridge's page buttons, 4 the clicks
    // on peeps and structures (the click-block counter: above 0 every such
    // click is refused, below 0 only the second colonist may be clicked,
    // else only the first), 5 the selected colonist's panel. 0 locks
    // nothing.
    int32_t enableFlags[5] = {};
    // What the player did in the current step: the view was scrolled by
    // the edge scroll, and the build item last placed (0 none). The
    // interface sets them; the script's tests read and clear them.
    int32_t scrolled = 0;
    int32_t placed = 0;
    // The main bar's 13 build buttons the tutorial lets the player use; a
    // mission start raises them all before the script recomputes them.
    int32_t buttonFlags[13] = {};

    // ---- The script's own state (interface).
    int32_t scriptStep = 0;  // 0-69, 70 after the last
    int32_t fade = 0;  // 0 fully shown, 32 hidden
    uint32_t fadeStart = 0;
    int32_t fadeDirection = 0;  // 0 fading in, 1 fading out or hidden, 2 hidden with the next step waiting
    uint32_t stepStart = 0;
    int32_t heading[2] = {};  // text section and string, 0 none
    int32_t body[2] = {};
    int32_t pendingLine = 0;
    int32_t speaking = 0;
    uint32_t speechStart = 0;
    int32_t buttonMode = 0;  // 0 none, 1 OK, 2 two buttons
    int32_t pendingButtonMode = 0;
    int32_t arrowX = 0;  // 0: no arrow
    int32_t arrowY = 0;
    int32_t arrowDirection = 0;
    int32_t boxOffsetX = 0;
    int32_t boxOffsetY = 0;
    int32_t centredText = 0;
    int32_t buttonPressed = 0;  // 1 OK or the first of two, 2 the second
    int32_t lineFinished = 0;
    // The enter chore of a step entered outside the world tick (by start),
    // and the stop chore, both run by the next update.
    int32_t enterChorePending = 0;
    int32_t stopPending = 0;
    // A test asked for its step's test chore once (step 48's late offer).
    int32_t testChoreWanted = 0;
    // Where the tutorial's box is shown.
    int32_t dialogId = 0;
    // Test hook: told of every tutorial chore the controller runs.
    void (*choreObserver)(int32_t step, int32_t phase) = nullptr;

    // Colonist n (1 or 2) of the script: the first or second colonist of
    // the local player's roster that is still there (its serial matching);
    // 0 when there is none.
    int32_t designatedColonist(int32_t n) const;

    void drawPointerArrow();
    // Begins the tutorial's script; refused (false) in a network session.
    bool start();
    // Ends the tutorial before its script is done: the box closes at once,
    // the next tick's stop chore clears the running flag.
    void stop();
    // Every in-game tick: the fade, the line, the script's step.
    void update();
    // The world changes of the script's step in a phase (0 enter, 1 test,
    // 2 leave, 3 stop) for the player: only through CHORE_TUTORIAL_STEP.
    void applyWorldChanges(int32_t step, int32_t phase, int32_t player);
    // The main bar's buttons the script allows: all 13, then each build
    // category whose list the mission allows nothing of goes off.
    void updateButtonFlags();

    // The script: phase 0 enter, 1 test (1 when done), 2 leave.
    int32_t runStep(int32_t phase);
    void enterStep();
    void drawMessageBox(int32_t x, int32_t y, int32_t width, int32_t height);
    void onButton(int32_t button);
    void drawButton(int32_t button);
    void setHighlight(int32_t slot, int32_t index, int32_t colour, int32_t label);
    void clearHighlight(int32_t index);
    void clearAllHighlights();
    // The arrow pointing down (0), up (1), right (2) or left (3) at (x, y).
    void setPointer(int32_t x, int32_t y, int32_t direction);
    void hidePointer() { arrowX = 0; }
    void showBox();
    void hideBox();
    void playLine(int32_t line);
    void stopLine();
    // 1 when more than ms have passed since the step began.
    int32_t elapsed(uint32_t ms) const;

private:
    void runChore(int32_t phase);
};

// The speech file of a tutorial line 1-67; null for any other.
const char* tutorialLineFile(int32_t line);

extern TutorialController gTutorialController;
