#pragma once
// One flying object or effect: the map-object header, then the fly's own
// words, then the working words of single behaviours. Records live in the
// fly pool and are saved, loaded and sent in a 672-byte image of their own.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gfx/animated_sprite.h"
#include "peeps/world_object.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

struct FlyTypeDef;

// The state word of a record.
enum FlyState : uint16_t {
    FLY_FREE = 0,
    FLY_NEW = 1,         // created this tick; 2 on its first pass
    FLY_LIVE = 2,
    FLY_REMOVED = 3,     // the next pass frees the slot
    FLY_FROZEN_NEW = 6,  // a frozen copy being set up; 7 on its next pass
    FLY_FROZEN = 7,      // no animation, trail or flight; the behaviour runs
    FLY_FADING = 8,      // stopped and fading: counts to 31, then 3
    FLY_FADING_MOVING = 9,  // fading while animation, flight and behaviour go on
};

constexpr bool isFlyState(int32_t s) { return (s >= 0 && s <= 3) || (s >= 6 && s <= 9); }

// TargetKind of the tracked target and of the home.
enum FlyTargetKind : int16_t {
    FLY_TARGET_NONE = 0,
    FLY_TARGET_FLY = 1,
    FLY_TARGET_PEEP = 2,
    FLY_TARGET_ROBOT = 3,
    FLY_TARGET_STRUCTURE = 4,
    FLY_TARGET_VEGETATION = 6,
};

// A float position or speed as a whole number, truncated toward zero as the
// integer positions are; values beyond the 32-bit range saturate and a NaN
// gives 0, so no record can make the conversion undefined.
constexpr int32_t flyTruncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// How far a fly may stray from the map (pixels, 8 to a tile edge) before
// it is removed: beyond this its words would overflow and a wrapped value
// would put it on a tile far away.
constexpr int32_t FLY_LOWEST_PIXEL = -4096;
constexpr int32_t FLY_HIGHEST_PIXEL = 8191;
constexpr int32_t FLY_LOWEST_HEIGHT = -4096;
constexpr int32_t FLY_HIGHEST_HEIGHT = 32767;

// The saved image of one record, in the 32-bit layout.
constexpr size_t FLY_RECORD_SAVED_BYTES = 672;
// Where the working words of single behaviours begin in the image, and how
// many 16-bit words they have.
constexpr size_t FLY_TYPE_WORDS_AT = 412;
constexpr int32_t FLY_TYPE_WORD_COUNT = static_cast<int32_t>((FLY_RECORD_SAVED_BYTES - FLY_TYPE_WORDS_AT) / 2);

