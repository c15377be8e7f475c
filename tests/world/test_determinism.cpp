// The shared determinism scenario: a scripted few hundred ticks of the
// world run twice from the same start, the second time saved to a real file
// in the middle and loaded from it after a full reset (into a game as a
// fresh process has it), and twice more as the second player, once with
// the world drawn; every block of the game-state list must come out byte
// for byte the same in all of them, and the loaded game's right after the
// load as the run without a load had them at that tick. The runs without a
// load do nothing a load would do. Each simulation subsystem adds its
// records and behaviour to the script.
//
// So far:
// - the map: field-A emitters of several phases, some seen by one player
//   only and some by nobody, firing fragments that draw from the shared
//   table; sight stamped for players 1, 2 and 0 at moving places and fog put
//   back, and tiles seen beside player 1's structures before the save;
//   force-field marks laid now and then and the decay sweep running;
// - the people: colonists, creatures and robots of two players placed on
//   open ground walk (stepped by stepAlongPath until the passes exist),
//   settle, take damage and the hazards of their cells, and are created and
//   deleted during the run; the colonists have their characters: their
//   needs run every tick with the rosters' relationships drifting every 18,
//   one of them breaks down, and encounters, chats, an outing, a
//   conversation and a forced meeting are set up between roster members;
// - the flies: flies of both slot ranges created, killed, frozen into trail
//   copies, faded and killed by damage, routes and a meteor shower; a bike
//   riding with its colonist hidden inside across the save, a pallet after
//   a warehouse slot, a beacon falling in and opening the fog, a ring among
//   the weeds and the tee's golf ball in flight;
// - the map search: walls painted and taken away at tiles the random table
//   picks, with the zones marked dirty and relabelled (throttled) every
//   tick; the save falls inside a relabel period while the zones are dirty,
//   and the walls keep still after it, so only the relabel it left due
//   follows; walking paths asked every tick between fixed tiles across the
//   walls, their codes folded into one value; the base-distance maps of
//   players 1 and 2 updated around the structures that come and go;
// - the upkeep floods: an area marked in two bands around player 1's bridge
//   site with its border posts, one band cleared and the posts placed
//   again; a complex with walls damaged twice; tiles picked through both
//   band pickers among the plants (marked on the ground detail, some
//   seeded) and a golf hole's free tile; the golf area set and cleared; rebuild
//   marks after edits, whose rows the run keeps after the save;
// - the structures: one placement of every type through the map grid's
//   placement, then structures created, condemned, demolished with their
//   links, released and removed during the run, their upkeep run by the
//   world tick; and, on test types of their own, a group placed with its
//   parts, a floor with a piece that is moved, a build refused by area marks
//   inside its command, a structure removed with its rubble, as the command
//   handlers will call them at their ticks; two structures of player 4
//   placed over each other out of slot order, whose entrance marks a load
//   must keep, and player 4's extractor group before the save with an annex
//   placed alone after it;
// - power, air and goods: a shortage rationed and recovered, an iridium
//   plant running dry, player 1's class switch off and on, a structure
//   switched off, air running out while the domes hold out, corridors
//   looking for their air source, goods stored and taken out of warehouses;
//   the sight of every structure whose power changed undone and re-applied;
// - the vegetation: plants of several kinds (a spineweed's stage drawn from
//   the main cursor), turf, a wreck and rubble (their timers drawn too), more
//   placed and some removed during the run, and the breeze sweeping them;
//   in sight, a hydromorphus and a spineweed spread, a pod hatches, a
//   veronica bursts, a stripper pod launches, a robot sets a pyrocyn off, a
//   colonist looks for weeds, robots' and harvesters' searches run, and the
//   four players' vegetation scores are taken at steps 31-34;
// - the ordnance: missiles of player 1 in each of their phases across the
//   save (rising, arcing, cruising, diving, overshooting and turning back),
//   the blasts of those that come down with their rings, an acid and a gloop
//   shot, and hover mines orbiting a home whose counters the script keeps as
//   an attractor would, one of them sent against a structure of player 2;
// - the target searches: a defence structure, an armed fly, a creature and a
//   colonist look for targets every tick, the plants are counted, tallied
//   and searched, all the results folded into a value each run compares;
//   rodents are spawned at a bed once before the save;
// - the brushes: strokes of every paint kind, blocking terrain and the clear
//   brush, an area mark, player 2's fog hidden around a place, a rock, a
//   plant and a numbered beacon placed, an area rebuilt and a wipe of a
//   plant, a ground item and a colonist, through the map editor's chores in
//   its state, once on each side of the save, with the rebuild passes
//   redrawing the ground each tick;
// - the players' chores, queued for their ticks and run before the world
//   tick: every game action a player issues and the peep, player and move
//   settings of ours, players 1 and 2 at one tick, one player's two on both
//   sides of the ring's wrap, and one refused chore of each kind of check;
// - the view: one more run draws the world into memory and picks under a
//   moving mouse every frame, as player 2, with one tick a frame as the frame
//   loop runs them, and has the build mode preview a structure every frame;
//   only what the view writes (the light map, the scroll) may differ there.
// - a battle: the guns' weapon cells half supplied, the force fields
//   switched off and on so that the networks are rebuilt, a missile built
//   and launched at a tile, and the alien hive's parts running with its
//   switch on; the guns, shields and radars of every type run throughout;
// - the troopers: a commando, a soldier and a dog bot of player 1 on guard
//   among creatures, searching for targets, one set firing at a creature,
//   the others sent with walk orders, one of them walking across the save;
// - the grazing creatures: slugs breeding up to their cap of young, and a
//   hyrascus blasting a structure with the save and load in the middle of
//   its blast, on a patch of player 1's base distance of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/call_trace.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/geometry.h"
#include "app/input.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/craft_words.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "gfx/anim_object.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "net/state_checksums.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "peeps/activity_codes.h"
#include "peeps/peep_training.h"
#include "platform/clock.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/falling_drops.h"
#include "session/mission_manager.h"
#include "session/skirmish_players.h"
#include "session/simulation_run.h"
#include "peeps/peep_splash.h"
#include "structures/goods.h"
#include "structures/robot_recipes.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "structures/structures_save_blocks.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/meeting_setup.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "structures/structure_manager.h"
#include "world/map_commands.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t TICKS = 460;
constexpr int32_t SAVE_AT = 150;
constexpr int32_t SOON_AFTER_SAVE = SAVE_AT + 10;
// The middle's saved game, in the user's saves folder below the user root.
constexpr const char* SAVE_USER = "tester";
constexpr const char* SAVE_NAME = "middle.sav";
constexpr uint32_t SEED = 4242;

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

// What a game in progress needs besides its saved blocks.
void enterGame() {
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

// What a player's interface would issue: queued for the player at its
// tick, as the runner's chore script queues it, and run by the queue
// before that tick's world tick.
void queueChore(int32_t t, int32_t player, int32_t type, std::initializer_list<uint32_t> words) {
    MultiplayerManager& m = gMultiplayerManager;
    std::fill(std::begin(m.choreArgs), std::end(m.choreArgs), 0u);
    size_t i = 0;
    for (uint32_t w : words) m.choreArgs[i++] = w;
    m.queueScriptedChore(t, player, type);
}

// The map editor's chores run in its state: while an editing tick's due
// chores run the script holds game state 12 (no other chore falls due on
// such a tick), and the fog, which runs at once on the issuer, is queued in
// it too.
bool gEditingTick = false;
void queueEdit(int32_t t, int32_t player, int32_t type, std::initializer_list<uint32_t> words) {
    gEditingTick = true;
    const int32_t state = gGameMode.state;
    gGameMode.state = 12;
    queueChore(t, player, type, words);
    gGameMode.state = state;
}

constexpr int32_t CX = 250;
constexpr int32_t CY = 250;

// The players' chores' records (the chores' part of the script, below).
struct ChoresScript {
    int32_t first = 0;   // player 1's colonists of the chores
    int32_t second = 0;
    int32_t theirs = 0;  // player 2's
    int32_t powered = 0;  // player 1's structure that draws power
    int32_t siteX = 0;
    int32_t siteY = 0;
    int32_t built = 0;
    int32_t marker = 0;  // a fly of player 1's to send away
    int32_t trooper = 0;  // player 1's squad unit of the squad panel
};
ChoresScript gChores;

// Bridge cells, on which colonists may meet, from (x, y) eastward: each
// the footprint of a record of its own in the last slots (a load keeps only
// the structure index a footprint holds), walkable as the strip was.
void bridgeCells(support::SmallWorld& world, int32_t x, int32_t y, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        const int32_t slot = support::SmallWorld::slot(x + k, y);
        const int32_t record = STRUCTURE_SLOTS - count + k;
        world.putStructure(record, support::TEST_TYPE_B, 0, x + k, y);
        // Its type has no looks: unbound, as a load leaves it.
        StructureRecord& r = gStructureManager.records[record];
        for (AnimatedSprite* sprite : {&r.sprite, &r.sprite2, &r.sprite3}) sprite->rebind(nullptr);
        gMapGrid.tileFlags[slot] &= ~TILE_STRUCTURE_SOLID;
        gMapGrid.structureTypeByte[slot] = 35;
    }
}

// The colonists of the script: ardis and bexley of player 1, corwin and
// marisol of player 2 (a low-start mission for them), lorne of player 2
// arriving later.
constexpr int32_t ARDIS = 1;
constexpr int32_t BEXLEY = 2;
constexpr int32_t CORWIN = 3;
constexpr int32_t MARISOL = 10;
int32_t lorne = 0;
int32_t lorneStartingHealth = 0;

// The people's start: open ground with harmful ground and a force field on
// it, a strip of bridge, colonists of two players with their characters,
// creatures and robots.
void peopleStart(support::SmallWorld& world) {
    world.walkableSquare(CX - 60, CY - 60, 121);
    world.flagSquare(CX + 4, CY - 2, 3, TILE_FIELD_B);
    // Splash ground where colonists walk: their walking steps splash.
    world.flagSquare(CX - 3, CY - 1, 6, TILE_SPLASH_GROUND);
    gMapGrid.forceField[support::SmallWorld::slot(CX - 5, CY + 3)] = 2;
    bridgeCells(world, CX - 3, CY - 8, 7);
    // A new game sets up the visitors' kinds; the characters arrive.
    gPeepManager.setUpVisitorKinds();
    for (const char* name : {"ardis", "bexley", "corwin", "lorne", "marisol"}) gPeepManager.registerColonistName(name);
    // The breakdowns build up on this difficulty.
    gGameSession.tail.gameOptionWord18 = 1;
    struct Placement {
        int32_t kind, x, y, owner;
    };
    const Placement peeps[] = {
        {1, CX, CY, 1},          {2, CX + 2, CY, 1},      {3, CX - 3, CY + 1, 2}, {39, CX + 1, CY - 4, 1},
        {35, CX - 2, CY - 2, 2}, {47, CX + 6, CY + 6, 0}, {62, CX - 5, CY + 3, 0}, {48, CX, CY + 8, 0},
        {55, CX + 5, CY - 1, 1}, {5, CX - 1, CY + 2, 2},
    };
    for (const Placement& p : peeps) {
        gGameSession.lowStartFlag = p.owner == 2 ? 1 : 0;
        const int32_t s = support::SmallWorld::placePeep(p.kind, p.x, p.y, p.owner);
        PeepRecord& r = gPeepManager.peeps[s];
        r.state = PEEP_LIVE;
        // The worst needs' bubbles come every 400 ticks of a life.
        r.lifeTicks = 350 + static_cast<uint32_t>(s);
        if (p.owner != 2) {
            r.health = 7000;
            r.cash = r.fun = 6000;
            r.stress = r.hunger = r.tiredness = 3000;
        }
        if (r.isNamedColonist()) gGameSession.addToRoster(p.owner, s);
    }
    gGameSession.lowStartFlag = 0;
    lorne = 0;
    // Corwin is close to a breakdown.
    PeepRecord& corwin = gPeepManager.peeps[CORWIN];
    corwin.cash = corwin.fun = corwin.health = 500;
    corwin.stress = corwin.hunger = corwin.tiredness = 9500;
    corwin.breakdownLevel = 2300;
    corwin.clampNeeds();
    for (int32_t s : {ARDIS, BEXLEY, CORWIN, MARISOL}) gPeepManager.seedRelationships(s);
    for (const Placement& p : {Placement{41, CX + 3, CY + 3, 1}, Placement{46, CX - 4, CY - 4, 2},
                               Placement{49, CX + 8, CY - 6, 1}}) {
        const int32_t s = support::SmallWorld::placeRobot(p.kind, p.x, p.y, p.owner);
        gPeepManager.robots[s].state = PEEP_LIVE;
        // The robots go out at their own pace while they collect.
        gPeepManager.robots[s].speedPercent = static_cast<uint16_t>(100 + 25 * s);
        gPeepManager.robots[s].collectRequest = 1;
    }
    // Walkers of their own pace: a slow one, a fast one, one taking
    // several pixels a move.
    gPeepManager.peeps[2].moveDelay = 3;
    gPeepManager.peeps[6].speedPercent = 150;
    gPeepManager.peeps[8].stepPixels = 1;
    // Two lava-beetle spawn points on field B, one off its ground.
    gGameSession.tail.gameOptionWords[GAME_OPTION_LAVA_BEETLE_RATE] = 2;
    // The plants spread as in a new game.
    gGameSession.tail.gameOptionWords[GAME_OPTION_HYDROMORPHUS_MODE] = 1;
    gGameSession.tail.gameOptionWords[GAME_OPTION_LUPULUS_MODE] = 1;
    gGameSession.tail.gameOptionWord17 = 1;
    gPeepManager.registerLavaBeetleSpawnPoint(support::SmallWorld::slot(CX + 5, CY - 1));
    gPeepManager.registerLavaBeetleSpawnPoint(support::SmallWorld::slot(CX - 20, CY));
    gPeepManager.spawnPoints[0].countdown = 30;
}

// The robots' homes: the nutrient robot's extractor, the silicon robot's
// extractor and the iron mining plant, with a ripe plant and a silicon
// deposit near them. The mining plant holds its robot (it waits at home
// and looks again every 20 ticks).
void robotHomes() {
    const int32_t types[] = {2, 15, 16};
    for (int32_t s = 1; s <= 3; ++s) {
        RobotRecord& r = gPeepManager.robots[s];
        const int32_t type = types[s - 1];
        const int32_t home = gStructureManager.findFirstOfType(1 + type % 4, type);
        r.assignedStructure = static_cast<int16_t>(home);
        r.assignedStructureSerial = gStructureManager.serialOf(home);
    }
    gPeepManager.robots[3].activity = 1015;
    gPeepManager.robots[3].haltFlag = 1;
    support::SmallWorld::placePlant(1, CX + 9, CY + 5);
    support::SmallWorld::placePlant(10, CX - 12, CY - 6);
}

// Two colonists brought together on a bridge cell, where they can meet.
void bringTogether(int32_t a, int32_t b, int32_t x) {
    for (int32_t s : {a, b}) {
        PeepRecord& p = gPeepManager.peeps[s];
        p.clearPath();
        p.placeOutside(x * 8, (CY - 8) * 8, 8);
    }
}

// The colonists' social life: encounters, chats and an outing set up
// between roster members, a conversation, a forced meeting and its end.
void socialTick(int32_t t) {
    PeepManager& m = gPeepManager;
    PeepRecord& ardis = m.peeps[ARDIS];
    PeepRecord& bexley = m.peeps[BEXLEY];
    if (t % 30 == 10) {
        bringTogether(ARDIS, BEXLEY, CX - 2 + t % 4);
        ardis.tryEncounter(BEXLEY, (t / 30) % 3 - 1);
    }
    if (t % 30 == 20) {
        bringTogether(CORWIN, MARISOL, CX);
        if (t % 60 == 20) {
            m.peeps[MARISOL].tryEncounterUnforced(CORWIN);
        } else {
            m.proposeOuting(MARISOL, CORWIN, t % 8);
        }
    }
    if (t == 45) m.startChat(BEXLEY, ARDIS, 1);
    if (t == 40) {
        ardis.conversationPartner = static_cast<int16_t>(-BEXLEY);
        ardis.conversationPartnerSerial = bexley.serial;
        bexley.conversationPartner = ARDIS;
        bexley.conversationPartnerSerial = ardis.serial;
    }
    if (t == 130) ardis.conversationPartner = bexley.conversationPartner = 0;
    if (t == 155) {
        bringTogether(CORWIN, MARISOL, CX + 1);
        m.arrangeMeeting(CORWIN, MARISOL, 0);
    }
    if (t == 185) {
        for (int32_t s : {CORWIN, MARISOL}) {
            PeepRecord& p = m.peeps[s];
            p.activity = static_cast<uint16_t>(p.resumeActivityCode());
            p.endMeetingCooldown();
        }
    }
    if (t == 201) m.seedRelationships(lorne);
    // A social choice from the icons, carried out at its tick.
    if (t == 170) {
        SocialChoice c;
        c.kind = SOCIAL_CHOICE_ENCOUNTER;
        c.sender = ARDIS;
        c.senderSerial = ardis.serial;
        c.target = BEXLEY;
        c.targetSerial = bexley.serial;
        m.carryOutSocialChoice(1, c);
    }
}

// The colonists' errands: two players' workplaces, a bridge and a bed near
// them, and three colonists of their own; jobs given through the peer's
// order, a station claimed twice, a visit and a walk order, a tourist's
// fee, the work clock's wrap and a loss of air.
struct ColonistErrands {
    int32_t plant = 0;
    int32_t bridge = 0;
    int32_t bed = 0;
    int32_t first = 0;   // player 1's first worker at the plant
    int32_t second = 0;  // who takes the station from it
    int32_t crew = 0;    // player 1's bridge worker
    int32_t walker = 0;  // player 2's colonist sent to a tile
    bool displaced = false;
    bool startedAtBridge = false;
    bool startedInBed = false;
    bool wrapped = false;
    bool sentToBridge = false;
    bool walkedToTile = false;
    int32_t touristFees = 0;
} gErrands;

int32_t errandStructure(int32_t type, int32_t owner, int32_t x, int32_t y) {
    const int32_t slot = support::SmallWorld::build(type, owner, x, y);
    EXPECT_NE(slot, 0) << type;
    return slot;
}

int32_t errandColonist(int32_t kind, int32_t owner, int32_t x, int32_t y) {
    const int32_t slot = gPeepManager.createPeep(owner, x * 8, y * 8, 8, kind);
    EXPECT_NE(slot, 0);
    gPeepManager.peeps[slot].state = PEEP_LIVE;
    return slot;
}

void colonistErrands(int32_t t) {
    PeepManager& m = gPeepManager;
    if (t == 12) {
        gErrands.plant = errandStructure(2, 1, CX + 14, CY - 24);
        gErrands.bridge = errandStructure(35, 1, CX - 40, CY + 16);
        gErrands.bed = errandStructure(42, 1, CX + 20, CY + 14);
        gErrands.first = errandColonist(1, 1, CX + 10, CY - 14);
        gErrands.second = errandColonist(2, 1, CX + 12, CY - 14);
        gErrands.crew = errandColonist(3, 1, CX - 20, CY + 8);
        gErrands.walker = errandColonist(2, 2, CX - 6, CY + 20);
    }
    if (gErrands.first == 0) return;
    PeepRecord& first = m.peeps[gErrands.first];
    PeepRecord& second = m.peeps[gErrands.second];
    PeepRecord& crew = m.peeps[gErrands.crew];
    PeepRecord& walker = m.peeps[gErrands.walker];
    PeepRecord& tourist = m.peeps[5];
    const StructureRecord& plant = gStructureManager.records[gErrands.plant];
    if (t == 14) {
        first.assignJobAt(plant.jobCode, gErrands.plant);
        crew.assignJobAt(18, gErrands.bridge);
        second.workClock = 9590;
        tourist.touristPayCountdown = 6;
    }
    if (t == 17) second.assignJobAt(plant.jobCode, gErrands.plant);
    gErrands.displaced |= t > 17 && t < 30 && first.activity == 1 && plant.workerIndex == gErrands.second;
    if (t == 40) first.setPendingOrder(1, gErrands.bed);
    if (t == 160) walker.orderWalkToTile(CX - 10, CY + 12);
    // The first sleeps (as the bed's handler keeps a sleeper) when player
    // 1's air runs out; the busy go to their bridge spots.
    if (t == 198) first.activity = 91;
    if (t >= 200) {
        gGameSession.players[1].airReserve = 0;
        gGameSession.players[1].domesWithAir = 0;
    }
    gErrands.startedAtBridge |= crew.activity == 275 || crew.activity == 276;
    gErrands.startedInBed |= first.activity == 90 && first.targetIndex == gErrands.bed;
    gErrands.wrapped |= t > 14 && t < 30 && second.workClock < 20;
    gErrands.sentToBridge |= t > 200 && first.pendingOrderStructure == ORDER_WALK_TO_TILE;
    gErrands.walkedToTile |= t > 160 && walker.activity == ACTIVITY_WALK_TO_TILE && walker.meetingTileX == CX - 10;
    gErrands.touristFees += t > 14 && tourist.touristPayCountdown == 4800 ? 1 : 0;
}

// Player 2's colonists choosing by their needs (hungry, tired, dirty, poor
// and bored), in study and paid training, on a repair patrol and in a
// breakdown.
struct ColonistChoices {
    int32_t peeps[9] = {};
    int32_t damaged = 0;
    bool ate = false, slept = false, showered = false, paid = false, studied = false, trained = false,
         repaired = false, brokeDown = false;
} gChoices;

void colonistChoices(int32_t t) {
    PeepManager& m = gPeepManager;
    if (t == 20) {
        const int32_t hall = errandStructure(44, 2, CX - 52, CY - 52);
        const int32_t bed = errandStructure(42, 2, CX - 40, CY - 52);
        const int32_t counter = errandStructure(45, 2, CX - 52, CY - 20);
        const int32_t shower = errandStructure(128, 2, CX - 30, CY - 52);
        const int32_t cash = errandStructure(127, 2, CX - 52, CY - 40);
        const int32_t library = errandStructure(50, 2, CX - 40, CY - 40);
        const int32_t pod = errandStructure(51, 2, CX - 30, CY - 40);
        const int32_t depot = errandStructure(146, 2, CX - 52, CY - 30);
        gChoices.damaged = errandStructure(53, 2, CX - 40, CY - 30);
        for (const int32_t k : {hall, bed, shower, cash, library, pod, depot, gChoices.damaged, counter})
            gStructureManager.records[k].operating = 1;
        gStructureManager.records[gChoices.damaged].damage = 100;
        // The mess hall's kitchen with servings ready.
        gStructureManager.records[counter].stockCount = 5;
        gStructureManager.records[hall].linkSlots[1] = static_cast<uint16_t>(counter);
        gStructureManager.records[hall].linkSerials[1] = gStructureManager.records[counter].serial;
        gGameSession.cashSwitch[2] = 1;
        gGameSession.players[2].credits += 100000;
        for (int32_t i = 0; i < 9; ++i) {
            gChoices.peeps[i] = errandColonist(1 + i % 3, 2, CX - 45 + i, CY - 45);
            PeepRecord& p = m.peeps[gChoices.peeps[i]];
            p.health = 10000;
            p.cash = 10000;
            p.fun = 10000;
            p.hunger = p.stress = p.tiredness = 0;
            p.dirtiness = 0;
        }
        m.peeps[gChoices.peeps[0]].hunger = 10000;
        PeepRecord& tired = m.peeps[gChoices.peeps[1]];
        tired.tiredness = 10000;
        tired.assignedStructure = static_cast<int16_t>(bed);
        tired.assignedStructureSerial = gStructureManager.records[bed].serial;
        gStructureManager.records[bed].unitIndex = static_cast<uint16_t>(tired.slot);
        gStructureManager.records[bed].unitSerial = tired.serial;
        m.peeps[gChoices.peeps[2]].dirtiness = 10001;
        m.peeps[gChoices.peeps[3]].cash = 0;
        m.peeps[gChoices.peeps[4]].fun = 0;
        PeepRecord& student = m.peeps[gChoices.peeps[5]];
        student.assignJobAt(22, library);
        student.trainingCode = 140;
        student.jobSearchDue = 1;
        PeepRecord& trainee = m.peeps[gChoices.peeps[6]];
        trainee.assignJobAt(10, pod);
        trainee.trainingCode = 141;
        trainee.jobSearchDue = 1;
        PeepRecord& repairer = m.peeps[gChoices.peeps[7]];
        repairer.assignJobAt(25, depot);
        repairer.jobSearchDue = 1;
        m.peeps[gChoices.peeps[8]].conditionFlag = 1;
    }
    if (gChoices.peeps[0] == 0) return;
    auto in = [&](int32_t i, int32_t a, int32_t b) {
        const int32_t activity = m.peeps[gChoices.peeps[i]].activity;
        return activity >= a && activity <= b;
    };
    gChoices.ate |= in(0, 75, 77);
    gChoices.slept |= in(1, 90, 92);
    gChoices.showered |= in(2, 320, 321);
    gChoices.paid |= in(3, 325, 326);
    gChoices.studied |= in(5, 135, 136);
    gChoices.trained |= in(6, 180, 181);
    gChoices.repaired |= in(7, 355, 358);
    gChoices.brokeDown |= m.peeps[gChoices.peeps[8]].breakdownStep >= 2;
}

// What death and the special states' part below (specialStatesTick) saw;
// its peeps keep to their own.
struct SpecialStates {
    int32_t unit = 0;
    int32_t warehouse = 0;
    int32_t body = 0;
    int32_t guard = 0;
    int32_t creature = 0;
    int32_t saboteur = 0;
    int32_t litterer = 0;
    int32_t creatureFullHitPoints = 0;
    int32_t giveUps = 0;
    int32_t activityAtSave = 0;  // the body's
    int32_t carrier = 0;  // the carrier shown at its pick-up frame this tick, and its own frame
    int16_t carrierFrame = 0;
    int32_t dome = 0;  // player 1's bio dome, whose floor the litterer crosses
    int32_t drops = 0;
    bool carried = false;
    bool frozen = false;
} gSpecial;
bool isSpecialStatesPeep(int32_t s);

// The troopers' script (troopersStart, troopersTick).
struct TrooperScript {
    int32_t troopers[3] = {};
    int32_t creatures[2] = {};
} gTroopers;
void troopersStart(support::SmallWorld& world);

// The grazing creatures' part below keeps its creatures to their own
// behaviour.
bool isGrazingScriptPeep(const PeepRecord& p);
void grazingStart();
void requestsStart();

// The peep workers' part of the script (below) keeps its own peeps.
bool isScriptedWorker(int32_t slot);
void resetWorkersScript();

// One tick of the people's part: walks, heights, hazards and needs, some
// damage, and peeps and robots created and deleted.
// ---- Meetings and conversations --------------------------------------------------

// Player 4's colonists south-east of the centre, set to meet as their
// encounters would: a quarrel that turns into a fight whose loser goes to
// the ready medical bay, a chat paced in ticks that ends in an invitation,
// a seated talk at a social area, and a pair in their bed.
struct EncounterScript {
    int32_t peeps[8] = {};
    int32_t bay = 0;
    int32_t bed = 0;
    bool loserToBay = false;
    bool invited = false;
    uint32_t chatFirstLine = 0;
    uint32_t chatLineTicks = 0;
    int32_t seatedLinesPlanned = 0;
    int32_t seatedLinesLeft = 0;
    bool inBed = false;
} gEncounters;

constexpr int32_t ENCOUNTER_X = CX + 34;
constexpr int32_t ENCOUNTER_Y = CY + 34;

bool isEncounterPeep(int32_t s) {
    return std::find(std::begin(gEncounters.peeps), std::end(gEncounters.peeps), s) != std::end(gEncounters.peeps);
}

void encountersTick(int32_t t) {
    PeepManager& m = gPeepManager;
    EncounterScript& e = gEncounters;
    if (t == 10) {
        const char* names[8] = {"dalia", "emrys", "fenna", "galen", "hollis", "isolde", "jaro", "kestrel"};
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t kind = m.registerColonistName(names[i]);
            e.peeps[i] = errandColonist(kind, 4, ENCOUNTER_X + 3 * (i % 2), ENCOUNTER_Y + 4 * (i / 2));
            PeepRecord& p = m.peeps[e.peeps[i]];
            p.health = 10000;
            p.cash = p.fun = 7000;
            p.hunger = p.stress = p.tiredness = 2000;
            gGameSession.addToRoster(4, p.slot);
        }
        // Air to breathe: they stay at what they do.
        gGameSession.players[4].airReserve = 100000;
        e.bay = errandStructure(52, 4, ENCOUNTER_X + 20, ENCOUNTER_Y);
        gStructureManager.records[e.bay].operating = 1;
        gStructureManager.records[e.bay].charge = 1000;
        e.bed = errandStructure(42, 4, ENCOUNTER_X + 10, ENCOUNTER_Y + 10);
        gStructureManager.records[e.bed].operating = 1;
    }
    if (e.peeps[0] == 0) return;
    PeepRecord* p[8];
    for (int32_t i = 0; i < 8; ++i) p[i] = &m.peeps[e.peeps[i]];
    if (t == 12) {
        // The quarrel of a provoker and its victim.
        support::setMeetingAtStart(*p[0], *p[1], 5, 16);
        p[1]->pendingLine = 50;
        // The chat: a greeting, an answer, then the invitation to a drink.
        m.startChat(p[2]->slot, p[3]->slot, 0);
        p[2]->lineQueue[2] = 5001;
        support::setMeetingAtStart(*p[2], *p[3], 21, 22);
        // The seated pair at the bay's seats.
        for (int32_t i : {4, 5}) {
            p[i]->activity = 82;
            p[i]->targetIndex = static_cast<int16_t>(e.bay);
            p[i]->targetSerial = gStructureManager.records[e.bay].serial;
            p[i]->conversationStart = 1;
        }
        p[4]->conversationPartner = static_cast<int16_t>(-p[5]->slot);
        p[4]->conversationPartnerSerial = p[5]->serial;
        p[5]->conversationPartner = p[4]->slot;
        p[5]->conversationPartnerSerial = p[4]->serial;
        // The lovers at the bed, one arrived to join, one to invite.
        p[6]->affectionCastId = static_cast<int16_t>(p[7]->castId());
        p[7]->affectionCastId = static_cast<int16_t>(p[6]->castId());
        for (int32_t i : {6, 7}) {
            p[i]->targetIndex = static_cast<int16_t>(e.bed);
            p[i]->targetSerial = gStructureManager.records[e.bed].serial;
        }
        p[6]->activity = 386;
        p[7]->activity = 391;
    }
    if (p[1]->meetingKind == 30 && p[1]->pendingOrderStructure == e.bay && p[1]->injured == 1) e.loserToBay = true;
    if (p[2]->meetFlags[gGameSession.findRosterSlot(p[3]->slot)] != 0) e.invited = true;
    // The time from the chat's first line to its second.
    if (p[2]->activity == 10002 && e.chatFirstLine == 0) e.chatFirstLine = p[2]->lineStartTime;
    if (e.chatFirstLine != 0 && e.chatLineTicks == 0 && p[2]->lineStartTime != e.chatFirstLine)
        e.chatLineTicks = p[2]->lineStartTime - e.chatFirstLine;
    if (t > 12 && p[4]->conversationStart == 0) {
        int32_t left = 0;
        for (int32_t i : {4, 5})
            for (int16_t line : p[i]->lineQueue) left += line != 0 ? 1 : 0;
        if (e.seatedLinesPlanned == 0) e.seatedLinesPlanned = left;
        e.seatedLinesLeft = left;
    }
    if (p[6]->activity == 387) e.inBed = true;
}

