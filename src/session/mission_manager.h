#pragma once
// Missions and campaigns.
#include <cstdint>

#include "session/mission_event_words.h"

// Build availability flags, one per BuildItemId.
constexpr int32_t BUILD_AVAILABILITY_FLAGS = 560;

// The scenario's deadline on the game clock.
struct ScenarioDeadline {
    uint16_t day = 0;
    uint16_t hour = 0;
};

// Who presents an advisor pop-up.
enum PopupPresenter : int32_t {
    PRESENTER_NONE = -1,
    PRESENTER_BOSS = 0,
    PRESENTER_VENUS = 1,
    PRESENTER_STIG = 2,
    PRESENTER_TAMI = 3,
};

constexpr int32_t SCENARIO_NAME_BYTES = 100;
constexpr int32_t TRADE_PAIR_KINDS = 35;

// What a mission sets for a character of the cast (by CastId 0-26) when it
// joins a roster: its relationships and meeting flags towards every other
// cast id, its training and its first jobs.
constexpr int32_t PRESET_CAST_IDS = 27;
constexpr int32_t PRESET_TRAINING_ENTRIES = 20;
constexpr int32_t PRESET_JOB_WORDS = 4;
struct CharacterPreset {
    uint32_t present = 0;  // not 0: the mission has a preset for this cast id
    int32_t relationships[PRESET_CAST_IDS] = {};
    int32_t training[PRESET_TRAINING_ENTRIES] = {};
    int32_t trainingProgress[PRESET_TRAINING_ENTRIES] = {};
    int16_t jobWords[PRESET_JOB_WORDS] = {};  // WorkCategory: the current job first
    uint8_t meetFlags[PRESET_CAST_IDS] = {};
};

// The mission's settings for the planet's plant life, set by its event
// actions: hydromorphus spreading (0 off, 1 normal, 2 and 3 the regulated
// regime, which the plants switch between themselves), spineweed pace (0,
// 1 twice, 2 four times as fast), lupulus spreading (0 off, 2 seven times as
// fast), veronica pace (0 twice as slow, 2 twice as fast) and the
// difficulty (the veronica's seed chance: 25 % at 0, 75 % at 1, else 100 %).
struct VegetationSettings {
    int32_t hydromorphusMode = 1;
    int32_t spineweedPace = 0;
    int32_t lupulusMode = 1;
    int32_t veronicaPace = 1;
    int32_t difficulty = 1;
};

// One slot of the mission's objective bar: in use above 0, with the value
// reached and the value aimed at.
struct ObjectiveSlot {
    int16_t inUse = 0;
    int32_t current = 0;
    int32_t target = 0;
};
constexpr int32_t OBJECTIVE_SLOTS = 20;