// The working words of single behaviours, by index into typeWords. A 32-bit
// value takes two words, its low half first; a float the same with its bits.
// Each behaviour that needs words of its own adds them to this table.
//
//   word  width  name             used by
//   0     i16    hit flash        every type: 200 when damage leaves the fly alive
//   1     i16    queue next       craft: the next fly of its home structure's
//                                 craft queue, 0 the end
//   2     i16    defence hits     every type: hits left before a defence gun's
//                                 hit sound plays again
//   3     u16    launch flag      the bio lab's seeder craft (60): 1 samples ready
//   4     i16    place number     hover mines (39): the place taken from the home's
//                                 place counter (the structures' "mine number")
//   5     i16    recall           craft (8, 12, 22, 60): the home calls it back
//                                 (the structures' "ready" word)
//   6     i16    parent slot      young of a fly or peep: rock hoppers (56) of their
//   7-8   u32    parent serial    mother, acidwing pods (55), carried goods (35)
//   9-10  i16    first target     golf ball (62): x, y it was played to
//   11-12 i16    aimed target     golf ball (62): x, y after the miss it may take
//   13-14 f32    mine phase       hover mines (39): n x 0.1 for mine n of its attractor
//   13    i16    icon offset x    mood icon (66): screen offsets from the colonist's
//   14    i16    icon offset y    position, by the colonist sprite's action
//   15    i16    icon delay       mood icon (66): 16 x the icons its colonist shows,
//                                 0 for the first: the ticks it waits hidden before it
//                                 shows (the colonist is its parent, words 6-8; a parent
//                                 slot of -1 an icon of no colonist)
//   15    i16    spark countdown  force-field beam (38): strikes until the next
//                                 spark over an unowned object
//   16    i16    age              the visual effects (2, 6, 58, 66, 70, 71, 73), the
//                                 hit particle (29), the shots (31, 33), the bolts 48
//                                 and 54 and the cluster bomb (46): ticks (handler
//                                 runs) since creation, the bomb's since it turned
//   17    i16    chip mode        rock chips (71): 1 explodes where it lands
//   18    i16    spray repeats    the extractor's spray (24): plays left, set by its creator
//   19    i16    repair request   repair craft (8): the owner's repair request it serves,
//                                 0 none
//   20    i16    rider            a fly that carries a peep (bike 72, chicken robot 12):
//   21-22 u32    rider serial     the peep, drawn with the fly while its serial matches
//   23    i16    ring radius      expanding ring (67): 0 at creation, + 1 a tick
//   24    i16    carried goods    cargo droid (5): 1 + the goods kind it carries, 0 none
//   25    i16    rider image      flag-16 flies: the image of the rider set drawn over
//                                 the fly, 0 none
//   26    i16    craft skill      the chicken farmer's craft (12): the training level of
//                                 the colonist operating the farmer, written every tick
//   26    i16    overshoot        missile (44): ticks it flies on past a target that
//                                 lay too close under the top of its arc
//   27    i16    ring counter     missile blast (45): ticks since creation; a ring
//                                 of explosions on every eighth
//   the flying aliens (fly_aliens.h), each type its own of these:
//   6-8   i16+u32 parent     burnfly: its swarm leader (27); wasp: the peep it
//                            escorts; archangel: its host; pod: its acidwing;
//                            rock hopper: its mother
//   16    i16    age         acidwing (ticks in its phase), pod, host (in
//                            sub-state 0), stripper, marsh fairy, rock hopper
//                            (in its sub-state)
//   26-31 3 x i32 goal       burnfly, wasp, archangel: x, y, height steered to
//   32    i16    counter     burnfly: ticks without a leader; wasp: life left
//   33-34 f32    bob step    burnfly, wasp: -1, 0 or +1 a tick
//   35    i16    bob countdown
//   36    i16    turn word   burnfly, wasp, archangel
//   37-40 2 x i32 nest tile  acidwing
//   41-42 i16    attack tile acidwing: x, y
//   43    i16    wander length  acidwing: 200 or 500
//   44    i16    egg laid    acidwing: the egg of this nesting or the spray of this run
//   45    i16    attack timer   host: ticks of attack left
//   46    i16    strike-back cooldown  host
//   47-58 3 x (i16 slot, i16 respawn timer, u32 serial)  host: its archangels
//   59    i16    turn countdown  stripper, rock hopper: ticks to the next forced turn
//   60    i16    lay counter     rock hopper mother
//   61    i16    provoked        rock hopper mother: countdown, nothing sets it yet
//   62    i16    roam timer      rock hopper mother: 0-400 (40 while provoked)
//   63    i16    phase           rock hopper mother
//   64-65 i16    rally tile      rock hopper mother: x, y
//   The stripper's plant is its target (kind 6) and its pod its home; the
//   host's hive is its home and its colonist or transporter its target.
//   28-29 i16    shot marks       the acid shot (33) of a fribulan: 154 and 2, written
//                                 by the shooter; no behaviour reads them yet
//   28-   free for the behaviours of the other types
//
// The craft's job state is the busy word of the record, not a word here; the
// ripple bolts (37, 48) keep their ripple frame there. The trail copy level
// is the mine shard's (40) age and the missile blast's (45) size.
enum FlyTypeWord : int32_t {
    FLY_WORD_HIT_FLASH = 0,
    FLY_WORD_QUEUE_NEXT = 1,
    FLY_WORD_DEFENCE_HITS = 2,
    FLY_WORD_LAUNCH_FLAG = 3,
    FLY_WORD_PLACE_NUMBER = 4,
    FLY_WORD_RECALL = 5,
    FLY_WORD_PARENT_SLOT = 6,
    FLY_WORD_PARENT_SERIAL = 7,
    FLY_WORD_GOLF_FIRST_TARGET_X = 9,
    FLY_WORD_GOLF_FIRST_TARGET_Y = 10,
    FLY_WORD_GOLF_AIM_X = 11,
    FLY_WORD_GOLF_AIM_Y = 12,
    FLY_WORD_MINE_PHASE = 13,
    FLY_WORD_ICON_OFFSET_X = 13,
    FLY_WORD_ICON_OFFSET_Y = 14,
    FLY_WORD_ICON_STACK = 15,
    FLY_WORD_ICON_DELAY = 15,
    FLY_WORD_SPARK_COUNTDOWN = 15,
    FLY_WORD_AGE = 16,
    FLY_WORD_CHIP_MODE = 17,
    FLY_WORD_SPRAY_REPEATS = 18,
    FLY_WORD_REPAIR_REQUEST = 19,
    FLY_WORD_RIDER = 20,
    FLY_WORD_RIDER_SERIAL = 21,
    FLY_WORD_RING_RADIUS = 23,
    FLY_WORD_CARRIED_GOODS = 24,
    FLY_WORD_RIDER_IMAGE = 25,
    FLY_WORD_CRAFT_SKILL = 26,
    FLY_WORD_MISSILE_OVERSHOOT = 26,
    FLY_WORD_BLAST_RING = 27,
    FLY_WORD_SHOT_MARK_A = 28,
    FLY_WORD_SHOT_MARK_B = 29,
    FLY_WORD_FIRST_FREE = 28,
};

