#pragma once
// The records of peeps (colonists, visitors, creatures, troopers) and of
// robots. Both begin with the map-object header; a robot's first 1716
// bytes are laid out as a peep's, so the shared operations serve both.
#include <cstddef>
#include <cstdint>

#include "gfx/part_animation.h"
#include "peeps/peep_kinds.h"
#include "peeps/world_object.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// Peep records 1-499 and robot records 1-199; slot 0 is never used.
constexpr int32_t PEEP_SLOTS = 500;
constexpr int32_t ROBOT_SLOTS = 200;
constexpr int32_t ROBOT_PARTS = 18;
// The saved images of the records.
constexpr size_t PEEP_SAVED_BYTES = 1716;
constexpr size_t ROBOT_SAVED_BYTES = 3564;
// A path holds at most 800 four-bit codes in 400 bytes.
constexpr int32_t PATH_MAX_CODES = 800;
constexpr int32_t PATH_CODE_BYTES = 400;
// Training levels are kept for TrainingCode 138-157; 157 is never read.
constexpr int32_t FIRST_TRAINING_CODE = 138;
constexpr int32_t TRAINING_ENTRIES = 20;
// The relationships and meeting bytes are by roster slot.
constexpr int32_t PEEP_ROSTER_SLOTS = 40;
// The character-template word that holds a peep's cast id.
constexpr int32_t TEMPLATE_PARAM_CAST_INDEX = 10;
// The players whose counters the people keep (0-4).
constexpr int32_t PEEP_PLAYER_SLOTS = 5;

// The header's state for peeps and robots.
enum PeepState : uint16_t {
    PEEP_FREE = 0,
    PEEP_NEW = 1,        // created this tick; the next pass makes it live and runs it
    PEEP_LIVE = 2,
    PEEP_TO_DELETE = 3,  // deleted by the next pass
    PEEP_FADING_OUT = 8, // raised to 3 once its fade is complete
};

// pathState.
enum PathState : uint16_t {
    PATH_NONE = 0,      // no path, or arrived
    PATH_WALKING = 2,
    PATH_FINISHED = 3,  // behaviours: arrived
};

// placementMode.
enum PlacementMode : uint16_t {
    PLACED_OUTSIDE = 0,
    PLACED_INSIDE = 1,
    PLACED_INSIDE_AT_TILE = 2,
};

// fadeFlags.
enum FadeFlag : uint16_t {
    FADE_FLAG_IN = 1,
    FADE_FLAG_OUT = 2,
    FADE_FLAG_HOLD = 4,
    FADE_FLAG_IN_AND_HOLD = 8,
    FADE_FLAG_OUT_AND_HOLD = 16,
    FADE_FLAG_REFRESH_PART = 32,
};

// Special pendingOrderStructure values.
constexpr int16_t ORDER_WALK_TO_TILE = -1;
constexpr int16_t ORDER_STRUCTURE_59 = -2;
constexpr int16_t ORDER_STRUCTURE_65 = -3;

// The least and the greatest of six numbers.
int32_t minOfSix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
int32_t maxOfSix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);

struct ColonistTick;

class PeepRecord : public WorldObject {
public:
    // What the world draw leaves in the record; saved as 0.
    int16_t screenX;  // screen position of the sprite's drawing origin; 0, 0 not drawn
    int16_t screenY;
    uint16_t drawListWords[4];  // image width, height, visibility countdown, global image
    int16_t subTileOffsetX;  // the screen offset inside the tile, by the view rotation
    int16_t subTileOffsetY;

    // The sprite's anchor and fade.
    int16_t anchorX;  // anchor of the sprite's graphics set
    int16_t anchorY;
    int16_t fadeLevel;  // 0 drawn ... 32 invisible
    int16_t fadeStep;  // while not 0 the pass fades the peep instead of running it
    // Hits a defence gun still makes on the peep or robot before its hit
    // sound plays again: a header word the people leave free.
    int16_t& defenceHitCounter() { return reinterpret_cast<int16_t&>(classWords136[0]); }

    // The walking block.
    int16_t destX;  // destination of the last walkTo; a refused step re-plans to it
    int16_t destY;
    int16_t pathStartX;  // the tile the stored path starts from
    int16_t pathStartY;
    int32_t destCell;
    int32_t pathStartCell;
    uint16_t pastMidStep;  // 1 once the step passed its switch point: tile and cell are the next
    int16_t stepTileX;  // the tile the current step leads to
    int16_t stepTileY;
    int32_t stepCell;
    int16_t targetX;  // tile of the last walk order
    int16_t targetY;
    uint16_t stepDelayExtra;  // extra ticks between moves while walkers share a cell
    uint16_t pathState;  // PathState
    int16_t subStep;  // pixels into the current step, 0-7; 8 on a tile boundary
    int16_t pathIndex;  // next code to read
    int16_t pathLength;  // codes in the path; -1 after clearPath
    uint8_t pathCodes[PATH_CODE_BYTES];  // 800 four-bit TileDirections, even index in the low nibble
    uint16_t walkCountdown;
    int16_t pendingShorten;  // steps to drop from the path's end
    uint32_t lastMoveCounter;
    uint32_t moveCounter;
    int16_t destZone;  // movement zone of the last destination
    int16_t moveDelay;  // ticks between moves
    int16_t baseMoveDelay;
    int16_t stepPixels;  // pixels per move, minus 1
    uint16_t hidden;  // off the map: in no cell list, not drawn
    uint16_t walking;  // 1 while a path is followed
    int16_t nextInCell;  // next occupant of the cell's list