class MissionManager {
public:
    // The objective bar's slots. TODO: filled from the mission's objectives
    // by the mission start and the event evaluator (world tick and missions).
    ObjectiveSlot objectiveSlots[OBJECTIVE_SLOTS];
    // The mission word that keeps Tab from hiding the interface.
    int16_t interfaceLock = 0;
    // The mission's landscape theme less one (block 4019); a saved game
    // brings its theme back with it.
    int16_t landscapeTheme = 0;
    // The live mission's availability of each build item: 0 not allowed, 1 allowed.
    uint16_t buildAvailability[BUILD_AVAILABILITY_FLAGS];
    ScenarioDeadline scenarioDeadline;
    // Chooses the deadline strip's caption: 0 or less, 1, 2 and more.
    int32_t deadlineCaptionMode = 0;
    // The mission's number within its campaign, from 0: the current
    // campaign mission's index.
    int32_t missionNumber = 0;
    // The training places the mission has left for the training dialog.
    // TODO: set by the mission start and saved with the mission's words
    // (the missions issue, block 3211).
    int32_t trainingPlacesLeft = 0;
    // The current mission's periodic grant, paid with the wages (a signed
    // 16-bit mission word, block 4018), and the one-shot flag of the first
    // mission's hour test. TODO: their saved places with the mission's
    // words (the missions issue).
    int16_t periodicGrant = 0;
    uint16_t firstMissionOneShot = 0;
    // Mission switches: players 3 and 4 receive colonists only while the
    // first is set; transporters and monoliths work only while the second
    // is; a power boost of 1 doubles the bridge's power refill. TODO: set by
    // the mission start and its event actions and saved with the mission's
    // words (block 3211, the missions issue).
    uint32_t computerPlayersSwitch = 0;
    uint32_t artefactSwitch = 0;
    uint32_t powerBoost = 0;
    // The relationship preset mode the arrivals seed with, and whether the
    // preset was cleared. TODO: saved with the carry-over's player value
    // (block 4017, the objectives issue).
    int32_t relationshipPresetMode = 0;
    uint32_t relationshipPresetCleared = 0;
    char scenarioName[SCENARIO_NAME_BYTES] = {};
    uint16_t eventWords[MISSION_EVENT_WORDS] = {};
    // The running mission's reserve setting: at 0 the settlement draws its
    // two reserves at three quarters of the rate. And its transporter
    // switch: while 0 the transporters show nothing of the map around them.
    // TODO: set by the mission start and its event actions, and saved with
    // the mission's words (the missions work).
    uint32_t reserveSetting = 0;
    uint32_t transporterSwitch = 0;
    // The hive switch: while 0 no alien hive structure does anything. And
    // the mission-started flag, from which on the hive's breathers earn gas.
    // TODO: set by the mission start and its event actions, and saved with
    // the mission's words (the missions work).
    uint32_t hiveSwitch = 0;
    uint32_t missionStarted = 0;
    // 1 while every power plant shows its alarm light; a mission hook
    // raises it and, 1600 ticks later, staggers the plants and lowers it.
    // TODO: raised and lowered by the missions' event hooks.
    int16_t plantAlarm = 0;
    // TODO: set by the mission start and its event actions, and saved with
    // the mission's words (the missions work).
    VegetationSettings vegetationSettings;
    // The advisor pop-up waiting to be shown: 0 when none.
    int32_t pendingPopupId = 0;
    int32_t pendingPopupPresenter = PRESENTER_NONE;
    // The character presets of the running mission, and the second set for
    // player 3's colonists, by CastId.
    // The live mission's trade pairs by goods kind 0-34: buying allowed,
    // selling allowed. TODO: copied from the mission when it becomes the
    // live one and saved as block 4006 (the missions issue); until then
    // every kind may be bought and sold, as a new mission's defaults have it.
    uint16_t tradePairs[TRADE_PAIR_KINDS][2];
    CharacterPreset characterPresets[PRESET_CAST_IDS];
    CharacterPreset player3CharacterPresets[PRESET_CAST_IDS];

    MissionManager();

    void scanCampaignFiles();
    void runAdvisorPopup();
    // Before a load: for a map the map-only objective word becomes 0, for a
    // saved game the saved-game objective word -1; the two objective words
    // the loader resets become 0.
    void prepareObjectivesForLoad(int32_t isMap);
    // The mission's preset for a cast id, or for player 3's colonists the
    // second set's; null when the mission has none for it.
    const CharacterPreset* characterPreset(int32_t castId) const;
    const CharacterPreset* player3CharacterPreset(int32_t castId) const;
    // Rebuilds the structure availability flags from the mission's settings.
    void applyAvailabilitySettings();
    // Non-zero when the mission allows the build item; everything is allowed
    // in the map editor (state 12).
    int32_t isStructureAllowed(int32_t item) const;
    // A new mission's two default events.
    void setDefaultEvents();
    // The objectives of the mission collected for the bridge's objectives
    // page, each time the bridge opens.
    void collectObjectives();
    // Whether the mission lets colonists train skill k (0-18, TrainingCode
    // 138 + k); 0 for any other k.
    int32_t isSkillAllowed(int32_t skill) const;
    // The world tick's mission steps: the event evaluator (mode 0 every
    // tick), the falling drops, the day hooks' countdown, and the day hook
    // the scheduler starts on a day change.
    void evaluateEvents(int32_t mode);
    void updateDrops();
    void runDayHookCountdown();
    void scheduleDayHook(int32_t hook);
    // At a mission's start: the mission flags and every live event's fired
    // word cleared, the evaluator armed and run once.
    void rearmEvents();
    // Queue an advisor pop-up presented by the corporate boss or by one of
    // the three presenting characters; ignored while the tutorial runs or
    // another pop-up is pending.
    void queuePopupBoss(int32_t popupId) { queuePopup(PRESENTER_BOSS, popupId); }
    void queuePopupVenus(int32_t popupId) { queuePopup(PRESENTER_VENUS, popupId); }
    void queuePopupStig(int32_t popupId) { queuePopup(PRESENTER_STIG, popupId); }
    void queuePopupTami(int32_t popupId) { queuePopup(PRESENTER_TAMI, popupId); }

private:
    void queuePopup(int32_t presenter, int32_t popupId);
};