// The header's kind, kind copy and activity are the fly's type, type copy
// (what behaviour, drawing and hit tests switch on; 9 for frozen copies) and
// sub-state; its dead word is the dying word and its hit-effect countdown the
// behaviours' general countdown.
struct FlyRecord : WorldObject {
    int16_t tintLevel;
    int16_t nextInTile;  // the next fly of the tile's list; 0 the end
    AnimatedSprite secondSprite;
    // Where and what the last draw queued: view state, never saved.
    int16_t screenX;
    int16_t screenY;
    int16_t drawSet;
    uint32_t drawImage;
    int16_t spriteOriginX;  // of the bound set
    int16_t spriteOriginY;
    // The screen offset of the position inside its tile, for the local view
    // rotation: view state, written as 0 and computed again after a load.
    int16_t subTileDx;
    int16_t subTileDy;
    int16_t trailCountdown;  // ticks to the next trail fly
    int16_t trailLevel;      // a frozen copy's starting fade level
    int16_t frozenFrame;     // the image a frozen copy shows
    int16_t frozenSet;
    int16_t destX;
    int16_t destY;
    int16_t destZ;
    int16_t startX;
    int16_t startY;
    int16_t startZ;
    int16_t arcBase;  // two copies of the start height, the arc's base
    int16_t arcBaseCopy;
    // The flight words.
    int16_t arrived;
    int16_t launchSpeed;
    int16_t launchAngle;
    int16_t lineEndX;
    int16_t lineWidth;
    int16_t stepX;
    int16_t lineEndY;
    int16_t lineHeight;
    int16_t stepY;
    int16_t heightSpan;
    int16_t pitchBand;
    int16_t holdCounter;  // while non-zero the flight step does not run
    int16_t errorIncrement1;
    int16_t errorIncrement2;
    int16_t lineError;
    int16_t lineKind;
    float flightTime;
    float horizontalSpeed;
    float verticalSpeed;
    int16_t stepsDone;
    int16_t lineLength;
    int32_t heightDifference;
    int16_t jitterX;
    int16_t jitterY;
    int16_t pitch;
    float speed;
    int16_t parameter;  // the creator's: a number's value, a marker's number ...
    int16_t meteorAction;
    int16_t hidden;  // carried or hidden: in no tile's list
    int16_t fadeCounter;
    int16_t stepsLeft;
    int16_t trailCopyLevel;
    uint16_t busy;
    int16_t homeSlot;  // what the fly belongs to or was launched from
    uint32_t homeSerial;
    int16_t homeKind;  // FlyTargetKind of the home
    // The vertical lift-off or landing of craft.
    int16_t landingPhase;
    float approachSpeed;
    float approachAcceleration;
    float approachHeight;
    int16_t liftFlag;
    int16_t subStepCount;
    float floatX;
    float floatY;
    float floatZ;
    float velocityX;  // per sub-step of a straight flight
    float velocityY;
    float velocityZ;
    float heading;  // degrees clockwise from north, 0-360
    float headingSpeed;
    int16_t targetKind;  // FlyTargetKind
    int16_t targetSlot;
    uint32_t targetSerial;
    int16_t movementMode;
    // The ground route.
    int16_t routeBuffer;  // 1-99, 0 none
    int16_t routeCount;
    int16_t routeIndex;
    int16_t waypointX;
    int16_t waypointY;
    int16_t waypointTicks;
    uint16_t typeWords[FLY_TYPE_WORD_COUNT];