// ---- Hunting creatures ------------------------------------------------------------
// On open ground of their own: a protoraptor beside a chicken, which it
// seizes and eats before it roams and raids; a second one charging a
// library of player 1 and clawing it across the save; a worm among
// structures surfacing, jumping and spitting; and a raider that walks to a
// staffed structure and wrecks it. The script's random walks leave them
// alone; what they did is checked at the end of every run.
struct HuntingScript {
    int32_t x = 0, y = 0;  // the top-left tile of their ground
    int32_t raptor = 0, chicken = 0, charger = 0, worm = 0, raider = 0;
    int32_t clawed = 0;
    int32_t clawedFullHitPoints = 0;
    bool seized = false, eaten = false, spat = false, wrecked = false;
};
HuntingScript gHunting;

bool isHuntingCreature(int32_t s) {
    const HuntingScript& h = gHunting;
    return s != 0 && (s == h.raptor || s == h.chicken || s == h.charger || s == h.worm || s == h.raider);
}

bool openGround(int32_t x, int32_t y, int32_t size) {
    for (int32_t ty = y; ty < y + size; ++ty)
        for (int32_t tx = x; tx < x + size; ++tx) {
            if (!isDiamondTile(tx, ty)) return false;
            const int32_t s = MapView::tileToSlot(tx, ty);
            if ((gMapGrid.tileFlags[s] & (TILE_ANY_STRUCTURE | TILE_OFF_MAP)) != 0 || gMapGrid.structureIndex[s] != 0)
                return false;
        }
    return true;
}

int32_t huntingCreature(int32_t kind, int32_t dx, int32_t dy, int32_t owner = 0) {
    const int32_t s = support::SmallWorld::placePeep(kind, gHunting.x + dx, gHunting.y + dy, owner);
    EXPECT_NE(s, 0) << kind;
    if (s != 0) gPeepManager.peeps[s].state = PEEP_LIVE;
    return s;
}

void huntingStart() {
    HuntingScript& h = gHunting;
    h = HuntingScript{};
    constexpr int32_t SIZE = 26;
    for (int32_t y = CY + 12; y <= CY + 32 && h.x == 0; y += 2)
        for (int32_t x = CX + 12; x <= CX + 32; x += 2)
            if (openGround(x, y, SIZE)) {
                h.x = x;
                h.y = y;
                break;
            }
    ASSERT_NE(h.x, 0) << "open ground for the hunting creatures";
    // Far enough from player 1's base for the worm to come up and jump.
    for (int32_t ty = h.y; ty < h.y + SIZE; ++ty)
        for (int32_t tx = h.x; tx < h.x + SIZE; ++tx) gMapGrid.baseDistance[1][MapView::tileToSlot(tx, ty)] = 30;
    h.clawed = support::SmallWorld::build(50, 1, h.x + 2, h.y + 2);
    EXPECT_NE(h.clawed, 0);
    h.clawedFullHitPoints = h.clawed != 0 ? gStructureManager.records[h.clawed].hitPoints : 0;
    const int32_t spatAt = support::SmallWorld::build(50, 3, h.x + 18, h.y + 18);
    EXPECT_NE(spatAt, 0);
    EXPECT_NE(support::SmallWorld::build(50, 1, h.x + 2, h.y + 17), 0);
    h.raptor = huntingCreature(47, 16, 3);
    h.chicken = huntingCreature(48, 17, 3);
    h.charger = huntingCreature(47, 3, 10);
    gPeepManager.peeps[h.charger].activity = 16;
    // The worm has just come up and picked the library of player 3.
    h.worm = huntingCreature(52, 12, 16);
    PeepRecord& worm = gPeepManager.peeps[h.worm];
    worm.activity = 5120;
    worm.sprite.setProperty(PROP_ACTION, 4);
    worm.targetIndex = static_cast<int16_t>(spatAt);
    worm.targetSerial = gStructureManager.serialOf(spatAt);
    h.raider = huntingCreature(69, 10, 22);
}

void huntingTick(int32_t t, bool first) {
    HuntingScript& h = gHunting;
    if (first) huntingStart();
    PeepManager& m = gPeepManager;
    if (m.peeps[h.raptor].kind == 47 && m.peeps[h.raptor].activity == 5103) h.seized = true;
    if (m.peeps[h.chicken].kind == 48 && m.peeps[h.chicken].activity == 2001) h.eaten = true;
    for (const FlyRecord& f : gFlyPool.records)
        if (f.state != FLY_FREE && f.kind == 31 && f.homeSlot == h.worm && f.homeKind == 2) h.spat = true;
    if (m.peeps[h.raider].kind == 69 && m.peeps[h.raider].activity == 3) h.wrecked = true;
    if (t != TICKS - 1) return;
    EXPECT_TRUE(h.seized) << "the protoraptor seized its chicken";
    EXPECT_TRUE(h.eaten) << "and ate it";
    EXPECT_LT(gStructureManager.records[h.clawed].hitPoints, h.clawedFullHitPoints) << "the charger clawed";
    EXPECT_TRUE(h.spat) << "the worm spat";
    EXPECT_TRUE(h.wrecked) << "the raider wrecked a structure";
}

void peopleTick(int32_t t) {
    PeepManager& m = gPeepManager;
    colonistErrands(t);
    colonistChoices(t);
    encountersTick(t);
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = m.peeps[s];
        if (p.state == PEEP_FREE || p.dead != 0) continue;
        // The errands' colonists walk where their behaviour sends them.
        if (s == gErrands.first || s == gErrands.second || s == gErrands.crew || s == gErrands.walker) continue;
        if (isGrazingScriptPeep(p)) continue;
        if (isScriptedWorker(s)) continue;
        if (std::find(std::begin(gChoices.peeps), std::end(gChoices.peeps), s) != std::end(gChoices.peeps)) continue;
        if (isEncounterPeep(s)) continue;
        if (isSpecialStatesPeep(s)) continue;
        // The troopers' script walks by their behaviour and their orders.
        if (std::find(std::begin(gTroopers.troopers), std::end(gTroopers.troopers), s) != std::end(gTroopers.troopers))
            continue;
        if (isHuntingCreature(s)) continue;
        if (p.pathState != PATH_WALKING) {
            const int32_t r = gRandomTable.next();
            if (r % 3 == 0) {
                p.wanderNear(p.cell, 4);
            } else {
                p.walkStraight(1 + r % 4, (r >> 4) % 8);
            }
        }
    }
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) {
        RobotRecord& r = m.robots[s];
        if (r.state == PEEP_FREE) continue;
        if (r.pathState != PATH_WALKING) r.walkStraight(2, gRandomTable.next() % 8);
    }
    // A creature's body fades out and goes; another is marked for deletion.
    if (t == 90) m.peeps[7].state = PEEP_FADING_OUT;
    if (t == 150 && m.peeps[9].state != PEEP_FREE) m.peeps[9].state = PEEP_TO_DELETE;
    if (t % 37 == 5) m.peeps[1].takeDamage(150, 2);
    if (t == 60) m.createPeep(0, (CX - 8) * 8, (CY + 5) * 8, 8, 59);
    if (t == 120) m.deletePeep(6);
    if (t == 200) {
        // Lorne arrives on the low-start mission and joins the roster.
        gGameSession.lowStartFlag = 1;
        lorne = m.createPeep(2, (CX + 1) * 8, (CY + 1) * 8, 8, 4);
        gGameSession.lowStartFlag = 0;
        m.peeps[lorne].state = PEEP_LIVE;
        lorneStartingHealth = m.peeps[lorne].health;
        gGameSession.addToRoster(2, lorne);
    }
    if (t == 240) m.createRobot(2, (CX - 6) * 8, CY * 8, 8, 50);
    if (t == 270) m.deleteRobot(1);
}

// The route's bike, and the most bomblets alive at once (to tell that the
// cluster bomb split twice), of the flights' part below.
int32_t gRouteBike = 0;
int32_t gMostBomblets = 0;
// What the ordnance's part of the script saw.
struct OrdnanceScript {
    int32_t mineHome = 0;
    int32_t mineTarget = 0;
    int32_t mines[3] = {};
    uint32_t missilePhasesAtSave = 0;  // bit n: a missile in sub-state n
    int32_t mostBlasts = 0;
    int32_t minesAtSave[2] = {};  // orbiting, attacking
    bool attackerStruck = false;
};
OrdnanceScript gOrdnance;

// The enemy structure the bolts strike, and its hit points when built.
int32_t gBoltTarget = 0;
int32_t gBoltTargetFullHitPoints = 0;

// ---- The map search's part of the script ------------------------------------------

// Relabels served from the save's tick on, counted for the test's own check.
int32_t gRelabelsAfterSave = 0;
// The walking paths asked every tick, folded code by code.
uint32_t gPathFold = 0;
int32_t gPathsFound = 0;

// East of the people: a dome and a block of walls, and the passability and
// zones of the whole map.
void searchStart() {
    for (int32_t y = 200; y < 212; ++y) {
        for (int32_t x = 330; x < 342; ++x) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_STRUCTURE_FLOOR;
    }
    for (int32_t y = 280; y < 284; ++y) {
        for (int32_t x = 350; x < 354; ++x) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_BLOCKING;
    }
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    gRelabelsAfterSave = 0;
    gPathFold = 0;
    gPathsFound = 0;
}

void askPaths() {
    static const int32_t PAIRS[][4] = {{300, 200, 360, 300}, {320, 250, 345, 190}, {305, 310, 340, 182},
                                       {336, 206, 300, 260}, {250, 350, 280, 385}, {210, 365, 260, 345}};
    static uint8_t buffer[PATH_BUFFER_BYTES];
    for (const auto& pair : PAIRS) {
        std::memset(buffer, 0, sizeof buffer);
        gPathFinder.setPathBuffer(buffer);
        gPathFinder.startX = pair[0];
        gPathFinder.startY = pair[1];
        gPathFinder.goalX = pair[2];
        gPathFinder.goalY = pair[3];
        const int32_t n = gPathFinder.findPath(1);
        gPathsFound += n > 0 ? 1 : 0;
        gPathFold = gPathFold * 31u + static_cast<uint32_t>(n);
        for (int32_t i = 0; i < n; ++i) gPathFold = gPathFold * 7u + static_cast<uint32_t>(readPathCode(buffer, i));
    }
}

// The base-distance maps around the places where the structures' script
// builds and takes down, for the players who own them there.
void updateBaseDistances(int32_t t) {
    static const int32_t SITES[][3] = {{248, 360, 1}, {200, 360, 2}, {270, 340, 1}, {230, 380, 1}, {210, 350, 2}};
    if (t % 30 != 11) return;
    for (const auto& site : SITES) gPathFinder.updateBaseDistance(site[0], site[1], 80, site[2]);
}

// A line of walls put down or taken away now and then up to the save; the
// world tick's throttled relabel follows them.
void searchTick(int32_t t) {
    askPaths();
    updateBaseDistances(t);
    if (t % 7 == 3 && t < SAVE_AT) {
        const int32_t x = 312 + gRandomTable.next() % 40;
        const int32_t y = 180 + gRandomTable.next() % 140;
        const int32_t length = 1 + gRandomTable.next() % 20;
        const bool clear = (gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_BLOCKING) != 0;
        for (int32_t k = 0; k < length; ++k) {
            const int32_t s = MapView::tileToSlot(x + k, y);
            if (clear) {
                gMapGrid.tileFlags[s] &= ~TILE_BLOCKING;
            } else {
                gMapGrid.tileFlags[s] |= TILE_BLOCKING;
            }
            gPathFinder.updatePassabilityAround(y, s);
        }
        gPathFinder.zonesDirty = 1;
    }
    if (t == SAVE_AT) {
        // Inside a relabel period, with the zones dirty.
        EXPECT_EQ(gPathFinder.zonesDirty, 1);
        EXPECT_GT(gGameSession.tail.zoneRelabelCountdown, 1);
    }
}

// ---- The upkeep floods' part of the script ---------------------------------------

// The complex the script damages, and the rows of the rebuild marks after
// the save, summed.
int32_t gDamagedComplex = 0;
int64_t gRebuildRowsAfterSave = 0;

// The first walled placement group that the structures' events leave alone.
void upkeepComplex() {
    StructureManager& m = gStructureManager;
    gDamagedComplex = 0;
    gRebuildRowsAfterSave = 0;
    for (int32_t slot = 1; slot < m.slotBound && gDamagedComplex == 0; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state) || r.linkSlots[0] != slot || r.linkSlots[1] == 0 || r.owner == 4) continue;
        // Inside the playable area, where a flood may go, and walled: the
        // surround marks of its ring come from its type.
        if ((gMapGrid.tileFlags[r.cell] & TILE_OFF_MAP) != 0) continue;
        if (r.def() == nullptr || r.def()->hasSurround == 0) continue;
        switch (r.type()) {
        case 2:
        case 4:
        case 9:
        case 33:
        case 86:
        case 93:
        case 123:
        case 129: continue;
        default: gDamagedComplex = slot;
        }
    }
    ASSERT_NE(gDamagedComplex, 0);
}

// Once the zones are labelled: two bands of area marks around the bridge
// site and their posts, as a map start places them.
void upkeepStart() {
    const int32_t bridge = gStructureManager.findFirstOfEitherType(1, 35, 108);
    ASSERT_NE(bridge, 0);
    const StructureRecord& b = gStructureManager.records[bridge];
    for (int32_t dy = -18; dy <= 18; ++dy) {
        for (int32_t dx = -18; dx <= 18; ++dx) {
            const int32_t ring = std::max(std::abs(dx), std::abs(dy));
            if (!isDiamondTile(b.tileX + dx, b.tileY + dy)) continue;
            const int32_t s = MapView::tileToSlot(b.tileX + dx, b.tileY + dy);
            if (ring == 12 || ring == 13) gMapGrid.areaMark[s] = 3;
            if (ring == 17 || ring == 18) gMapGrid.areaMark[s] = 5;
        }
    }
    gPathFinder.placeAreaBorderPosts(1);
}

// Seeds stop before the vegetation's own script frees record 1, whose slot
// they must not take.
constexpr int32_t SEEDS_UNTIL = 90;

void upkeepTick(int32_t t) {
    StructureManager& m = gStructureManager;
    if (t == 90) {
        // The mission action that ends an area.
        gPathFinder.clearAreaMark(3);
        gPathFinder.placeAreaBorderPosts(1);
    }
    StructureRecord& main = m.records[gDamagedComplex];
    if ((t == 30 || t == 170) && isLiveState(main.state) && main.maxHitPoints > 0) {
        main.hitPoints = main.maxHitPoints * (t == 30 ? 3 : 1) / 4;
        gPathFinder.spreadDamageMarks(gDamagedComplex, main.cell);
    }
    if (t % 6 == 1) {
        // Among the plants, as a plant seeds: a few picks become plants.
        const int32_t x = 200 + gRandomTable.next() % 60;
        const int32_t y = 312 + gRandomTable.next() % 30;
        const int32_t near = gPathFinder.pickRandomTileInBand(x, y, 1 + t % 3, 3 + t % 5, t % 2);
        const bool crowded = gPathFinder.nearbyPlantCount > 14;
        const int32_t towards = gPathFinder.pickRandomTileInBandTowards(x, y, 2, 8, t % 2, 250, 250);
        if (near != 0) gMapGrid.groundDetail[near] |= 16;
        if (towards != 0) gMapGrid.groundDetail[towards] |= 32;
        if (t % 30 == 1 && t < SEEDS_UNTIL && near != 0 && !crowded) {
            int32_t px = 0;
            int32_t py = 0;
            MapView::slotToTile(near, &px, &py);
            support::SmallWorld::placePlant(VEG_MOON_GRASS, px, py);
        }
        if (t % 30 == 13 && t < SEEDS_UNTIL && towards != 0) {
            int32_t px = 0;
            int32_t py = 0;
            MapView::slotToTile(towards, &px, &py);
            support::SmallWorld::placePlant(VEG_BAMBOO, px, py);
        }
    }
    if (t == 50 || t == 210) gPathFinder.setGolfFlagNear(260 + t / 10, 300, 1);
    if (t == 110 || t == 250) gPathFinder.setGolfFlagNear(260 + t / 20, 300, 0);
    if (t % 25 == 7 && gPathFinder.chooseGolfHole(250, 250, 4) != 0) {
        gMapGrid.groundDetail[MapView::tileToSlot(gPathFinder.chosenX, gPathFinder.chosenY)] |= 64;
    }
    if (t % 9 == 4) {
        gPathFinder.markRebuildArea(1 + t % 9, 180 + gRandomTable.next() % 140, 180 + gRandomTable.next() % 140);
        if (t >= SAVE_AT) gRebuildRowsAfterSave += gPathFinder.rebuildRowFirst * 1000 + gPathFinder.rebuildRowLast;
    }
}

// ---- The target searches' part of the script --------------------------------------

// Every search result of the run, folded in order; a load keeps it.
uint64_t gTargetFold = 0;
int32_t gRodentsSpawned = 0;
int32_t gTargetsChosen = 0;
int32_t gPlantsCounted = 0;

void fold(int64_t value) { gTargetFold = gTargetFold * 1000003u + static_cast<uint64_t>(value); }

void foldBestTarget(int32_t found) {
    const PathFinder& f = gPathFinder;
    gTargetsChosen += found;
    fold(found);
    fold(f.bestTargetKind);
    fold(f.bestTargetIndex);
    fold(f.bestTargetSerial);
}

// The first live record in slot order that fits.
template <class Record, size_t N, class Fits>
int32_t firstLive(Record (&records)[N], Fits fits) {
    for (size_t s = 1; s < N; ++s) {
        if (records[s].state != 0 && fits(records[s])) return static_cast<int32_t>(s);
    }
    return 0;
}

// The bed the rodents come to stands on floor, as inside a dome.
void targetsStart() {
    StructureManager& m = gStructureManager;
    const int32_t bed = firstLive(m.records, [](const StructureRecord& r) { return isLiveState(r.state) && r.type() == 42; });
    ASSERT_NE(bed, 0);
    for (int32_t q = 0; q < MAP_TILE_COUNT; ++q) {
        if (gMapGrid.structureIndex[q] == bed) gMapGrid.tileFlags[q] |= TILE_STRUCTURE_FLOOR;
    }
}

void targetsTick(int32_t t) {
    PathFinder& f = gPathFinder;
    StructureManager& m = gStructureManager;
    // The hi power laser and another defence of a second player.
    for (int32_t type : {84, 40}) {
        const int32_t gun = firstLive(m.records, [&](const StructureRecord& r) {
            return isLiveState(r.state) && r.type() == type;
        });
        if (gun == 0) continue;
        const StructureRecord& r = m.records[gun];
        foldBestTarget(f.findBestVisibleTarget(r.owner, static_cast<int32_t>(r.centreCell), 0, 40, -1, 4, gun));
    }
    // An armed fly with its height limit, and one flying over everything.
    const int32_t wasp = firstLive(gFlyPool.records, [](const FlyRecord& r) { return r.state == FLY_LIVE && r.kind == 21; });
    if (wasp != 0) {
        const FlyRecord& r = gFlyPool.records[wasp];
        foldBestTarget(f.findBestVisibleTarget(r.owner, r.cell, 0, 40, 190, 1, wasp));
        fold(f.findNearestUnexploredTile(r.tileX, r.tileY, 30));
        fold(f.unexploredSlot);
    }
    // A creature (player 0), and a colonist looking for an enemy indoors.
    const int32_t creature = firstLive(gPeepManager.peeps, [](const PeepRecord& p) { return p.owner == 0 && p.dead == 0; });
    if (creature != 0) {
        const PeepRecord& p = gPeepManager.peeps[creature];
        foldBestTarget(f.findBestVisibleTargetDefault(0, p.cell, 0, 18, -1));
        fold(f.findNearestStructure(p.cell, 12));
    }
    const int32_t colonist = firstLive(gPeepManager.peeps, [](const PeepRecord& p) { return p.owner == 1 && p.dead == 0; });
    if (colonist != 0) {
        const PeepRecord& p = gPeepManager.peeps[colonist];
        foldBestTarget(f.findBestVisibleTarget(1, p.cell, 0, 18, -1, 0, 0));
        foldBestTarget(f.findVisibleEnemyPeep(1, p.cell, 12));
    }
    // The plants south-west of the people counted for a computer player,
    // tallied around a base, and searched for by a stripper pod, a pod and
    // an extractor's craft.
    if (t % 5 == 0) {
        f.countVegetationKindsForPlayer(1, 225, 322, 60);
        for (int32_t c : gGameSession.players[1].surveyTallies) {
            fold(c);
            gPlantsCounted += c;
        }
        f.tallyVegetationNearBase(2, 225, 322, 60);
        for (uint32_t c : f.vegetationTallies) fold(c);
        fold(f.findNearestPlant(225, 340, 40));
        fold(f.rateProtoraptorRoom(MapView::tileToSlot(242, 320), 12));
        fold(f.findNearestInkjetPlant(MapView::tileToSlot(230, 330), 1));
        fold(f.foundPeep);
    }
    // Rodents at a bed, once before the save.
    if (t == 90) {
        const int32_t bed = firstLive(m.records, [](const StructureRecord& r) { return isLiveState(r.state) && r.type() == 42; });
        EXPECT_NE(bed, 0);
        const int32_t before = gPeepManager.countPeepsOfKind(0, 62);
        if (bed != 0) f.spawnRodentsInStructures(m.records[bed].centreX, m.records[bed].centreY, 3);
        gRodentsSpawned = gPeepManager.countPeepsOfKind(0, 62) - before;
    }
}

// ---- The structures' part of the script ------------------------------------------

// The structures' events: groups built (inside the playable diamond, south
// of the people), taken down in each of the ways a structure goes away.
// ---- The colonists' searches' part of the script ---------------------------------

// The tick the script begins at, after the map start's own tick.
int32_t gFirstScriptedTick = 0;
// What the colonists' searches found over the run, for the test's own checks.
int32_t gColonistFinds = 0;
int32_t gMeetingFinds = 0;
int32_t gWanderMoves = 0;

// Every tick the colonists ask for a need, a free place, a leisure
// structure, a pair's structure and meeting tiles, in turn, with the answers
// folded into the compared value; a wander and an outdoor pick draw from the
// main cursor; once a colonist is put out of a zone of one tile.
// The scenario's own types, for a definition the script changes.
support::ScopedStructureTypes* gScenarioTypes = nullptr;

// The catalogue gives no structure an interest yet: the first type of ardis's
// player with a free user place gets the first interest ardis likes.
void giveAnInterest() {
    const PeepRecord& ardis = gPeepManager.peeps[ARDIS];
    int32_t interest = 0;
    for (int32_t n = 1; n < CHARACTER_TEMPLATE_WORDS && interest == 0; ++n) {
        if (n != 100 && n != 102 && n != TEMPLATE_PARAM_CAST_INDEX && ardis.getTemplateParam(n) >= 1) interest = n;
    }
    ASSERT_NE(interest, 0);
    StructureManager& m = gStructureManager;
    for (int32_t s = 1; s < m.slotBound; ++s) {
        const StructureRecord& r = m.records[s];
        const StructureTypeDef* def = structureTypeDef(r.typeCopy());
        if (!isLiveState(r.state) || r.owner != ardis.owner || def == nullptr || def->userPartCount < 1) continue;
        if (def->interest != 0 || (r.typeCopy() >= 44 && r.typeCopy() <= 51) || r.typeCopy() >= 130) continue;
        if (!m.isUserPlaceFree(r, def->userPartFirst)) continue;
        StructureTypeDef served = *def;
        served.interest = static_cast<int16_t>(interest);
        gScenarioTypes->add(r.typeCopy(), served);
        return;
    }
    ADD_FAILURE() << "no structure with a free place";
}

void colonistSearchTick(int32_t t) {
    PathFinder& f = gPathFinder;
    if (t == gFirstScriptedTick) {
        gColonistFinds = gMeetingFinds = gWanderMoves = 0;
        giveAnInterest();
    }
    // One colonist a tick asks for a need; the searches that may flood the
    // whole map take turns: a free place when the need found nothing, a
    // leisure structure, a pair's structure.
    static constexpr int32_t ASKING[4] = {ARDIS, BEXLEY, CORWIN, MARISOL};
    const int32_t s = ASKING[t % 4];
    const PeepRecord& p = gPeepManager.peeps[s];
    int32_t found = f.findStructureForPeepNeed(p.owner, p.tileX, p.tileY, 30, s);
    if (found == 0 && t % 5 == 1) found = f.findStructureWithFreePlace(p.owner, p.tileX, p.tileY, s);
    gColonistFinds += found != 0 ? 1 : 0;
    fold(found);
    if (t % 5 == 3) fold(f.findNearestLeisureStructure(ASKING[(t + 1) % 4], 0, t % 6));
    if (t % 5 == 0) fold(f.findStructureForPair(ARDIS, BEXLEY, 1));
    const PeepRecord& a = gPeepManager.peeps[ARDIS];
    const PeepRecord& b = gPeepManager.peeps[MARISOL];
    if (t % 2 == 0) {
        const int32_t met = f.findMeetingTiles(a.tileX, a.tileY, b.tileX, b.tileY, t / 2 % 3);
        gMeetingFinds += met;
        fold(met);
        // The tiles are written only when the search finds a pair.
        if (met != 0) {
            fold(f.secondX * 1000 + f.secondY);
            fold(f.chosenX * 1000 + f.chosenY);
        }
    }
    f.pickRandomWanderTile(BEXLEY);
    const PeepRecord& w = gPeepManager.peeps[BEXLEY];
    gWanderMoves += f.pickX != w.tileX || f.pickY != w.tileY ? 1 : 0;
    fold(f.pickX * 1000 + f.pickY);
    fold(f.pickRandomOutdoorTile(w.tileX, w.tileY, 8));
    fold(f.chosenX * 1000 + f.chosenY);
    if (t == 40) {
        // A zone of one tile under corwin, as a relabel leaves one walled in.
        const PeepRecord& c = gPeepManager.peeps[CORWIN];
        const int32_t cell = c.cell;
        const uint16_t zone = gMapGrid.zoneMap[cell];
        constexpr uint16_t TINY = 998;
        gMapGrid.zoneMap[cell] = TINY;
        f.tilesPerZone[TINY] = 1;
        f.relocatePeepOutOfTinyZone(CORWIN);
        gMapGrid.zoneMap[cell] = zone;
        f.tilesPerZone[TINY] = 0;
        EXPECT_NE(c.cell, cell) << "corwin was put beside his tile";
        fold(c.cell);
    }
}

void structureEvents(int32_t t) {
    StructureManager& m = gStructureManager;
    auto nth = [&](int32_t type, int32_t n) {
        for (int32_t slot = 1; slot < m.slotBound; ++slot) {
            const StructureRecord& r = m.records[slot];
            if (isLiveState(r.state) && r.type() == type && n-- == 0) return slot;
        }
        return 0;
    };
    auto build = [t](int32_t type, int32_t owner, int32_t x, int32_t y) {
        EXPECT_NE(support::SmallWorld::build(type, owner, x, y), 0) << "tick " << t;
    };
    switch (t) {
    case 10:  // a corridor piece, on ground its owner has just seen
        gPathFinder.applySightStamp(248, 360, 7, 1);
        build(93, 1, 248, 360);
        break;
    case 20: build(2, 2, 200, 360); break;                    // an extractor and its annex
    case 40: m.condemnWithLinks(nth(9, 0)); break;            // the shuttle pad complex
    case 60: m.demolish(nth(93, 0), 0); break;                // a corridor alone
    case 80: m.demolish(nth(2, 0), 1); break;                 // the extractor with its annex
    case 100: m.releaseStructure(nth(129, 0)); break;
    case 120: m.records[nth(123, 0)].deleteNow() = 1; break;  // a dome and what stands on it
    case 170: build(33, 3, 270, 340); break;
    case 200: m.condemnAllOfOwner(4); break;
    case 230: m.removeStructure(nth(4, 0)); break;
    case 260: build(86, 1, 230, 380); break;                  // a cluster bomb with its cells
    default: break;
    }
}

