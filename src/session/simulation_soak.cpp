/*
 * Drives the local player of a network game with pseudo-random chores and writes down how the
 * checksum checks respond. beforeTick belongs ahead of the world tick and afterTick behind it: the
 * first leads to issueGameAction, which fills the shared chore arguments, the second applies the
 * corruption and turns changes in gMultiplayerManager into report lines. Chore types and words
 * come from one seeded generator, so an added draw shifts the rest of the stream. finish uses the
 * tick range the two hooks recorded and comes last.
 */
#include "session/simulation_soak.h"

#include <chrono>
#include <cstring>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/checksum_report.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/netsession.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"

namespace sim {

namespace {

// A game action every so many ticks.
constexpr int32_t SOAK_CHORE_EVERY = 7;
// One in this many words is made hostile on purpose.
constexpr uint32_t HOSTILE_ONE_IN = 4;
// Half the side of the square that tiles are picked from: with a base at column 40, pickWord gives
// columns 28 to 51.
constexpr int32_t NEAR_BASE = 12;

// The index is the checksum category's number, which the switch in corrupt uses too, so the order
// must not change on its own.
constexpr const char* CATEGORY_NAMES[] = {"CHI", "STR", "VEG", "TRI", "PLA", "GAM",
                                          "LAY", "FLY", "MOAT", "TELE", "PIDI", "ZONE"};

uint64_t steadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The run's clock: the system's milliseconds K times faster, so that the
// status and pings keep their share of the ticks in a faster run.
uint32_t gClockFactor = 1;
uint64_t gClockStart = 0;
// Counted from gClockStart, so the scaled time starts near 0: with a factor of 10, 500 real
// milliseconds read as 5000. The result wraps at 32 bits.
uint32_t fastMilliseconds(void*) {
    const uint64_t real = steadyMs() - gClockStart;
    return static_cast<uint32_t>(real * gClockFactor);
}

// Slot 0 is skipped because 0 is the answer for none, which lets corrupt test the result directly.
template <class Record>
int32_t firstLive(const Record* records, int32_t slots) {
    for (int32_t s = 1; s < slots; ++s)
        if (records[s].state != 0) return s;
    return 0;
}

}  // namespace

bool soakCategoryFromName(const std::string& name, int32_t* category) {
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c)
        if (name == CATEGORY_NAMES[c]) {
            *category = c;
            return true;
        }
    return false;
}

SoakRun::SoakRun(const RunSettings& settings)
    : seed_(settings.soakSeed),
      state_(settings.soakSeed),
      corruptTick_(settings.corruptTick),
      corruptCategory_(settings.corruptCategory),
      clockFactor_(settings.clockFactor == 0 ? 1 : settings.clockFactor) {
    // An empty path means no report and leaves the run ready; only a failed open clears ready_.
    if (!settings.soakReport.empty()) {
        report_ = std::fopen(settings.soakReport.c_str(), "w");
        ready_ = report_ != nullptr;
    }
}

SoakRun::~SoakRun() {
    if (report_ != nullptr) std::fclose(report_);
}

platform::ClockSource SoakRun::clock() {
    platform::ClockSource c = platform::systemClock();
    if (clockFactor_ <= 1) return c;
    // fastMilliseconds reads its factor and start from file-level variables, so a later
    // accelerated clock() call re-bases a clock handed out earlier.
    gClockFactor = clockFactor_;
    gClockStart = steadyMs();
    c.milliseconds = fastMilliseconds;
    return c;
}

uint32_t SoakRun::draw() {
    // The runner's own generator: the shared random table is the game's.
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so the lowest eight are dropped and results
    // stay below 2^24. Seed 1 moves the state to 1015568748 and returns 3967065.
    return state_ >> 8;
}

void SoakRun::beforeTick() {
    if (firstTick_ < 0) firstTick_ = gGameMode.gameTick;
    if (seed_ == 0 || gGameMode.gameTick % SOAK_CHORE_EVERY != 0) return;
    issueGameAction();
}

