// The payday: every fourth hour each player a person plays pays its
// colonists their wages, with the mission's grant set against them.
//
// Everything here is decided from the records alone, the same on every
// machine: the bridges of every paying player show the net, not only the
// local player's, because the floating number a bridge makes of it is a fly
// of the shared pool.
#include <cstdint>
#include <limits>

#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;
constexpr int32_t HOURS_BETWEEN_PAYDAYS = 4;
// The bridge's shown wage is the rate times this.
constexpr int64_t WAGE_UNIT = 5;
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t LEDGER_WAGES = 0;
constexpr int32_t LEDGER_GRANT = 4;
constexpr int32_t LEDGER_INCOME = 0;
constexpr int32_t LEDGER_EXPENSE = 1;

int32_t saturated(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The share goes to the roster members whose serial still matches and who
// are alive: the very set countLivingColonists counted. A roster slot that
// another peep took over since (after a death within the tick) is not a
// colonist of this payday.
void payShares(const PlayerRecord& record, int32_t share) {
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* p = gPeepManager.peepInSlot(record.roster[i]);
        if (p == nullptr || p->serial != record.rosterSerials[i] || p->dead != 0) continue;
        p->cash = saturated(static_cast<int64_t>(p->cash) + share);
    }
}

void payPlayer(GameSession& session, int32_t player) {
    PlayerRecord& record = session.players[player];
    if (++record.hoursSincePayday < HOURS_BETWEEN_PAYDAYS) return;
    record.hoursSincePayday = 0;

    const int64_t grant = gMissionManager.periodicGrant;
    const int32_t count = gPeepManager.countLivingColonists(player);
    const int64_t wages = static_cast<int64_t>(record.wageRate) * count * WAGE_UNIT;
    int64_t net = grant - wages;
    int64_t paidOut = wages;
    if (record.credits + net < 0) {
        // The credits end at exactly 0: what is there and the grant go out.
        session.tail.wagesPaid[player] = 0;
        net = -static_cast<int64_t>(record.credits);
        paidOut = grant + record.credits;
    } else {
        session.tail.wagesPaid[player] = 1;
    }
    session.recordMoneyFlow(player, LEDGER_WAGES, LEDGER_EXPENSE, saturated(paidOut));
    if (paidOut > 0 && count > 0) payShares(record, saturated(paidOut / count));
    record.credits = saturated(record.credits + net);
    session.recordMoneyFlow(player, LEDGER_GRANT, LEDGER_INCOME, saturated(grant));
    notePaydayOnBridges(player, saturated(net));
}

}  // namespace

void notePaydayOnBridges(int32_t player, int32_t net) {
    StructureManager& m = gStructureManager;
    for (int32_t s = 1; s < m.slotBound && s < STRUCTURE_SLOTS; ++s) {
        StructureRecord& r = m.records[s];
        if (isLiveState(r.state) && r.owner == player && r.type() == BRIDGE_TYPE)
            r.floatValue = static_cast<int16_t>(net);
    }
}

void GameSession::payWages() {
    for (int32_t player = FIRST_PLAYER; player <= LAST_PLAYER; ++player) {
        if (players[player].playerKind != PLAYER_KIND_PERSON) continue;
        payPlayer(*this, player);
    }
}