// ---- The service and leisure structures' part of the script ---------------------

// Colonists take the seats of the leisure machines, the pods and the
// medical bay; counters get food, a post a worker, a unit post loses its
// soldier and a chicken farmer a ripening bay. The casino and the code
// console draw from the main cursor while they are used.
void servicesTick(int32_t t) {
    StructureManager& m = gStructureManager;
    auto first = [&](int32_t type) {
        for (int32_t slot = 1; slot < m.slotBound; ++slot)
            if (isLiveState(m.records[slot].state) && m.records[slot].type() == type) return slot;
        return 0;
    };
    if (t == 15) {
        struct Seat {
            int16_t type, part;
        };
        const Seat seats[] = {{66, 5}, {155, 0}, {62, 25}, {64, 0}, {149, 0}, {54, 0}, {65, 0},
                              {61, 1}, {50, 0},  {51, 4},  {59, 0}, {52, 0}, {53, 1}, {148, 0}};
        // One colonist holds every seat, so that the run stays light.
        const int32_t p = gPeepManager.createPeep(1, 1600, 1600, 0, 1);
        if (p == 0) return;
        PeepRecord& user = gPeepManager.peeps[p];
        user.activityTimer = 400;
        user.stress = 4000;
        user.trainingCode = 140;
        for (const Seat& seat : seats) {
            const int32_t s = first(seat.type);
            if (s == 0) continue;
            if (AnimObject* place = gStructureManager.validPart(m.records[s], seat.part))
                place->userSlot = static_cast<uint16_t>(p);
        }
        if (const int32_t post = first(118)) {
            m.records[post].workerIndex = static_cast<uint16_t>(p);
            m.records[post].workerSerial = user.serial;
        }
        if (const int32_t farm = first(104)) m.records[farm].chickenSlots[1] = 1;
    }
    if (t % 17 == 3) {
        for (int32_t slot = 1; slot < m.slotBound; ++slot)
            if (isLiveState(m.records[slot].state) && m.records[slot].type() == 19) m.records[slot].addGoodsToStore(3, 1);
    }
    if (t == 30) {
        if (const int32_t post = first(75)) m.records[post].unitIndex = 0;
    }
    if (t % 50 == 20) {
        // A pull of the casino's lever.
        if (const int32_t casino = first(66)) {
            if (AnimObject* lever = gStructureManager.validPart(m.records[casino], 5)) {
                lever->sprite.setProperty(PROP_RESTART_ACTION, 0);
                lever->sprite.setProperty(PROP_FRAME, 10);
                lever->sprite.tickCount = 0;
            }
        }
    }
}

// ---- The structure queries' part of the script ----------------------------------

// The colonists choose workplaces, amenities, eateries, showers and
// damaged structures to mend; a creature picks a structure to raid; a
// random structure is picked; player 3's beds take its colonists; and
// the missions stagger plants, charge bays and send creatures to beds.
int32_t gPlayer3Colonist = 0;

void queriesTick(int32_t t) {
    StructureManager& m = gStructureManager;
    for (int32_t s : {ARDIS, BEXLEY, CORWIN, MARISOL}) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (p.state == PEEP_FREE) continue;
        fold(m.findWorkplaceForJob(p.owner, 18 + (t + s) % 3, 0, 0));
        fold(m.findOtherWorkplaceForJob(p.owner, 1 + (t + s) % 25, 0, 0, m.findFirstOfType(p.owner, 2)));
        const AmenityChoice a = m.findNearestAmenities(s);
        fold(a.medicalBay);
        fold(a.eatery);
        fold(a.shower);
        fold(a.likedAmenityFree);
        fold(a.cashMachineOrBridge);
        fold(m.findNearestEatery(s));
        fold(m.findNearestFreeShower(s));
        fold(m.findNearestDamagedStructure(s));
        fold(m.findNearestVisitable(s));
    }
    if (t % 5 == 0 && gPeepManager.peeps[6].state != PEEP_FREE) {
        int32_t x = 0, y = 0;
        fold(m.pickStructureToRaid(6, &x, &y));
        fold(x);
        fold(y);
    }
    if (t % 10 == 3) fold(m.pickRandomStructure(t % 20 == 3 ? 0 : 1 + t / 10 % 4));
    // The structures to mend: a few of player 1's and 2's worn out.
    if (t == 30 || t == 230) {
        for (int32_t slot = 1, n = 0; slot < m.slotBound && n < 6; ++slot) {
            StructureRecord& r = m.records[slot];
            if (isLiveState(r.state) && (r.owner == 1 || r.owner == 2) && r.operating != 0) {
                r.damage = 100;
                ++n;
            }
        }
    }
    if (t == 120) {
        gPlayer3Colonist = gPeepManager.createPeep(3, (CX + 2) * 8, (CY - 3) * 8, 8, 2);
        if (gPlayer3Colonist != 0) gGameSession.addToRoster(3, gPlayer3Colonist);
    }
    // Player 3 takes no part in this game's building tick; its beds run
    // here as the tick would run them.
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_ACTIVE && r.owner == 3 && r.type() == 42) r.updateBed();
    }
    switch (t) {
    case 140: m.staggerPowerPlants(); break;
    case 150: m.chargeMedicalBays(2); break;
    case 160: m.spawnCreaturesAtBeds(3); break;
    case 170: m.condemnSolarPlants(4); break;
    default: break;
    }
    if (t == 170) {
        int32_t housed = 0;
        for (int32_t slot = 1; slot < m.slotBound; ++slot) {
            const StructureRecord& r = m.records[slot];
            if (isLiveState(r.state) && r.type() == 42 && r.owner == 3 && r.unitIndex == gPlayer3Colonist) ++housed;
        }
        EXPECT_EQ(housed, 1) << "player 3's colonist was housed in one bed";
        EXPECT_GE(gPeepManager.countPeepsOfKind(3, 68), 1) << "a creature came to the bed";
    }
}

// ---- Power, air and goods ------------------------------------------------------

// Player 1 draws on full reserves; player 2's power reserve is empty and
// its deficit near 400, so it soon rations; player 3 runs out of air with
// its domes holding out for a while; player 4 has an iridium plant that
// runs dry. Players 1 and 2 (the local players of the runs) never run a
// reserve out, since only the local player's advisor marks it.
void powerStart() {
    for (int32_t pl = 1; pl <= 4; ++pl) {
        PlayerRecord& p = gGameSession.players[pl];
        static const uint16_t ORDER[9] = {0, 6, 7, 8, 4, 3, 1, 2, 5};
        for (int32_t k = 0; k < 9; ++k) p.powerPriority[k] = ORDER[k];
        p.powerReserve = pl == 2 ? 0 : 150000;
        p.airReserve = pl == 3 ? 2000 : 150000;
        gStructureManager.powerDirty[pl] = 1;
    }
    gGameSession.players[2].powerDeficit = 380;
    gGameSession.players[3].airEmptyCounter = 2350;
    for (uint32_t& f : gGameSession.tail.powerFlags) f = 1;
    StructureManager& m = gStructureManager;
    for (int32_t slot = 1; slot < m.slotBound; ++slot)
        if (m.records[slot].type() == 7) m.records[slot].plantFuel = 100;
}

// The goods the cargo droids would move, the switches a player's commands
// would throw and what the domes and plants would report.
void powerTick(int32_t t) {
    StructureManager& m = gStructureManager;
    // The domes count themselves every tick before the reserves are drawn;
    // players 3 and 4 have no people, so the breathers the peep pass counts
    // for them are the script's.
    gGameSession.players[3].domeCount = 3;
    gGameSession.players[1].domeCount = 2;
    gGameSession.players[3].airConsumers = 30;
    gGameSession.players[4].airConsumers = 40;
    const auto first = [&](int32_t type, int32_t owner) {
        for (int32_t slot = 1; slot < m.slotBound; ++slot) {
            const StructureRecord& r = m.records[slot];
            if (isLiveState(r.state) && r.type() == type && r.owner == owner) return slot;
        }
        return 0;
    };
    if (t % 7 == 2) {
        int32_t index = 0;
        const int32_t kind = 3 + t % 6;
        const int32_t w = m.findWarehouseToStore(4, kind, &index);
        if (w != 0) m.records[w].addGoods(kind, 1 + t % 3, index);
    }
    if (t % 11 == 4) {
        int32_t index = 0;
        const int32_t w = m.findWarehouseToTakeFrom(4, 3 + t % 6, &index);
        if (w != 0) m.records[w].takeGoodsFromSlot(3 + t % 6, 1, index);
    }
    if (t == 250) m.emptyWarehouses(4);
    if (t % 13 == 0) {
        if (const int32_t farm = first(104, 1)) m.records[farm].addGoodsToStore(3, 1);
    }
    switch (t) {
    case 50: m.corridorRefreshCountdown = 2; break;
    case 70:
        if (const int32_t s = first(2, 3)) m.records[s].setSwitchedOn(0);
        break;
    case 90:
        // The iridium plant's fuel runs out.
        if (const int32_t s = first(7, 4)) m.records[s].plantFuel = 0;
        m.powerDirty[4] = 1;
        break;
    case 100: {
        const PlayerRecord& p = gGameSession.players[2];
        EXPECT_LT(p.powerHandedOut, p.powerDemandTotal) << "player 2 is rationed";
        break;
    }
    case 110:
    case 140:
        // Player 1's command switching power class 1 off, then on again.
        gGameSession.tail.powerFlags[1] = t == 110 ? 0 : 1;
        m.powerDirty[1] = 1;
        break;
    case 180: {
        // Station A of the bridge would refill the reserve and work the deficit off.
        PlayerRecord& p = gGameSession.players[2];
        p.powerReserve = 150000;
        p.powerDeficit = 0;
        m.powerDirty[2] = 1;
        break;
    }
    case 210:
        EXPECT_EQ(gGameSession.players[2].powerHandedOut, gGameSession.players[2].powerDemandTotal) << "recovered";
        EXPECT_EQ(gGameSession.players[3].airReserve, 0);
        EXPECT_EQ(gGameSession.players[3].domesWithAir, 2);
        break;
    default: break;
    }
}

// ---- The vegetation's part of the script ------------------------------------------

void vegetationBehaviourStart(support::SmallWorld& world);

// Plants of several kinds and ground items of the kinds that draw, away from
// the people, in a movement zone large enough for weeds.
void vegetationStart(support::SmallWorld& world) {
    world.walkableSquare(195, 315, 90, 2);
    gPathFinder.tilesPerZone[2] = 90 * 90;
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_SPINEWEED, VEG_BAMBOO, VEG_IRON, VEG_XEROXIAN_INKJET,
                             VEG_MOON_GRASS, VEG_LUPULUS, VEG_PROTORAPTOR_POD, VEG_STRIPPER_POD};
    int32_t x = 200;
    for (int32_t kind : kinds) {
        EXPECT_NE(world.placePlant(kind, x, 320), 0) << kind;
        x += 6;
    }
    EXPECT_NE(world.placeGroundItem(GROUND_ITEM_TURF, 200, 330, 48), 0);
    EXPECT_NE(world.placeGroundItem(GROUND_ITEM_TURF, 201, 330, 32), 0);
    EXPECT_NE(world.placeGroundItem(GROUND_ITEM_WRECK, 210, 330, 1), 0);
    EXPECT_NE(world.placeGroundItem(GROUND_ITEM_RUBBLE, 230, 330, 5), 0);
    vegetationBehaviourStart(world);
}

// The behaviour part: plants in sight that spread, hatch, burst, launch and
// explode, and a colonist of player 1 on their ground who looks for weeds.
struct VegetationEvents {
    int32_t colonist = 0;
    int32_t weedsFound = 0;
    int32_t scoresTaken = 0;
    int32_t mostProtoraptors = 0;
    // The most hydromorphus seen at once on its ground, and the seeds the
    // first spineweed spread, whatever the plants' later lives.
    int32_t mostHydromorphus = 0;
    int32_t spineweed = 0;
    uint32_t spineweedSerial = 0;
    int32_t spineweedSeeds = 0;
} gVegEvents;

VegRecord& plantInSight(int32_t kind, int32_t x, int32_t y) {
    const int32_t n = support::SmallWorld::placePlant(kind, x, y);
    EXPECT_NE(n, 0) << kind;
    return gVegetationManager.records[n];
}

void vegetationBehaviourStart(support::SmallWorld& world) {
    world.stampSight(0, 240, 380, 19);
    VegRecord& hydromorphus = plantInSight(VEG_HYDROMORPHUS, 230, 370);
    hydromorphus.variant = 1;
    hydromorphus.spreadWait = 3;
    VegRecord& spineweed = plantInSight(VEG_SPINEWEED, 250, 370);
    spineweed.growthStage = 7;
    spineweed.spreadWait = 4;
    VegRecord& pod = plantInSight(VEG_PROTORAPTOR_POD, 236, 384);
    pod.growthStage = 1;
    pod.timer = 2395;
    VegRecord& veronica = plantInSight(VEG_POISONOUS_VERONICA, 244, 384);
    veronica.growthStage = 3;
    veronica.timer = 5000;
    plantInSight(VEG_STRIPPER_POD, 252, 386).timer = 195;
    plantInSight(VEG_PYROCYN, 270, 380);
    plantInSight(VEG_BAMBOO, 258, 384).growthStage = 12;
    gVegEvents = {};
    gVegEvents.spineweed = spineweed.slot;
    gVegEvents.spineweedSerial = spineweed.serial;
    gVegEvents.colonist = support::SmallWorld::placePeep(1, 240, 378, 1);
    gPeepManager.peeps[gVegEvents.colonist].state = PEEP_LIVE;
}

void vegetationBehaviourTick(int32_t t) {
    VegetationManager& v = gVegetationManager;
    // A robot of player 2 comes by the pyrocyn.
    if (t == 120) gPeepManager.robots[support::SmallWorld::placeRobot(46, 271, 381, 2)].state = PEEP_LIVE;
    // The ripe veronica's look has run to its end (its sprite does not step
    // on this tick).
    if (t == 40) {
        VegRecord* veronica = v.recordInSlot(gMapGrid.vegIndex[support::SmallWorld::slot(244, 384)]);
        ASSERT_NE(veronica, nullptr);
        veronica->breezeValue = 0;
        veronica->sprite.finished = 1;
    }
    gVegEvents.mostProtoraptors = std::max(gVegEvents.mostProtoraptors, gPeepManager.countPeepsOfKind(0, 47));
    int32_t hydromorphus = 0;
    for (const VegRecord& r : v.records)
        hydromorphus += r.state != OBJECT_FREE && r.kind == VEG_HYDROMORPHUS && r.tileY > 350 ? 1 : 0;
    gVegEvents.mostHydromorphus = std::max(gVegEvents.mostHydromorphus, hydromorphus);
    const VegRecord& first = v.records[gVegEvents.spineweed];
    if (first.state != OBJECT_FREE && first.serial == gVegEvents.spineweedSerial)
        gVegEvents.spineweedSeeds = std::max<int32_t>(gVegEvents.spineweedSeeds, first.spreadCount);
    if (t % 10 == 0) {
        const int32_t approach = v.findWeedTarget(gVegEvents.colonist, 0);
        gVegEvents.weedsFound += approach != 0 ? 1 : 0;
        fold(approach);
        fold(gPeepManager.peeps[gVegEvents.colonist].targetIndex);
        fold(v.findNearestRipePlant(1, 240, 378));
        fold(v.findNearestResource(240, 378, 0));
        fold(v.countReachableResources(240, 378));
        int32_t deposit = 0;
        fold(v.findNearestOreDeposit(3, support::SmallWorld::slot(240, 378), &deposit, 1));
        fold(deposit);
    }
    // The 200-tick cycle's steps 31-34 take players 1-4's scores.
    const int32_t step = gGameSession.cycleStep;
    if (step >= 31 && step <= 34) {
        v.updatePlayerVegetationScore(step - 30, 1);
        ++gVegEvents.scoresTaken;
    }
}

// Placed and removed during the run; the world tick runs the passes.
void vegetationTick(int32_t t) {
    vegetationBehaviourTick(t);
    if (t == 70) support::SmallWorld::placePlant(VEG_SPINEWEED, 260, 340);
    if (t == 100) gVegetationManager.removeAtTile(support::SmallWorld::slot(206, 320));
    if (t == 170) support::SmallWorld::placeGroundItem(GROUND_ITEM_RUBBLE, 240, 340, t % 8);
    if (t == 210) support::SmallWorld::placePlant(VEG_SPINEWEED, 270, 340);
    if (t == 230) gVegetationManager.records[1].witheringCountdown = 1;
}

// ---- Structures on the grid ----------------------------------------------------

using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::TEST_TYPE_D;

// A 3 x 3 with a surround, a placement spot and two parts; a 10 x 10 floor;
// a piece for it with looks drawn at creation; a rubble-leaving type 5; the
// corridor the drag previews.
void installStructureTypes(support::ScopedStructureTypes& types) {
    gScenarioTypes = &types;
    StructureTypeDef group = support::testStructureType(3);
    group.hasSurround = 1;
    group.approachTiles[0] = {3, 1};
    group.groupCount = 3;
    group.group[1] = {4, 0, TEST_TYPE_B};
    group.group[2] = {0, 4, TEST_TYPE_B};
    StructureTypeDef floor = support::testStructureType(10, 1);
    floor.isFloor = 1;
    StructureTypeDef piece = support::testStructureType(2);
    piece.isInterior = 1;
    piece.variantCount = 4;
    StructureTypeDef corridor = support::testStructureType(1);
    corridor.tag1014Value = 0;
    types.add(TEST_TYPE_A, group).add(TEST_TYPE_B, support::testStructureType(1)).add(TEST_TYPE_C, floor);
    types.add(TEST_TYPE_D, piece).add(5, support::testStructureType(2)).add(93, corridor);
}

// A build command at its due tick: the test inside the command, then the
// placement when the site is free.
int32_t build(int32_t player, int32_t x, int32_t y, int32_t type) {
    const int32_t size = structureTypeDef(type)->footprint;
    gMapGrid.testStructurePlacement(player, x, y, 0, type, size, 1, PLACEMENT_IN_COMMAND);
    if (gMapGrid.placementBlocked != PLACEMENT_FREE) return 0;
    return gMapGrid.placeStructure(player, x, y, type, size, 0, 8, 0);
}

struct StructureScript {
    int32_t group = 0;
    int32_t piece = 0;
    int32_t plant = 0;
    int32_t refusedReason = 0;
    // Two structures whose footprints overlap, the later placed one in the
    // lower slot, and the entrance the later one's mark took away.
    int32_t firstOverlapping = 0;
    int32_t laterOverlapping = 0;
    int32_t coveredEntrance = 0;
    // An extractor's group placed before the save, its robot and its annex,
    // and an annex placed alone after the save.
    int32_t extractor = 0;
    int32_t extractorRobot = 0;
    int32_t groupAnnex = 0;
    int32_t loneAnnex = 0;
    int32_t robotHomeAfterAnnex = 0;
};
StructureScript gScript;

// The first w x h box of empty ground, from the south-east corner of the
// playable map up, away from the script's other places.
bool findClearBox(int32_t w, int32_t h, int32_t* x, int32_t* y) {
    for (int32_t ty = 440 - h; ty > 250; --ty) {
        for (int32_t tx = 440 - w; tx > 250; --tx) {
            bool clear = true;
            for (int32_t k = 0; k < w * h && clear; ++k) {
                const int32_t sx = tx + k % w;
                const int32_t sy = ty + k / w;
                const int32_t slot = isDiamondTile(sx, sy) ? MapView::tileToSlot(sx, sy) : -1;
                clear = slot >= 0 && gMapGrid.tileFlags[slot] == 0 && gMapGrid.tileFlags2[slot] == 0 &&
                        gMapGrid.structureIndex[slot] == 0 && gMapGrid.vegIndex[slot] == 0;
            }
            if (clear) {
                *x = tx;
                *y = ty;
                return true;
            }
        }
    }
    return false;
}

// Two structures of player 4 of a plain type, the second over the first
// one's entrance and in a lower slot (a third one's, placed and removed
// between them): the marks the placements leave are not the ones a marking
// in slot order gives.
void overlappingStructures() {
    constexpr int32_t PLAIN = 3;
    const int32_t size = structureTypeDef(PLAIN)->footprint;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(findClearBox(3 * size + 2, 3 * size + 2, &x, &y));
    const int32_t filler = gMapGrid.placeStructure(4, x + 2 * size + 2, y + 2 * size + 2, PLAIN, size, 0, 8, 0);
    StructureScript& s = gScript;
    s.firstOverlapping = gMapGrid.placeStructure(4, x + 1, y + 1, PLAIN, size, 0, 8, 0);
    ASSERT_NE(filler, 0);
    ASSERT_NE(s.firstOverlapping, 0);
    const StructureRecord& first = gStructureManager.records[s.firstOverlapping];
    for (int32_t k = 0; k < size * size && s.coveredEntrance == 0; ++k) {
        const int32_t cell = MapView::tileToSlot(first.tileX + k % size, first.tileY + k / size);
        if ((gMapGrid.tileFlags2[cell] & TILE2_ENTRANCE) != 0) s.coveredEntrance = cell;
    }
    ASSERT_NE(s.coveredEntrance, 0);
    int32_t ex = 0;
    int32_t ey = 0;
    MapView::slotToTile(s.coveredEntrance, &ex, &ey);
    const int32_t back = ex == first.tileX && ey == first.tileY ? 1 : 0;
    gStructureManager.removeStructure(filler);
    s.laterOverlapping = gMapGrid.placeStructure(4, ex - back, ey - back, PLAIN, size, 0, 8, 0);
    EXPECT_LT(s.laterOverlapping, s.firstOverlapping);
}

// Player 4's extractor's group: its annex takes over its robot.
void extractorGroup() {
    constexpr int32_t NUTRIENT_EXTRACTOR = 2;
    StructureScript& s = gScript;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(findClearBox(16, 20, &x, &y));
    s.extractor = gMapGrid.placeStructure(4, x + 2, y + 2, NUTRIENT_EXTRACTOR,
                                          structureTypeDef(NUTRIENT_EXTRACTOR)->footprint, 0, 8, 0);
    ASSERT_NE(s.extractor, 0);
    s.extractorRobot = gStructureManager.records[s.extractor].unitIndex;
    s.groupAnnex = support::SmallWorld::member(s.extractor, 1);
}

// The commands of the structures' part of the script, away from the
// people's open ground: a group placed with
// its parts, a floor and a piece on it, a build refused by player 1's area
// marks with a reason drawn inside the command, the piece moved, type 5
// removed with its rubble; player 4's overlapping structures and extractor
// group, and after the save an annex placed alone.
void structuresTick(int32_t t) {
    switch (t) {
    case 10: gScript.group = build(1, 150, 330, TEST_TYPE_A); break;
    case 12: build(2, 180, 330, TEST_TYPE_C); break;
    case 13: gScript.piece = build(2, 182, 332, TEST_TYPE_D); break;
    case 20: gScript.plant = build(1, 170, 350, 5); break;
    case 15:
        // Before player 2's extractor stands near: another side's structure
        // would refuse it first.
        build(1, 213, 370, TEST_TYPE_A);
        gScript.refusedReason = gMapGrid.placementReason;
        break;
    case 60:
        queueChore(t, 2, CHORE_MOVE_STRUCTURE,
                   {static_cast<uint32_t>(gScript.piece), gStructureManager.records[gScript.piece].serial, 185, 335});
        break;
    case 90:
        gStructureManager.records[gScript.plant].progressValue = t;
        gStructureManager.removeStructure(gScript.plant);
        break;
    case 96: overlappingStructures(); break;
    case 97: extractorGroup(); break;
    case 120: gMapGrid.refreshStructureSurroundings(gScript.group); break;
    case SAVE_AT + 5: {
        // An annex placed alone takes over nobody's robot.
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(findClearBox(10, 10, &x, &y));
        gScript.loneAnnex = gMapGrid.placeStructure(4, x + 2, y + 2, 103, structureTypeDef(103)->footprint, 0, 8, 0);
        EXPECT_NE(gScript.loneAnnex, 0);
        gScript.robotHomeAfterAnnex = gPeepManager.robots[gScript.extractorRobot].assignedStructure;
        break;
    }
    default: break;
    }
}

// What the build mode does on one machine each frame while a structure is
// held on the mouse over player 1's area marks; the frame's draw shows it.
void previewFrame(int32_t frame) {
    const int32_t x = 210 + frame % 7;
    gMapGrid.testStructurePlacement(1, x, 370, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(x, 370, 0, 3);
    gMapGrid.previewCorridorLine(1, 180, 370, 186, 373);
}

// Player 1's and 2's sight over the structures' corner of the map.
void seeStructuresCorner() {
    for (int32_t p = 1; p <= 2; ++p) {
        for (int32_t y = 320; y < 400; ++y) {
            for (int32_t x = 140; x < 230; ++x)
                if (MapView::isOnMap(x, y) != 0) gMapGrid.fogOf(p)[MapView::tileToSlot(x, y)] = 0;
        }
    }
}

// The records' words the grid reads and writes, for the live slots.
std::vector<uint8_t> structureRecords() {
    std::vector<uint8_t> out;
    auto put = [&](int64_t v) {
        for (int32_t k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (r.state == STRUCTURE_FREE) continue;
        for (int64_t v : {int64_t{s}, int64_t{r.state}, int64_t{r.type()}, int64_t{r.owner}, int64_t{r.tileX},
                          int64_t{r.tileY}, int64_t{r.serial}, int64_t{r.randomValue}, int64_t{r.variantOffset},
                          int64_t{r.buildSequence}, int64_t{r.hitPoints}})
            put(v);
        for (int32_t k = 0; k < 4; ++k) put(r.linkSlots[k] * 1000000000LL + r.linkSerials[k]);
        for (uint32_t f : r.footprintSlots) put(f);
    }
    return out;
}

// The settlement script's own records (see settlementTick).
struct SettlementScript {
    int32_t pad = 0;
    int32_t workers[3] = {};
    int32_t tourists[2] = {};
} gSettlement;

void startScenario(int32_t localPlayer, support::ScopedStructureTypes& types) {
    support::resetGame();
    gRouteBike = 0;
    gMostBomblets = 0;
    gOrdnance = OrdnanceScript{};
    gBoltTarget = 0;
    gBoltTargetFullHitPoints = 0;
    gErrands = ColonistErrands{};
    gChoices = ColonistChoices{};
    gEncounters = EncounterScript{};
    gSpecial = SpecialStates{};
    resetWorkersScript();
    // The route buffers outlive a world reset, as they do between maps.
    gFlyPool.clearRoutes();
    buildDefinitions();
    // The grid script's own types replace some of the game's before
    // anything is built, so that every record of a type has one definition
    // from its creation through the load.
    installStructureTypes(types);
    gMultiplayerManager.localPlayer = localPlayer;
    gRandomTable.reset(SEED);
    // The game's own reset and start of a map.
    support::SmallWorld world(support::SmallWorld::StartedMap{}, 400);
    // Emitters of four phases; the last group lies where nobody looks.
    world.paintFieldA(180, 180, 30)
        .paintEmitters(185, 185, 3, 35)
        .paintEmitters(195, 190, 2, 6)
        .paintEmitters(205, 200, 4, 100)
        .paintEmitters(320, 320, 3, 0);
    for (int32_t s = 26000; s < 44000; s += 3) gMapGrid.forceField[s] = static_cast<int8_t>(s % 7 - 3);
    peopleStart(world);
    // The corridor is laid only on seen ground: the players see the map
    // while every type is placed, then the fog comes back.
    world.seeAll();
    for (int32_t slot : support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; }))
        EXPECT_NE(slot, 0);
    gMapGrid.fillFog(FOG_UNSEEN);
    // They are stamped as the map's restamp pass would stamp them (a load
    // stamps some structures again).
    for (int32_t slot = 1; slot < gStructureManager.slotBound; ++slot) {
        if (gStructureManager.records[slot].state != STRUCTURE_FREE) gMapGrid.stampStructure(slot);
    }
    robotHomes();
    powerStart();
    world.stampSight(1, 186, 186, 4).stampSight(2, 206, 201, 9).stampSight(0, 196, 191, 15);
    upkeepComplex();
    targetsStart();
    searchStart();
    gTargetFold = 0;
    gRodentsSpawned = 0;
    gTargetsChosen = 0;
    gPlantsCounted = 0;
    gPlayer3Colonist = 0;
    vegetationStart(world);
    seeStructuresCorner();
    for (int32_t dx = 0; dx < 3; ++dx) gMapGrid.areaMark[MapView::tileToSlot(214 + dx, 371)] = 2;
    gScript = {};
    gSettlement = {};
    gChores = {};
    gEditingTick = false;
    upkeepStart();
    troopersStart(world);
    grazingStart();
    requestsStart();
    enterGame();
    // The clock an hour before the first day ends, late in the cycle: the
    // day changes early (a payday and the ledger's roll), another hour
    // before the end, and the save falls between the two. Players 1 and 2
    // are played by persons with colonists on their rosters, one hour from
    // their payday; player 1's wages are more than its credits.
    gGameSession.tail.day = 0;
    gGameSession.tail.hour = 23;
    gGameSession.cycleStep = 150;
    for (int32_t player : {1, 2}) {
        PlayerRecord& p = gGameSession.players[player];
        p.playerKind = PLAYER_KIND_PERSON;
        p.hoursSincePayday = 3;
        p.wageRate = player == 1 ? 2000 : 4;
        p.credits = 5000;
        EXPECT_GT(p.rosterCount + gPeepManager.countLivingColonists(player), 0) << player;
    }
    gGameSession.tail.moneyLedger[0] = LedgerRow{100, 200, 0, 0};
    // The map start's tick ran outside the game: the script begins now.
    gFirstScriptedTick = gGameMode.gameTick;
}

// ---- The map's part of the script ------------------------------------------------