    int16_t& type() { return kind; }
    int16_t type() const { return kind; }
    int16_t& typeCopy() { return kindCopy; }
    int16_t typeCopy() const { return kindCopy; }
    int16_t& subState() { return reinterpret_cast<int16_t&>(activity); }
    int16_t subState() const { return static_cast<int16_t>(activity); }
    uint16_t& dying() { return dead; }
    int16_t& countdown() { return hitEffectCountdown; }
    const FlyTypeDef* def() const { return static_cast<const FlyTypeDef*>(definition); }

    int16_t& typeI16(int32_t word) { return reinterpret_cast<int16_t&>(typeWords[word]); }
    int16_t typeI16(int32_t word) const { return static_cast<int16_t>(typeWords[word]); }
    uint32_t typeU32(int32_t word) const {
        return static_cast<uint32_t>(typeWords[word]) | (static_cast<uint32_t>(typeWords[word + 1]) << 16);
    }
    void setTypeU32(int32_t word, uint32_t v) {
        typeWords[word] = static_cast<uint16_t>(v);
        typeWords[word + 1] = static_cast<uint16_t>(v >> 16);
    }
    float typeF32(int32_t word) const { return std::bit_cast<float>(typeU32(word)); }
    void setTypeF32(int32_t word, float v) { setTypeU32(word, std::bit_cast<uint32_t>(v)); }

    // Binds both sprites to the type's animations (property 10) and takes
    // the type's values: type, type copy, definition, speed, launch speed
    // and angle, movement mode, hit points, the set's origin and the trail
    // countdown. A type without a definition changes nothing but the words.
    void applyType(int32_t newType);
    // What a frozen copy shows: type copy, its definition, the frozen set and
    // frame, the set's origin and the movement mode.
    void setFrozenAppearance(int32_t copyType, int32_t set, int32_t frame);
    bool isBusy() const { return busy != 0; }

    // Takes the fly out of its tile's list; nothing when it is in none.
    void unlinkFromTile();
    // Places the fly on its tile, where it may strike what it meets: 0 when
    // the flight must stop for this tick (hidden, off the diamond, a meteor
    // that struck), else 1.
    int32_t enterTile();
    // The area hit test over a cell and its eight neighbours: the first
    // hostile structure, peep, robot or fly within reach is struck.
    void hitTestAround(int32_t cell);
    // The screen offset inside the tile from the integer position, or from
    // the float position in half pixels, for the view's rotation.
    void updateScreenOffset();
    void updateScreenOffsetFine();

    // Prepares the flight words for the movement mode.
    void setUpFlight(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ);
    // Moves the fly to (x, y, z), which becomes the start (and the arc's
    // base), aims at the destination, clears the landing phase and sets the
    // flight up.
    void launch(int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ);
    // A launch whose craft rises or sinks to the destination height first,
    // from a vertical speed that grows by the acceleration.
    void launchWithApproach(int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ,
                            float verticalSpeed, float acceleration);
    // Turns the fly's facing towards its destination.
    void faceTarget();
    // One step of the current flight; 1 when it moved the fly. Nothing while
    // the fly is held or has arrived.
    int32_t flightStep();
    // One pixel along the ground line.
    void lineStep();
    // 1 when the ground line has reached or passed its end in the direction
    // of travel; the position is then the destination's.
    int32_t hasArrived();
    // z = arc base + offset and the pitch band from the pitch; below 3 the
    // fly meets the ground again unless kept, at 10001 it is killed. False
    // when the height left the bounds of the world and the fly is gone.
    bool setArcHeight(int32_t offset, int32_t pitch, int32_t keep);
    // One step of a heading flight; always 0.
    int32_t headingStep();
    // The destination follows the tracked target while its serial matches and
    // it is not dying (else the kind is cleared); a target other than a
    // structure is dropped outside the band of tile distances. 1 while a
    // target is still tracked.
    int32_t trackTarget(int32_t minimum, int32_t maximum, int32_t ignored);
    // Leaves the map for good: out of its tile's list, state 3. Used when a
    // position or height runs past the bounds of the world.
    void leaveWorld();