extern MissionManager gMissionManager;

class ObjectiveBar {
public:
    // Set by the bar's draw while the mouse is over one of its icons.
    int32_t mouseOverIcon = 0;

    void draw(int32_t x, int32_t y);
    // Every in-game tick: the icons laid out from the objective slots.
    void layout();
    // Whether the mouse is over one of the shown objective icons; the world
    // draw then lets nothing on the map be picked.
    bool isMouseOverIcon();
};

extern ObjectiveBar gObjectiveBar;

class TutorialController {
public:
    // Set and cleared by some steps of the tutorial script; while the
    // tutorial runs with this at 0 the colonists say only a few lines.
    int32_t voiceLinesUnrestricted = 0;
    // The step of the tutorial script the player has reached; bikes give
    // no rides before step 47. Saved with the session's words (block 3210).
    // TODO: advanced by the tutorial controller.
    int32_t step = 0;
    // While the tutorial runs with this set, the oxygen plants work as if
    // manned; with the forced-station word a bridge station counts as
    // manned. Both are saved with the session's words (block 3210).
    // TODO: raised and lowered by the tutorial script's steps.
    int32_t oxygenFlag = 0;
    uint32_t forcedStation = 0;
    // The two tiles the tutorial points at (slots; among the tiles marked
    // with TileFlag2 0x1000000), the colour of each marker and the string
    // of section 229 shown over it (0 none).
    int32_t highlightSlots[2] = {};
    int32_t highlightColours[2] = {};
    int32_t highlightLabels[2] = {};
    // The interface's locks while the tutorial runs, by the script's enable
    // flag n at [n - 1]: 1 view scrolling and minimap clicks, 2 structure
    // clicks, 3 the main bar's and the bridge's page buttons, 4 the clicks
    // on peeps and structures (the click-block counter: above 0 every such
    // click is refused, below 0 only the second colonist may be clicked,
    // else only the first), 5 the selected colonist's panel. 0 locks
    // nothing. TODO: set by the script's steps (the tutorial issue).
    int32_t enableFlags[5] = {};
    // What the player did in the current step: the view was scrolled by
    // the edge scroll, and the build item last placed (0 none). The
    // interface sets them; the script's tests read and clear them.
    int32_t scrolled = 0;
    int32_t placed = 0;

    // Colonist n (1 or 2) of the script: the first or second colonist of
    // the local player's roster that is still there; 0 when there is none.
    int32_t designatedColonist(int32_t n) const;

    void drawPointerArrow();
    // Every in-game tick: the script's step.
    void update();
    // The world changes of the script's step in a phase (0 enter, 1 test,
    // 2 leave, 3 stop) for the player: only through CHORE_TUTORIAL_STEP.
    void applyWorldChanges(int32_t step, int32_t phase, int32_t player);
    // The main bar's buttons the script allows, from the first mission's
    // hour test.
    void updateButtonFlags();
};

extern TutorialController gTutorialController;