// The tiles units of player 1 saw beside its structures (see mapTick).
std::vector<int32_t> gSeenBeside;

// Tiles just outside the sight of structures of player 1 but inside the
// squares their sight is taken out of, seen once: they stay seen, as the
// fog is saved, unless something lays the structures' sight again.
void seeBesideStructures() {
    gSeenBeside.clear();
    const StructureManager& m = gStructureManager;
    for (int32_t s = 1; s < m.slotBound && gSeenBeside.size() < 20; ++s) {
        const StructureRecord& r = m.records[s];
        if (!isLiveState(r.state) || r.owner != 1 || r.def() == nullptr || r.def()->sightMode != 0) continue;
        if (!isDiamondTile(r.tileX - 2, r.tileY - 2)) continue;
        const int32_t cell = MapView::tileToSlot(r.tileX - 2, r.tileY - 2);
        if (gMapGrid.fogOf(1)[cell] != FOG_UNSEEN) continue;
        gMapGrid.lowerFog(1, cell, 0);
        gSeenBeside.push_back(cell);
    }
}

void mapTick(int32_t t) {
    // A unit of player 2 walking east, a creature (player 0) walking south,
    // and a lamp post of player 1 now and then.
    if (t % 4 == 0) gPathFinder.applySightStamp(150 + t / 8, 250, 12, 2);
    if (t % 5 == 0) gPathFinder.applySightStamp(250, 120 + t / 10, 14, 0);
    if (t % 60 == 0) gPathFinder.applySightStamp(300, 300, 7, 1);
    // Units of player 1 passing its structures before the save.
    if (t == SAVE_AT - 5) seeBesideStructures();
    // A force-field beam marking tiles.
    if (t % 37 == 0) {
        for (int32_t k = 0; k < 20; ++k) gMapGrid.forceField[MapView::tileToSlot(200 + k, 220)] = 9;
    }
    // Player 1's fog is put back over a corner every hundred ticks.
    if (t % 100 == 50) gMapGrid.refogSquare(1, 180, 180, 190, 190);
}

// ---- Brushes and area operations, through the map editor's chores ---------------

// The centre of a square of 21 x 21 tiles without structures or vegetation,
// searched from (x, y) eastward and then southward.
std::pair<int32_t, int32_t> openGround(int32_t x, int32_t y) {
    for (int32_t cy = y; cy < y + 60; cy += 7) {
        for (int32_t cx = x; cx < x + 60; cx += 7) {
            bool open = true;
            for (int32_t dy = -10; dy <= 10 && open; ++dy)
                for (int32_t dx = -10; dx <= 10 && open; ++dx) {
                    const int32_t tx = cx + dx;
                    const int32_t ty = cy + dy;
                    const int32_t s = isDiamondTile(tx, ty) ? MapView::tileToSlot(tx, ty) : 0;
                    open = s != 0 && (gMapGrid.tileFlags[s] & (TILE_ANY_STRUCTURE | TILE_OFF_MAP)) == 0 &&
                           gMapGrid.structureIndex[s] == 0 && gMapGrid.vegIndex[s] == 0;
                }
            if (open) return {cx, cy};
        }
    }
    return {x, y};
}

// Strokes of every kind, an area mark and player 2's fog around a place,
// then a plant, a ground item and a colonist wiped away; once before the
// save and once after it.
void brushesTick(int32_t t) {
    const int32_t step = t < SAVE_AT ? t - 15 : t - 165;
    if (step < 0 || step > 40) return;
    static std::pair<int32_t, int32_t> centre;
    if (step == 0) centre = openGround(t < SAVE_AT ? 300 : 330, t < SAVE_AT ? 380 : 410);
    const auto [x, y] = centre;
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    switch (step) {
    case 0: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux, uy, 5, TILE_FIELD_A, 0}); break;
    case 1: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux, uy, 2, TILE_EMITTER, 0}); break;
    case 2: queueEdit(t, 2, CHORE_BRUSH_PAINT, {ux + 6, uy, 4, TILE_FIELD_B, 0}); break;
    case 3: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux - 6, uy, 3, TILE_GROUND_1, 0}); break;
    case 4: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux - 6, uy + 4, 3, TILE_GROUND_2, 0}); break;
    case 5: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux + 4, uy - 5, 3, TILE_ITEM, 0}); break;
    case 6: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux - 4, uy - 6, 3, 0, 2}); break;
    case 7: queueEdit(t, 1, CHORE_BRUSH_PAINT, {ux - 4, uy - 6, 2, 0, 32}); break;
    case 8: queueEdit(t, 1, CHORE_BRUSH_CLEAR, {ux, uy + 6, 4, BRUSH_MODE_BLOCKING}); break;
    case 12: queueEdit(t, 1, CHORE_BRUSH_CLEAR, {ux, uy + 6, 2, BRUSH_MODE_CLEAR}); break;
    // Mark mode 524: the brush's value 12, stored as mark 4.
    case 15: queueEdit(t, 1, CHORE_MARK_AREA, {ux, uy, 524, 5}); break;
    case 18: queueEdit(t, 2, CHORE_SET_FOG, {ux, uy, 4, 341}); break;
    case 20:
        support::SmallWorld::placePlant(VEG_SPINEWEED, x + 8, y + 8);
        support::SmallWorld::placeGroundItem(GROUND_ITEM_RUBBLE, x + 9, y + 7, 2);
        support::SmallWorld::placePeep(1, x + 7, y + 8, 1);
        break;
    // A rock (ground item 463 of kind 1), a plant by its item and the
    // rebuild of the area around them.
    case 22: queueEdit(t, 1, CHORE_PLACE_ITEM, {ux - 8, uy + 8, 463, 1, 0}); break;
    case 24:
        queueEdit(t, 1, CHORE_PLACE_ITEM,
                  {ux + 9, uy - 8, static_cast<uint32_t>(VegetationManager::itemIdOfKind(VEG_MOON_GRASS)), 0, 0});
        break;
    case 26: queueEdit(t, 1, CHORE_REBUILD_MAP_AREA, {ux - 8, uy + 8, 0, 1}); break;
    // A numbered beacon placed for nobody.
    case 28: queueEdit(t, 1, CHORE_PLACE_OBJECT, {ux - 9, uy - 9, 533}); break;
    case 30: queueEdit(t, 1, CHORE_WIPE_AREA, {ux + 8, uy + 8, 4}); break;
    default: break;
    }
}

// ---- The flies' part of the script -----------------------------------------------

// The first fly at or above a slot drawn from the main cursor, in the
// range of the draw; 0 when there is none.
int32_t pickFly(int32_t from, int32_t to) {
    const int32_t start = from + gRandomTable.next() % (to - from);
    for (int32_t k = 0; k < to - from; ++k) {
        const int32_t s = from + (start - from + k) % (to - from);
        // The cluster bombs, the hover mines and the route's bike are left to
        // their script.
        const int32_t type = gFlyPool.records[s].typeCopy();
        if (gFlyPool.records[s].state == FLY_LIVE && type != 46 && type != 47 && type != 72 && type != 39) return s;
    }
    return 0;
}

// The structures' craft at their work across the save: a droid carrying a
// unit from its warehouse, a chicken robot with a chicken on board, a repair
// craft mending, an extractor off to an inkjet and a sentinel attacking.
int32_t firstCraft(int32_t type) {
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s)
        if ((gFlyPool.records[s].state == FLY_LIVE || gFlyPool.records[s].state == FLY_NEW) &&
            gFlyPool.records[s].typeCopy() == type)
            return s;
    return 0;
}

// The first live craft of the type, else a new one over the first
// structure of its home type.
int32_t craftOf(int32_t type, int32_t homeType) {
    if (const int32_t s = firstCraft(type); s != 0) return s;
    StructureManager& m = gStructureManager;
    for (int32_t h = 1; h < m.slotBound; ++h) {
        const StructureRecord& home = m.records[h];
        if (!isLiveState(home.state) || home.type() != homeType) continue;
        const int32_t s = gFlyPool.createFlyAt(home.owner, home.tileX * 8 + 4, home.tileY * 8 + 4, 120, type, 0);
        if (s == 0) return 0;
        FlyRecord& f = gFlyPool.records[s];
        f.homeSlot = home.slot;
        f.homeSerial = home.serial;
        f.homeKind = FLY_TARGET_STRUCTURE;
        f.floatX = static_cast<float>(f.pixelX);
        f.floatY = static_cast<float>(f.pixelY);
        f.floatZ = 120.0f;
        return s;
    }
    return 0;
}

// Another live structure of the owner than the one given, 0 none.
int32_t otherStructureOf(int32_t owner, int32_t notSlot) {
    const StructureManager& m = gStructureManager;
    for (int32_t s = 1; s < m.slotBound; ++s)
        if (s != notSlot && isLiveState(m.records[s].state) && m.records[s].owner == owner && m.records[s].maxHitPoints > 0)
            return s;
    return 0;
}

void craftTick(int32_t t) {
    if (t != SAVE_AT - 50) return;
    StructureManager& m = gStructureManager;
    if (const int32_t d = craftOf(5, 11); d != 0) {
        FlyRecord& f = gFlyPool.records[d];
        StructureRecord& home = m.records[f.homeSlot];
        // Its first slot holds what it holds, or five units of kind 4.
        if (home.slotCount[0] == 0) {
            home.slotKind[0] = 4;
            home.slotCount[0] = 5;
            home.goods[4] = static_cast<uint16_t>(home.goods[4] + 5);
        }
        const int32_t kind = home.slotKind[0];
        const int32_t to = otherStructureOf(home.owner, home.slot);
        f.typeI16(CRAFT_WORD_SOURCE) = home.slot;
        f.setTypeU32(CRAFT_WORD_SOURCE_SERIAL, home.serial);
        f.typeI16(CRAFT_WORD_DESTINATION) = static_cast<int16_t>(to);
        f.setTypeU32(CRAFT_WORD_DESTINATION_SERIAL, m.serialOf(to));
        f.typeI16(CRAFT_WORD_GOODS_KIND) = static_cast<int16_t>(kind);
        f.typeI16(CRAFT_WORD_LOADED) = 1;
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = static_cast<int16_t>(to);
        f.targetSerial = m.serialOf(to);
        f.busy = DROID_CLIMBING;
    }
    if (const int32_t r = craftOf(12, 104); r != 0) {
        FlyRecord& f = gFlyPool.records[r];
        const int32_t c = gPeepManager.createPeep(0, f.pixelX, f.pixelY, 8, 48);
        if (c != 0) {
            PeepRecord& chicken = gPeepManager.peeps[c];
            chicken.activity = 5115;
            chicken.carried = 3;
            f.typeI16(ROBOT_WORD_CHICKEN) = static_cast<int16_t>(c);
            f.setTypeU32(ROBOT_WORD_CHICKEN_SERIAL, chicken.serial);
            f.typeI16(FLY_WORD_RIDER) = static_cast<int16_t>(c);
            f.setTypeU32(FLY_WORD_RIDER_SERIAL, chicken.serial);
            f.typeI16(ROBOT_WORD_PHASE) = ROBOT_CARRYING;
            f.typeI16(FLY_WORD_RECALL) = 0;
            f.busy = ROBOT_LIFTING;
        }
    }
    if (const int32_t c = craftOf(8, 40); c != 0) {
        FlyRecord& f = gFlyPool.records[c];
        const int32_t target = otherStructureOf(f.owner, f.homeSlot);
        if (target != 0) {
            m.records[target].hitPoints = m.records[target].maxHitPoints / 3;
            const int32_t request = gGameSession.addRepairRequest(f.owner, target, 0);
            f.typeI16(FLY_WORD_REPAIR_REQUEST) = static_cast<int16_t>(request);
            f.setTypeU32(REPAIR_WORD_REQUEST_SERIAL, gGameSession.players[f.owner].repairRequests[request].serial);
            f.typeI16(REPAIR_WORD_JOB_KIND) = 0;
            f.typeI16(REPAIR_WORD_START_HEIGHT) = f.height;
            f.targetKind = FLY_TARGET_STRUCTURE;
            f.targetSlot = static_cast<int16_t>(target);
            f.targetSerial = m.records[target].serial;
            // Arrived over it and at work.
            const StructureRecord& s = m.records[target];
            const int32_t size = s.def() != nullptr ? s.def()->footprint : 0;
            const int32_t x = (size + s.tileX * 2) * 4;
            const int32_t y = (size + s.tileY * 2) * 4 - 8;
            f.launch(x, y, f.height, x, y, f.height);
            f.arrived = 1;
            f.typeI16(REPAIR_WORD_TIMER) = 40;
            f.busy = 6;
        }
    }
    if (const int32_t e = craftOf(22, 30); e != 0) {
        FlyRecord& f = gFlyPool.records[e];
        support::SmallWorld::placePlant(VEG_XEROXIAN_INKJET, f.tileX + 6, f.tileY + 6);
        if (StructureRecord* home = m.structureAt(f.homeSlot)) home->operating = 1;
        f.busy = 0;
    }
    if (const int32_t s = craftOf(43, 79); s != 0) {
        FlyRecord& f = gFlyPool.records[s];
        const int32_t enemy = gPeepManager.createPeep(f.owner % 4 + 1, f.pixelX + 40, f.pixelY, 8, 1);
        if (enemy != 0) {
            f.targetKind = FLY_TARGET_PEEP;
            f.targetSlot = static_cast<int16_t>(enemy);
            f.targetSerial = gPeepManager.peeps[enemy].serial;
            f.subState() = -1;
            f.typeI16(SENTINEL_WORD_FIRE_TIMER) = 1;
        }
    }
    for (int32_t type : {5, 8, 12, 22, 43}) EXPECT_NE(firstCraft(type), 0) << "a craft of type " << type;
}

// Flies of both ranges are created, killed, frozen into trail copies, faded
// and killed by damage; the world tick's pass moves them.
void fliesTick(int32_t t) {
    static const int32_t ORDINARY[] = {21, 52, 25, 42, 44, 5, 75, 68, 56, 11};
    static const int32_t EFFECTS[] = {13, 1, 2, 29, 66, 18, 70};
    // East of the colonists' bridge: the shots and stings of another
    // player's flies would kill the colonists off.
    const int32_t x = 262 * 8 + gRandomTable.next() % 160;
    const int32_t y = 240 * 8 + gRandomTable.next() % 160;
    if (t % 3 == 0) {
        const int32_t slot = gFlyPool.createFly(1 + t % 4, x, y, 30, x + 80, y - 40, 8, ORDINARY[t % 10], t % 3);
        // The archangels as if in flight leave frozen copies behind them.
        if (slot != 0 && gFlyPool.records[slot].typeCopy() == 52) gFlyPool.records[slot].flightTime = 1.0f;
    }
    if (t % 2 == 0) gFlyPool.createFlyAt(0, x, y, 12, EFFECTS[t % 7], t % 5);
    if (t % 7 == 0) gFlyPool.killFly(pickFly(1, 2000));
    if (t % 13 == 0) {
        const int32_t s = pickFly(1, 2000);
        if (s != 0) gFlyPool.records[s].state = FLY_FADING_MOVING;
    }
    if (t % 17 == 0) gFlyPool.damageFly(pickFly(1, 2000), 400);
    if (t % 19 == 0) gFlyPool.makeTrailCopy(pickFly(2000, 6000), t % 32);
    if (t % 23 == 0) {
        const int32_t s = pickFly(1, 2000);
        gFlyPool.routeOwners[1 + t % 99] = {s, s != 0 ? gFlyPool.records[s].serial : 0};
        gFlyPool.routes[1 + t % 99].waypoints[t % 200] = {static_cast<uint16_t>(x / 8), static_cast<uint16_t>(y / 8)};
    }
    if (t == 40) gFlyPool.meteorShower = {4800, 12, 3, 2, 4, x, y, 1};
}

// The flying aliens, set going before the save: a burnfly swarm with its
// leader, wasps escorting a creature and one planting, acidwings nesting and
// spraying, a host at a colonist of player 1 with its escort, a stripper at
// a plant and a rock hopper mother about to lay.
void setParent(int32_t child, int32_t parent) {
    if (child == 0 || parent == 0) return;
    gFlyPool.records[child].typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(parent);
    gFlyPool.records[child].setTypeU32(FLY_WORD_PARENT_SERIAL, gFlyPool.records[parent].serial);
}

int32_t gMostAcid = 0;
int32_t gMostPods = 0;
int32_t gMostHoppers = 0;

void aliensTick(int32_t t) {
    if (t > 120) {
        int32_t acid = 0;
        int32_t pods = 0;
        int32_t hoppers = 0;
        for (const FlyRecord& f : gFlyPool.records) {
            if (f.state == FLY_FREE) continue;
            acid += f.typeCopy() == FLY_ALIEN_ACID_DROP ? 1 : 0;
            pods += f.typeCopy() == FLY_ALIEN_ACIDWING_POD ? 1 : 0;
            hoppers += f.typeCopy() == FLY_ALIEN_ROCK_HOPPER ? 1 : 0;
        }
        gMostAcid = std::max(gMostAcid, acid);
        gMostPods = std::max(gMostPods, pods);
        gMostHoppers = std::max(gMostHoppers, hoppers);
    }
    if (t != 120) return;
    const int32_t x = 285 * 8;
    const int32_t y = 215 * 8;
    const int32_t leader = gFlyPool.createFly(0, x, y, 20, x + 200, y + 80, 20, FLY_ALIEN_SWARM_LEADER, 0);
    for (int32_t n = 0; n < 12; ++n) setParent(gFlyPool.createFlyAt(0, x, y, 20, FLY_ALIEN_BURNFLY, 0), leader);
    const int32_t creature = gPeepManager.spawnCreature51At(x, y + 80, 38);
    for (int32_t n = 0; n < 4; ++n) {
        const int32_t w = gFlyPool.createFlyAt(0, x + 8 * n, y + 80, 38, FLY_ALIEN_WASP, 0);
        if (w == 0 || gPeepManager.peepInSlot(creature) == nullptr) continue;
        gFlyPool.records[w].typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(creature);
        gFlyPool.records[w].setTypeU32(FLY_WORD_PARENT_SERIAL, gPeepManager.peeps[creature].serial);
    }
    if (const int32_t w = gFlyPool.createFlyAt(0, x + 40, y + 120, 38, FLY_ALIEN_WASP, 0)) {
        gFlyPool.records[w].subState() = 3;
        gFlyPool.records[w].destX = gFlyPool.records[w].pixelX;
        gFlyPool.records[w].destY = gFlyPool.records[w].pixelY;
    }
    for (int16_t sub : {2, 7}) {
        const int32_t a = gFlyPool.createFlyAt(0, x - 40, y + 40 * sub, 90, FLY_ALIEN_ACIDWING, 0);
        if (a == 0) continue;
        gFlyPool.records[a].subState() = sub;
        if (sub == 7) gFlyPool.records[a].sprite.setProperty(PROP_ACTION, 4);
    }
    const int32_t colonist = gGameSession.players[1].roster[0];
    if (const PeepRecord* c = gPeepManager.peepInSlot(colonist)) {
        const int32_t host = gFlyPool.createFlyAt(0, c->pixelX, c->pixelY, 60, FLY_ALIEN_HOST, 0);
        if (host != 0) {
            FlyRecord& h = gFlyPool.records[host];
            h.subState() = 1;
            h.targetKind = FLY_TARGET_PEEP;
            h.targetSlot = static_cast<int16_t>(colonist);
            h.targetSerial = c->serial;
            h.typeI16(FLY_WORD_ATTACK_TIMER) = HOST_ATTACK_TICKS;
            for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
                const int32_t a = gFlyPool.createFlyAt(0, c->pixelX, c->pixelY, 100, FLY_ALIEN_ARCHANGEL, 0);
                setParent(a, host);
                h.typeI16(FLY_WORD_ESCORTS + k * ESCORT_WORDS) = static_cast<int16_t>(a);
                h.setTypeU32(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 2, a != 0 ? gFlyPool.records[a].serial : 0);
                h.typeI16(FLY_WORD_ESCORTS + k * ESCORT_WORDS + 1) = static_cast<int16_t>(60 + 30 * k);
            }
        }
    }
    const int32_t plant = gMapGrid.placeVegetationItem(290, 230, VegetationManager::itemIdOfKind(1));
    if (const VegRecord* v = gVegetationManager.recordInSlot(plant)) {
        if (const int32_t s = gFlyPool.createFlyAt(0, 288 * 8, 230 * 8, 8, FLY_ALIEN_STRIPPER, 0)) {
            FlyRecord& f = gFlyPool.records[s];
            f.targetKind = FLY_TARGET_VEGETATION;
            f.targetSlot = static_cast<int16_t>(plant);
            f.targetSerial = v->serial;
            f.typeI16(FLY_WORD_AGE) = 40;
        }
    }
    if (const int32_t m = gFlyPool.createFlyAt(0, 300 * 8, 220 * 8, 8, FLY_ALIEN_ROCK_HOPPER_MOTHER, 0)) {
        FlyRecord& f = gFlyPool.records[m];
        gMapGrid.areaMark[f.cell] = 2;
        f.typeI16(FLY_WORD_LAY_COUNTER) = 185;
        f.typeI16(FLY_WORD_ROAM_TIMER) = 350;
        f.typeI16(FLY_WORD_PHASE) = 1;
    }
}

// Effects: bursts of every operation east of the bridge, mood icons over
// ardis one after the other, litter scattered in player 1's bio dome, and
// the meteor shower of tick 40 falling through the save once its interval
// is set.
int32_t gDomeLitter = 0;
int32_t gMostColonistBubbles = 0;

void effectsTick(int32_t t) {
    const int32_t x = 270 * 8 + t % 40;
    const int32_t y = 236 * 8 + t % 24;
    if (t == 40) gGameSession.tail.gameOptionWords[5] = 1;
    // The phase keeps the draws the plants spread by where the scenario's
    // spreading wants them.
    switch ((t + 3) % 11) {
    case 0: gFlyPool.spawnExplosion(x, y, 20, t % 4); break;
    case 1: gFlyPool.spawnExplosionWithDebris(x, y, 30, t % 3); break;
    case 2: gFlyPool.spawnExplosionWithFineDebris(x, y, 30, 1); break;
    case 3: gFlyPool.spawnExplosionWithSparks(x, y, 30, 0); break;
    case 4: gFlyPool.spawnHitParticles(x, y, 40, t % 2, 1); break;
    case 5: gFlyPool.spawnType71Cloud(x, y, 200, t % 2); break;
    case 6: gFlyPool.scatterFragments(x, y, 20, t % 2); break;
    case 7: gFlyPool.spawnSmokePuffs(x, y, 30, 0); break;
    default: break;
    }
    if (t >= 60 && t < 63) {
        const PeepRecord& ardis = gPeepManager.peeps[ARDIS];
        const int32_t s = gFlyPool.createFlyAt(0, ardis.pixelX, ardis.pixelY, 40, 66, t - 59);
        if (s != 0) {
            FlyRecord& icon = gFlyPool.records[s];
            icon.typeI16(FLY_WORD_ICON_DELAY) = static_cast<int16_t>(16 * (t - 60));
            icon.typeI16(FLY_WORD_PARENT_SLOT) = ARDIS;
            icon.setTypeU32(FLY_WORD_PARENT_SERIAL, ardis.serial);
        }
    }
    if (t == gFirstScriptedTick) {
        gDomeLitter = 0;
        gMostColonistBubbles = 0;
    }
    // The colonists' own icons (the script's are unowned), at their most.
    int32_t bubbles = 0;
    for (const FlyRecord& f : gFlyPool.records) bubbles += f.state != FLY_FREE && f.type() == 66 && f.owner != 0 ? 1 : 0;
    if (bubbles > gMostColonistBubbles) gMostColonistBubbles = bubbles;
    if (t == 90 || t == 180) {
        const auto litter = [] {
            int32_t n = 0;
            for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == 75 ? 1 : 0;
            return n;
        };
        // The placement stamps every tile of a dome solid; the middle of
        // player 1's is opened as the floor the litter falls on.
        for (const StructureRecord& r : gStructureManager.records) {
            if (r.type() != 124 || r.owner != 1 || !isLiveState(r.state)) continue;
            for (int32_t i = 6; i < 9; ++i)
                for (int32_t j = 6; j < 9; ++j)
                    gMapGrid.tileFlags[MapView::tileToSlot(r.tileX + i, r.tileY + j)] &= ~TILE_STRUCTURE_SOLID;
        }
        const int32_t before = litter();
        gFlyPool.scatterLitterInBioDomes(6);
        gDomeLitter += litter() - before;
    }
}

// Flights and impacts: arcs of every movement mode in every arc style,
// straight lines, headings and a craft's climb, all in the air across the
// save; bolts at a creature, at a wasp and at a structure; a cluster bomb
// that splits twice as it sinks; and a bike following a planned ground
// route.

void flightsTick(int32_t t) {
    // A fly of each arc style 0-5: litter, golf ball, repair craft, meteor,
    // fragment and bolt.
    static const int32_t STYLE_TYPES[] = {75, 62, 8, 7, 6, 42};
    if (t >= 100 && t < 118) {
        const int32_t mode = t - 100;
        const int32_t type = STYLE_TYPES[mode % 6];
        const int32_t x = (CX - 40 + mode * 3) * 8;
        const int32_t y = (CY - 40) * 8;
        const int32_t s = gFlyPool.createFly(1 + mode % 4, x, y, 40, x + 160, y + 90, 30, type, mode % 6);
        if (s != 0) {
            FlyRecord& f = gFlyPool.records[s];
            f.movementMode = static_cast<int16_t>(mode);
            f.liftFlag = static_cast<int16_t>(type == 8 && mode % 2 == 1);
            f.heading = 20.0f * static_cast<float>(mode);
            f.headingSpeed = 0.7f;
            if (type == 8 && mode % 2 == 0) {
                f.launchWithApproach(x, y, 40, x, y, 140, 0.0f, 0.3f);
            } else {
                f.launch(x, y, 40, x + 160, y + 90, 30);
            }
        }
    }
    // Bolts of player 1 at the wild creature and at a wasp of player 2.
    if (t == 125 || t == 175) {
        // The wild chicken (peep 8).
        const PeepRecord& chicken = gPeepManager.peeps[8];
        const int32_t px = chicken.pixelX;
        const int32_t py = chicken.pixelY;
        gFlyPool.createFly(1, px - 20, py, 20, px, py, 20, 42, 1);
        gFlyPool.createFlyAt(2, (CX + 30) * 8, CY * 8, 40, 21, 0);
        gFlyPool.createFly(1, (CX + 27) * 8, CY * 8, 40, (CX + 30) * 8, CY * 8, 40, 42, 1);
    }
    // Bolts of player 1 at a structure of player 2 north-east of the
    // people, once before the save and once after it.
    if (t == 100) {
        gBoltTarget = support::SmallWorld::build(40, 2, CX + 40, CY - 45);
        gBoltTargetFullHitPoints = gBoltTarget != 0 ? gStructureManager.records[gBoltTarget].hitPoints : 0;
    }
    if (t == 144 || t == 162) {
        const int32_t y = (CY - 44) * 8 + 4;
        gFlyPool.createFly(1, (CX + 40) * 8 - 24, y, 12, (CX + 42) * 8, y, 12, 42, 1);
    }
    if (t == 130) {
        const int32_t bomb = gFlyPool.createFlyAt(1, (CX - 20) * 8, (CY + 20) * 8, 12, 46, 0);
        if (bomb != 0) {
            gFlyPool.records[bomb].heading = 350.0f;
            gFlyPool.records[bomb].headingSpeed = 0.5f;
        }
    }
    // The bombs and bomblets sink as their behaviour would sink them.
    int32_t bomblets = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        FlyRecord& f = gFlyPool.records[s];
        if (f.state == FLY_FREE || (f.typeCopy() != 46 && f.typeCopy() != 47)) continue;
        if (t % 3 == 0) f.floatZ -= 1.0f;
        bomblets += f.typeCopy() == 47 && f.state != FLY_REMOVED ? 1 : 0;
    }
    if (bomblets > gMostBomblets) gMostBomblets = bomblets;
    // A route along a searched corridor west of the people, read back into
    // a buffer the bike claims, then followed at a walk.
    if (t == 60) {
        constexpr int32_t Y = CY - 20;
        for (int32_t x = CX - 50; x <= CX - 10; ++x) {
            const int32_t cell = support::SmallWorld::slot(x, Y);
            gMapGrid.generationStamps[cell] = 31000;
            gMapGrid.distanceField[cell] = static_cast<int16_t>(x - (CX - 50) + 1);
            gMapGrid.passability[cell] = static_cast<uint8_t>(1u << DIRECTION_LEFT);
        }
        // A bike of a player without colonists, so that no ride takes it
        // off its route; parked at a home it keeps.
        gRouteBike = gFlyPool.createFlyAt(4, (CX - 50) * 8, Y * 8, 8, 72, 0);
        FlyRecord& bike = gFlyPool.records[gRouteBike];
        for (const StructureRecord& r : gStructureManager.records) {
            if (r.slot == 0 || !isLiveState(r.state)) continue;
            bike.homeKind = FLY_TARGET_STRUCTURE;
            bike.homeSlot = r.slot;
            bike.homeSerial = r.serial;
            break;
        }
        bike.destX = static_cast<int16_t>((CX - 10) * 8);
        bike.destY = static_cast<int16_t>(Y * 8);
        const int32_t b = gFlyPool.claimRoute(gRouteBike);
        gPathFinder.traceRouteToFlyBuffer(CX - 50, Y, CX - 10, Y, b);
        bike.routeBuffer = static_cast<int16_t>(b);
        bike.routeCount = static_cast<int16_t>(gPathFinder.pathCodeCount);
        bike.routeIndex = static_cast<int16_t>(bike.routeCount - 1);
    }
    if (t > 60 && gRouteBike != 0 && gFlyPool.records[gRouteBike].typeCopy() == 72) {
        FlyRecord& bike = gFlyPool.records[gRouteBike];
        gFlyPool.followRoute(gRouteBike);
        bike.heading = static_cast<float>(
            Geometry::bearingBetweenPoints(bike.pixelX, bike.pixelY, bike.waypointX, bike.waypointY));
        bike.headingSpeed = 1.0f;
    }
}