    // The peep's player, home and relations.
    uint8_t playerBit;  // 1 << (owner - 1); 255 unowned
    uint8_t playerMask;  // its complement
    int16_t assignedStructure;  // the structure the peep works at or lives in
    uint32_t assignedStructureSerial;
    int32_t relationships[PEEP_ROSTER_SLOTS];  // by roster slot, -100,000..100,000
    uint16_t shownNeeds[8];  // happiness, cash, tiredness, dirtiness, fun, stress, health, hunger

    // Needs and mood, 0-10,000.
    int32_t happiness;  // the mood
    int32_t cash;
    int32_t fun;
    int32_t stress;
    int32_t tiredness;
    int32_t hunger;
    int32_t health;

    // Training by TrainingCode 138-157; 157 is never read.
    int32_t training[TRAINING_ENTRIES];  // levels
    int32_t trainingProgress[TRAINING_ENTRIES];  // progress towards the next level
    uint32_t lastHurtPhraseTime;  // game tick of the last "hurt" phrase about the peep
    int16_t conversationPartner;  // negative on the answering side; 0 none
    float heightF;  // floating height and vertical speed
    float verticalSpeed;

    // The structure part the peep operates.
    int16_t partObject;  // an AnimObject slot
    uint16_t partObjectAttached;  // 1 while the peep holds it this tick
    uint32_t partObjectSerial;
    int16_t speedPercent;  // update steps per tick x 100
    int16_t speedAccumulator;
    uint16_t updatesThisTick;
    uint16_t concealed;  // a hidden creature: not drawn, ignored by some flies
    int16_t stepDirection;  // TileDirection of the current step
    uint16_t straightWalk;  // the path came from walkStraight: its steps are not tested
    int16_t slimeAnnoyCountdown;
    int16_t dirtiness;
    int16_t affectionCastId;  // the CastId the peep is in love with; -1 none

    // The rest of the needs.
    int16_t happinessCopy;  // the mood clamped to 0..10,000
    uint16_t cashRest;  // while a rest word runs its need does not grow
    uint16_t tirednessRest;
    uint16_t dirtinessRest;
    uint16_t funRest;
    uint16_t stressRest;
    uint16_t mealRest;
    int16_t stressTicks;  // growth counters
    int16_t dirtinessPulse;
    int16_t rubbish;  // litter seen, at most 5
    int16_t tirednessTicks;
    int16_t hungerTicks;
    int16_t spendTicks;
    int16_t funTicks;
    int16_t totalLitter;
    uint16_t needWarnings[7];  // the need-warning state, by need in the worst-need order
    uint32_t lifeTicks;  // ticks lived
    int16_t breakdownLevel;
    uint16_t conditionFlag;  // set by a breakdown
    int32_t affectionTicks;
    uint16_t standingLikeParam;  // the like parameter of the structure the peep uses
    int16_t disease;  // 0 none
    uint16_t leisureMark;
    uint16_t hasCompanion;  // 1 while a companion exists
    int16_t companyTicks;

    // The character's own values, copied from its template.
    int16_t sex;  // 0 male, 1 female
    int16_t personality[6];  // intelligence, warmth, humour, boisterousness, morality, attractiveness
    int16_t likesInMales[7];
    int16_t likesInFemales[7];
    int16_t biteSize;  // hunger removed per eating loop
    int32_t showerStyle;
    int16_t walkDelay;  // move delays indoors: walking and hurrying
    int16_t runDelay;
    int16_t runStepPixels;

    // Relationships, meetings and conversations.
    uint8_t meetFlags[PEEP_ROSTER_SLOTS];  // by roster slot: the outings offered towards that peep
    uint8_t meetCooldowns[PEEP_ROSTER_SLOTS];  // by roster slot: no meeting while not 0
    uint16_t conversationStart;
    uint32_t conversationPartnerSerial;
    int16_t futureMeetingPeep;  // negative on the passive side
    uint32_t futureMeetingSerial;
    int16_t meetingKind;  // the meeting kind, or on the other side the outcome
    int16_t meetingPartner;
    uint32_t meetingPartnerSerial;
    int16_t meetingTileX;
    int16_t meetingTileY;
    int16_t meetingTicks;
    int16_t meetingTurnDone;
    uint16_t meetingCooldown;
    int16_t pendingLine;  // voice line at the next meeting turn
    int16_t lineQueue[4];  // conversation lines still to say
    uint16_t forcedMeeting;
    uint16_t muted;  // says no conversation lines
    int16_t resumeActivity;  // the activity a meeting returns to
    int16_t returnStructure;
    uint32_t returnSerial;
    uint16_t outingLockTicks;
    int16_t outingActivity;
    int16_t speechHandle;  // the line being said in a conversation
    uint32_t lineStartTime;
    int16_t voiceHandle;  // the channel of the peep's voice line

    // What the draw shows and the interface marks.
    int16_t labelAnchorX;  // the point over the head where labels go
    int16_t labelAnchorY;
    int16_t thoughtBubble;
    int16_t thoughtBubbleAge;
    int16_t relationshipIconTicks;
    int16_t highlightCounter;  // set by the hover boxes
    uint16_t noShadow;
    uint16_t golfMarkerState;  // 2 or 3 while drawn by the golf marker
    int16_t cargoSpriteSet;  // drawn over the body when not 0
    int16_t injured;
    uint16_t selectedInPanel;  // the trooper shown in the unit panel
    uint16_t squadMember;  // picked into the player's squad
    uint16_t attention;
    int16_t bubbleCount;  // bubbles shown recently
    int16_t cellListPosition;  // place 0-4 in the cell's list; 0 when not listed
    uint16_t fadeInterval;  // passes between fade steps
    uint16_t fadeCounter;
    uint16_t fadeFlags;  // FadeFlag bits
    int16_t slimeCountdown;

