#pragma once
// The peep manager: every peep and robot of the running map, the colonist
// names with their character templates, the creature spawn points and the
// interface's selection words.
#include <cstdint>

#include "peeps/peep_record.h"

constexpr int32_t COLONIST_NAME_SLOTS = 40;
constexpr int32_t COLONIST_NAME_BYTES = 100;
// Registered colonist names go in slots 0-33; 34-39 are the visitors'.
constexpr int32_t MOST_COLONIST_NAMES = 34;
constexpr int32_t CHARACTER_TEMPLATE_WORDS = 414;
constexpr int32_t SPAWN_POINT_SLOTS = 100;
constexpr int32_t TROOPER_LIST_SLOTS = 12;
// Occupants a cell's list holds.
constexpr int32_t CELL_LIST_MOST = 5;

// The values of a character of kinds 1-40, 1656 bytes.
struct CharacterTemplate {
    int32_t words[CHARACTER_TEMPLATE_WORDS];
};
static_assert(sizeof(CharacterTemplate) == 1656);

// A cell that keeps producing lava beetles.
struct SpawnPoint {
    int32_t cell;
    int32_t countdown;  // ticks to the next spawn
};
static_assert(sizeof(SpawnPoint) == 8);

// A choice made on the social icons over a peep: the selected colonist
// (the sender) and the peep under the icons (the target). The interface
// issues it as a command; carryOutSocialChoice does it at the due tick.
enum SocialChoiceKind : int32_t {
    SOCIAL_CHOICE_NONE = 0,
    SOCIAL_CHOICE_TALK = 1,
    SOCIAL_CHOICE_ENCOUNTER = 2,
    SOCIAL_CHOICE_OUTING = 3,  // with an outing kind 0-6
};
struct SocialChoice {
    int32_t kind = SOCIAL_CHOICE_NONE;
    int32_t outingKind = 0;
    int32_t sender = 0;
    uint32_t senderSerial = 0;
    int32_t target = 0;
    uint32_t targetSerial = 0;
};
constexpr int32_t OUTING_KINDS_OFFERED = 7;

struct PairingRequest {
    int32_t first = 0;
    uint32_t firstSerial = 0;
    int32_t second = 0;
    uint32_t secondSerial = 0;
    int32_t progress = 0;
};

class PeepManager {
public:
    uint32_t livePeepCount = 0;
    uint32_t liveRobotCount = 0;
    uint32_t peepSlotBound = 0;   // highest used peep slot + 1
    uint32_t robotSlotBound = 0;  // the same for robots
    PeepRecord peeps[PEEP_SLOTS] = {};
    RobotRecord robots[ROBOT_SLOTS] = {};
    uint16_t colonistNameCount = 0;
    // Zero-terminated; slot k belongs to PeepKind k + 1.
    char colonistNames[COLONIST_NAME_SLOTS][COLONIST_NAME_BYTES] = {};
    CharacterTemplate characterTemplates[COLONIST_NAME_SLOTS] = {};  // kinds 1-40
    // The selection words the in-game interface writes.
    int32_t selectedPeep = 0;  // 0 none
    uint32_t selectedPeepSerial = 0;
    int32_t peepSelectionActive = 0;
    int32_t alternateIconFlag = 0;
    int32_t socialTargetPeep = 0;  // where the player sent a colonist for a social choice
    uint32_t socialTargetSerial = 0;
    int32_t socialSenderPeep = 0;  // that colonist
    uint32_t socialSenderSerial = 0;
    int32_t outingsMenuOpen = 0;
    int32_t selectionWord9 = 0;
    int32_t selectionPanelOpen = 0;
    SpawnPoint spawnPoints[SPAWN_POINT_SLOTS] = {};
    uint32_t spawnPointCount = 0;
    // Live troopers of every owner, refilled by each peep pass.
    uint32_t trooperList[TROOPER_LIST_SLOTS] = {};
    uint32_t selectedTrooperCount = 0;
    // The blast counter every hyrascus shares: 0 while none blasts, then
    // 1-299 through a blast. Saved in a block of its own.
    int32_t hyrascusBlastCounter = 0;

    PeepManager();

    // ---- Records ----------------------------------------------------------------
    // A peep of the kind in the first free slot 1-499; 0 when all are taken
    // or the kind has no definition or is a robot kind.
    int32_t createPeep(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t kind);
    // A robot of a robot kind in the first free slot 1-199; 0 otherwise.
    int32_t createRobot(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t kind);
    void deletePeep(int32_t slot);
    void deleteRobot(int32_t slot);
    // The record in a slot, or null when the slot is out of range or free.
    // Every slot read from a record goes through these.
    PeepRecord* peepInSlot(int32_t slot);
    RobotRecord* robotInSlot(int32_t slot);
    // The record of a slot 1-499 (1-199) whatever it holds; null otherwise.
    PeepRecord* peepRecord(int32_t slot) { return slot > 0 && slot < PEEP_SLOTS ? &peeps[slot] : nullptr; }
    RobotRecord* robotRecord(int32_t slot) { return slot > 0 && slot < ROBOT_SLOTS ? &robots[slot] : nullptr; }