// One tick, by the game tick (which the saved game carries).
// ---- Building at a tile ---------------------------------------------------------

// The build commands' part: player 1 builds an airlock on clear ground
// through the build command's entry, lays a corridor line across it, and
// the view's rotation changes at the start of a tick before the save (the
// file carries it) and back after it.
int32_t gLineX = 0;
int32_t gLineY = 0;

// The first 16 x 4 strip of empty ground, row by row, in the south.
bool findClearStrip(int32_t* x, int32_t* y) {
    for (int32_t ty = 300; ty < 420; ++ty) {
        for (int32_t tx = 150; tx < 350; ++tx) {
            bool clear = true;
            for (int32_t k = 0; k < 16 * 4 && clear; ++k) {
                const int32_t sx = tx + k % 16;
                const int32_t sy = ty + k / 16;
                if (!isDiamondTile(sx, sy)) {
                    clear = false;
                    break;
                }
                const int32_t slot = MapView::tileToSlot(sx, sy);
                clear = gMapGrid.tileFlags[slot] == 0 && gMapGrid.tileFlags2[slot] == 0 && gMapGrid.vegIndex[slot] == 0 &&
                        gMapGrid.structureIndex[slot] == 0 && gMapGrid.peepCellHead[slot] == 0 &&
                        gMapGrid.robotCellHead[slot] == 0 && gMapGrid.flyCellHead[slot] == 0 &&
                        gMapGrid.areaMark[slot] == 0;
            }
            if (clear) {
                *x = tx;
                *y = ty;
                return true;
            }
        }
    }
    return false;
}

void buildsTick(int32_t t) {
    constexpr int32_t AIRLOCK = 98;
    switch (t) {
    case 14:
        ASSERT_TRUE(findClearStrip(&gLineX, &gLineY));
        gPathFinder.applySightStamp(gLineX + 8, gLineY + 1, 9, 1);
        gGameSession.players[1].credits += 5000;
        queueChore(t, 1, CHORE_BUILD_STRUCTURE,
                   {static_cast<uint32_t>(gLineX + 6), static_cast<uint32_t>(gLineY),
                    static_cast<uint32_t>(structureTypeToItemId(AIRLOCK)), 2, 0, 0});
        break;
    case 15: {
        const StructureRecord* at =
            gStructureManager.structureAt(gMapGrid.structureIndex[MapView::tileToSlot(gLineX + 6, gLineY)]);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->type(), AIRLOCK) << "the build chore ran at its tick";
        break;
    }
    // A tick on which no editor's chore falls due.
    case 26:
        queueChore(t, 1, CHORE_BUILD_CORRIDOR_LINE,
                   {static_cast<uint32_t>(gLineX), static_cast<uint32_t>(gLineY), static_cast<uint32_t>(gLineX + 14),
                    static_cast<uint32_t>(gLineY), 200, 0});
        break;
    case 27: {
        const StructureRecord* at =
            gStructureManager.structureAt(gMapGrid.structureIndex[MapView::tileToSlot(gLineX + 6, gLineY)]);
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->type(), 93) << "the airlock became a corridor piece";
        break;
    }
    case 30: gMapGrid.pendingRotation = MAP_ROTATION_2; break;
    case 200: gMapGrid.pendingRotation = MAP_ROTATION_0; break;
    default: break;
    }
}

// ---- The settlement's arrivals, stations and visitors ------------------------------

// Player 1's shuttle pad complex on open ground, colonists arriving through
// it for the bridge that its bridge site becomes, the bridge's three
// stations worked, the landing pads, the conveyor and the crates busy,
// tourists landing by player 2's port and leaving, a light switched off
// and on, and the mission structures working. The mission switches are
// words of the mission, given again every tick as its commands would.
bool openArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t ty = y; ty < y + h; ++ty)
        for (int32_t tx = x; tx < x + w; ++tx) {
            const int32_t s = isDiamondTile(tx, ty) ? MapView::tileToSlot(tx, ty) : 0;
            if (s == 0 || (gMapGrid.tileFlags[s] & (TILE_ANY_STRUCTURE | TILE_OFF_MAP)) != 0 ||
                gMapGrid.structureIndex[s] != 0)
                return false;
        }
    return true;
}

void settlementTick(int32_t t) {
    StructureManager& m = gStructureManager;
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    // Players 3 and 4 stay asleep, as this script has always played them:
    // their structures do not tick (player 3's library by the hunting
    // ground keeps still) and no colonists arrive for them.
    gGameSession.tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] = 0;
    if (t == 1) {
        for (int32_t y = 60; y < 400 && gSettlement.pad == 0; y += 8)
            for (int32_t x = 60; x < 400 && gSettlement.pad == 0; x += 8)
                if (openArea(x, y, 26, 38)) gSettlement.pad = support::SmallWorld::build(9, 1, x + 12, y + 12);
        EXPECT_NE(gSettlement.pad, 0);
        int16_t* list = gGameSession.tail.arrivalListA[1];
        list[0] = 3;
        list[1] = 40;  // names no colonist: dropped
        list[2] = 7;
    }
    const int32_t bridge = m.findFirstOfType(1, 35);
    if (t == 30 && bridge != 0) {
        const StructureRecord& b = m.records[bridge];
        for (int32_t& w : gSettlement.workers) w = gPeepManager.createPeep(1, (b.tileX + 6) * 8, (b.tileY + 6) * 8, 8, 1);
    }
    if (bridge != 0 && t >= 30 && gSettlement.workers[2] != 0) {
        StructureRecord& b = m.records[bridge];
        static constexpr int32_t WORKING[3] = {276, 286, 281};
        static constexpr int32_t CODES[3] = {152, 154, 153};
        for (int32_t i = 0; i < 3; ++i) {
            PeepRecord& p = gPeepManager.peeps[gSettlement.workers[i]];
            if (p.state != PEEP_NEW && p.state != PEEP_LIVE) continue;
            p.activity = static_cast<uint16_t>(WORKING[i]);
            p.training[CODES[i] - FIRST_TRAINING_CODE] = 3;
        }
        b.workerIndex = static_cast<uint16_t>(gSettlement.workers[0]);
        b.workerSerial = gPeepManager.peeps[gSettlement.workers[0]].serial;
        b.stationBPeep = static_cast<int16_t>(gSettlement.workers[1]);
        b.stationBSerial = gPeepManager.peeps[gSettlement.workers[1]].serial;
        b.stationCPeep = static_cast<int16_t>(gSettlement.workers[2]);
        b.stationCSerial = gPeepManager.peeps[gSettlement.workers[2]].serial;
        if (t == 30) {
            gGameSession.players[1].airNominal = 2000;
            if (const int32_t bay = m.findFirstOfType(1, 52)) {
                m.records[bay].operating = 1;
                m.records[bay].charge = 990;
            }
        }
    }
    const StructureRecord* pad = gSettlement.pad != 0 ? &m.records[gSettlement.pad] : nullptr;
    if (pad != nullptr && t == 230) {
        StructureRecord& landing = m.records[pad->linkSlots[2]];
        landing.craftType = 1;
        landing.activity = 1;
        m.records[pad->linkSlots[7]].activity = 110;
        m.records[pad->linkSlots[3]].addGoods(5, 3, 0);
    }
    if (pad != nullptr && t == 270) m.records[pad->linkSlots[3]].takeGoodsFromSlot(5, 3, 0);
    if (t == 50) {
        if (const int32_t port = m.findFirstOfType(2, 117)) {
            m.records[port].activity = 1;
            const StructureRecord& r = m.records[port];
            for (int32_t i = 0; i < 2; ++i)
                gSettlement.tourists[i] = gPeepManager.createPeep(2, (r.tileX + 5 + i) * 8, (r.tileY + 5) * 8, 8, 35);
        }
    }
    if (t == 220) {
        if (const int32_t port = m.findFirstOfType(2, 117)) m.records[port].activity = 1000;
    }
    if (t >= 100 && t < 104) {
        if (const int32_t light = m.findFirstOfType(2, 97)) m.records[light].operating = 0;
    }
    if (t == 140) {
        if (const int32_t lock = m.findFirstOfType(3, 98)) {
            const StructureRecord& r = m.records[lock];
            gPeepManager.createPeep(3, r.tileX * 8, r.tileY * 8, 8, 1);
        }
    }
    if (t == 229) {
        EXPECT_NE(bridge, 0) << "the bridge site became a bridge";
        // The first one came out; the entry naming nobody went with it.
        EXPECT_EQ(gGameSession.tail.arrivalListA[1][0], 7);
    }
}

// ---- The defence's part of the script -------------------------------------------------

void battleTick(int32_t t) {
    StructureManager& m = gStructureManager;
    // The mission's hive words have no block yet: set as a mission keeps them.
    gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] = 1;
    gMissionManager.missionStarted = 1;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state)) continue;
        switch (r.type()) {
        case 113:
            if (t == 0 && slot % 2 == 0) r.goods[7] = 1;
            break;
        case 81:
        case 82:
            if (t % 40 == 20) r.operating = static_cast<uint16_t>(r.operating == 0 ? 1 : 0);
            break;
        case 87:
            if (t == 0) {
                r.goods[7] = 20;
                r.goods[19] = 1;
                r.missileProgress = 20950;
                r.launchRequest = 2;
                r.launchCell() = static_cast<uint32_t>(MapView::tileToSlot(200, 230));
            }
            break;
        case 88:
            if (t == 10) r.birthKind = 54;
            break;
        default: break;
        }
    }
}

// The settlement's flies: a bike that fetches a colonist and rides with it
// hidden across the save, a pallet looking for a warehouse slot, a beacon
// dropped in and opening player 1's fog, a ring among the plants and the
// tee's golf ball in flight, all made before the save.
int32_t gRideColonist = 0;
int32_t gRideBike = 0;

void settlementFliesTick(int32_t t) {
    int32_t warehouse = gStructureManager.findFirstOfType(1, 11);
    for (int32_t s = 1; s < STRUCTURE_SLOTS && warehouse == 0; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (isLiveState(r.state) && r.owner == 1) warehouse = s;
    }
    if (t == 110) {
        ASSERT_NE(warehouse, 0);
        const StructureRecord& w = gStructureManager.records[warehouse];
        gRideColonist = support::SmallWorld::placePeep(1, CX + 30, CY - 50, 1);
        if (PeepRecord* p = gPeepManager.peepInSlot(gRideColonist)) {
            p->state = PEEP_LIVE;
            p->walkStraight(60, 0);
        }
        gRideBike = gFlyPool.createFlyAt(1, (CX + 36) * 8, (CY - 50) * 8, 0, 72, 0);
        if (FlyRecord* b = gFlyPool.flyInSlot(gRideBike)) {
            b->homeKind = FLY_TARGET_STRUCTURE;
            b->homeSlot = static_cast<int16_t>(warehouse);
            b->homeSerial = w.serial;
        }
        const int32_t pallet = gFlyPool.createFlyAt(1, (w.tileX + 1) * 8, (w.tileY + 1) * 8, 12, 28, 0);
        if (FlyRecord* f = gFlyPool.flyInSlot(pallet)) {
            f->sprite.setProperty(PROP_ACTION, 4);
            f->subState() = 100;
        }
    }
    if (t == 120) {
        const int32_t beacon = gFlyPool.createFlyAt(1, (CX - 20) * 8, (CY + 30) * 8, 8, 69, 0);
        if (FlyRecord* b = gFlyPool.flyInSlot(beacon)) {
            b->parameter = static_cast<int16_t>(gFlyPool.nextFreeMarker69Number());
            b->trailCopyLevel = 1;
        }
        for (int32_t v = 1; v < VEG_RECORD_SLOTS; ++v) {
            const VegRecord& r = gVegetationManager.records[v];
            const VegKindDef* def = VegetationManager::defOfKind(r.kind);
            if (r.state != OBJECT_LIVE || def == nullptr || def->weed == 0) continue;
            gFlyPool.createFlyAt(0, r.tileX * 8, r.tileY * 8, 10, 67, 2);
            break;
        }
    }
    if (t == 140) gFlyPool.createFly(1, (CX + 10) * 8, (CY + 10) * 8, 48, (CX + 30) * 8, (CY + 10) * 8, 48, 61, 0);
    if (t == 121) {
        int32_t rings = 0;
        for (const FlyRecord& f : gFlyPool.records) rings += f.state != FLY_FREE && f.typeCopy() == 67 ? 1 : 0;
        EXPECT_EQ(rings, 1) << "a ring among the weeds";
    }
    if (t == SAVE_AT) {
        const FlyRecord* b = gFlyPool.flyInSlot(gRideBike);
        const PeepRecord* p = gPeepManager.peepInSlot(gRideColonist);
        EXPECT_TRUE(b != nullptr && b->busy == 2) << "the bike rides through the save: "
                                                   << (b != nullptr ? b->busy : -1) << " "
                                                   << (p != nullptr ? p->activity : -1);
        EXPECT_TRUE(p != nullptr && p->hidden == 1 && p->activity == 26) << "its rider is inside";
    }
}

// ---- The grazing creatures' part of the script -----------------------------------

// A patch of its own, away from the structures' and the ordnance's places:
// player 1's base distance rises from 1 at its centre, painted every tick
// so that no structure's update of the map moves it.
constexpr int32_t GRAZE_X = 130;
constexpr int32_t GRAZE_Y = 250;
constexpr int32_t GRAZE_RADIUS = 25;

struct GrazingScript {
    int32_t hyrascus = 0;
    int32_t target = 0;
    int32_t targetHitPoints = 0;
    int32_t blastsBeforeSave = 0;
    int32_t blastsAfterSave = 0;
    int32_t counterAtSave = 0;
    int32_t mostYoung = 0;
    bool passedWithoutBirth = false;  // a brood stage passed at the cap
    int32_t youngBefore = 0;
    int16_t slugStages[PEEP_SLOTS] = {};
} gGrazing;

bool inGrazingPatch(int32_t x, int32_t y) {
    return std::abs(x - GRAZE_X) <= GRAZE_RADIUS && std::abs(y - GRAZE_Y) <= GRAZE_RADIUS;
}

bool isGrazingScriptPeep(const PeepRecord& p) {
    const bool kind = p.kindCopy == 59 || p.kindCopy == 60 || p.kindCopy == 64 || p.kindCopy == 65;
    return kind && inGrazingPatch(p.tileX, p.tileY);
}

void paintGrazingPatch() {
    for (int32_t dy = -GRAZE_RADIUS; dy <= GRAZE_RADIUS; ++dy) {
        for (int32_t dx = -GRAZE_RADIUS; dx <= GRAZE_RADIUS; ++dx) {
            const int32_t d = 1 + std::max(std::abs(dx), std::abs(dy));
            gMapGrid.baseDistance[1][MapView::tileToSlot(GRAZE_X + dx, GRAZE_Y + dy)] = static_cast<int16_t>(d);
        }
    }
}

// The patch and the structure the hyrascus will blast.
void grazingStart() {
    gGrazing = GrazingScript{};
    paintGrazingPatch();
    gGrazing.target = support::SmallWorld::build(TEST_TYPE_B, 1, GRAZE_X + 3, GRAZE_Y + 2);
    EXPECT_NE(gGrazing.target, 0);
    gGrazing.targetHitPoints = gStructureManager.records[gGrazing.target].hitPoints;
}

// Eight young slugs and three grown ones whose broods fall due one after
// the other: two births reach the cap of ten, the third brood passes
// without one.
void placeSlugs() {
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t s = support::SmallWorld::placePeep(60, GRAZE_X - 8 + 2 * i, GRAZE_Y + 8, 0);
        gPeepManager.peeps[s].state = PEEP_LIVE;
        gPeepManager.peeps[s].repeatCount = static_cast<int16_t>(150 + 10 * i);
    }
    const struct {
        int32_t dx;
        uint32_t age;
        int16_t stage;
        int16_t countdown;
    } slugs[] = {{-6, 1200, 2, 10}, {0, 2100, 1, 40}, {6, 1500, 2, 90}};
    for (const auto& g : slugs) {
        const int32_t s = support::SmallWorld::placePeep(59, GRAZE_X + g.dx, GRAZE_Y - 8, 0);
        PeepRecord& slug = gPeepManager.peeps[s];
        slug.state = PEEP_LIVE;
        slug.ageTicks = g.age;
        slug.creatureStage = g.stage;
        slug.repeatCount = g.countdown;
    }
}

void grazingTick(int32_t t) {
    paintGrazingPatch();
    PeepManager& m = gPeepManager;
    if (t == 20) placeSlugs();
    if (t == 100) {
        // A hyrascus that has made its way to the base and begins its blast.
        gGrazing.hyrascus = m.createPeep(0, GRAZE_X * 8, GRAZE_Y * 8, 8, 64);
        PeepRecord& h = m.peeps[gGrazing.hyrascus];
        h.ageTicks = 1;
        h.creatureStage = 1;
        h.activity = 5100;
    }
    if (t == SAVE_AT) gGrazing.counterAtSave = m.hyrascusBlastCounter;
    // What the passes of the last tick did: a slug's brood stage went down
    // while ten young lived before and after.
    GrazingScript& g = gGrazing;
    const int32_t young = m.countPeepsOfKind(0, 60);
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = m.peeps[s];
        const bool slug = p.state != PEEP_FREE && p.kindCopy == 59;
        if (slug && p.creatureStage < g.slugStages[s] && young == 10 && g.youngBefore == 10) g.passedWithoutBirth = true;
        g.slugStages[s] = slug ? p.creatureStage : 0;
    }
    g.youngBefore = young;
    gGrazing.mostYoung = std::max(gGrazing.mostYoung, young);
    if (gGrazing.target != 0) {
        const int32_t hp = gStructureManager.records[gGrazing.target].hitPoints;
        if (hp < gGrazing.targetHitPoints) ++(t <= SAVE_AT ? gGrazing.blastsBeforeSave : gGrazing.blastsAfterSave);
        gGrazing.targetHitPoints = hp;
    }
}

// ---- The ordnance's part of the script ------------------------------------------

// Away from every structure and peep of the scenario: a blast's rings reach
// 13 tiles out.
constexpr int32_t ORDNANCE_X = 345;
constexpr int32_t ORDNANCE_Y = 305;
constexpr int32_t MINE_HOME_X = 340;
constexpr int32_t MINE_HOME_Y = 332;

void ordnanceTick(int32_t t) {
    OrdnanceScript& o = gOrdnance;
    FlyPool& pool = gFlyPool;
    const int32_t px = ORDNANCE_X * 8 + 4;
    const int32_t py = ORDNANCE_Y * 8 + 4;
    // Made on this tick their trails (ordinary flies, every fifth tick) keep
    // off the save's tick, as the scenario needs of every ordinary fly.
    if (t == 101) {
        // Sub-state, height, vertical and heading speed, overshoot, target
        // east of the launch.
        const struct {
            int16_t phase;
            int32_t z;
            float vertical, across;
            int16_t overshoot;
            int32_t reach;
        } missiles[] = {{0, 20, 0.0f, 0.0f, 0, 80},    {1, 220, 1.5f, 0.5f, 0, 400}, {2, 240, 0.0f, 2.0f, 0, 700},
                        {10, 230, 0.0f, 2.0f, 70, 60}, {10, 230, 0.0f, 2.0f, 40, 60}, {3, 400, 0.0f, 0.3f, 0, 20},
                        {3, 100, 0.5f, 0.2f, 0, 10}};
        int32_t k = 0;
        for (const auto& m : missiles) {
            const int32_t y = py - 40 + 16 * k++;
            const int32_t s = pool.createFly(1, px - 60, y, m.z, px - 60 + m.reach, y, 0, 44, 0);
            if (s == 0) continue;
            FlyRecord& f = pool.records[s];
            f.subState() = m.phase;
            f.verticalSpeed = m.vertical;
            f.headingSpeed = m.across;
            f.typeI16(FLY_WORD_MISSILE_OVERSHOOT) = m.overshoot;
            if (m.phase != 0) f.heading = 90.0f;
        }
    }
    if (t == 110) {
        const int32_t acid = pool.createFly(1, px + 40, py + 40, 60, px + 90, py + 60, 0, 33, 0);
        if (acid != 0) pool.records[acid].heading = 200.0f;
        pool.createFly(1, px + 40, py + 50, 60, px + 140, py + 40, 30, 31, 0);
    }
    if (t == 20) {
        // A stand-in home for three mines, its footprint free of the blasts,
        // and the structure of player 2 that one of them is sent against.
        o.mineTarget = support::SmallWorld::build(TEST_TYPE_B, 2, MINE_HOME_X + 14, MINE_HOME_Y);
        o.mineHome = support::SmallWorld::build(TEST_TYPE_B, 1, MINE_HOME_X, MINE_HOME_Y);
        if (o.mineHome != 0) {
            const StructureRecord& home = gStructureManager.records[o.mineHome];
            for (int32_t n = 0; n < 3; ++n) {
                o.mines[n] = pool.createFlyAt(1, MINE_HOME_X * 8 + 8, MINE_HOME_Y * 8 + 8, 178, 39, 0);
                units::setHoverMine(o.mines[n], home, n);
            }
        }
    }
    if (o.mineHome != 0 && gStructureManager.isLiveReference(o.mineHome, gStructureManager.serialOf(o.mineHome))) {
        StructureRecord& home = gStructureManager.records[o.mineHome];
        home.mineCountShown = home.mineCount;
        home.mineCount = 0;
    }
    if (t == 140 && o.mines[2] != 0 && o.mineTarget != 0) {
        FlyRecord& m = pool.records[o.mines[2]];
        if (m.typeCopy() == 39) {
            m.subState() = 2;
            m.targetKind = FLY_TARGET_STRUCTURE;
            m.targetSlot = static_cast<int16_t>(o.mineTarget);
            m.targetSerial = gStructureManager.serialOf(o.mineTarget);
        }
    }
    int32_t blasts = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        const FlyRecord& f = pool.records[s];
        if (f.state == FLY_FREE) continue;
        if (f.typeCopy() == 45) ++blasts;
        if (t == SAVE_AT && f.typeCopy() == 44 && f.subState() >= 0 && f.subState() < 32)
            o.missilePhasesAtSave |= 1u << f.subState();
    }
    if (blasts > o.mostBlasts) o.mostBlasts = blasts;
    for (int32_t n = 0; n < 3 && t == SAVE_AT; ++n) {
        const FlyRecord& m = pool.records[o.mines[n]];
        if (o.mines[n] == 0 || m.typeCopy() != 39) continue;
        if (m.subState() == 1) ++o.minesAtSave[0];
        if (m.subState() == 2) ++o.minesAtSave[1];
    }
    if (o.mines[2] != 0 && pool.records[o.mines[2]].typeCopy() == 39 && pool.records[o.mines[2]].dying() != 0)
        o.attackerStruck = true;
}

// Death and the special states: a colonist of player 1 killed and carried
// to its cryo unit, a guard of player 1 firing at a creature, a saboteur of
// player 2 at its own warehouse, and a colonist dropping litter on a floor
// as it wanders. The script stands in for the carrier's pick-up frame and
// cuts the long wait in cold storage short.

bool isSpecialStatesPeep(int32_t s) {
    return s != 0 && (s == gSpecial.body || s == gSpecial.guard || s == gSpecial.creature || s == gSpecial.saboteur ||
                      s == gSpecial.litterer);
}

void specialStatesTick(int32_t t) {
    PeepManager& m = gPeepManager;
    if (t == 22) {
        gSpecial.unit = errandStructure(119, 1, CX + 30, CY + 25);
        gSpecial.warehouse = errandStructure(11, 2, CX + 44, CY + 30);
        gStructureManager.records[gSpecial.warehouse].damage = 90;
        gSpecial.body = errandColonist(3, 1, CX + 26, CY + 31);
        gSpecial.guard = errandColonist(2, 1, CX + 32, CY + 40);
        gSpecial.creature = errandColonist(47, 0, CX + 37, CY + 41);
        gSpecial.creatureFullHitPoints = m.peeps[gSpecial.creature].hitPoints;
        gSpecial.saboteur = errandColonist(5, 2, CX + 42, CY + 35);
        gSpecial.litterer = errandColonist(5, 1, CX + 36, CY + 48);
        for (const StructureRecord& r : gStructureManager.records) {
            if (r.type() == 124 && r.owner == 1 && isLiveState(r.state) && gSpecial.dome == 0) gSpecial.dome = r.slot;
        }
    }
    if (gSpecial.body == 0) return;
    PeepRecord& body = m.peeps[gSpecial.body];
    PeepRecord& guard = m.peeps[gSpecial.guard];
    PeepRecord& saboteur = m.peeps[gSpecial.saboteur];
    // Killed so that the save comes while the body is being carried off.
    if (t == 125) body.takeDamage(20000, 2);
    if (t == 26) {
        guard.clearPath();
        guard.activity = ACTIVITY_ON_GUARD;
        guard.attackTargetKind = 2;
        guard.attackTargetIndex = static_cast<int16_t>(gSpecial.creature);
        guard.attackTargetSerial = m.peeps[gSpecial.creature].serial;
    }
    // The breakdown sends the saboteur again while it gives up.
    if (t % 10 == 8 && t < 200 && saboteur.activity != 411 && saboteur.sabotageStarted == 0 &&
        isLiveState(gStructureManager.records[gSpecial.warehouse].state)) {
        gSpecial.giveUps += saboteur.breakdownStep == 2 ? 1 : 0;
        saboteur.breakdownStep = 0;
        saboteur.clearPath();
        saboteur.activity = 411;
        saboteur.targetIndex = static_cast<int16_t>(gSpecial.warehouse);
        saboteur.targetSerial = gStructureManager.records[gSpecial.warehouse].serial;
    }
    if (body.activity == ACTIVITY_BODY_CARRIED) {
        gSpecial.carried = true;
        // For the colonists' pass only: the carrier's own animation goes on
        // from its own frame.
        if (FlyRecord* carrier = gFlyPool.flyInSlot(body.targetIndex)) {
            gSpecial.carrier = body.targetIndex;
            gSpecial.carrierFrame = carrier->sprite.frame;
            carrier->sprite.frame = 26;
        }
    }
    if (body.activity == ACTIVITY_CRYO_WAIT && body.cryoWait > 12) body.cryoWait = 12;
    gSpecial.frozen |= body.activity == ACTIVITY_CRYO_FROZEN && body.dead == 2;
    if (t == SAVE_AT) gSpecial.activityAtSave = body.activity;
    // The litterer crosses the dome's open middle; each of its steps may
    // drop a piece (the walking step's hook, called by the script).
    const StructureRecord* dome = gStructureManager.structureAt(gSpecial.dome);
    if (dome != nullptr && isLiveState(dome->state) && t >= 30 && t < 290) {
        PeepRecord& litterer = m.peeps[gSpecial.litterer];
        litterer.placeOutside((dome->tileX + 6 + t % 3) * 8, (dome->tileY + 6 + (t / 3) % 3) * 8, 8);
        const auto litter = [] {
            int32_t n = 0;
            for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == 75 ? 1 : 0;
            return n;
        };
        const int32_t before = litter();
        litterer.dropLitter();
        gSpecial.drops += litter() - before;
    }
}

void specialStatesAfterPeople() {
    if (gSpecial.carrier == 0) return;
    if (FlyRecord* carrier = gFlyPool.flyInSlot(gSpecial.carrier)) carrier->sprite.frame = gSpecial.carrierFrame;
    gSpecial.carrier = 0;
}

// The troopers' part: three of player 1 on open ground where no wall of the
// search part falls, with two creatures in sight; before the people's pass
// of the tick, one is set on a creature and the others get walk orders,
// the dog bot's walk crossing the save.
constexpr int32_t TROOPERS_X = CX + 25;
constexpr int32_t TROOPERS_Y = CY + 25;
void troopersStart(support::SmallWorld& world) {
    gTroopers = TrooperScript{};
    world.stampSight(1, TROOPERS_X, TROOPERS_Y, 12);
    // Placed without a draw of the main cursor, so that the rest of the
    // script keeps the sequence it was written for.
    const RandomTable cursors = gRandomTable;
    const int32_t kinds[] = {55, 56, 58};
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t s = support::SmallWorld::placePeep(kinds[k], TROOPERS_X + 2 * k, TROOPERS_Y, 1);
        ASSERT_NE(s, 0);
        PeepRecord& p = gPeepManager.peeps[s];
        p.state = PEEP_LIVE;
        p.activity = 1;
        p.autoReturn = 1;
        p.homeTileX = p.tileX;
        p.homeTileY = p.tileY;
        gTroopers.troopers[k] = s;
    }
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t s = support::SmallWorld::placePeep(59, TROOPERS_X + 8 + 3 * k, TROOPERS_Y + 6, 0);
        ASSERT_NE(s, 0);
        gPeepManager.peeps[s].state = PEEP_LIVE;
        gTroopers.creatures[k] = s;
    }
    gRandomTable.mainValue = cursors.mainValue;
    gRandomTable.mainCursor = cursors.mainCursor;
}

void troopersTick(int32_t t) {
    PeepManager& m = gPeepManager;
    PeepRecord& commando = m.peeps[gTroopers.troopers[0]];
    PeepRecord& soldier = m.peeps[gTroopers.troopers[1]];
    PeepRecord& dog = m.peeps[gTroopers.troopers[2]];
    if (t == 40) commando.orderWalkToTile(TROOPERS_X + 6, TROOPERS_Y + 9);
    if (t == 70) {
        const PeepRecord& slug = m.peeps[gTroopers.creatures[1]];
        soldier.attackTargetKind = 2;
        soldier.attackTargetIndex = slug.slot;
        soldier.attackTargetSerial = slug.serial;
        soldier.aimOffsetX = 2;
        soldier.activity = 5203;
    }
    if (t == 135) dog.orderWalkToTile(TROOPERS_X - 15, TROOPERS_Y - 10);
    if (t == 220) commando.orderWalkToTile(TROOPERS_X, TROOPERS_Y);
}