// A word from the player's own world: its structures and colonists with
// their serials, tiles near its base; or, now and then, a hostile one.
uint32_t SoakRun::pickWord() {
    const int32_t local = gMultiplayerManager.localPlayer;
    const StructureManager& sm = gStructureManager;
    int32_t own = 0;
    int32_t other = 0;
    // The scan starts at a random slot and wraps, so that different structures turn up from call
    // to call. own and other stay 0 when there is none.
    const int32_t start = static_cast<int32_t>(draw() % STRUCTURE_SLOTS);
    for (int32_t n = 0; n < STRUCTURE_SLOTS && (own == 0 || other == 0); ++n) {
        const int32_t s = (start + n) % STRUCTURE_SLOTS;
        if (s == 0 || sm.records[s].state == 0) continue;
        if (sm.records[s].owner == local && own == 0) own = s;
        if (sm.records[s].owner != local && other == 0) other = s;
    }
    int32_t colonist = 0;
    for (int32_t s = 1; s < PEEP_SLOTS && colonist == 0; ++s)
        if (gPeepManager.peeps[s].state != 0 && gPeepManager.peeps[s].owner == local) colonist = s;
    const int32_t baseX = own != 0 ? sm.records[own].tileX : MAP_SIZE / 2;
    const int32_t baseY = own != 0 ? sm.records[own].tileY : MAP_SIZE / 2;
    if (draw() % HOSTILE_ONE_IN == 0) {
        switch (draw() % 4) {
        case 0: return own != 0 ? sm.records[own].serial + 1 : 7;  // a stale serial
        case 1: return static_cast<uint32_t>(other);               // the other player's
        case 2: return static_cast<uint32_t>(MAP_SIZE + draw() % 100);  // off the map
        default: return draw();                                         // a bad mode
        }
    }
    switch (draw() % 6) {
    case 0: return static_cast<uint32_t>(own);
    case 1: return own != 0 ? sm.records[own].serial : 0;
    case 2: return static_cast<uint32_t>(colonist);
    case 3: return colonist != 0 ? gPeepManager.peeps[colonist].serial : 0;
    case 4: return static_cast<uint32_t>(baseX - NEAR_BASE + static_cast<int32_t>(draw() % (2 * NEAR_BASE)));
    default: return static_cast<uint32_t>(baseY - NEAR_BASE + static_cast<int32_t>(draw() % (2 * NEAR_BASE)));
    }
}

void SoakRun::issueGameAction() {
    // A queued game action of the player, its words from pickWord.
    int32_t types[CHORE_TYPE_COUNT];
    int32_t count = 0;
    // Gathered from the chore table on the spot, so a new queued row of the game group joins the
    // draw, which also changes what a given seed issues.
    for (int32_t t = 0; t < CHORE_TYPE_COUNT; ++t) {
        const ChoreRow& r = choreRow(t);
        if (r.group == CHORE_GROUP_GAME && !isImmediateForm(r.form)) types[count++] = t;
    }
    if (count == 0) return;
    const int32_t type = types[draw() % static_cast<uint32_t>(count)];
    MultiplayerManager& m = gMultiplayerManager;
    // Words are drawn without regard to what the type expects, so even a valid serial can land in
    // the wrong place. Arguments and bytes must be set before issueChore.
    for (uint32_t& w : m.choreArgs) w = pickWord();
    std::memset(m.choreBytes, 0, CHORE_PARAMETER_BYTES);
    m.issueChore(type);
    ++issued_;
}