    // Targets.
    int16_t attackTargetKind;  // TargetKind; 5 a fixed point
    int16_t attackTargetX;  // aim point in map pixels
    int16_t attackTargetY;
    int16_t attackTargetZ;
    int16_t attackTargetIndex;
    uint32_t attackTargetSerial;
    int16_t targetIndex;  // the structure, fly, peep or plant of the current activity
    uint32_t targetSerial;
    int16_t targetType;  // StructureType of the work structure
    int16_t repairTarget;
    uint32_t repairTargetSerial;
    int16_t guardRest;
    uint16_t headingToWork;  // 1 while walking to a job

    // The colonist behaviour.
    int16_t engaged;  // not 0 while busy elsewhere: no hints presented
    int16_t seatX;
    int16_t seatY;
    int16_t waitTicks;
    int32_t androidLifetime;
    uint32_t litterTargetSerial;  // the litter fly a cleaner heads for
    int32_t litterTargetCell;  // the cell the cleaning droid walks to
    int32_t cryoWait;
    int16_t activitySeen;
    int16_t activitySeenBefore;
    int16_t workClock;
    int16_t shiftLength;
    int16_t bridgeSpot;  // 0 not yet given
    uint32_t lastJacuzziTick;
    int16_t touristPayCountdown;
    int16_t trainingOrderTicks;
    int16_t immunity;
    uint16_t sabotageStarted;
    int16_t searchCountdown;
    int16_t repeatCount;
    int32_t ticksSinceMeal;
    int16_t jobTarget;
    uint32_t jobTargetSerial;
    int16_t activityTimer;
    int16_t pendingOrderCode;
    int16_t pendingOrderStructure;  // -1 a walk to a tile; -2 with order 59, -3 with 65
    uint32_t pendingOrderSerial;
    uint16_t pendingOrderExtra;
    uint16_t orderHold;  // cleared after every player order
    uint16_t jobParameter;  // set with jobs 10 and 22
    uint16_t quitWork;
    int16_t lastStationActivity;
    int16_t jobCategory;
    int16_t wantedWorkCategory;
    int16_t useTicks;
    int16_t ticksSinceJobSearch;
    int16_t sequenceNumber;  // androids: their number among the owner's
    int16_t fribulanRank;
    int16_t jobHoldTicks;
    uint16_t jobSearchDue;
    uint16_t decisionCooldown;
    int16_t jobRetries;
    uint16_t restAfterUse;
    uint16_t placementMode;  // 0 outside, 1 inside a structure, 2 inside at a tile
    int16_t placementTileX;
    int16_t placementTileY;
    uint16_t announceIndoor;
    int16_t breakdownStep;
    int32_t breakdownWaypoint;
    int16_t wakeTimer;
    int16_t gardenSpot;
    int16_t golfStrokes;
    int16_t hotelWait;
    int16_t hopTimer;  // the walk animation's timer
    uint16_t walkStarted;  // set by every walkTo; the colonist behaviour reads it
    int16_t partOffset;
    int16_t trainingCode;  // 0 none
    int16_t jobStack[4];  // WorkCategory: the current job, then older ones
    uint16_t jobStructures[4];
    uint32_t jobSerials[4];
    uint32_t jobAssignTick;
    uint16_t departed;
    uint16_t dying;
    int16_t experience;
    uint16_t statusWords[2];
    uint16_t stance;
    uint16_t rider;
    uint16_t touristFlags;

    // Creatures, troopers and workers.
    uint32_t ageTicks;
    int16_t creatureStage;
    int16_t homeTileX;
    int16_t homeTileY;
    int32_t wanderCentre;  // the cell a creature wanders around
    int16_t aimOffsetX;
    int16_t aimOffsetY;
    int16_t roamMode;  // orox: 0 dormant, 1 tied to the base, -1 free
    uint16_t weaponRaised;
    uint16_t autoReturn;
    int16_t returnSteps;
    int16_t markerFly;
    uint32_t markerSerial;
    int32_t strikeCell;
    int16_t raidSpotX;
    int16_t raidSpotY;
    uint16_t diverted;
    int16_t harvestWait;
    int16_t companionLook;
    uint16_t takenByCraft;  // an alien chicken picked up by the farmer's craft
    int16_t heldValue;
    uint16_t carried;  // 3 while a chicken hangs under the craft
    int16_t heldPeep;  // the peep holding this one for the player's selection
    uint32_t heldPeepSerial;

    // Words robots use in the peep-shaped part.
    uint16_t collectRequest;
    uint16_t haltFlag;
    uint16_t auxFlag;
    int16_t depositIndex;

    // A colonist carried from a won campaign mission: the word that travels
    // with it into the next mission, and 1 once it has been brought back.
    uint32_t carriedWord;
    uint16_t broughtBack;

    // ---- Kind ---------------------------------------------------------------
    const PeepKindDef* kindDef() const { return static_cast<const PeepKindDef*>(definition); }
    bool isNamedColonist() const { return kind < 35; }
    bool isColonist() const { return kind < 35 || kind == 39; }
    bool isColonistOrTourist() const { return kind < 39; }
    bool isTourist() const { return kind >= 35 && kind <= 38; }
    bool isAndroid() const { return kind == 39; }
    bool isFribulan() const { return kind == 40; }
    bool isPersonKind() const { return kind < 41; }
    // People and the soldiers, the commando and the dog bot.
    bool isHumanoid() const { return kind < 41 || kind == 55 || kind == 56 || kind == 58; }
    // The sprite's facing in 8 and in 32 steps, and whether its frame
    // carries the action's marker (a meeting's talk point).
    int32_t facing8() { return sprite.getProperty(PROP_FACING_8); }
    int32_t facing32() { return sprite.getProperty(PROP_FACING_32); }
    int32_t isOnEventFrame() { return sprite.getProperty(PROP_EVENT_FRAME); }
    // The owner's bit among players 1-4, or 255 for an unowned peep.
    static uint8_t playerBitOf(int32_t owner) {
        return owner >= 1 && owner <= 4 ? static_cast<uint8_t>(1u << (owner - 1)) : 255;
    }