// ---- The peep workers' part of the script ------------------------------------------

// Player 1's scavenger robot out of its bunker for crystals, player 3's
// fribulan harvester at an iron deposit and its orge (a second one
// refused) marching on player 1, a cleaning droid going to its cleaner's
// litter and a companion at a colonist's bed.
struct WorkersScript {
    int32_t scavenger = 0, bunker = 0, harvester = 0, orge = 0, secondOrge = 0, droid = 0, cleaner = 0,
            companion = 0, sleeper = 0, litterCell = 0;
    int32_t orgeStartX = 0;
    bool crystalsTaken = false, delivered = false, swung = false, carried = false, secondOrgeGone = false,
         droidAtLitter = false, companionOnBed = false, keptCompany = false;
} gWorkers;

void resetWorkersScript() { gWorkers = WorkersScript{}; }

bool isScriptedWorker(int32_t slot) {
    const WorkersScript& w = gWorkers;
    for (int32_t s : {w.scavenger, w.harvester, w.orge, w.secondOrge, w.droid, w.cleaner, w.companion, w.sleeper})
        if (s != 0 && s == slot) return true;
    return false;
}

void workersStart() {
    PeepManager& m = gPeepManager;
    StructureManager& sm = gStructureManager;
    WorkersScript& w = gWorkers;
    // The scavenger waits in front of its bunker, its home tile there;
    // crystals lie beside it, seen.
    w.bunker = errandStructure(27, 1, CX + 72, CY + 28);
    const StructureRecord& bunker = sm.records[w.bunker];
    const int32_t hx = bunker.tileX + 4;
    const int32_t hy = bunker.tileY + bunker.def()->footprint;
    const int32_t crystals = support::SmallWorld::placePlant(VEG_IRIDIUM_CRYSTALS, hx + 3, hy + 2);
    EXPECT_NE(crystals, 0);
    if (crystals != 0) gMapGrid.fogOf(1)[gVegetationManager.records[crystals].cell] = 0;
    w.scavenger = errandColonist(44, 1, hx, hy);
    PeepRecord& robot = m.peeps[w.scavenger];
    robot.assignedStructure = static_cast<int16_t>(w.bunker);
    robot.assignedStructureSerial = bunker.serial;
    robot.homeTileX = static_cast<int16_t>(hx);
    robot.homeTileY = static_cast<int16_t>(hy);
    robot.takeOffMap();
    // Sent out by its bunker a few ticks on, when the crystals have grown.
    robot.activity = 100;
    robot.socialState = 1010;
    robot.waitTicks = 3;
    // Player 3's harvester beside an iron deposit, its home and its drop
    // ring; its orges under attack orders.
    const int32_t home = errandStructure(42, 3, CX + 70, CY + 44);
    gGameSession.players[3].playerKind = 3;
    const StructureRecord& h = sm.records[home];
    gMapGrid.baseDistance[3][support::SmallWorld::slot(h.tileX + 9, h.tileY + 7)] = 4;
    EXPECT_NE(support::SmallWorld::placePlant(VEG_IRON, CX + 90, CY + 40), 0);
    w.harvester = errandColonist(53, 3, CX + 87, CY + 40);
    PeepRecord& harvester = m.peeps[w.harvester];
    harvester.assignedStructure = static_cast<int16_t>(home);
    harvester.assignedStructureSerial = h.serial;
    harvester.harvestWait = 90;
    w.orge = errandColonist(54, 3, CX + 90, CY + 30);
    w.secondOrge = errandColonist(54, 3, CX + 92, CY + 30);
    w.orgeStartX = CX + 90;
    gGameSession.attackOrder[3] = 1;
    // The cleaner at its litter, waiting for the post's droid one tile off.
    const int32_t post = errandStructure(126, 1, CX + 84, CY + 50);
    StructureRecord& p = sm.records[post];
    const int32_t lx = p.tileX + p.def()->footprint + 2;
    const int32_t ly = p.tileY + 1;
    const int32_t litter = gFlyPool.createFlyAt(1, lx * 8, ly * 8, 8, 75, 0);
    EXPECT_NE(litter, 0);
    w.litterCell = support::SmallWorld::slot(lx, ly);
    w.droid = errandColonist(66, 1, lx - 1, ly);
    m.peeps[w.droid].assignedStructure = static_cast<int16_t>(post);
    m.peeps[w.droid].assignedStructureSerial = p.serial;
    w.cleaner = errandColonist(1, 1, lx + 1, ly);
    PeepRecord& cleaner = m.peeps[w.cleaner];
    cleaner.activity = 318;
    cleaner.targetIndex = static_cast<int16_t>(post);
    cleaner.targetSerial = p.serial;
    cleaner.attackTargetIndex = static_cast<int16_t>(litter);
    cleaner.litterTargetSerial = gFlyPool.records[litter].serial;
    cleaner.litterTargetCell = w.litterCell;
    p.workerIndex = static_cast<uint16_t>(w.cleaner);
    p.workerSerial = cleaner.serial;
    p.unitIndex = static_cast<uint16_t>(w.droid);
    p.unitSerial = m.peeps[w.droid].serial;
    // The companion the mission makes at a sleeper's bed.
    const int32_t bed = errandStructure(42, 1, CX + 70, CY + 36);
    StructureRecord& b = sm.records[bed];
    w.sleeper = errandColonist(2, 1, b.tileX + 6, b.tileY);
    PeepRecord& sleeper = m.peeps[w.sleeper];
    sleeper.assignedStructure = static_cast<int16_t>(bed);
    sleeper.assignedStructureSerial = b.serial;
    b.unitIndex = static_cast<uint16_t>(w.sleeper);
    b.unitSerial = sleeper.serial;
    const int32_t before = m.countPeepsOfKind(1, 68);
    sm.spawnCreaturesAtBeds(1);
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& c = m.peeps[s];
        if (c.state != PEEP_FREE && c.kind == 68 && c.assignedStructure == w.sleeper) w.companion = s;
    }
    EXPECT_GT(m.countPeepsOfKind(1, 68), before);
}

void workersTick(int32_t t) {
    if (t == 25) {
        // The set-up's draws (the new peeps' and the litter's random values)
        // are given back, so that the other parts' timings stay as scripted.
        const int16_t value = gRandomTable.mainValue;
        const uint32_t cursor = gRandomTable.mainCursor;
        workersStart();
        gRandomTable.mainValue = value;
        gRandomTable.mainCursor = cursor;
    }
    WorkersScript& w = gWorkers;
    if (w.scavenger == 0) return;
    PeepManager& m = gPeepManager;
    PeepRecord& robot = m.peeps[w.scavenger];
    // The bunker's worker at its console lets the robot go every tick.
    robot.haltFlag = 0;
    w.crystalsTaken |= robot.scavengerCargo() == 1;
    w.delivered |= gStructureManager.records[w.bunker].cycle == 1000;
    PeepRecord& harvester = m.peeps[w.harvester];
    w.swung |= harvester.activity == 8;
    w.carried |= harvester.carriedVegKind() == VEG_IRON;
    w.secondOrgeGone |= m.peeps[w.secondOrge].state == PEEP_FADING_OUT && m.peeps[w.orge].state == PEEP_LIVE;
    const PeepRecord& droid = m.peeps[w.droid];
    w.droidAtLitter |= droid.cell == w.litterCell && droid.walking == 0;
    if (w.companion != 0) {
        w.companionOnBed |= m.peeps[w.companion].activity == 2;
        w.keptCompany |= m.peeps[w.sleeper].hasCompanion == 1 && m.peeps[w.sleeper].companyTicks > 0;
    }
}

// ---- The work requests', statistics' and tourists' part of the script -------------

// Warehouses of players 2 and 3 with droids of the script's own, made once
// the requests they are to serve are posted: player 2's droid delivers from
// its warehouse and then serves a request for any surplus, which asks again
// at 500; player 3's warehouse is full, so a collection finds no room, and
// its droid takes a delivery paired with a collection instead. Player 2's
// repair craft takes the most damaged of its requests; a robot's request
// goes with the robot. A robot order is placed, taken by the industrial
// plant, let go by the structure-setting chore, taken again and
// fulfilled; the clock is moved to noon of day 9 for the tourists to arrive and
// to noon of day 14 for them to leave, as a mission's start would move it.
struct RequestsScript {
    int32_t warehouse2 = 0, warehouse3 = 0, droid2 = 0, droid3 = 0;
    int32_t fromWarehouse = 0, anySurplus = 0, noRoom = 0, collection = 0, delivery = 0;
    int32_t facility = 0, operatorPeep = 0, repairTarget = 0, robot = 0;
    int32_t plant = 0, orderer = 0, recipe = 0;
    // What the script saw.
    int32_t pairSource = 0;
    bool fromWarehouseTakenBeforeSave = false, fromWarehouseCarriedAfterSave = false;
    bool pairTaken = false, pairCollected = false, surplusAskedAgain = false, noRoomSeen = false;
    bool repairTaken = false, robotRequestListed = false, robotRequestDropped = false;
    bool orderTaken = false, orderReleased = false, orderTakenAgain = false, orderFulfilled = false;
    int32_t surveyAtSave = -1;
    int32_t touristsArrived = 0;
    bool touristsLeaving = false;
};
RequestsScript gRequests;

constexpr int32_t SCRIPT_GOODS = 6;    // in player 2's warehouse
constexpr int32_t SURPLUS_GOODS = 7;   // player 2 has more than it keeps
constexpr int32_t PAIRED_GOODS = 31;   // from one of player 3's structures to another
constexpr int32_t NO_ROOM_GOODS = 30;  // nowhere to store it

int32_t warehouseOnOpenGround(int32_t player) {
    for (int32_t y = 60; y < 400; y += 6)
        for (int32_t x = 60; x < 400; x += 6)
            if (openArea(x, y, 12, 12)) return support::SmallWorld::build(11, player, x, y);
    return 0;
}

// A store of the script's own on open ground near a structure, so that the
// droids' trips are short.
int32_t storeNear(int32_t player, int32_t near) {
    const StructureRecord& n = gStructureManager.records[near];
    for (int32_t r = 10; r < 60; r += 2)
        for (int32_t dy = -r; dy <= r; dy += 2)
            for (int32_t dx = -r; dx <= r; dx += 2) {
                const int32_t x = n.tileX + dx, y = n.tileY + dy;
                if (openArea(x - 1, y - 1, 4, 4)) return support::SmallWorld::build(support::TEST_TYPE_E, player, x, y);
            }
    return 0;
}

int32_t droidOf(int32_t warehouse) {
    const StructureRecord& w = gStructureManager.records[warehouse];
    const int32_t d = gFlyPool.createFlyAt(w.owner, (w.tileX + 4) * 8 + 4, (w.tileY + 4) * 8 + 4, 98, 5, 0);
    FlyRecord& f = gFlyPool.records[d];
    f.homeSlot = static_cast<int16_t>(warehouse);
    f.homeSerial = w.serial;
    f.homeKind = FLY_TARGET_STRUCTURE;
    f.floatZ = 98.0f;
    return d;
}

bool requestOpen(int32_t player, int32_t slot, uint32_t serial) {
    const DroidRequest& r = gGameSession.players[player].droidRequests[slot];
    return r.state != 0 && r.serial == serial;
}

// A store of the script's own: room for 20 units and no behaviour, made
// after every type was placed once.
using support::TEST_TYPE_E;

int32_t storeOnOpenGround(int32_t player) {
    for (int32_t y = 60; y < 400; y += 4)
        for (int32_t x = 60; x < 400; x += 4)
            if (openArea(x - 1, y - 1, 4, 4)) return support::SmallWorld::build(TEST_TYPE_E, player, x, y);
    return 0;
}

void requestsStart() {
    gRequests = RequestsScript{};
    StructureTypeDef store = support::testStructureType(2);
    store.goodsCapacity = 20;
    gScenarioTypes->add(TEST_TYPE_E, store);
    // The map start found no bridge to measure from; player 1 has one now.
    gPathFinder.buildBridgeDistanceMap();
}

// Serials of the script's requests, which a freed slot does not keep.
uint32_t gRequestSerials[5];

void requestsTick(int32_t t) {
    StructureManager& m = gStructureManager;
    GameSession& g = gGameSession;
    RequestsScript& q = gRequests;
    if (t == 3) {
        q.warehouse2 = warehouseOnOpenGround(2);
        q.warehouse3 = warehouseOnOpenGround(3);
        ASSERT_NE(q.warehouse2, 0);
        ASSERT_NE(q.warehouse3, 0);
        for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) {
            StructureRecord& w = m.records[q.warehouse2];
            if (w.slotCount[k] != 0) w.takeGoodsFromSlot(w.slotKind[k], w.slotCount[k], k);
        }
        m.records[q.warehouse2].addGoods(SCRIPT_GOODS, 4, 0);
        m.records[q.warehouse2].addGoods(SURPLUS_GOODS, 3, 1);
        g.players[2].sellAboveLevel[SURPLUS_GOODS] = 1;
        g.players[2].buyBelowLevel[SURPLUS_GOODS] = 0;
        StructureRecord& full = m.records[q.warehouse3];
        for (int32_t k = 0; k < WAREHOUSE_SLOTS; ++k) {
            if (full.slotCount[k] != 0) full.takeGoodsFromSlot(full.slotKind[k], full.slotCount[k], k);
            full.addGoods(8, WAREHOUSE_SLOT_UNITS, k);
        }
    }
    if (t == 4) {
        const int32_t to = storeNear(2, q.warehouse2);
        const int32_t other = storeNear(2, q.warehouse2);
        const int32_t from = storeNear(3, q.warehouse3);
        const int32_t into = storeNear(3, from);
        ASSERT_TRUE(to != 0 && other != 0 && from != 0 && into != 0);
        m.records[from].addGoodsToStore(PAIRED_GOODS, 2);
        q.pairSource = from;
        q.fromWarehouse = g.postDroidRequest(2, to, SCRIPT_GOODS, 9000, 1, 0);
        q.anySurplus = g.postDroidRequest(2, other, 52, 8000, 1, 0);
        q.noRoom = g.postDroidRequest(3, into, NO_ROOM_GOODS, 9000, 1, 1);
        q.collection = g.postDroidRequest(3, from, PAIRED_GOODS, 7000, 1, 1);
        q.delivery = g.postDroidRequest(3, into, PAIRED_GOODS, 6000, 1, 0);
        const int32_t slots[] = {q.fromWarehouse, q.anySurplus, q.noRoom, q.collection, q.delivery};
        const int32_t owners[] = {2, 2, 3, 3, 3};
        for (int32_t i = 0; i < 5; ++i) {
            ASSERT_NE(slots[i], 0);
            gRequestSerials[i] = g.players[owners[i]].droidRequests[slots[i]].serial;
        }
        // The droids, made now, look for their first job at once.
        q.droid2 = droidOf(q.warehouse2);
        q.droid3 = droidOf(q.warehouse3);

        // Player 2's repair facility with its operator; a structure and a
        // robot are hit, which posts their repair requests.
        for (int32_t y = 60; y < 400 && q.facility == 0; y += 6)
            for (int32_t x = 60; x < 400 && q.facility == 0; x += 6)
                if (openArea(x, y, 12, 12)) q.facility = support::SmallWorld::build(40, 2, x, y);
        ASSERT_NE(q.facility, 0);
        const StructureRecord& f = m.records[q.facility];
        q.operatorPeep = g.players[2].roster[0] != 0 ? g.players[2].roster[0]
                                                      : gPeepManager.createPeep(2, f.tileX * 8, f.tileY * 8, 8, 1);
        q.repairTarget = storeOnOpenGround(2);
        ASSERT_NE(q.repairTarget, 0);
        m.records[q.repairTarget].takeDamage(m.records[q.repairTarget].maxHitPoints / 2, -1);
        q.robot = support::SmallWorld::placeRobot(41, f.tileX + 12, f.tileY, 2);
        ASSERT_NE(q.robot, 0);
        gPeepManager.robots[q.robot].takeDamage(1, -1);

        // The robot order of a structure of player 2, for the industrial
        // plant of player 2.
        q.plant = m.findFirstOfType(2, 33);
        q.orderer = storeOnOpenGround(2);
        for (int32_t r = FIRST_RECIPE; r <= LAST_RECIPE && q.recipe == 0; ++r)
            if (robotRecipe(r).noOrder == 0) q.recipe = r;
        ASSERT_NE(q.plant, 0);
        m.records[q.orderer].orderRobotOnce(q.recipe);
    }
    // The order: taken, let go (as the structure setting's first operation
    // does), taken again after the save and fulfilled as the plant's
    // delivery does.
    StructureRecord* plant = q.plant != 0 ? &m.records[q.plant] : nullptr;
    const int32_t order = g.findRobotOrder(2, q.recipe);
    if (t == 8 && plant != nullptr) {
        plant->startProductionOrder(q.recipe);
        q.orderTaken = order >= 0 && g.tail.robotOrders[2][order].plant == q.plant &&
                       g.findRobotOrder(2, q.recipe) == -1;
    }
    if (t == 120 && plant != nullptr)
        queueChore(t, 2, CHORE_STRUCTURE_SETTING, {1, static_cast<uint32_t>(q.plant), plant->serial, 0});
    if (t == 121 && plant != nullptr) q.orderReleased = g.findRobotOrder(2, q.recipe) >= 0 && plant->recipe == 0;
    if (t == 170 && plant != nullptr) {
        plant->startProductionOrder(q.recipe);
        q.orderTakenAgain = g.findRobotOrder(2, q.recipe) == -1 && plant->robotOrderIndex >= 0;
    }
    if (t == 300 && plant != nullptr) {
        g.removeRobotOrder(2, plant->robotOrderIndex);
        q.orderFulfilled = g.tail.robotOrders[2][0].recipe == 0 && m.records[q.orderer].robotOrderPending == 0;
    }
    if (t == 200 && q.robot != 0) {
        RobotRecord& r = gPeepManager.robots[q.robot];
        r.takeDamage(r.hitPoints, -1);
    }

    // The survey the chores' part starts, and the clock.
    if (t == SAVE_AT) q.surveyAtSave = g.players[1].surveyProgress;
    if (t == 60) {
        g.setDay(9);
        g.tail.hour = 11;
    }
    if (t == 200) {
        // A settlement attractive enough for visitors, with three rooms.
        g.players[2].structureScores[4] = 5;
        g.players[2].structureScores[6] = 3;
    }
    if (t == 260) {
        g.setDay(14);
        g.tail.hour = 11;
    }

    // What happened by now (the last tick's world tick).
    const PlayerRecord& two = g.players[2];
    const PlayerRecord& three = g.players[3];
    // A droid holding a request and carrying its unit.
    auto carrying = [](int32_t droid, int32_t request, int32_t kind) {
        const FlyRecord& f = gFlyPool.records[droid];
        return f.state == FLY_LIVE && f.typeI16(CRAFT_WORD_FIRST_CLAIM) == request &&
               f.typeI16(CRAFT_WORD_LOADED) != 0 && f.typeI16(CRAFT_WORD_GOODS_KIND) == kind;
    };
    if (q.fromWarehouse != 0) {
        const DroidRequest& r = two.droidRequests[q.fromWarehouse];
        const bool open = requestOpen(2, q.fromWarehouse, gRequestSerials[0]);
        if (open && r.droid != 0 && t < SAVE_AT) q.fromWarehouseTakenBeforeSave = true;
        if (open && r.droid != 0 && t > SAVE_AT && carrying(r.droid, q.fromWarehouse, SCRIPT_GOODS) &&
            m.records[q.warehouse2].goods[SCRIPT_GOODS] == 3)
            q.fromWarehouseCarriedAfterSave = true;
        for (int32_t i = 0; i < two.droidRequestCount; ++i) {
            const DroidRequest& a = two.droidRequests[two.droidRequestList[i]];
            q.surplusAskedAgain |= a.goodsKind == 52 && a.direction == 1 && a.priority >= 500 && a.structure != 0;
        }
    }
    if (q.collection != 0) {
        q.noRoomSeen |= g.noRoomFlag[3] != 0 && three.droidRequests[q.noRoom].droid == 0;
        const bool both =
            requestOpen(3, q.collection, gRequestSerials[3]) && requestOpen(3, q.delivery, gRequestSerials[4]);
        const int32_t droid = three.droidRequests[q.collection].droid;
        if (both && droid != 0 && droid == three.droidRequests[q.delivery].droid) q.pairTaken = true;
        if (both && droid != 0 && carrying(droid, q.collection, PAIRED_GOODS) &&
            m.records[q.pairSource].goods[PAIRED_GOODS] == 1)
            q.pairCollected = true;
    }
    for (const FlyRecord& c : gFlyPool.records) {
        if (c.state != FLY_LIVE || c.typeCopy() != 8 || c.homeSlot != q.facility) continue;
        const int32_t r = c.typeI16(FLY_WORD_REPAIR_REQUEST);
        q.repairTaken |= r > 0 && two.repairRequests[r].state != 0 && two.repairRequests[r].craft == c.slot;
    }
    for (int32_t i = 0; i < two.repairCount; ++i) {
        const RepairRequest& r = two.repairRequests[two.repairList[i]];
        if (r.targetKind == 1 && r.target == q.robot) q.robotRequestListed = true;
    }
    if (t > 200 && q.robotRequestListed) {
        bool listed = false;
        for (int32_t i = 0; i < two.repairCount; ++i)
            listed |= two.repairRequests[two.repairList[i]].targetKind == 1;
        q.robotRequestDropped = !listed && two.robotRepairTally == 0;
    }
    q.touristsArrived = two.structureScores[5];
    if (const int32_t port = m.findFirstOfType(2, 117); port != 0 && g.tail.day == 14 && g.tail.hour == 12)
        q.touristsLeaving |= m.records[port].activity == 1000;
}

// Before the fly pass: player 2's repair facility is worked, its operator
// at the repair activity, as the workers' own behaviour would keep them.
void requestsBeforeFlies() {
    RequestsScript& q = gRequests;
    if (q.facility == 0 || q.operatorPeep == 0) return;
    StructureRecord& f = gStructureManager.records[q.facility];
    PeepRecord& p = gPeepManager.peeps[q.operatorPeep];
    if (p.state != PEEP_LIVE && p.state != PEEP_NEW) return;
    f.operating = 1;
    f.workerIndex = static_cast<uint16_t>(q.operatorPeep);
    f.workerSerial = p.serial;
    p.activity = 396;
}

// The tick the script is in, for the events it sets between the world
// tick's calls; and the day's change with the credits it left.
// ---- The players' chores -------------------------------------------------------

// Every game action a player's interface issues, and the chores of ours
// that carry what it used to write itself, queued for their ticks: players
// 1 and 2 at one tick, two chores of one player at one tick on both sides
// of the ring's wrap, and one refused chore of each kind of check; none
// falls due at the save, and none on an editing tick.

uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
uint32_t peepSerial(int32_t s) { return gPeepManager.peeps[s].serial; }
uint32_t structureSerial(int32_t s) { return gStructureManager.records[s].serial; }

// The last live structure of player 1 that draws power.
int32_t lastPoweredOfPlayer1() {
    for (int32_t s = gStructureManager.slotBound - 1; s >= 1; --s) {
        const StructureRecord& r = gStructureManager.records[s];
        const StructureTypeDef* d = structureTypeDef(r.type());
        if (isLiveState(r.state) && r.owner == 1 && d != nullptr && d->powerUse > 0) return s;
    }
    return 0;
}

// A 2 x 2 site of clear ground in the structures' corner, which both
// players see.
bool findClearSite(int32_t* x, int32_t* y) {
    for (int32_t ty = 380; ty < 398; ++ty) {
        for (int32_t tx = 140; tx < 228; ++tx) {
            bool clear = true;
            for (int32_t k = 0; k < 4 && clear; ++k) {
                const int32_t sx = tx + k % 2;
                const int32_t sy = ty + k / 2;
                const int32_t slot = isDiamondTile(sx, sy) ? MapView::tileToSlot(sx, sy) : 0;
                clear = slot != 0 && gMapGrid.tileFlags[slot] == 0 && gMapGrid.structureIndex[slot] == 0 &&
                        gMapGrid.vegIndex[slot] == 0 && gMapGrid.peepCellHead[slot] == 0 &&
                        gMapGrid.areaMark[slot] == 0;
            }
            if (clear) {
                *x = tx;
                *y = ty;
                return true;
            }
        }
    }
    return false;
}

// The bridge's and the training dialogs' chores: purchases with and
// without an import bay, a sale, a wage, a survey start at progress 500, a
// training order with its place booked and a course dropped, on both sides
// of the save.
void bridgeChoresTick(int32_t t) {
    const ChoresScript& c = gChores;
    const int32_t at = t - gFirstScriptedTick;
    switch (at) {
    case 140:
        queueChore(t, 1, CHORE_TRADE_GOODS, {1, 1, 4, 10});
        queueChore(t, 2, CHORE_TRADE_GOODS, {1, 2, 4, 10});
        queueChore(t, 1, CHORE_TRADE_GOODS, {0, 1, 3, 0});
        queueChore(t, 1, CHORE_SET_PLAYER_VALUE, {1, 4});
        break;
    case 142:
        gGameSession.players[1].surveyProgress = 500;
        queueChore(t, 1, CHORE_PLAYER_SETTING, {1, 0, 0});
        break;
    case 144:
        gMissionManager.trainingPlacesLeft = 2;
        queueChore(t, 1, CHORE_PEEP_SETTING, {11, u(c.first), peepSerial(c.first)});
        queueChore(t, 1, CHORE_ORDER_PEEP, {0, 10, u(c.powered), u(c.first), 139, peepSerial(c.first)});
        queueChore(t, 1, CHORE_PEEP_SETTING, {12, u(c.first), peepSerial(c.first)});
        queueChore(t, 1, CHORE_PEEP_SETTING, {19, u(c.first), peepSerial(c.first)});
        break;
    case 146: queueChore(t, 1, CHORE_PEEP_SETTING, {10, u(c.second), peepSerial(c.second)}); break;
    case 236:
        queueChore(t, 1, CHORE_TRADE_GOODS, {1, 1, 16, 10});
        queueChore(t, 1, CHORE_SET_PLAYER_VALUE, {1, 6});
        queueChore(t, 1, CHORE_PEEP_SETTING, {19, u(c.second), peepSerial(c.second)});
        break;
    default: break;
    }
}