void SoakRun::corrupt() {
    // One byte of one item, flipped on this machine only.
    switch (corruptCategory_) {
    case 0:
        if (const int32_t s = firstLive(gPeepManager.peeps, PEEP_SLOTS)) gPeepManager.peeps[s].hitPoints ^= 0x10;
        break;
    case 1:
        if (const int32_t s = firstLive(gStructureManager.records, STRUCTURE_SLOTS))
            gStructureManager.records[s].damage ^= 0x4;
        break;
    case 2:
        if (const int32_t s = firstLive(gVegetationManager.records, VEG_RECORD_SLOTS))
            gVegetationManager.records[s].growthStage ^= 0x1;
        break;
    // Flipping bit 8 moves the credits by 256 up or down: 1000 becomes 744.
    case 4: gGameSession.players[gMultiplayerManager.localPlayer].credits ^= 0x100; break;
    case 5: reinterpret_cast<uint8_t*>(&gGameSession.tail)[SESSION_TAIL_CHECKED_FROM + 64] ^= 0x8; break;
    case 6:
        // This category takes two flips, one in the tile flags 100 bytes from their end and one in
        // the damage marks.
        reinterpret_cast<uint8_t*>(gMapGrid.tileFlags)[sizeof gMapGrid.tileFlags - 100] ^= 0x40;
        gMapGrid.damageMark[MAP_TILE_COUNT - 30] ^= 0x2;
        break;
    case 7:
        if (const int32_t s = firstLive(gFlyPool.records, FLY_SLOTS)) gFlyPool.records[s].pixelX ^= 0x2;
        break;
    case 9: gPathFinder.sharedRoutes[5][40] ^= 0x20; break;
    // TRI, MOAT, PIDI, ZONE and the default -1 change nothing and return before the report line,
    // which also keeps -1 from indexing CATEGORY_NAMES.
    default: return;
    }
    if (report_ != nullptr)
        std::fprintf(report_, "corrupt %d %s\n", static_cast<int>(gGameMode.gameTick), CATEGORY_NAMES[corruptCategory_]);
}

void SoakRun::afterTick() {
    const MultiplayerManager& m = gMultiplayerManager;
    lastTick_ = gGameMode.gameTick;
    if (gGameMode.gameTick == corruptTick_) corrupt();
    const int32_t slot = m.localPlayer;
    if (m.resyncPhase != lastPhase_) {
        // Only leaving phase 0 counts: phases 0, 1, 2, 0 give one splinter and three phase lines.
        if (lastPhase_ == 0) ++splinters_;
        lastPhase_ = m.resyncPhase;
        if (report_ != nullptr)
            std::fprintf(report_, "phase %d %d\n", static_cast<int>(gGameMode.gameTick), static_cast<int>(m.resyncPhase));
    }
    // checksumTicks keeps its tick until a newer report replaces it, so the comparison stops the
    // same report from being written again. The slot is checked first because it indexes the
    // array.
    if (slot < 1 || slot >= PLAYER_SLOTS || m.checksumTicks[slot] == lastReportTick_) return;
    lastReportTick_ = m.checksumTicks[slot];
    if (report_ == nullptr) return;
    std::fprintf(report_, "%s\n", checksumReportLine(m, slot).c_str());
}

void SoakRun::finish(std::FILE* out, uint64_t elapsedMs) {
    const MultiplayerManager& m = gMultiplayerManager;
    // A run from tick 500 to 1500 counts 1000, and over 25000 ms that prints as 40.0 per second. A
    // run that never reached beforeTick counts 0.
    const int32_t ticks = firstTick_ < 0 ? 0 : lastTick_ - firstTick_;
    uint32_t refused = 0;
    for (uint32_t r : m.refusedPackets) refused += r;
    const double seconds = static_cast<double>(elapsedMs) / 1000.0;
    // Everything this machine put on the wire (chores, status, pings,
    // horizons, with the library's own), as its backend counts it.
    uint64_t wireSent = 0, wireReceived = 0;
    const platform::NetBackend& net = platform::installedNetBackend();
    // A backend without a traffic function leaves both totals at 0.
    if (net.traffic != nullptr) net.traffic(net.context, &wireSent, &wireReceived);
    const int32_t margin = m.localPlayer > 0 && m.localPlayer < PLAYER_SLOTS ? m.smallestArrivalMargin[m.localPlayer] : 0;
    std::fprintf(out,
                 "soak ticks %d per-second %.1f latency %d bytes-per-tick %.1f late %d refused %u splinters %d issued %d "
                 "wire-bytes-per-tick %.1f least-margin %d held-frames %u\n",
                 static_cast<int>(ticks), seconds > 0 ? ticks / seconds : 0.0, static_cast<int>(m.choreLatency),
                 ticks > 0 ? static_cast<double>(m.choreBytesSent) / ticks : 0.0, static_cast<int>(m.lateChoreCount),
                 refused, static_cast<int>(splinters_), static_cast<int>(issued_),
                 ticks > 0 ? static_cast<double>(wireSent) / ticks : 0.0, static_cast<int>(margin),
                 m.framesHeldForChores);
}

}  // namespace sim