    // Takes the kind: its animation, definition, anchors, pacing, hit
    // points, the player bits and, for kinds 1-40, the character template.
    void setKind(int32_t kind);
    // Zero-fills the record.
    void clear();
    // The template's values for a character of kinds 1-40.
    void applyCharacterTemplate(int32_t kind);
    // Word n of the character template of the record's kind copy; 0 for a
    // kind without a template or n outside its 414 words.
    int32_t getTemplateParam(int32_t n) const;
    // The character's CastId (template word 10), 0 for no character.
    int32_t castId() const { return getTemplateParam(TEMPLATE_PARAM_CAST_INDEX); }

    // ---- Placing --------------------------------------------------------------
    // As moveToPosition, with placementMode 0 or 1 set between leaving the
    // old cell and entering the new one.
    void placeOutside(int32_t x, int32_t y, int32_t z);
    void placeInside(int32_t x, int32_t y, int32_t z);
    // Inside, standing at a tile of the structure kept for its display.
    void placeInsideAtTile(int32_t x, int32_t y, int32_t z, int32_t tileX, int32_t tileY);
    // Moves the height a step towards the standing height of the cell.
    void settleStandingHeight();
    // The colonist's step hook: a walking colonist may drop litter.
    void dropLitter();

    // ---- Damage -------------------------------------------------------------------
    // A projectile fly strikes the peep; concealed creatures are missed by
    // the flies that cannot see them. Always 0.
    int32_t hitByFly(int32_t fly, int32_t amount);

    // ---- Needs and orders -------------------------------------------------------
    // The mood 0-10,000 from the needs; no side effect.
    int32_t computeMood() const;
    // Clamps the needs, stores the mood, then clamps the cash.
    void clampNeeds();
    // No activity of 10,000 or above and in no conversation.
    bool isAvailable() const;
    // Gives the peep an order with a structure (its main link); 1 when set.
    // Refused (0, nothing changed) for a structure slot outside the records.
    int32_t setPendingOrder(int32_t code, int32_t structure);
    // Pending order 48 to the tile; refused for a tile off the map.
    void orderWalkToTile(int32_t x, int32_t y);

    // ---- Training --------------------------------------------------------------
    // The level (0-5) for a TrainingCode 138-156; 0 for any other code.
    int32_t getTrainingLevel(int32_t code) const;
    // What training in the code at the peep's level costs: effort units and
    // ticks; 10,000,000 for code 0 (and for a code outside the table).
    int32_t getTrainingEffort(int32_t code) const;
    int32_t getTrainingTime(int32_t code) const;

    // ---- Bubbles -------------------------------------------------------------------
    // A mood icon (fly type 66) over a colonist, stacked above the ones it
    // shows already; the fly's slot, 0 when none was made.
    int32_t showBubble(int32_t icon);

    // ---- Relationships -------------------------------------------------------------
    // This peep's index in its owner's roster for another peep that is a
    // member there with its serial; -1 otherwise.
    int32_t rosterIndexOf(int32_t other) const;
    // The value -100,000..100,000 towards a member of this peep's owner's
    // roster, and the score -100..100 (value / 1000); 0 for anyone else.
    int32_t getRelationshipValue(int32_t other) const;
    int32_t getRelationshipScore(int32_t other) const;
    int32_t lookUpRelationshipScore(int32_t other) const { return getRelationshipScore(other); }
    int32_t relationshipScoreWith(int32_t other) const { return getRelationshipScore(other); }
    // Adds the delta, clamped to -100,000..100,000; 1 when the other is in
    // the roster, else 0 and nothing changes.
    int32_t adjustRelationship(int32_t other, int32_t delta);
    // Sets up a meeting of this peep with the other by how they stand
    // towards each other; mode 0 an ordinary encounter, any other mode a
    // forced one (above 0 also a lovers' forced meeting). 1 when set up.
    int32_t tryEncounter(int32_t other, int32_t mode);
    int32_t tryEncounterUnforced(int32_t other) { return tryEncounter(other, 0); }
    // The roster member this peep would rather be with: its love, or the
    // best of 5 x score - distance within 160 pixels. 0 none.
    int32_t chooseCompanion(int32_t mode);
    int32_t chooseCompanionDefault() { return chooseCompanion(0); }
    // Whether the peep can walk from where it is to the structure's entrance.
    bool canReachBuilding(int32_t structure) const;

    // ---- Meetings --------------------------------------------------------------------
    // 0 free, 1 busy where it stands, 2 on its way to work or an outing,
    // 3 not to be disturbed, 4 between two phases of its work.
    int32_t getAiMode() const;
    // 0 for a mood of 7,500 and above, 1 from 2,500, -1 below.
    int32_t moodBand() const;
    // A conversation of the two at a structure for pairs; 1 when set up.
    int32_t startConversationWith(int32_t other);
    // The meeting of a kind with the partner starts now (activity 10000).
    void startForcedMeeting(int32_t kind, int32_t partner);
    // Whether a meeting set up with this peep should interrupt what it does.
    bool isMeetingInterrupt() const;
    // The activity a meeting returns to: a phase start from 20 below 10000,
    // else 1 (idle).
    int32_t resumeActivityCode() const;
    // 200 ticks without meetings, and now and then 30 without meeting the
    // same partner again.
    void endMeetingCooldown();