    // ---- Queries ----------------------------------------------------------------
    // Average happiness of the player's live colonists (kinds below 35 and
    // the android), 0 when none.
    int32_t averageColonistMood(int32_t player);
    // Roster members not dead; those with the condition flag; with health
    // below 2500; with a level above 0 in the training.
    int32_t countLivingColonists(int32_t player);
    int32_t countLivingColonistsWithCondition(int32_t player);
    int32_t countUnhealthyColonists(int32_t player);
    int32_t countColonistsWithTraining(int32_t player, int32_t trainingCode);
    // Peeps in any state but free of the owner whose kind copy is the kind.
    int32_t countPeepsOfKind(int32_t owner, int32_t kind);
    // The player's roster member (serial still valid) whose character has
    // the cast id; 0 when none.
    int32_t findRosterPeepByCastId(int32_t player, int32_t castId);
    // The nearest live colonist (below 35 or the android) outside
    // structures and walking, by squared tile distance; the nearest live
    // robot. 0 when none.
    int32_t findNearestColonist(int32_t x, int32_t y);
    int32_t findNearestRobot(int32_t x, int32_t y);
    // As findNearestColonist, but a peep in any state but free counts, and
    // only within the radius (peep_spare_operations.cpp).
    int32_t findNearestColonistWithin(int32_t x, int32_t y, int32_t radius);
    // The live peep of kind 47 or 52 nearest by axis distance (tiles) to the
    // point, standing where the player's base-distance map is set, within
    // nearest..farthest; and whether one peep (slot and serial) is such.
    int32_t findBandTarget(int32_t player, int32_t x, int32_t y, int32_t nearest, int32_t farthest);
    int32_t isPeepInBand(int32_t slot, uint32_t serial, int32_t player, int32_t x, int32_t y, int32_t nearest,
                         int32_t farthest);

    // ---- Cell lists ---------------------------------------------------------------
    // At most five occupants a cell, by slot; hidden and concealed peeps
    // are not listed. Linking staggers the walkers of the cell.
    void linkPeepIntoCell(int32_t slot, int32_t cell);
    void unlinkPeepFromCell(int32_t slot, int32_t cell);
    void linkRobotIntoCell(int32_t slot, int32_t cell);
    void unlinkRobotFromCell(int32_t slot, int32_t cell);

    // ---- Passes' helpers, clearing and loading ----------------------------------
    // A peep fading out: one level more, or state 3 once fully faded.
    void fadeOutStep(int32_t slot);
    void clearAllPeeps();
    void clearAllRobots();
    // Every name and the count cleared, and the characters' sprite sets
    // dropped.
    void clearColonistNames();
    // The cast values of a CastId into template kind - 1 (nothing for 0).
    void copyCastAttributes(int32_t templateIndex, int32_t castId);
    // Names, sprite sets and templates of the visitor kinds 35-40.
    void setUpVisitorKinds();

    // ---- Characters -----------------------------------------------------------------
    // The PeepKind 1-34 of a colonist's name, registering a name not seen
    // yet with its sprite sets and template; 0 when 34 names are taken or
    // the name is not a safe name of fewer than 100 bytes.
    int32_t registerColonistName(const char* name);
    // The name of a peep's character; "" for slot 0, a free slot or a kind
    // above 40.
    const char* getPeepName(int32_t slot);

    // ---- Needs and relations ----------------------------------------------------------
    // The local player's colonists get low needs (a mission action): the
    // roster of the player given, which the mission action should name so
    // that both machines of a network game reset the same one.
    void resetLocalColonistNeeds();
    void resetColonistNeedsOf(int32_t player);
    // Per tick, right after the peep pass: every 18 ticks the mood drift of
    // the rosters' relationships, then the needs of every person.
    void updateColonistNeedsAndRelations();
    // A peep that has just joined its owner's roster: its relationships
    // with the other members, both ways, from the mission's presets or the
    // characters' affinities.
    void seedRelationships(int32_t slot);
    // The meeting of an initiator with another: kind on the initiator, the
    // outcome on the other, and their reactions.
    void startEncounter(int32_t initiator, int32_t other, int32_t kind, int32_t outcome);
    void setMeetingReactions(int32_t initiator, int32_t other, int32_t kind, int32_t outcome);
    // A chat of the two: their line queues by their moods.
    void startChat(int32_t initiator, int32_t other, int32_t forced);
    void startChatUnforced(int32_t initiator, int32_t other) { startChat(initiator, other, 0); }
    // The proposer asks the invitee out (outing kind 0-7); the invitee's
    // answer is settled at once.
    void proposeOuting(int32_t proposer, int32_t invitee, int32_t outingKind);
    // The peep's comment on a structure it is sent to (voice line 15-18).
    void sayOpinionOfBuilding(int32_t line, int32_t peep, int32_t structure);
    // Meeting tiles for the two peeps; 1 when found.
    int32_t findMeetingPlace(int32_t a, int32_t b);
    // The developer panel's meeting of a with b of a kind (0 or below: the
    // default kind); 1 when a meeting place was found and it started.
    int32_t arrangeMeeting(int32_t a, int32_t b, int32_t kind);
    // After a load has been checked and the map comes into play: binds
    // every record to its kind again, brings records of older versions up
    // to date and clears the presentation words.
    void relinkAfterLoad(uint32_t version);