    // ---- Shots, bolts, trails and ordnance (shots.cpp, ordnance.cpp,
    // hover_mines.cpp): the behaviours of types 31, 33, 37, 48, 54, 63, 44,
    // 46, 47, 40, 45 and 39, run by the pool's type handler.
    void tickGloopShot();     // 31
    void tickAcidShot();      // 33
    void tickImpactBolt();    // 37
    void tickLineBolt();      // 48
    void tickBoltTrail();     // 54
    void tickMissileTrail();  // 63
    void tickMissile();       // 44
    void tickClusterBomb();   // 46
    void tickBomblet();       // 47
    void tickMineShard();     // 40
    void tickMissileBlast();  // 45
    void tickHoverMine();     // 39

    // The world draw's calls (fly_draw.cpp): registers the fly in the draw
    // list for the tile at the pen and returns the next fly of the tile's
    // list; draws the fly of a draw-list entry.
    // What the draw writes into the record is its screen position, its
    // image and its draw fade and darkness: view state that no behaviour
    // reads.
    int32_t queueDraw(int32_t penX, int32_t penY, int32_t slot, int32_t lift, int32_t darkness);
    void draw();

    // A repair craft lets its request go: the owner's request is removed
    // and the craft's word cleared.
    void releaseRepairClaim();

    // ---- The structures' craft (cargo_droid.cpp, chicken_robot.cpp,
    // repair_craft.cpp, harvest_craft.cpp, sentinel.cpp; words in
    // craft_words.h).
    void tickCargoDroid();
    void tickChickenRobot();
    void tickRepairCraft();
    void tickExtractorCraft();
    void tickSeederCraft();
    void tickSentinel();
    // A droid lets its work requests go (a collection it carries is done
    // with, any other is offered again); it is then empty.
    void releaseDroidClaims();
    // The target facing towards a point, towards the destination, or the
    // current facing turned there at once (16-way codes).
    void facePoint(int32_t x, int32_t y);
    void snapFacingToDestination();

    // ---- The settlement's flies (goods_flies.cpp, leisure_flies.cpp,
    // bike_rides.cpp, markers.cpp): the behaviours of their types.
    void tickPallet();             // 28
    void tickContainer();          // 30
    void tickCargoShip();          // 34
    void tickCarriedGoods();       // 35
    void tickLiftedGoods();        // 36
    void tickForceFieldBeam();     // 38
    void tickGolfMarker();         // 61
    void tickGolfBall();           // 62
    void tickClubSwing();          // 64
    void tickGolfKart();           // 65
    void tickExpandingRing();      // 67
    void tickInvasionMarker();     // 68
    void tickBeacon();             // 69
    void tickBike();               // 72
    void tickMoveHereMarker();     // 74
    void tickLitter();             // 75
    void tickBorderPost();         // 76
    void tickNumberedBeacon();     // 78
    void tickAmbulance();          // 79
    // A bike that leaves the pool while riding sets its rider down where it
    // is, visible, with the activity it had before the ride.
    void setDownBikeRider();

    // The flying aliens' behaviours (fly_swarms.cpp, fly_acidwings.cpp,
    // fly_hosts.cpp, fly_ground_aliens.cpp).
    void tickBurnfly();
    void tickWasp();
    void tickSwarmLeader();
    void tickAcidwing();
    void tickAcidwingPod();
    void tickAcidDrop();
    void tickHost();
    void tickArchangel();
    void tickStripper();
    void tickRockHopper();
    void tickRockHopperMother();
    void tickMarshFairy();
    // A host answers a defence structure that hit it: its first escort in
    // sub-state 1 dives at the structure, then nothing for 200 ticks; an
    // idle host also goes for a colonist.
    void hostStrikeBack(int32_t structure);

    // Clears the whole record.
    void clear();
    // The 672 bytes of the image: the header, then the fly's words. Pointer
    // words and what the draw and the local view leave are written as 0.
    void writeTo(platform::ByteWriter& out) const;
    // Reads an image back. Nothing is checked here and no pointer is bound
    // (FlyPool's checks do both); a short image leaves the reader failed.
    void readFrom(platform::ByteReader& in);
};