    // ---- Part objects -------------------------------------------------------------
    // While the part still has its serial: the peep is its user this tick.
    void attachToPartObject();
    // A peep that walks off, or that has left its use and faded out of it,
    // holds its part no more: the part stops drawing it and takes another
    // user, and the peep is drawn (and picked) where it stands or walks.
    void releasePartObjectOnTheWay();
    // Not walking, in a phase of an activity below 10000 (not a multiple of
    // 5), holding a live part someone is attached to: working or using it.
    bool isOperatingPartObject() const;
    void faceAsPartObject();
    void faceAwayFromPartObject();
    // The like parameter of the structure on the peep's cell.
    void takeStructureLikeParam();

    // ---- Thin wrappers the colonist behaviour uses ------------------------------------
    // A structure's stock of one goods kind.
    static int32_t structureStock(int32_t structure, int32_t goodsKind);
    // A ring tile of the structure near this peep, or near the owner's
    // bridge, at ring offset 0; 0 when none.
    int32_t ringTileNearPeep(int32_t structure, int32_t* x, int32_t* y) const;
    static int32_t ringTileNearBridge(int32_t structure, int32_t* x, int32_t* y);
    // Whether the structure can be worked: station mode n asked with source
    // 1 or 0, and mode 0 asked by the simulation.
    static int32_t canOperateStationAsked(int32_t structure, int32_t mode);
    static int32_t canOperateStation(int32_t structure, int32_t mode);
    static int32_t canOperateAtAll(int32_t structure);

    // ---- Fades ----------------------------------------------------------------------
    void stepFade();
    // A fade of n steps in from nearly invisible, or out, one step per
    // `interval` passes (peep_spare_operations.cpp).
    void startFadeIn(int32_t steps, int32_t interval);
    void startFadeOut(int32_t steps, int32_t interval);
    // Flag n (1-8) of the peep's kind, as a signed byte; 0 for any other n.
    int32_t getKindFlag(int32_t n) const;
    // The structure's main link becomes the job target of the category,
    // without a job on the stack; its serial, 0 when it has none.
    int32_t setJobTarget(int32_t category, int32_t structure);
    // findBuildingForJob from the current job.
    int32_t findBuildingForCurrentJob();

    // ---- Words with a meaning of their own per kind -------------------------------
    // creatureStage
    int16_t& slugBreedingStage() { return creatureStage; }
    int16_t& hyrascusBroodCount() { return creatureStage; }
    int16_t& scavengerCargo() { return creatureStage; }    // 0 none, 1 crystals, 2 pod
    int16_t& carriedVegKind() { return creatureStage; }    // fribulan harvester
    int16_t& miningRobotCarrying() { return creatureStage; }
    int16_t& chickenHunted() { return creatureStage; }     // 1 while a craft hunts it
    // repeatCount: loops left of an animation, or a creature's countdown.
    int16_t& loopsLeft() { return repeatCount; }
    int16_t& creatureCountdown() { return repeatCount; }
    // waitTicks
    int16_t& outdoorJobTicks() { return waitTicks; }
    int16_t& fribulanShotTimer() { return waitTicks; }
    // targetIndex with targetSerial: the structure of the activity, the
    // carrier fly of a body (activity 27), a chicken's pen, a young
    // hyrascus' parent.
    int16_t& activityStructure() { return targetIndex; }
    int16_t& carrierFly() { return targetIndex; }
    int16_t& penStructure() { return targetIndex; }
    int16_t& parentPeep() { return targetIndex; }
    // breakdownWaypoint: a step of the breakdown's walk, or the cell the
    // weeder heads for.
    int32_t& weederTargetCell() { return breakdownWaypoint; }
    // meetingPartner and attackTargetIndex of a golfer: its marker and ball.
    int16_t& golfMarker() { return meetingPartner; }
    int16_t& golfBall() { return attackTargetIndex; }
    // A walk order keeps its tile in two serial words.
    uint32_t& walkOrderTileX() { return pendingOrderSerial; }
    uint32_t& walkOrderTileY() { return jobTargetSerial; }
    // The hidden creature of kind 51 counts its ticks down in ageTicks.
    uint32_t& kind51Countdown() { return ageTicks; }

    // ---- Behaviour (peep_dispatch.cpp and the files of each group) -------------
    // The behaviour of the peep's kind, always ending with the cell hazards.
    void updateByKind(int32_t slot);
    // The behaviours of the kinds; each is one update step.
    void updateColonist();
    void updateScavengerRobot();
    void updateProtoraptor();
    void updateAlienChicken();
    void updateKind51Creature();
    void updateProteanWorm();
    void updateFribulanHarvester();
    void updateFribulanOrge();
    void updateTrooper();
    void updateDeathAngel();
    void updateVenusianSlug();
    void updateYoungSlug();
    void updateOrox();
    void updateRodent();
    void updateLavaBeetle();
    void updateHyrascus();
    void updateHyrascusYoung();
    void updateCleaningDroid();
    void updateGorilloid();
    void updateCompanion();
    void updateRaider();

    // ---- Troopers (trooper_behaviour.cpp) ---------------------------------------
    // A tracked fly, peep, robot or structure that a wall or a sight-blocking
    // structure hides from the peep is dropped (attackTargetKind 0); a
    // structure is seen when the line reaches it.
    void dropTargetOutOfSight();