    // ---- Passes (peep_passes.cpp) -----------------------------------------------
    // Once a tick, in this order: the peep pass, the needs and relations,
    // the robot pass, the lava-beetle spawn points.
    void updatePeeps();
    void updateRobots();
    // The session's periodic hook and the meetings' mood change: nothing.
    void sessionHook() {}
    void applyMoodDelta(int32_t, int32_t) {}

    // ---- Targets and destinations (attack_targets.cpp) -------------------------
    // Follows the peep's tracked target: its aim point, or dropped when
    // gone, dead or (not a structure) out of the range min..max.
    void refreshPeepTarget(int32_t slot, int32_t minDistance, int32_t maxDistance, int32_t ignored);
    // Whether some live peep or robot walks to the cell's tile.
    bool isCellADestination(int32_t cell);
    bool isPeepHeadingToCell(int32_t cell);
    bool isRobotHeadingToCell(int32_t cell);
    // Live robots that have picked the deposit (a vegetation slot).
    int32_t countRobotsOnDeposit(int32_t vegSlot);

    // ---- Creatures (spawn_points.cpp) -----------------------------------------
    void runLavaBeetleSpawnPoints();
    // The placement command's spawn point for a placed lava beetle; false
    // when 100 exist.
    bool registerLavaBeetleSpawnPoint(int32_t cell);
    // The kind-51 creature within 40 steps of the pixel point, or a new one
    // of owner 0; 0 when the array is full.
    int32_t spawnCreature51At(int32_t x, int32_t y, int32_t height);
    // A colonist of the mission player's roster (player 1 on every
    // machine) that is live, not dying and not in activity 26, 226, 297 or
    // 298, by one main-cursor draw; 0 when none qualifies (then nothing is
    // drawn).
    int32_t pickRandomLocalColonist();
    int32_t canProtoraptorAppear();
    int32_t canOroxAppear();
    void clearOroxBaseFlags();
    // Saves of versions below 204: the oroxes tied to the base while
    // player 0 owns one.
    void setOroxBaseFlags();

    // ---- Social choices (peep_social.cpp) ---------------------------------------
    // The choice clicked on the social icons in this frame, for the
    // interface to issue; it changes nothing in the simulation by itself.
    SocialChoice clickedSocialChoice;
    // The pairing request a click on a second colonist makes while one is
    // picked (the peep-setting chore's operation 8): the clicked colonist,
    // the picked one, each with its serial, and the progress the colonists
    // make on it. A stale serial counts as no request.
    PairingRequest pairingRequest;
    // The command's work at its due tick on every machine: refused (false,
    // nothing changed) unless both peeps are live with their serials, the
    // sender is a named colonist of the issuing player and, for an outing,
    // the target is on the sender's roster and the kind is 0-6.
    bool carryOutSocialChoice(int32_t issuingPlayer, const SocialChoice& choice);

    // Back to the state after construction, without a large temporary.
    void reset();
};

extern PeepManager gPeepManager;
// The slot each pass is updating; behaviours may read them during it.
extern int32_t gPeepPassCursor;
extern int32_t gRobotPassCursor;

// The CastId 1-26 of a character name by exact match, 0 when none.
int32_t castIdOfName(const char* name);

// The meeting kinds of the developer panel's arranged meetings: the other
// peep listens (12), and the kind when none is chosen (5).
int32_t meetingOutcomeForKind(int32_t kind, int32_t unused);
int32_t defaultMeetingKind();
// Whether a peep may stand in a meeting on the cell: an operating floor, the
// bridge or an operating corridor.
int32_t isWalkThroughStructureCell(int32_t cell);
// The cell b when it is a walk-through cell beside a in a's zone, else a
// walk-through cell two steps from a whose middle cell is in a's zone; 0
// when none (or a itself is not walk-through).
int32_t findCorridorCellBeside(int32_t cellA, int32_t cellB);