void choresTick(int32_t t) {
    ChoresScript& c = gChores;
    const int32_t at = t - gFirstScriptedTick;
    const uint32_t type5Item = u(structureTypeToItemId(5));
    switch (at) {
    case 61:
        c.first = support::SmallWorld::placePeep(6, CX - 40, CY - 40, 1);
        c.second = support::SmallWorld::placePeep(7, CX - 38, CY - 40, 1);
        c.theirs = support::SmallWorld::placePeep(8, CX - 36, CY - 40, 2);
        c.powered = lastPoweredOfPlayer1();
        ASSERT_NE(c.first * c.second * c.theirs * c.powered, 0);
        break;
    // A switch off and on, the structure's settings and its target.
    case 64: queueChore(t, 1, CHORE_SWITCH_STRUCTURE, {u(c.powered), 0, structureSerial(c.powered)}); break;
    case 66: queueChore(t, 1, CHORE_SWITCH_STRUCTURE, {u(c.powered), 1, structureSerial(c.powered)}); break;
    case 68:
        queueChore(t, 1, CHORE_STRUCTURE_SETTING, {3, u(c.powered), structureSerial(c.powered), 5});
        queueChore(t, 1, CHORE_STRUCTURE_SETTING,
                   {5, u(c.powered), structureSerial(c.powered), u(MapView::tileToSlot(CX - 30, CY - 35))});
        break;
    case 70: queueChore(t, 1, CHORE_STRUCTURE_SETTING, {6, u(c.powered), structureSerial(c.powered), 0}); break;
    // Both players' colonists ordered at one tick, player 2's first in
    // the ring; the wages of both.
    case 72:
        queueChore(t, 2, CHORE_ORDER_PEEP, {2, u(CX - 34), u(CY - 36), u(c.theirs), 0, peepSerial(c.theirs)});
        queueChore(t, 1, CHORE_ORDER_PEEP, {2, u(CX - 42), u(CY - 36), u(c.first), 0, peepSerial(c.first)});
        queueChore(t, 2, CHORE_SET_PLAYER_VALUE, {2, 5});
        queueChore(t, 1, CHORE_SET_PLAYER_VALUE, {1, 1900});
        break;
    case 74: queueChore(t, 1, CHORE_SWAP_LIST_ENTRIES, {3, 1}); break;
    case 76: queueChore(t, 1, CHORE_TRADE_GOODS, {1, 1, 3, 1}); break;
    case 78:
        queueChore(t, 1, CHORE_ARRANGE_MEETING, {u(c.first), peepSerial(c.first), u(c.second), peepSerial(c.second)});
        c.marker = gFlyPool.createFly(1, (CX - 30) * 8, (CY - 30) * 8, 20, (CX - 30) * 8, (CY - 30) * 8, 20, 73, 5);
        break;
    case 80: queueChore(t, 1, CHORE_SET_FLY_STATE, {1, u(c.marker), gFlyPool.records[c.marker].serial}); break;
    // The peep settings: a training order, the wanted work, a pairing
    // request that the save carries (block 3212); a social choice; the
    // survey.
    case 82:
        queueChore(t, 1, CHORE_PEEP_SETTING, {12, u(c.first), peepSerial(c.first)});
        queueChore(t, 1, CHORE_PEEP_SETTING, {16, u(c.second), peepSerial(c.second), 7});
        queueChore(t, 1, CHORE_PEEP_SETTING, {8, u(c.first), peepSerial(c.first), u(c.second), peepSerial(c.second)});
        break;
    case 84:
        queueChore(t, 1, CHORE_SOCIAL_CHOICE,
                   {1, 0, u(c.first), peepSerial(c.first), u(c.second), peepSerial(c.second)});
        break;
    case 86: queueChore(t, 1, CHORE_PLAYER_SETTING, {1, 0, 0}); break;
    // A build of player 1 on clear ground and a job at it, demolished
    // later.
    case 88:
        ASSERT_TRUE(findClearSite(&c.siteX, &c.siteY));
        queueChore(t, 1, CHORE_BUILD_STRUCTURE, {u(c.siteX), u(c.siteY), type5Item, 2, 0, 0});
        break;
    case 90:
        c.built = gMapGrid.structureIndex[MapView::tileToSlot(c.siteX, c.siteY)];
        ASSERT_NE(c.built, 0) << "the build chore ran at its tick";
        queueChore(t, 1, CHORE_ORDER_PEEP, {0, 5, u(c.built), u(c.second), 0, peepSerial(c.second)});
        break;
    // A click on bare ground with a colonist at work selected, as the map
    // click sends it: its post takes the tile as its target and the
    // colonist forgets its way, both at one tick.
    case 92:
        queueChore(t, 1, CHORE_STRUCTURE_SETTING,
                   {5, u(c.built), structureSerial(c.built), u(MapView::tileToSlot(CX - 42, CY - 33))});
        queueChore(t, 1, CHORE_PEEP_SETTING, {18, u(c.second), peepSerial(c.second)});
        break;
    case 93: {
        const StructureRecord* post = gStructureManager.structureAt(c.built);
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(post->workPointX, CX - 42) << "the target tile's chore ran at its tick";
        EXPECT_EQ(post->workPointY, CY - 33);
        break;
    }
    // The colonist panels' settings as they send them: the job stack, a
    // talk from the relationships page, the assignment dialog's two
    // settings before their orders, and the list marks of a type.
    case 94:
        queueChore(t, 1, CHORE_PEEP_SETTING, {3, u(c.second), peepSerial(c.second)});
        queueChore(t, 1, CHORE_PEEP_SETTING, {4, u(c.first), peepSerial(c.first), u(c.second), peepSerial(c.second)});
        break;
    case 96:
        queueChore(t, 1, CHORE_PEEP_SETTING, {5, u(c.first), peepSerial(c.first)});
        queueChore(t, 1, CHORE_ORDER_PEEP, {1, 35, u(c.built), u(c.first), 0, peepSerial(c.first)});
        queueChore(t, 1, CHORE_PEEP_SETTING, {6, u(c.second), peepSerial(c.second), u(c.built), structureSerial(c.built)});
        queueChore(t, 1, CHORE_ORDER_PEEP, {1, 35, u(c.built), u(c.second), 0, peepSerial(c.second)});
        queueChore(t, 1, CHORE_STRUCTURE_SETTING, {4, u(c.powered), structureSerial(c.powered), 2});
        break;
    case 98:
        c.trooper = support::SmallWorld::placePeep(PEEP_KIND_SOLDIER, CX - 44, CY - 42, 1);
        ASSERT_NE(c.trooper, 0);
        queueChore(t, 1, CHORE_PEEP_SETTING, {17, u(c.trooper), peepSerial(c.trooper), 1});
        break;
    // Two chores of one player at one tick on both sides of the ring's
    // wrap: the later wage is the one in force.
    case 100:
        gMultiplayerManager.ringWriteIndex = CHORE_RING_SLOTS - 1;
        queueChore(t, 2, CHORE_SET_PLAYER_VALUE, {2, 7});
        queueChore(t, 2, CHORE_SET_PLAYER_VALUE, {2, 8});
        break;
    case 101: EXPECT_EQ(gGameSession.players[2].wageRate, 8) << "in issue order across the wrap"; break;
    // One refused chore of each kind of check: a slot out of range, a stale
    // serial, another player's structure and peep, a tile off the map, a
    // value the operation does not know, another player named, a map edit
    // in a game, goods without payment, a protected type.
    case 110:
        queueChore(t, 1, CHORE_DEMOLISH_STRUCTURE, {3000, 50, 1});
        queueChore(t, 1, CHORE_SWITCH_STRUCTURE, {u(c.powered), 0, structureSerial(c.powered) + 1});
        queueChore(t, 2, CHORE_DEMOLISH_STRUCTURE, {u(c.powered), 50, structureSerial(c.powered)});
        queueChore(t, 2, CHORE_ORDER_PEEP, {2, u(CX - 30), u(CY - 30), u(c.first), 0, peepSerial(c.first)});
        queueChore(t, 1, CHORE_ORDER_PEEP, {2, 2, 2, u(c.first), 0, peepSerial(c.first)});
        queueChore(t, 1, CHORE_SWAP_LIST_ENTRIES, {9, 1});
        queueChore(t, 1, CHORE_SET_PLAYER_VALUE, {2, 99});
        queueChore(t, 1, CHORE_WIPE_AREA, {u(CX - 30), u(CY - 30), 3});
        queueChore(t, 1, CHORE_TRADE_GOODS, {3, 1, 3, 1});
        break;
    case 130:
        queueChore(t, 1, CHORE_DEMOLISH_STRUCTURE, {u(c.built), 50, structureSerial(c.built)});
        break;
    // After the save: the other way round and a switch again.
    case 220: queueChore(t, 1, CHORE_SWITCH_STRUCTURE, {u(c.powered), 0, structureSerial(c.powered)}); break;
    case 222:
        queueChore(t, 1, CHORE_ORDER_PEEP, {2, u(CX - 44), u(CY - 38), u(c.first), 0, peepSerial(c.first)});
        queueChore(t, 2, CHORE_ORDER_PEEP, {2, u(CX - 32), u(CY - 38), u(c.theirs), 0, peepSerial(c.theirs)});
        break;
    // The squad panel's stance and member flag after the save, and a
    // meeting of the two colonists.
    case 224:
        queueChore(t, 1, CHORE_PEEP_SETTING, {13, u(c.trooper), peepSerial(c.trooper), 1});
        queueChore(t, 1, CHORE_ARRANGE_MEETING, {u(c.first), peepSerial(c.first), u(c.second), peepSerial(c.second)});
        break;
    case 226: queueChore(t, 1, CHORE_PEEP_SETTING, {17, u(c.trooper), peepSerial(c.trooper), 0}); break;
    default: break;
    }
}

// The chores that acted, by type, and those refused, in one run.
std::map<int, int> gChoresActed;
int gChoresRefused = 0;

int32_t gScriptTick = 0;
struct Payday {
    int32_t tick = -1;
    int32_t credits1 = 0;
    int32_t credits2 = 0;
} gPayday;

// What the script does inside the world tick, between two of its calls,
// and what it counts of them: the colonists' social life and the end of
// the carrier's frame after the peep pass, the zones' relabels after the
// save, and the emitters' fragments of an uninterrupted run (a load's
// reset takes the observer away, and play puts it back).
struct ScenarioTrace {
    int32_t fragments = 0;
    bool dirtyBeforeRelabel = false;

    static void observe(void* context, const char* step) {
        auto* self = static_cast<ScenarioTrace*>(context);
        if (std::strncmp(step, "FlyPool::scatterFragments", 25) == 0) {
            ++self->fragments;
        } else if (std::strcmp(step, "PathFinder::relabelZones") == 0) {
            self->dirtyBeforeRelabel = gPathFinder.zonesDirty != 0;
        } else if (std::strcmp(step, "MapGrid::rescanOccupiedTiles") == 0) {
            if (self->dirtyBeforeRelabel && gPathFinder.zonesDirty == 0 && gScriptTick >= SAVE_AT)
                ++gRelabelsAfterSave;
            self->dirtyBeforeRelabel = false;
        } else if (std::strcmp(step, "FlyPool::updateAll") == 0) {
            requestsBeforeFlies();
        } else if (std::strncmp(step, "MultiplayerManager::choreDone(", 30) == 0) {
            // "choreDone(type, slot, result)": what each chore did.
            int type = 0, slot = 0, result = 0;
            if (std::sscanf(step + 30, "%d, %d, %d", &type, &slot, &result) == 3) {
                if (result != 0) ++gChoresActed[type];
                else ++gChoresRefused;
            }
        } else if (std::strcmp(step, "PeepManager::updateColonistNeedsAndRelations") == 0) {
            socialTick(gScriptTick);
            specialStatesAfterPeople();
        }
    }
    void install() { app::setTraceObserver(observe, this); }
};

// Units of three drop rows (a peep, a burnfly swarm and a wasp) falling
// from a few ticks in, across the save, landing after it, and the plants'
// day hook counting down across it to its stagger. The heights start them
// lower, as a drop launched some ticks before the scene would be.
void dropsTick(int32_t t) {
    MissionManager& m = gMissionManager;
    if (t == TICKS - 1) {
        EXPECT_EQ(m.dropsIdle, 1u) << "every unit landed";
        EXPECT_EQ(m.dayHookMode, 0) << "the plants were staggered";
    }
    if (t == SAVE_AT - 1) {
        EXPECT_EQ(m.dropsIdle, 0u) << "units fall across the save";
    }
    if (t != gFirstScriptedTick + 5) return;
    for (int32_t row : {0, 4, 2}) {
        const DropRow& r = DROP_TABLE[row];
        m.launchDrop(262, 232, r.isPeep, r.kind, 2, row);
    }
    for (MissionDrop& d : m.drops)
        if (d.kind != 0) d.height = static_cast<int16_t>(d.height + DROP_LANDING_HEIGHT - 200 * DROP_TABLE[d.row].fallSpeed);
    int32_t falling = 0;
    for (const MissionDrop& d : m.drops) falling += d.kind != 0 ? 1 : 0;
    EXPECT_EQ(falling, 6) << "the mission player's bridge launches";
    m.scheduleDayHook(1);
    m.dayHookCountdown = 240;
}

void tick() {
    const int32_t t = gGameMode.gameTick;
    dropsTick(t);
    huntingTick(t, t == gFirstScriptedTick);
    // The commands due at the tick.
    structuresTick(t);
    structureEvents(t);
    servicesTick(t);
    settlementTick(t);
    battleTick(t - gFirstScriptedTick);
    powerTick(t);
    mapTick(t);
    brushesTick(t);
    buildsTick(t);
    requestsTick(t);
    // The people come before the flies.
    specialStatesTick(t);
    troopersTick(t);
    grazingTick(t);
    workersTick(t);
    peopleTick(t);
    flightsTick(t);
    fliesTick(t);
    craftTick(t);
    settlementFliesTick(t);
    ordnanceTick(t);
    aliensTick(t);
    effectsTick(t);
    searchTick(t);
    targetsTick(t);
    queriesTick(t);
    colonistSearchTick(t);
    vegetationTick(t);
    upkeepTick(t);
    choresTick(t);
    bridgeChoresTick(t);
    // The chores due at the tick, as the frame loop runs them before the
    // world tick; an editing tick's in the editor's state.
    const int32_t state = gGameMode.state;
    if (gEditingTick) gGameMode.state = 12;
    gMultiplayerManager.runDueChores();
    gGameMode.state = state;
    gEditingTick = false;
    // The world tick runs every upkeep in its order; the script's events
    // between its calls come from the trace below.
    gScriptTick = t;
    gGameSession.worldTick();
    if (gGameSession.tail.dayChanged != 0) gPayday = {t, gGameSession.players[1].credits, gGameSession.players[2].credits};
}

// The view's part: the world drawn into memory and picked under a moving
// mouse every frame.
void startDrawing() {
    static support::TestSurface display{800, 600, 800, 0, 0};
    static support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gDisplay.modeWidth = 800;
    gDisplay.modeHeight = 600;
    gMapView.setViewArea(0, 0, 800, 600);
    gMapView.centreOnTile(262, 232);
}

void drawFrame(int32_t t) {
    gMapView.drawWorld();
    gMouseInput.x = 37 * t % 800;
    gMouseInput.y = 23 * t % 600;
    gMapView.pickAtScreen(gMouseInput.x, gMouseInput.y);
}

// What only the view writes: the light map, stamped in a frame's last tick
// and reset by the view, and the view's own scroll.
bool viewBlock(int16_t id) { return id == 3101 || id == 3044 || id == 3045; }

// Ticks until the game tick; with the view, one a frame, the frame's light
// reset before it and the world drawn after it.
void runTicks(int32_t until, bool draw) {
    while (gGameMode.gameTick < until) {
        const int32_t t = gGameMode.gameTick;
        if (draw) gMapView.resetVisibleLightAndMarks();
        gMapView.lastTickOfFrame = draw ? 1 : 0;
        tick();
        gMapView.lastTickOfFrame = 0;
        if (draw) {
            previewFrame(t);
            drawFrame(t);
        }
    }
}

// Every block as a save writes it: its before-save hooks run, and its
// bytes are taken as the file would carry them before they are packed.
Blocks snapshotBlocks() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    const SaveBlockEntry* entries = list.entries();
    for (int i = 0; i < list.count(); ++i)
        if (entries[i].skip == 0 && entries[i].beforeSave != nullptr) entries[i].beforeSave();
    Blocks out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = entries[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out[e.blockId] = std::vector<uint8_t>(p, p + e.size);
    }
    return out;
}

// The middle's file made the current path, as the game names a saved game.
bool useMiddleFile() {
    std::snprintf(gGameMode.userName, sizeof gGameMode.userName, "%s", SAVE_USER);
    return gFileService.buildPath(FOLDER_USER_SAVES, SAVE_NAME) != 0;
}

// The game at the middle saved to the file and loaded from it again after
// everything was reset: nothing of the first half is left but what its
// blocks bring back.
void saveAndLoadTheMiddle(int32_t localPlayer) {
    gFileService.createUserFolders(SAVE_USER);
    ASSERT_TRUE(useMiddleFile());
    SaveBlockList list;
    buildGameStateBlockList(list);
    ASSERT_TRUE(gSaveDataFile.write(list.entries())) << gSaveDataFile.lastErrorText;
    support::resetGame();
    gMultiplayerManager.localPlayer = localPlayer;
    // The fresh process's start-up gives the view its area.
    gMapView.setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);
    ASSERT_TRUE(useMiddleFile());
    buildGameStateBlockList(list);
    testing::internal::CaptureStderr();
    const bool loaded = gSaveDataFile.read(list.entries());
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << gSaveDataFile.lastErrorText;
    // The mission's words come back with the missions' own blocks; the
    // script sets its difficulty again as the mission's start would.
    gGameSession.tail.gameOptionWord18 = 1;
    // The after-load steps of the managers the blocks' own fix-ups do not
    // cover, and the view's on-map tiles following the flags that came
    // in; the map start itself (which runs a tick) has its own tests.
    gMapView.buildSlotRowTable();
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    gFlyPool.relinkAfterLoad(gSaveDataFile.loadedVersion, 0);
    gVegetationManager.afterLoad(static_cast<int32_t>(gSaveDataFile.loadedVersion),
                                 static_cast<int32_t>(gSaveDataFile.formatVersion));
    enterGame();
}

struct ScenarioRun {
    Blocks blocks;
    // At the middle: a run without a load as it stands there, a run with
    // one as it saved and right after its load; and a few ticks later
    // (before the map's rotation at tick 200 has every structure lay its
    // sight again).
    Blocks saved;
    Blocks middle;
    Blocks soon;
    std::vector<uint8_t> records;  // the structures' words the grid reads and writes
    int32_t refusedReason = 0;
    uint32_t secondaryCursor = 0;
    uint64_t targets = 0;  // the target searches' fold
    int32_t fragments = 0;  // emitter firings of a run without a load
    int64_t rebuildRows = 0;
    uint32_t pathFold = 0;  // the walking paths' codes of the whole run
    std::vector<uint32_t> stateSums;  // the state checks' twelve category sums at the end
};

std::vector<uint32_t> stateSums() {
    std::vector<uint32_t> categories(CHECKSUM_CATEGORIES);
    static std::vector<uint32_t> items(ITEM_SUM_WORDS);
    computeCategorySums(categories.data(), items.data());
    return categories;
}

// The state checks over the world a run left: one byte of a colonist
// changes the people's sum and no other.
void expectStateSumsFollowOneByte() {
    int32_t colonist = 0;
    for (int32_t s = 1; s < PEEP_SLOTS && colonist == 0; ++s)
        if (gPeepManager.peeps[s].state != 0) colonist = s;
    ASSERT_NE(colonist, 0);
    const std::vector<uint32_t> before = stateSums();
    gPeepManager.peeps[colonist].hitPoints ^= 0x40;
    const std::vector<uint32_t> after = stateSums();
    gPeepManager.peeps[colonist].hitPoints ^= 0x40;
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c) EXPECT_EQ(before[c] != after[c], c == 0) << "category " << c;
}

ScenarioRun play(int32_t localPlayer, bool saveAndLoad, bool draw = false, bool keepMiddle = false) {
    platform::FakeClock clock;
    clock.msStepPerRead = 7;
    platform::ScopedClock scoped(clock.source());
    support::ScopedStructureTypes types;
    gChoresActed.clear();
    gChoresRefused = 0;
    startScenario(localPlayer, types);
    if (draw) startDrawing();
    ScenarioTrace trace;
    trace.install();
    runTicks(SAVE_AT, draw);
    ScenarioRun run;
    if (saveAndLoad) {
        run.saved = snapshotBlocks();
        saveAndLoadTheMiddle(localPlayer);
        run.middle = snapshotBlocks();
        EXPECT_TRUE(run.middle == run.saved) << "the load brings back what was saved";
        // The reset took the trace away.
        trace.install();
    } else if (keepMiddle) {
        run.middle = snapshotBlocks();
    }
    runTicks(SOON_AFTER_SAVE, draw);
    if (saveAndLoad || keepMiddle) run.soon = snapshotBlocks();
    runTicks(TICKS, draw);
    run.blocks = snapshotBlocks();
    run.records = structureRecords();
    run.refusedReason = gScript.refusedReason;
    run.secondaryCursor = gRandomTable.secondaryCursor;
    run.targets = gTargetFold;
    run.fragments = trace.fragments;
    app::setTraceObserver(nullptr, nullptr);
    run.rebuildRows = gRebuildRowsAfterSave;
    run.pathFold = gPathFold;
    run.stateSums = stateSums();
    return run;
}

void expectSameBlocks(const Blocks& a, const Blocks& b, const char* what, bool exceptTheViews = false) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (const auto& [id, bytes] : a) {
        const auto other = b.find(id);
        ASSERT_NE(other, b.end()) << what << ": block " << id;
        if (exceptTheViews && viewBlock(id)) continue;
        EXPECT_TRUE(bytes == other->second) << what << ": block " << id;
    }
}

TEST(Determinism, TheSameStartGivesTheSameBlocksThroughASaveAndForEitherPlayer) {
    gPayday = Payday{};
    // The middle's file goes below a user root of its own.
    const support::GameFolders folders;
    const ScenarioRun first = play(1, false, false, true);
    // Every game action and map edit a player issues, and our four, acted
    // through the queue at least once; the hostile ones did nothing.
    for (int type : {18, 19, 21, 24, 25, 26, 27, 28, 29, 32, 74, 75, 102, 108, 110, 111, 112, 113, 114, 115, 116, 117})
        EXPECT_GT(gChoresActed[type], 0) << "chore type " << type;
    EXPECT_GE(gChoresRefused, 9);
    // The zones' periodic relabels after the save, at ticks 199 and 399.
    EXPECT_EQ(gRelabelsAfterSave, 2);
    // The clock crossed the day early with a payday: player 1's credits ran
    // out, player 2 paid in full; the ledger rolled; another hour changed
    // before the end.
    EXPECT_EQ(gPayday.tick, 49);
    EXPECT_EQ(gPayday.credits1, 0);
    EXPECT_GT(gPayday.credits2, 0);
    EXPECT_EQ(gGameSession.tail.wagesPaid[1], 0);
    EXPECT_EQ(gGameSession.tail.wagesPaid[2], 1);
    // The script moved the clock on to day 14 (for the tourists), whose
    // noon came at the last hour change.
    EXPECT_EQ(gGameSession.tail.day, 14);
    EXPECT_EQ(gGameSession.tail.hour, 12);
    EXPECT_EQ(gGameSession.players[2].hoursSincePayday, 2);
    // The wages player 1 paid out joined the row's expense before it rolled.
    EXPECT_EQ(gGameSession.tail.moneyLedger[0].incomeYesterday, 100);
    EXPECT_GT(gGameSession.tail.moneyLedger[0].expenseYesterday, 200);
    EXPECT_EQ(gGameSession.tail.moneyLedger[0].expenseToday, 0);
    // The work requests, served by cargo droids across the save: one from a
    // warehouse and a delivery paired with a collection, taken and their
    // units on board (a droid's trip takes longer than the scenario), a
    // surplus asked for again, a collection with no room; a repair taken by
    // a craft and a robot's request gone with the robot; a robot order's
    // whole round.
    const RequestsScript& q = gRequests;
    EXPECT_TRUE(q.fromWarehouseTakenBeforeSave);
    EXPECT_TRUE(q.fromWarehouseCarriedAfterSave);
    EXPECT_TRUE(q.pairTaken);
    EXPECT_TRUE(q.pairCollected);
    EXPECT_TRUE(q.surplusAskedAgain);
    EXPECT_TRUE(q.noRoomSeen);
    EXPECT_TRUE(q.repairTaken);
    EXPECT_TRUE(q.robotRequestListed);
    EXPECT_TRUE(q.robotRequestDropped);
    EXPECT_TRUE(q.orderTaken);
    EXPECT_TRUE(q.orderReleased);
    EXPECT_TRUE(q.orderTakenAgain);
    EXPECT_TRUE(q.orderFulfilled);
    // The hours sampled (ticks 49, 249 and 449), the survey across the save,
    // the tourists' arrival and departure.
    EXPECT_EQ(gGameSession.tail.historyCount, 3);
    EXPECT_EQ(gGameSession.tail.historyIndex, 3);
    // Player 1's survey, started by its chore at tick 86, finished 250 ticks
    // later, at hour 11 of day 14.
    const PlayerRecord& surveyor = gGameSession.players[1];
    EXPECT_GT(q.surveyAtSave, 0);
    EXPECT_LT(q.surveyAtSave, 500);
    EXPECT_EQ(surveyor.surveyProgress, 500);
    EXPECT_EQ(surveyor.surveyHourStamp, 11);
    EXPECT_EQ(surveyor.surveyDayStamp, 14);
    EXPECT_GT(q.touristsArrived, 0);
    EXPECT_TRUE(q.touristsLeaving);
    // The scenario does what it is there for: flies of both ranges and
    // frozen copies are about, emitters fired, and the players' fog differs.
    int32_t ordinary = 0;
    int32_t effects = 0;
    int32_t copies = 0;
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE) continue;
        (f.slot < FLY_FIRST_EFFECT_SLOT ? ordinary : effects) += 1;
        copies += f.typeCopy() == 9 ? 1 : 0;
    }
    EXPECT_GT(ordinary, 10);
    EXPECT_GT(effects, 10);
    EXPECT_GT(copies, 0);
    // The aliens sprayed, nested and bred.
    EXPECT_GE(gMostAcid, 16);
    EXPECT_GE(gMostPods, 1);
    EXPECT_GE(gMostHoppers, 12);
    int32_t people = 0;
    int32_t moved = 0;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE) continue;
        ++people;
        moved += p.tileX != CX || p.tileY != CY ? 1 : 0;
    }
    EXPECT_GE(people, 9);
    EXPECT_GT(moved, 5);
    EXPECT_LT(gPeepManager.peeps[8].hitPoints, gPeepManager.peeps[8].maxHitPoints) << "a bolt struck the chicken";
    EXPECT_EQ(gMostBomblets, 9) << "the bomb split, and its bomblets split once more";
    EXPECT_EQ(gOrdnance.missilePhasesAtSave & 0xC0Fu, 0xC0Fu) << "missiles in sub-states 0-3, 10 and 11 at the save";
    EXPECT_GE(gOrdnance.mostBlasts, 1);
    EXPECT_EQ(gOrdnance.minesAtSave[0], 2) << "two mines orbiting at the save";
    EXPECT_EQ(gOrdnance.minesAtSave[1], 1) << "and the third attacking";
    EXPECT_TRUE(gOrdnance.attackerStruck) << "the mine sent against player 2's structure struck it";
    ASSERT_NE(gBoltTarget, 0);
    EXPECT_LT(gStructureManager.records[gBoltTarget].hitPoints, gBoltTargetFullHitPoints - 100)
        << "both bolts struck the structure";
    const FlyRecord& bike = gFlyPool.records[gRouteBike];
    EXPECT_EQ(bike.typeCopy(), 72);
    EXPECT_GT(bike.routeCount, 10);
    EXPECT_LT(bike.routeIndex, bike.routeCount - 5) << "it followed its route";
    EXPECT_GT(bike.pixelX, (CX - 40) * 8);
    // The passes ran: beetles rose at the lava spawn point only, the faded
    // body and the marked creature were deleted, and the robots were paced.
    EXPECT_GE(gPeepManager.countPeepsOfKind(0, 63), 1);
    EXPECT_NE(gPeepManager.peeps[7].kindCopy, 62) << "the rodent's body faded out";
    EXPECT_GT(gPeepManager.livePeepCount, 8u);
    EXPECT_GT(gPeepManager.liveRobotCount, 0u);
    // The mining robot waits at its held plant; the silicon robot went for
    // its deposit.
    const RobotRecord& miner = gPeepManager.robots[3];
    EXPECT_TRUE(miner.activity == 100 || miner.activity == 1015) << miner.activity;
    const RobotRecord& driller = gPeepManager.robots[2];
    EXPECT_NE(driller.activity, 1) << driller.activity << " " << driller.targetIndex;
    int32_t structures = 0;
    for (const StructureRecord& r : gStructureManager.records) structures += isLiveState(r.state) ? 1 : 0;
    EXPECT_GT(structures, 100);
    // The colonists lived their lives: their needs moved, corwin broke
    // down, meetings were set up, bubbles shown and relationships drifted.
    const PeepRecord& corwin = gPeepManager.peeps[CORWIN];
    EXPECT_EQ(corwin.conditionFlag, 1);
    EXPECT_EQ(corwin.breakdownLevel, 2400);
    EXPECT_EQ(lorneStartingHealth, 3000) << "lorne's low start";
    int32_t meetings = 0;
    int32_t valued = 0;
    for (int32_t s : {ARDIS, BEXLEY, CORWIN, MARISOL}) {
        const PeepRecord& p = gPeepManager.peeps[s];
        meetings += p.futureMeetingPeep != 0 ? 1 : 0;
        for (int32_t v : p.relationships) valued += v != 0 ? 1 : 0;
        EXPECT_GT(p.lifeTicks, 600u);
    }
    EXPECT_EQ(meetings, 4);
    EXPECT_GE(valued, 6);
    // Bubbles were shown (they fade out after their time).
    EXPECT_GT(gMostColonistBubbles, 0);
    EXPECT_GT(first.fragments, 30);
    // The colonists went about their errands.
    EXPECT_TRUE(gErrands.displaced) << "ardis gave way at the plant";
    EXPECT_TRUE(gErrands.startedAtBridge);
    EXPECT_TRUE(gErrands.startedInBed);
    EXPECT_TRUE(gErrands.wrapped) << "the work clock wrapped";
    EXPECT_TRUE(gErrands.sentToBridge) << "no air";
    EXPECT_TRUE(gErrands.walkedToTile);
    EXPECT_EQ(gErrands.touristFees, 1);
    EXPECT_TRUE(gChoices.slept && gChoices.showered && gChoices.paid) << "by the ladder of needs";
    EXPECT_TRUE(gChoices.studied && gChoices.trained) << "study and training";
    EXPECT_TRUE(gChoices.repaired) << "on patrol";
    EXPECT_TRUE(gChoices.brokeDown);
    EXPECT_GT(gDomeLitter, 0) << "litter in the bio dome";
    // The colonists met: a fight's loser sent to the ready bay, a chat
    // paced in game ticks with its invitation, a seated talk planned and
    // under way, and a bed visit.
    EXPECT_TRUE(gEncounters.loserToBay);
    EXPECT_TRUE(gEncounters.invited);
    EXPECT_EQ(gEncounters.chatLineTicks, 80u);
    EXPECT_GT(gEncounters.seatedLinesPlanned, 1);
    EXPECT_GE(gEncounters.seatedLinesPlanned - gEncounters.seatedLinesLeft, 1) << "a line after the opening one";
    EXPECT_TRUE(gEncounters.inBed);
    EXPECT_TRUE(gSpecial.carried && gSpecial.frozen) << "the body carried off and frozen in the cryo unit";
    EXPECT_EQ(gPeepManager.peeps[gSpecial.body].targetIndex, gSpecial.unit);
    EXPECT_TRUE(gSpecial.activityAtSave == ACTIVITY_BODY_CARRIED || gSpecial.activityAtSave == ACTIVITY_CRYO_WAIT)
        << gSpecial.activityAtSave;
    EXPECT_LT(gPeepManager.peeps[gSpecial.creature].hitPoints, gSpecial.creatureFullHitPoints) << "the guard fired";
    EXPECT_FALSE(isLiveState(gStructureManager.records[gSpecial.warehouse].state)) << "sabotaged";
    EXPECT_NE(gSpecial.dome, 0);
    EXPECT_GT(gSpecial.drops, 0) << "litter dropped on the dome's floor";
    EXPECT_GT(gFlyPool.meteorShower.phase, 3) << "the shower went on";
    // Plants and items lived, died and were added; the breeze went round.
    int32_t plants = 0;
    for (const VegRecord& r : gVegetationManager.records) plants += r.state != OBJECT_FREE ? 1 : 0;
    // The spineweed of tick 210 falls on the structure built at tick 170 and
    // is refused.
    EXPECT_GE(plants, 8);
    EXPECT_EQ(gVegetationManager.records[1].state, OBJECT_FREE);
    // Four placed, one at tick 170, the rubble the removed type 5 left and
    // the rubble of the first power plant the staggering of tick 140 blew up;
    // the rocks the editor's chore placed on each side of the save and the
    // rubble of the type 5 the players' chores built and demolished.
    EXPECT_EQ(gVegetationManager.liveGroundItemCount, 10u);
    EXPECT_NE(gVegetationManager.breeze.position, 0);
    // The behaviour part did what it is there for.
    int32_t veronicas = 0;
    for (const VegRecord& r : gVegetationManager.records) {
        if (r.state == OBJECT_FREE) continue;
        veronicas += r.kind == VEG_POISONOUS_VERONICA ? 1 : 0;
        EXPECT_FALSE(r.kind == VEG_PYROCYN) << "the robot set the pyrocyn off";
    }
    EXPECT_GE(gVegEvents.mostHydromorphus, 2) << "the hydromorphus spread";
    EXPECT_GE(gVegEvents.spineweedSeeds, 1) << "the spineweed spread";
    EXPECT_GE(gVegEvents.mostProtoraptors, 2) << "the pod hatched";
    EXPECT_GE(gPeepManager.countPeepsOfKind(0, 51), 1) << "the veronica burst";
    EXPECT_GT(gVegEvents.weedsFound, 0);
    EXPECT_EQ(gVegEvents.scoresTaken, 8);
    EXPECT_NE(first.blocks.at(3062), (std::vector<uint8_t>{0, 0, 0, 0}));
    const auto& fog1 = first.blocks.at(3031);
    const auto& fog234 = first.blocks.at(3200);
    EXPECT_FALSE(fog1 == std::vector<uint8_t>(fog1.size(), 255));
    EXPECT_FALSE(std::vector<uint8_t>(fog234.begin(), fog234.begin() + MAP_TILE_COUNT) == fog1);
    // Seen beside the structures before the save, still seen after it (until
    // the map's rotation at tick 200 has every structure lay its sight again).
    const std::vector<uint8_t>& fogSoon = first.soon.at(3031);
    EXPECT_GT(std::count_if(gSeenBeside.begin(), gSeenBeside.end(),
                            [&](int32_t cell) { return fogSoon[static_cast<size_t>(cell)] == 0; }),
              0);
    EXPECT_NE(gScript.group, 0);
    // The later structure's mark took the first one's entrance away, and the
    // annex placed alone left the extractor's robot with its group's annex.
    EXPECT_EQ(gMapGrid.tileFlags2[gScript.coveredEntrance] & TILE2_ENTRANCE, 0u);
    ASSERT_NE(gScript.extractorRobot, 0);
    EXPECT_EQ(gScript.robotHomeAfterAnnex, gScript.groupAnnex);
    EXPECT_EQ(gStructureManager.records[gScript.piece].tileX, 185);
    EXPECT_EQ(gStructureManager.records[gScript.plant].state, STRUCTURE_FREE);
    EXPECT_TRUE(first.refusedReason == REASON_AREA_MARKED_1 || first.refusedReason == REASON_AREA_MARKED_2 ||
                first.refusedReason == REASON_AREA_MARKED_3)
        << first.refusedReason;
    for (int16_t id : {3038, 3084, 3113, 3114, 3089, 3090, 3091, 3119, 3120, 3031, 3200, 3033, 3059, 3024,
                       3027, 3029, 3030, 3092, 3042, 3081, 3082, 3036, 3037, 3040, 3094, 3122}) {
        EXPECT_EQ(first.blocks.count(id), 1u) << id;
    }
    // Paths were found most ticks, and both players' base-distance maps
    // hold values.
    EXPECT_GT(gPathsFound, TICKS * 2);
    for (int32_t player : {1, 2}) {
        const int16_t* values = gMapGrid.baseDistance[player];
        EXPECT_NE(std::count_if(values, values + MAP_TILE_COUNT, [](int16_t v) { return v == 1; }), 0) << player;
        EXPECT_GT(std::count_if(values, values + MAP_TILE_COUNT, [](int16_t v) { return v > 40; }), 1000) << player;
    }

    // The upkeep floods left their traces: posts on the outer band only,
    // damaged walls, picked tiles and rebuild rows.
    int32_t posts = 0;
    for (const FlyRecord& f : gFlyPool.records) posts += f.state == FLY_LIVE && f.typeCopy() == 76 ? 1 : 0;
    EXPECT_GT(posts, 4);
    int32_t damaged = 0;
    int32_t picked = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        damaged += gMapGrid.damageMark[s];
        picked += (gMapGrid.groundDetail[s] & 48) != 0 ? 1 : 0;
        EXPECT_NE(gMapGrid.areaMark[s], 3) << s;
    }
    EXPECT_GT(damaged, 1);
    EXPECT_GT(picked, 10);
    // Moon grass and bamboo seeded into picked tiles, beside the one of each
    // the vegetation's script plants.
    int32_t seeded = 0;
    for (const VegRecord& r : gVegetationManager.records)
        seeded += r.state != OBJECT_FREE && (r.kind == VEG_MOON_GRASS || r.kind == VEG_BAMBOO) ? 1 : 0;
    EXPECT_GT(seeded, 2);
    EXPECT_GT(first.rebuildRows, 0);

    // The colonists' searches had things to find.
    EXPECT_GT(gColonistFinds, 0);
    EXPECT_GT(gMeetingFinds, 0);
    EXPECT_GT(gWanderMoves, TICKS / 2);
    EXPECT_EQ(gRodentsSpawned, 3);
    EXPECT_GT(gTargetsChosen, 300) << "the searches have things to choose from";
    EXPECT_GT(gPlantsCounted, 60 * 5) << "the survey finds the plants";
    // The slugs bred up to their cap and one brood passed at it; the
    // hyrascus blasted on both sides of the save, which fell in its blast.
    EXPECT_EQ(gGrazing.mostYoung, 10);
    EXPECT_TRUE(gGrazing.passedWithoutBirth);
    EXPECT_EQ(gGrazing.blastsBeforeSave, 1);
    EXPECT_EQ(gGrazing.blastsAfterSave, 2);
    EXPECT_GT(gGrazing.counterAtSave, 8);
    EXPECT_LT(gGrazing.counterAtSave, 50);
    // The peep workers went about their work.
    EXPECT_TRUE(gWorkers.crystalsTaken) << "the scavenger took the crystals";
    EXPECT_TRUE(gWorkers.delivered) << "and delivered them at its bunker";
    EXPECT_TRUE(gWorkers.swung && gWorkers.carried) << "the harvester took its iron";
    EXPECT_TRUE(gWorkers.secondOrgeGone) << "one orge a player";
    EXPECT_NE(gPeepManager.peeps[gWorkers.orge].tileX, gWorkers.orgeStartX) << "the orge marched";
    EXPECT_TRUE(gWorkers.droidAtLitter) << "the droid went to its cleaner's litter";
    EXPECT_TRUE(gWorkers.companionOnBed && gWorkers.keptCompany) << "the companion at its colonist's bed";
    expectStateSumsFollowOneByte();

    // The second run from the same start is the one saved and loaded in the
    // middle: the same blocks as the first up to the save, right after the
    // load, ten ticks later and at the end.
    const ScenarioRun second = play(1, true);
    expectSameBlocks(first.middle, second.saved, "a second run, at the save");
    expectSameBlocks(first.middle, second.middle, "right after the load");
    expectSameBlocks(first.soon, second.soon, "ten ticks after the load");
    expectSameBlocks(first.blocks, second.blocks, "a second run with a save and a load");
    EXPECT_EQ(second.rebuildRows, first.rebuildRows);
    EXPECT_EQ(second.targets, first.targets) << "the target searches through a save and a load";
    const ScenarioRun other = play(2, false);
    expectSameBlocks(first.blocks, other.blocks, "as player 2");
    EXPECT_EQ(other.rebuildRows, first.rebuildRows);
    EXPECT_EQ(other.targets, first.targets) << "the target searches as player 2";
    EXPECT_EQ(other.fragments, first.fragments);
    const ScenarioRun drawn = play(2, false, true);
    expectSameBlocks(first.blocks, drawn.blocks, "with the world drawn and a structure previewed", true);
    EXPECT_EQ(drawn.targets, first.targets);
    EXPECT_EQ(drawn.fragments, first.fragments);
    for (const ScenarioRun* r : {&second, &other, &drawn}) {
        EXPECT_TRUE(r->records == first.records);
        EXPECT_EQ(r->refusedReason, first.refusedReason);
        EXPECT_EQ(r->secondaryCursor, first.secondaryCursor);
        EXPECT_EQ(r->pathFold, first.pathFold);
        EXPECT_EQ(r->stateSums, first.stateSums) << "the state checks' sums";
    }
}