    // ---- Grazing and breeding creatures (grazing_creatures.cpp) -----------------
    // A walk to a random tile of the chicken farmer under the chicken, not
    // in the yard's 5 x 5 corner at its origin; 1 when a walk was started.
    int32_t wanderInPen();
    // The chicken the farmer's craft lowers sinks onto its farmer
    // (penStructure) and takes a free bay there.
    void lowerChickenOntoFarmer();
    // A seized chicken (its attack target the protoraptor) is free again
    // once its seizer is gone or no longer eating.
    void releaseIfSeizerGone();
    // A walking slug's slime countdown, and now and then a slime fly.
    void leaveSlime();
    // A young slug beside the slug, unless ten of the owner's live.
    void bearYoungSlug();
    // The update step of both slugs; the young one only grows up.
    void runSlugStep(bool adult);
    // The rodent's disease into the colonists of its cell and, as 1, into
    // those of the neighbouring cells of its zone.
    void infectColonists();
    // The old lava beetle's two fire flies; then it dies.
    void burstIntoFire();
    // Activity 5100 of a hyrascus: the shared counter and its blasts.
    void runHyrascusBlast();
    // The end of a retreat: the brood count, and one young at most.
    void layHyrascusYoung();

    // ---- Hunting and attacking creatures (hunting_creatures.cpp) ----------------
    // The first alien chicken in the eight neighbouring cells, in direction
    // order and each cell's list in order, that is neither killed nor held
    // by a farmer's craft; 0 none.
    int32_t findAdjacentChicken() const;
    // The nearest structure a protoraptor may attack within 300 steps, with
    // the cell it walks to and the cell it strikes: 1 when found.
    int32_t findStructureToRaid(int32_t* structure, int32_t* approachCell, int32_t* strikeAt);
    // The protoraptor holds the chicken to eat it; the chicken stands still
    // and keeps the protoraptor in its attack target.
    void seizeChicken(int32_t chicken);
    // Whether the jump ahead (three tiles in the 8-way facing) lands on a
    // tile that suits a worm; a suitable direction 0-7 picked at random,
    // 8 when none suits; the jump itself, made only to a suitable tile.
    bool canWormStepAhead();
    int32_t pickWormDirection();
    void wormStepForward();
    // Faces ahead when the jump ahead suits, else a suitable direction.
    void turnWormForJump();
    // Hides the worm (out of its cell's list) or shows it again.
    void setWormConcealed(bool hide);


    // ---- Peep workers of structures and players (peep_workers.cpp) --------------

    // The steps every creature behaviour shares.
    // Near player 1's base (distance 1-39, no area mark): the game's two
    // threat counters rise.
    void countThreatNearBase() const;
    // On a floor, a bridge or a corridor: the intrusion count of the owner
    // of the cell's structure rises.
    void countIntrusion() const;
    // Whether player 1's base distance at the cell lies in lo..hi and the
    // game is not the map editor.
    bool isInBaseBand(int32_t lo, int32_t hi) const;
    // Raises ageTicks; true on the creature's first behaviour tick (then
    // activity 1).
    bool takeFirstTick();
    // Killed (activity 2001 or dead): the dying action, and once it has
    // played state 3, or 8 for a fading body. True while dying.
    bool runDeathStep(int32_t dyingAction, bool leavesBody);
    // While walking: the kind's move delay and the walk action. True while
    // walking.
    bool runWalkingStep();
    // Idle: action shown, countdown down, and at its end a wander around
    // the cell; the countdown restarts at restartBase + random % restartSpread.
    void runIdleStep(int32_t idleAction, int32_t restartBase, int32_t restartSpread);
    // The path finder's best-target result into the attack target, then a
    // refresh with the same limits.
    void takeSearchedTarget(int32_t slot, int32_t minDistance, int32_t maxDistance, int32_t maxFlyHeight);

    // ---- Attack targets (attack_targets.cpp) ----------------------------------
    // The tracked target takes the damage; a kill of a hostile owner's unit
    // counts for this peep's owner.
    void hitTarget(int32_t damage);
    // A colonist's look for intruders: 1 when guard duty was ordered.
    int32_t runAlarmCheck();

    // ---- The colonist behaviour (colonist_frame.cpp, colonist_approach.cpp) -------
    // The walk to the stand tile of the current activity and the arrival.
    void runApproachStep(ColonistTick& t);
    // The stand tile of the current activity at the target, with the
    // departure line and its chance; false when there is none.
    // 1 with the tile, 0 when there is none, -1 while the peep must wait.
    int32_t findStandTile(int32_t* x, int32_t* y, int32_t* line, int32_t* chance);
    // Starts the requested activity: binds the ordered structure, the part
    // and the worker claims.
    void startRequestedActivity(int32_t request);
    // The frame's phases, in their order.
    void runColonistTimers();
    // 0 the tick ends, 1 on with the litter check, 2 on with the common upkeep.
    int32_t runKindUpkeep(ColonistTick& t);
    void runLitterCheck();
    void runNoAirCheck();
    void runWorkClockAndJobSearch(ColonistTick& t);
    void runPendingOrders(ColonistTick& t);
    bool runFades();
    bool runWalkingFrame(ColonistTick& t);
    void runWalkAnimation();
    void runActivityHandler(ColonistTick& t);
    void runStartStep(ColonistTick& t);
    // The shift a mood of h allows: 0 up to 2500, 600-7800 to 7500, then up
    // to 9000.
    static int32_t shiftLengthFor(int32_t happiness);
    // The handlers the next people issues fill (meeting_states.cpp, special_states.cpp).
    int32_t decideNextTask();
    // The idle handler and its parts (colonist_decisions.cpp).
    void runIdleHandler(ColonistTick& t);
    void runFribulanIdle(ColonistTick& t);
    void runTouristIdle(ColonistTick& t);
    int32_t decideInBreakdown();
    int32_t decideNothingDue();
    // The work phases (colonist_work.cpp) and the uses (colonist_services.cpp).
    void runIndoorStation(ColonistTick& t);
    void leaveStation(ColonistTick& t);
    void runNextWorkplace(ColonistTick& t);
    void runWeederPatrol(ColonistTick& t);
    void runCleanerPatrol(ColonistTick& t);
    void runRepairPatrol(ColonistTick& t);
    void runSingleStepUse(ColonistTick& t);
    void runTwoStepChoice(ColonistTick& t);
    void runEating(ColonistTick& t);
    void runSleeping(ColonistTick& t);
    void runGolf(ColonistTick& t);
    void runSocialSeat(ColonistTick& t);
    void leaveUse(ColonistTick& t, bool wear);
    void runAtTileHandler(ColonistTick& t);
    void runWorkHandler(ColonistTick& t);
    void runServiceHandler(ColonistTick& t);
    void runMeetingHandler(ColonistTick& t);
    void runSpecialStateHandler(ColonistTick& t);
    void runCryoHandler();
    void runDeadColonist();
    int32_t runFribulanTargetSearch();
    void resumeForcedMeeting();

