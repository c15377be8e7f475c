// The session's saved blocks as a hostile save or a resynchronisation may
// bring them: patches of any value over the five player records (3041),
// the tail (3042), the cycle step (3043) and the session's words (3210).
// After the load every count, list entry, index and slot the game indexes
// with lies inside its array, and the calls that index with them (the
// roster, the kills, the picks, the payday, the scheduler) stay inside.
#include <cstdlib>
#include <cstring>

#include "app/definitions.h"
#include "flies/fly_pool.h"
#include "fuzz_target.h"
#include "peeps/peep_record.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "session/session_save_blocks.h"
#include "structures/structure_record.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void patch(uint8_t* block, size_t size, size_t at, uint32_t value) {
    for (size_t b = 0; b < 4 && at + b < size; ++b) block[at + b] = static_cast<uint8_t>(value >> (8 * b));
}

bool listIsSound(const uint16_t* list, int32_t entries) {
    for (int32_t i = 0; i < entries; ++i)
        if (list[i] != 65535 && (list[i] < 1 || list[i] >= entries)) return false;
    return true;
}

void checkPlayer(const PlayerRecord& p) {
    check(p.playerKind == PLAYER_KIND_PERSON || p.playerKind == PLAYER_KIND_ALIEN_HIVE ||
          p.playerKind == PLAYER_KIND_COMPUTER);
    check(p.droidRequestCount >= 0 && p.droidRequestCount < DROID_REQUEST_SLOTS);
    check(p.repairCount >= 0 && p.repairCount < REPAIR_REQUEST_SLOTS);
    check(listIsSound(p.droidRequestList, DROID_REQUEST_SLOTS));
    check(listIsSound(p.repairList, REPAIR_REQUEST_SLOTS));
    for (const DroidRequest& q : p.droidRequests) {
        check(q.state == 0 || q.state == 2);
        check(q.structure >= 0 && q.structure < STRUCTURE_SLOTS && q.droid < FLY_SLOTS);
    }
    for (const RepairRequest& q : p.repairRequests) {
        check(q.state == 0 || q.state == 2);
        check(q.target >= 0 && q.target < (q.targetKind != 0 ? ROBOT_SLOTS : STRUCTURE_SLOTS) && q.craft < FLY_SLOTS);
    }
    for (int16_t slot : p.roster) check(slot >= 0 && slot < PEEP_SLOTS);
    check(p.registeredStructureCount >= 0 && p.registeredStructureCount <= REGISTERED_STRUCTURE_SLOTS);
    for (uint16_t slot : p.registeredStructures) check(slot < STRUCTURE_SLOTS);
    check(p.productionEntryCount >= 0 && p.productionEntryCount <= PRODUCTION_ENTRY_SLOTS);
    check(p.homeStructure >= 0 && p.homeStructure < STRUCTURE_SLOTS);
    check(p.periodicPick <= 12 && p.ticksSincePeriodicPick <= 1199 && p.hoursSincePayday <= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    static GameSession base;
    if (!ready) {
        support::resetGame();
        buildDefinitions();
        static support::SmallWorld world(100);
        base = gGameSession;
        ready = true;
    }
    GameSession& s = gGameSession;
    s = base;
    writeSessionBlockImages();
    SessionWordsImage& words = sessionWordsImage();

    platform::ByteReader in(data, size);
    while (in.remaining() >= 8) {
        const uint8_t target = in.u8();
        const uint8_t index = in.u8();
        const uint16_t offset = in.u16();
        const uint32_t value = in.u32();
        const size_t far = (static_cast<size_t>(index) << 16) | offset;
        switch (target % 4) {
        case 0: patch(reinterpret_cast<uint8_t*>(s.players), sizeof s.players, far % sizeof s.players, value); break;
        case 1: patch(reinterpret_cast<uint8_t*>(&s.tail), sizeof s.tail, far % sizeof s.tail, value); break;
        case 2: s.cycleStep = static_cast<int32_t>(value); break;
        default: patch(words.bytes, sizeof words.bytes, offset % sizeof words.bytes, value); break;
        }
    }

    loadSessionBlockImages();
    for (const PlayerRecord& p : s.players) checkPlayer(p);
    const SessionTail& t = s.tail;
    check(t.tradeListCount >= 0 && t.tradeListCount <= 35);
    check(t.historyIndex >= 0 && t.historyIndex <= HISTORY_MOST_SAMPLES);
    check(t.historyCount >= 0 && t.historyCount <= HISTORY_MOST_SAMPLES);
    check(t.producedHistoryIndex >= 0 && t.producedHistoryIndex <= HISTORY_MOST_SAMPLES);
    check(t.powerHistoryIndex >= 0 && t.powerHistoryIndex < RESERVE_RING_SAMPLES);
    check(t.airHistoryIndex >= 0 && t.airHistoryIndex < RESERVE_RING_SAMPLES);
    check(t.hour >= 0 && t.hour < HOURS_PER_DAY);
    check(s.cycleStep >= 0 && s.cycleStep < CYCLE_STEPS);
    check(s.checkAfterLoad() == 0);

    // Whatever was kept runs.
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        s.recordKill(p);
        s.addToRoster(p, 1);
        s.findRosterSlot(1);
    }
    s.refreshRosters();
    s.redrawPeriodicPicks();
    s.clearTickCounters();
    s.payWages();
    for (int32_t step = 0; step < 3; ++step) s.runCycleScheduler();
    s.rollTickTallies();
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto patchInput = [](uint8_t target, uint32_t at, uint32_t value) {
        platform::ByteWriter w;
        w.u8(target);
        w.u8(static_cast<uint8_t>(at >> 16));
        w.u16(static_cast<uint16_t>(at));
        w.u32(value);
        return w.buffer();
    };
    const uint32_t player2 = static_cast<uint32_t>(PLAYER_RECORD_BYTES) * 2;
    seeds.push_back({});
    // The table of hostile images: a request count of 5000, a list entry of
    // 1200, a player kind of 7, a roster slot past the peep array, a history
    // index of 900, a registered count of 300.
    seeds.push_back(patchInput(0, player2 + 42408, 5000));
    seeds.push_back(patchInput(0, player2 + 40408 + 6, 1200));
    seeds.push_back(patchInput(0, player2 + 56104, 7));
    seeds.push_back(patchInput(0, player2 + 55760, 0x7FFF));
    seeds.push_back(patchInput(1, 3676, 900));
    seeds.push_back(patchInput(0, player2 + 56452, 300));
    // A cycle step and an hour off their ranges, a wage counter of 9.
    seeds.push_back(patchInput(2, 0, 0x80000000u));
    seeds.push_back(patchInput(1, 164, 99));
    seeds.push_back(patchInput(0, player2 + 61908, 9));
    // The session's words of another layout.
    seeds.push_back(patchInput(3, 0, 7));
}