// ---- The computer players' own game --------------------------------------------------
// A map of their own, quicker than the whole script: player 3's placed base
// is razed by the census and rebuilt from its layout on both sides of the
// save, trades and sends a colonist to work at its bridge; player 2's hive,
// built by the mission, breeds a creature and is then destroyed, its
// structures condemned and its flies freed.

constexpr int32_t COMPUTER_TICKS = 640;
constexpr int32_t COMPUTER_SAVE_AT = 330;
constexpr int32_t HIVE_LOST_AT = 520;
constexpr int32_t BRIDGE_WORK = 18;

struct ComputerScript {
    int32_t colonist = 0;
    int32_t builtAtSave = 0;
    int32_t builtAtEnd = 0;
    int32_t hiveStructuresAtLoss = 0;
    int32_t bredBeforeLoss = 0;
    int32_t hiveFliesAtEnd = 0;
    int32_t hiveStructuresAtEnd = 0;
    int16_t colonistJob = 0;
};
ComputerScript gComputer;

int32_t liveStructuresOf(int32_t player) {
    int32_t n = 0;
    for (int32_t slot = 1; slot < gStructureManager.slotBound; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (isLiveState(r.state) && r.owner == player) ++n;
    }
    return n;
}

int32_t liveFliesOf(int32_t player) {
    int32_t n = 0;
    for (int32_t slot = 1; slot < FLY_SLOTS; ++slot) {
        const FlyRecord& f = gFlyPool.records[slot];
        if ((f.state == FLY_NEW || f.state == FLY_LIVE) && f.owner == player) ++n;
    }
    return n;
}

void computerPlayersStart(int32_t localPlayer) {
    support::resetGame();
    gFlyPool.clearRoutes();
    buildDefinitions();
    gMultiplayerManager.localPlayer = localPlayer;
    gRandomTable.reset(SEED);
    gComputer = {};
    support::SmallWorld world(support::SmallWorld::StartedMap{}, 300);
    world.seeAll();
    PlayerRecord& settlement = gGameSession.players[3];
    PlayerRecord& hive = gGameSession.players[2];
    for (PlayerRecord* p : {&settlement, &hive}) {
        p->credits = 100000;
        p->gas = 100000;
    }
    enterGame();
    // The mission's difficulty, as a load sets it again.
    gGameSession.tail.gameOptionWord18 = 1;
    // The map's placed bases: the settlement's bridge site first, so that
    // it is the first entry rebuilt.
    int32_t x = 200;
    for (int32_t type : {108, 4, 26, 31, 33}) {
        EXPECT_NE(support::SmallWorld::build(type, 3, x, 200), 0) << "type " << type;
        x += 24;
    }
    // The hive stands on field A with its emitters.
    world.paintFieldA(326, 196, 18).paintEmitters(330, 200, 9, 35);
    EXPECT_NE(support::SmallWorld::build(88, 2, 330, 200), 0);
    gSkirmishPlayers.censusStructures();
    EXPECT_EQ(settlement.playerKind, PLAYER_KIND_COMPUTER);
    EXPECT_EQ(hive.playerKind, PLAYER_KIND_ALIEN_HIVE);
    EXPECT_GE(settlement.productionEntryCount, 3);
    EXPECT_EQ(liveStructuresOf(3), 0) << "razed";
    // One entry comes back at once, one more every sixth turn; the job
    // review falls on the fourth turn.
    settlement.rebuildAllowance = 1;
    settlement.jobReviewCountdown = 3;
    // The mission's layout marks the hive; the mission builds it and the
    // settlement's bridge site once the building tick has taken the razed
    // ones away. They become the homes.
    hive.productionEntries[0].state = PRODUCTION_MISSION_ONLY;
    gGameSession.worldTick();
    // Freeing the razed structures put the fog back over their ground; the
    // players see it again, as they build only on ground they have seen.
    world.seeAll();
    {
        const WorldTickScope inTick;
        gSkirmishPlayers.buildAllFlaggedEntries(2);
        gSkirmishPlayers.buildAllFlaggedEntries(3);
    }
    EXPECT_NE(hive.homeStructure, 0);
    EXPECT_NE(settlement.homeStructure, 0);
    hive.gas = 600;
    // A colonist of the settlement who can work at the bridge.
    gComputer.colonist = gPeepManager.createPeep(3, 230 * 8, 236 * 8, 8, 1);
    EXPECT_NE(gComputer.colonist, 0);
    if (PeepRecord* c = gPeepManager.peepInSlot(gComputer.colonist)) {
        const int32_t code = trainingCodeForWork(BRIDGE_WORK);
        if (code != 0) c->training[code - 138] = 2;
        gGameSession.addToRoster(3, gComputer.colonist);
    }
}

void computerPlayersTick() {
    const int32_t t = gGameMode.gameTick;
    // The mission's switches, as a mission keeps them.
    gGameSession.tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] = 1;
    gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] = 1;
    gMissionManager.missionStarted = 1;
    const PlayerRecord& hive = gGameSession.players[2];
    // The kit's mother has no animation in these tests: its birth plays
    // out at once when a creature is asked for.
    if (StructureRecord* mother = gStructureManager.structureAt(hive.homeStructure))
        if (isLiveState(mother->state) && mother->birthKind != 0) mother->activity = 5;
    if (t == HIVE_LOST_AT) {
        gComputer.bredBeforeLoss = gPeepManager.countPeepsOfKind(2, 40) + gPeepManager.countPeepsOfKind(2, 53) +
                                   gPeepManager.countPeepsOfKind(2, 54);
        gComputer.hiveStructuresAtLoss = liveStructuresOf(2);
        gStructureManager.demolish(hive.homeStructure, 1);
    }
    gGameSession.worldTick();
}

struct ComputerRun {
    Blocks blocks;
    ComputerScript script;
};

ComputerRun playComputerPlayers(int32_t localPlayer, bool saveAndLoad) {
    platform::FakeClock clock;
    clock.msStepPerRead = 7;
    platform::ScopedClock scoped(clock.source());
    computerPlayersStart(localPlayer);
    const int32_t start = gGameMode.gameTick;
    while (gGameMode.gameTick < start + COMPUTER_SAVE_AT) computerPlayersTick();
    gComputer.builtAtSave = liveStructuresOf(3);
    if (saveAndLoad) {
        const ComputerScript kept = gComputer;
        saveAndLoadTheMiddle(localPlayer);
        gComputer = kept;
    }
    while (gGameMode.gameTick < start + COMPUTER_TICKS) computerPlayersTick();
    gComputer.builtAtEnd = liveStructuresOf(3);
    gComputer.hiveFliesAtEnd = liveFliesOf(2);
    gComputer.hiveStructuresAtEnd = liveStructuresOf(2);
    if (const PeepRecord* c = gPeepManager.peepInSlot(gComputer.colonist)) gComputer.colonistJob = c->jobStack[0];
    ComputerRun run;
    run.blocks = snapshotBlocks();
    run.script = gComputer;
    return run;
}

TEST(Determinism, TheComputerPlayersPlayAlikeThroughASaveAndForEitherPlayer) {
    const support::GameFolders folders;
    const ComputerRun first = playComputerPlayers(1, false);
    const ComputerScript& s = first.script;
    EXPECT_GT(s.builtAtSave, 0) << "the first entries rebuilt before the save";
    EXPECT_GT(s.builtAtEnd, s.builtAtSave) << "and more after it";
    EXPECT_EQ(s.colonistJob, BRIDGE_WORK) << "the review sent the colonist to the bridge";
    EXPECT_GT(gGameSession.players[3].tradeTurnsWithoutFood, 0) << "the trade step ran";
    EXPECT_GT(s.bredBeforeLoss, 0) << "the hive bred";
    EXPECT_GT(s.hiveStructuresAtLoss, 0);
    EXPECT_EQ(s.hiveStructuresAtEnd, 0) << "condemned with its hive";
    EXPECT_EQ(s.hiveFliesAtEnd, 0) << "its flies freed";
    const ComputerRun second = playComputerPlayers(1, true);
    expectSameBlocks(first.blocks, second.blocks, "the computer players through a save and a load");
    const ComputerRun other = playComputerPlayers(2, false);
    expectSameBlocks(first.blocks, other.blocks, "the computer players as player 2");
    for (const ComputerRun* r : {&second, &other}) {
        EXPECT_EQ(r->script.builtAtSave, s.builtAtSave);
        EXPECT_EQ(r->script.builtAtEnd, s.builtAtEnd);
        EXPECT_EQ(r->script.bredBeforeLoss, s.bredBeforeLoss);
        EXPECT_EQ(r->script.colonistJob, s.colonistJob);
    }
}

// ---- A campaign mission started through its start, its objectives on the
// bar: the same blocks whatever the display size, with a save in between.

constexpr int32_t MISSION_TICKS = 900;
constexpr int32_t MISSION_SAVE_AT = 420;

// The mission's win event: goods traded and a working structure (both met
// by the script, then the trade undone again), and tourists never met, so
// that the win never comes and the bar runs on.
void startObjectivesMission(int32_t displaySize) {
    support::resetGame();
    gDisplay.displaySize = static_cast<uint32_t>(displaySize);
    std::snprintf(gGameMode.userName, sizeof gGameMode.userName, "%s", SAVE_USER);
    gFileService.createUserFolders(SAVE_USER);
    MissionManager& m = gMissionManager;
    m.addMissionToCampaign("moon", -1);
    std::snprintf(m.campaignName, sizeof m.campaignName, "%s", "trip");
    MissionRecord& r = m.campaign.missions[0];
    std::memset(r.events, 0, sizeof r.events);
    r.events[0] = support::missionEvent({{CONDITION_TRADED_1, GOODS_FOOD, 20}, {CONDITION_STRUCTURE_STATISTIC, 2}, {CONDITION_TOURISTS, 50}},
                                        ACTION_WIN);
    r.eventCount = 1;
    r.carriedCreditsLimit = -1;
    m.carryOver.carriedCredits = 1500;
    m.carryOver.carriedGoods[GOODS_FOOD] = 25;
    m.skipBriefing = 1;
    testing::internal::CaptureStderr();
    m.startMission("moon", -1);
    testing::internal::GetCapturedStderr();
    sim::enterGame();
}

void objectivesTick(int32_t t, int32_t (&statesSeen)[5]) {
    PlayerRecord& p = gGameSession.players[MISSION_PLAYER];
    int32_t& traded = gGameSession.tail.goodsTraded[MISSION_PLAYER][GOODS_FOOD];
    if (t == 30) traded = 25;
    if (t == 60) p.structureStatistic = 3;
    if (t == 600) traded = 5;
    sim::runOneTick();
    for (int32_t j = 0; j < 3; ++j) {
        const int16_t state = gMissionManager.objectiveBar.slots[j].state;
        if (state >= 0 && state < 5) ++statesSeen[state];
    }
}

TEST(Determinism, AMissionStartedOnItsMapKeepsItsObjectivesTheSameThroughASaveOnEveryDisplaySize) {
    const support::GameFolders folders;
    support::resetGame();
    buildDefinitions();
    {
        support::SmallWorld world(support::SmallWorld::StartedMap{}, 400);
        world.putStructure(5, 35, 1, 240, 240);
        std::string why;
        ASSERT_TRUE(saveMapFile("moon", &why)) << why;
    }
    platform::FakeClock clock;
    clock.msStepPerRead = 7;
    platform::ScopedClock scoped(clock.source());

    int32_t seen[5] = {};
    startObjectivesMission(1);
    EXPECT_EQ(gGameSession.players[MISSION_PLAYER].credits, 1500) << "the carried credits";
    EXPECT_EQ(gMissionManager.eventCount, 1u);
    for (int32_t t = 0; t < MISSION_TICKS; ++t) objectivesTick(t, seen);
    const Blocks straight = snapshotBlocks();
    for (int32_t state = 1; state <= 4; ++state) EXPECT_GT(seen[state], 0) << "the bar went through state " << state;
    EXPECT_EQ(gMissionManager.result, RESULT_RUNNING);

    int32_t again[5] = {};
    startObjectivesMission(3);
    for (int32_t t = 0; t < MISSION_SAVE_AT; ++t) objectivesTick(t, again);
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    support::resetGame();
    gDisplay.displaySize = 3;
    buildGameStateBlockList(list);
    testing::internal::CaptureStderr();
    const bool loaded = gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << gSaveDataFile.lastErrorText;
    gMapView.buildSlotRowTable();
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    gFlyPool.relinkAfterLoad(gSaveDataFile.loadedVersion, 0);
    gVegetationManager.afterLoad(static_cast<int32_t>(gSaveDataFile.loadedVersion),
                                 static_cast<int32_t>(gSaveDataFile.formatVersion));
    sim::enterGame();
    for (int32_t t = MISSION_SAVE_AT; t < MISSION_TICKS; ++t) objectivesTick(t, again);
    const Blocks resumed = snapshotBlocks();
    ASSERT_EQ(resumed.count(4028), 1u);
    EXPECT_TRUE(straight.at(4028) == resumed.at(4028)) << "the bar";
    expectSameBlocks(straight, resumed, "display sizes 1 and 3, the second saved and loaded", true);
}

}  // namespace

// ---- A live mission through the save ----------------------------------------------

namespace {

// A small world of its own under a live mission whose events fall due on
// both sides of the save: an option word, a gift of credits and of goods, a
// drop at an invasion marker repeating every two days, a flag raised by a
// timed event and a condition reading it, an arrival, and the win event
// whose warehouse goods the objective bar follows. The script moves the
// clock on by days, as a long game would.
namespace live_mission {

constexpr int32_t TICKS = 420;
constexpr int32_t SAVE_AT = 180;
constexpr int32_t FOOD = 3;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t BRIDGE_SITE = 108;
constexpr uint32_t SEED = 70;
// The day the script sets at a tick.
struct DayAt {
    int32_t tick;
    int16_t day;
};
constexpr DayAt DAYS[] = {{60, 1}, {200, 3}, {300, 5}, {380, 7}};
constexpr int32_t FOOD_AT = 320;

struct Calls {
    int32_t drops = 0;
    int32_t arrivals = 0;
};

void count(void* context, const char* step) {
    auto* calls = static_cast<Calls*>(context);
    if (std::strncmp(step, "MissionManager::launchDrop", 26) == 0) ++calls->drops;
    if (std::strncmp(step, "MissionManager::setUpCharacterArrivals", 38) == 0) ++calls->arrivals;
}

int32_t gWarehouse = 0;

void start(int32_t localPlayer, support::SmallWorld& world) {
    gRandomTable.fill(SEED);
    gMultiplayerManager.localPlayer = localPlayer;
    world.seeAll();
    int32_t warehouse = 0;
    world.placeStructure(230, 230, BRIDGE_SITE, 1).placeStructure(250, 230, WAREHOUSE, 1, &warehouse);
    world.placeStructure(250, 250, WAREHOUSE, 2);
    ASSERT_NE(warehouse, 0);
    gWarehouse = warehouse;
    gStructureManager.records[warehouse].addGoods(FOOD, 10, 0);
    gGameSession.players[1].credits = 100;
    gGameSession.players[2].credits = 100;
    // The zones follow the structures laid straight into the grid, as
    // the map start labels them.
    gPathFinder.relabelZones(1);
    world.flyLine(68, 1, 240, 260);
    gFlyPool.records[world.lastFlies()[0]].state = FLY_LIVE;

    // The mission's start: the defaults, then its events.
    MissionManager& m = gMissionManager;
    m.setDefaultEvents();
    using support::missionEvent;
    MissionEvent gift = missionEvent({{CONDITION_ALWAYS}}, ACTION_GIFT_GOODS, 0, 3, 0);
    gift.actionList[0] = 10;  // food
    MissionEvent secondGift = gift;
    secondGift.dueDay = 5;
    secondGift.missionFlag = 3;
    MissionEvent drops = missionEvent({{CONDITION_ALWAYS}}, ACTION_DROPS, 0, 1, 0);
    drops.actionList[1] = 2;
    drops.markerNumber = 1;
    drops.repeatCount = 3;
    drops.repeatInterval = 2;
    const MissionEvent events[] = {
        missionEvent({{CONDITION_STOCK_1, FOOD, 30}, {CONDITION_MISSION_FLAGS, 1 << 2}}, ACTION_WIN),
        missionEvent({{CONDITION_ALWAYS}}, ACTION_LAVA_BEETLES, 3),
        missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 700, 1, 0, 1),
        drops,
        gift,
        missionEvent({{CONDITION_MISSION_FLAGS, 1 << 0}}, ACTION_ARRIVALS_3, 0, 3, 0, 2),
        secondGift,
    };
    m.eventCount = 0;
    for (const MissionEvent& e : events) m.events[m.eventCount++] = e;
    m.missionIndex = 0;
    m.result = RESULT_RUNNING;
    gGameSession.tail.day = 0;
    gGameSession.tail.hour = 0;
    enterGame();
}

void runTo(int32_t until) {
    while (gGameMode.gameTick < until) {
        const int32_t t = gGameMode.gameTick;
        for (const DayAt& d : DAYS)
            if (d.tick == t) gGameSession.tail.day = d.day;
        // What the settlement's own trade would bring in: enough food for
        // the win event.
        if (t == FOOD_AT) {
            gStructureManager.records[gWarehouse].addGoods(FOOD, 10, 1);
            gStructureManager.records[gWarehouse].addGoods(FOOD, 10, 2);
        }
        gMultiplayerManager.runDueChores();
        gGameSession.worldTick();
    }
}

// The middle saved and read back into a reset game, as a fresh process
// loads it.
void saveAndLoad(int32_t localPlayer) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), bytes)) << gSaveDataFile.lastErrorText;
    support::resetGame();
    gMultiplayerManager.localPlayer = localPlayer;
    gMapView.setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);
    buildGameStateBlockList(list);
    testing::internal::CaptureStderr();
    const bool loaded = gSaveDataFile.readFromBytes(list.entries(), bytes.data(), bytes.size(), false);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << gSaveDataFile.lastErrorText;
    gMapView.buildSlotRowTable();
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    gFlyPool.relinkAfterLoad(gSaveDataFile.loadedVersion, 0);
    enterGame();
}

struct MissionRun {
    Blocks soon;  // ten ticks after the save
    Blocks blocks;
    uint32_t lavaBeetleRate = 0;
    Calls calls;
    int32_t wonAt = -1;
    uint32_t creditsAtSave = 0;
};

MissionRun playMission(int32_t localPlayer, bool saveAndLoadMiddle) {
    support::resetGame();
    buildDefinitions();
    MissionRun run;
    {
        support::SmallWorld world(support::SmallWorld::StartedMap{}, 200);
        start(localPlayer, world);
        app::setTraceObserver(count, &run.calls);
        runTo(SAVE_AT);
        run.creditsAtSave = static_cast<uint32_t>(gGameSession.players[1].credits);
        if (saveAndLoadMiddle) {
            const Blocks saved = snapshotBlocks();
            saveAndLoad(localPlayer);
            expectSameBlocks(saved, snapshotBlocks(), "the live mission's load brings back what was saved");
        }
        app::setTraceObserver(count, &run.calls);
        while (gGameMode.gameTick < TICKS) {
            runTo(gGameMode.gameTick + 1);
            if (run.wonAt < 0 && gMissionManager.result != RESULT_RUNNING) run.wonAt = gGameMode.gameTick;
            if (gGameMode.gameTick == SAVE_AT + 10) run.soon = snapshotBlocks();
        }
        app::setTraceObserver(nullptr, nullptr);
        run.blocks = snapshotBlocks();
        run.lavaBeetleRate = *gGameSession.gameOption(GAME_OPTION_LAVA_BEETLE_RATE);
    }
    support::resetGame();
    return run;
}

}  // namespace live_mission

TEST(Determinism, ALiveMissionFiresTheSameEventsThroughASaveAndForEitherPlayer) {
    using namespace live_mission;
    const MissionRun first = playMission(1, false);
    // Before the save: the option word, the credits and their flag, the
    // first drop; after it the gifts, the arrival the flag opened, the
    // drop's repeats, and the win once the food reached the bar's target.
    EXPECT_EQ(first.lavaBeetleRate, 3u);
    EXPECT_EQ(first.creditsAtSave, 800u);
    EXPECT_EQ(first.calls.drops, 3) << "days 1, 3 and 5: the win ends the walks before day 7";
    EXPECT_EQ(first.calls.arrivals, 1);
    EXPECT_GT(first.wonAt, 300);
    const MissionRun saved = playMission(1, true);
    expectSameBlocks(first.soon, saved.soon, "a live mission ten ticks after the load");
    expectSameBlocks(first.blocks, saved.blocks, "a live mission through a save and a load");
    EXPECT_EQ(saved.calls.drops, first.calls.drops);
    EXPECT_EQ(saved.calls.arrivals, first.calls.arrivals);
    EXPECT_EQ(saved.wonAt, first.wonAt);
    const MissionRun other = playMission(2, false);
    expectSameBlocks(first.blocks, other.blocks, "a live mission as player 2");
    EXPECT_EQ(other.wonAt, first.wonAt);
}

}  // namespace