    // ---- Meetings and conversations (meeting_states.cpp) ------------------------
    // The next line of the conversation: the head of the line queue (its
    // absolute value; 71 in a breakdown), the queue moved up by one and the
    // game tick of the line's start kept.
    int32_t popConversationLine();
    // Whether the line begun at lineStartTime has had its time: a fixed
    // number of game ticks, whatever the voice player makes of it.
    bool isConversationLineDone() const;
    // The next line starts now but says nothing: its time is shorter.
    void startSilentLine();
    // Plans the four lines of a talk of peeps a and b from their needs and
    // the state of a's settlement.
    static void planConversation(int32_t a, int32_t b);
    // Seated at a social area (82): the talk with the partner, run by the
    // side holding its partner negated.
    void runSeatedConversation();
    // Leaves a meeting for the activity it interrupted, with the cooldown.
    void leaveMeeting();

    // ---- Death, cold storage and the special states (special_states.cpp) --------
    // A structure stands on the cell with its floor, the settlement has air
    // (or it is the bridge), the cell's floor structure runs or there is
    // none, and it is no corridor standing still. Guards, ranting and held
    // peeps choose their pose by it.
    bool standsOnAirFilledFloor() const;
    // The beam light of a gun held by this peep, for this frame: from attach
    // point 0 of the current image, offset by the geometry's origin, to the
    // end point jittered by the presentation generator. 1 drawn, 0 nothing
    // this tick (light effects off, or the flicker), -1 when the image has
    // no attach point 0 and `needsAttachPoint` is set (the caller may draw
    // its own); without it the beam starts from the origin's offset alone.
    int32_t addGunLight(int32_t originX, int32_t originY, int32_t endX, int32_t endY, int32_t endHeight,
                        int32_t kind, bool needsAttachPoint = true) const;
    // The hold for the player's selection: the command that orders it names
    // the selected peep (slot and serial); the peep waits while that peep
    // lives with its serial and no release came. A selector outside the
    // records is refused (0).
    int32_t orderHoldForSelection(int32_t selector, uint32_t selectorSerial);
    // The release a command gives when the interface's selection changes.
    void releaseHold();
    // A body goes off the map to wait for a cryo unit.
    void enterColdStorage();
    void runFribulanAttack(ColonistTick& t);
    void runGuardDuty(ColonistTick& t);
    void runSabotage();
    void runRant();
    void runStaring();
    void runHeldForSelection();
    // Worn out or short-circuited: no part held, fully drawn, and state 8
    // once the animation has played.
    void runAndroidEnding();
    // The litter warning for the local player's count.
    void announceLitter() const;

    // ---- Job stack and orders (peep_jobs.cpp) ---------------------------------------
    // Puts a job with its building on the stack; category 10 stamps the tick only.
    void assignJob(int32_t category, int32_t structure);
    // The same, and the building's main link becomes the job target. Refused
    // for a structure slot outside the records or a category outside 1-25.
    void assignJobAt(int32_t category, int32_t structure);
    // The previous job becomes the current one.
    void dropCurrentJob();
    // The WorkCategory of the current activity.
    int32_t getWorkCategory() const;
    // The work activity of a building for job entry `first` (0 or 1) or
    // entry 1, which becomes the job target; 0 none.
    int32_t findBuildingForJob(int32_t first);
    // The same for a worker leaving its station, skipping a structure.
    int32_t findNextWorkplace(int32_t excluded, int32_t current);
    // Whether such a building exists; changes nothing.
    int32_t hasOtherWorkplace(int32_t excluded, int32_t current) const;
    void wrapWorkClock();
    // A walk order to the peep's standing spot at its owner's bridge.
    void goToBridgeSpot();
    // The lowest bridge spot 1-199 no colonist or tourist of the owner holds.
    void takeFreeBridgeSpot();
    // A liked amenity, a tourist's attraction or sight: its use activity
    // with the pending structure set, 0 none.
    int32_t pickLikedAmenity();
    int32_t touristPickAttraction();
    int32_t touristPickSight();
    void touristWander();
    // The peep walks with its hurried move values.
    int32_t isInAHurry() const;
    // The first free bed with a ring tile becomes the assigned structure.
    int32_t claimFreeBed();
    int32_t touristWantsMeal();

    // ---- Developer pages ------------------------------------------------------
    // The three statistics pages of the peep in (x, y, w, h).
    void drawStatsPage1(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage2(int32_t x, int32_t y, int32_t w, int32_t h);
    void drawStatsPage3(int32_t x, int32_t y, int32_t w, int32_t h);

    // ---- The world draw's calls (peep_draw.cpp) ---------------------------------
    // Registers the peep in the draw list for the tile at the pen (forced 1:
    // a peep working a structure part) and returns the next peep of the
    // tile's list, 0 at its end.
    int32_t addToDrawList(int32_t penX, int32_t penY, int32_t slot, int32_t lift, int32_t darkness, int32_t forced);
    // Draws the peep of a draw-list entry.
    void draw();
    // The relationship icons over the peep chosen for a social choice.
    void drawSocialIcons();
    // Whether the screen point lies in the peep's hover box around its
    // foot point; never while the peep was not placed this frame.
    bool isUnderScreenPoint(int32_t x, int32_t y) const;
    // The walking step's splashes on splash ground (type-41 flies); the
    // simulation's, so both machines of a network game make the same.
    void runSplashCountdown();

    // ---- Saved image --------------------------------------------------------------
    // The 1716 bytes: the header, then every field at its offset in the
    // table of the image; presentation words written as 0, the rest of the
    // bytes 0.
    void writeImageTo(platform::ByteWriter& out) const;
    // Reads what writeImageTo wrote; presentation words come back as 0 and
    // the definition as null. Nothing is checked here. False for a short
    // image, which leaves the record zeroed.
    bool readImageFrom(platform::ByteReader& in);
};

// Whether a peep of the android kinds may be sent to the structure.
int32_t buildingAcceptsRestrictedPeep(int32_t structure);
// Player commands to selected colonists are always allowed.
int32_t peepCommandsEnabled();
// The image of a peep's training badge in a work category: its level on
// from the code's first badge (the mining categories 2-4 each from their
// own); 0 for a category without a training code or a free slot. The small
// form answers 111 for a category without a code.
int32_t trainingBadgeImage(int32_t peep, int32_t category);
int32_t trainingBadgeImageSmall(int32_t peep, int32_t category);
// Fixed answers kept beside the meeting operations.
void stubNoEffect(int32_t value);
int32_t stubAnswerZero();
int32_t stubAnswerOne();
int32_t stubAnswerFive();
// The offset of a bridge standing spot from the bridge's top corner:
// androids by sequenceNumber, others by bridgeSpot - 1 plus (2, 2); an
// index outside its table takes entry 0.
void bridgeSpotOffset(bool android, int32_t index, int32_t* dx, int32_t* dy);

// A robot: the peep-shaped 1716 bytes, its parts and its own words.
class RobotRecord : public PeepRecord {
public:
    PartAnimation parts[ROBOT_PARTS];
    int16_t bodyHeight;  // the body's raised draw position
    uint16_t partFlags[ROBOT_PARTS];  // a part is drawn while its flag is set
    int16_t partScreenX[ROBOT_PARTS];  // written by the robot draw
    int16_t partScreenY[ROBOT_PARTS];
    int16_t partLayer[ROBOT_PARTS];
    uint16_t speedPercent;  // the robot's own pacing
    uint16_t speedAccumulator;
    uint16_t updatesThisTick;
    uint16_t commandedPartCount;  // the parts its commands move: 6 or 4 legs
    int16_t load;
    int16_t workTimer;
    uint16_t reportWord;
    uint16_t settleToggle;
    int16_t bodyHeightTarget;
    int16_t partBaseHeight;  // the height the legs set down from
    int16_t postureStep;
    int16_t postureDuration;
    int16_t postureFrom;
    int16_t postureRest;
    int16_t postureTo;
    int16_t bodyMode;  // RobotBodyMode
    int16_t gaitPart;
    int16_t tiltAction;
    int16_t tiltHold;
    int16_t tiltLift;
    int16_t legGeometryRow;  // the row of its kind's per-leg height offsets
    uint16_t stepSoundBudget;  // step sounds it may still make

    const RobotKindDef* robotDef() const { return static_cast<const RobotKindDef*>(definition); }
    // Takes the kind: the body's and the parts' animations, the parts'
    // flags and start actions, robot commands 0 and 1, then what a peep
    // takes. Robots get no template and no affection.
    void setKind(int32_t kind);
    void clear();
    // A command of the body controller: 0 set-up, 1 stand up, 2 the
    // per-tick body, 5 start walking, 10 settle, 101 whether in gait.
    // Every command first tells the parts the body's facing.
    int32_t runCommand(int32_t command);
    // Command 2's work: the mode's step, then the body's height and tilt.
    void runBodyStep(int32_t commandedParts);

    // The behaviour of the robot's kind, then the cell hazards.
    void updateByKind();
    void updateNutrientRobot();
    void updateSiliconRobot();
    void updateMiningRobot();

    // The world draw's calls (peep_draw.cpp): registers the robot for the
    // tile at the pen and returns the next robot of the tile's list; draws
    // the robot of a draw-list entry.
    int32_t addToDrawList(int32_t penX, int32_t penY, int32_t slot, int32_t lift, int32_t darkness);
    void draw();

    // The 3564 bytes: the peep-shaped 1716, the 18 parts of 88 bytes, then
    // the robot's own words at their offsets.
    void writeImageTo(platform::ByteWriter& out) const;
    bool readImageFrom(platform::ByteReader& in);
};

// The tilt (1-4) of a six-legged robot over the ground heights under its
// feet: the strictly smallest of the four spreads; 0 when none is.
int32_t chooseRobotTilt(const int32_t (&groundHeights)[6]);

// One (field, offset, width) entry of a record's saved image.
struct RecordImageField {
    const char* name;
    uint16_t offset;
    uint8_t width;  // bytes of one element
    uint16_t count;
    bool presentation;  // written and read as 0
};
// The tables the writer, the reader and the load check go by.
const RecordImageField* peepImageFields(size_t* count);
const RecordImageField* robotImageFields(size_t* count);
