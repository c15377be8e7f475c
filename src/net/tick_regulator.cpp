// How many ticks a frame runs, and the measures that keep two machines
// close in game time: status packets with each machine's tick and lag
// estimate, pings with their round trips, the chore latency they raise and
// let decay, and the watch for a player gone silent. Nothing here decides
// anything in the simulation: it only chooses when the ticks run.
#include <cstdlib>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "platform/clock.h"
#include "platform/netsession.h"

namespace {

// Rates are in ticks per second: 40 means a tick every 25 ms. This is the ceiling for a machine
// that is being held back because it leads.
constexpr int32_t MOST_RATE = 40;
constexpr int32_t LEAST_LEAD_RATE = 15;
constexpr int32_t LEAD_ALLOWED = 5;
constexpr int32_t WAIT_LEAD_BEYOND_LATENCY = 75;
constexpr int32_t LOAD_TICK_MARGIN = 5;
constexpr int32_t MOST_CATCH_UP_TICKS = 11;
constexpr int32_t STATUS_SENDS_PER_DECAY = 6;
// Both the latency and the lag estimate climb by at most this much per status packet, so one late
// packet cannot throw them far.
constexpr int32_t LATENCY_STEP_MOST = 5;
constexpr int32_t LAG_MOST = 45;
constexpr int32_t LAG_MARGIN = 10;
constexpr uint32_t STATUS_EVERY_MS = 100;
constexpr uint32_t PING_EVERY_MS = 1000;
constexpr uint32_t SILENT_NOTICE_MS = 10000;
constexpr uint32_t SILENT_DROP_MS = 60000;
constexpr int32_t DROP_SILENT = 62;

// Slot 0 is no player. The methods below use this test before they index the per-slot arrays.
bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

// The latency never falls below what the slowest measured link needs.
int32_t latencyFloor(const MultiplayerManager& m) {
    // most starts at 0, so negative averages count as none. An average of 0 or 1 tick gives 20, 2
    // gives 25, 3 gives 30, 10 gives 37, and from 23 on the floor stays at 50.
    int32_t most = 0;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (m.isPlayerPresent(s) && m.pingRecords[s].averageHalfTickDifference > most)
            most = m.pingRecords[s].averageHalfTickDifference;
    if (most < 2) return 20;
    if (most == 2) return 25;
    return most + 27 > 50 ? 50 : most + 27;
}

}  // namespace

// The regulator says how many ticks the clock calls for; the chore horizon then has the last word
// on that number.
int32_t MultiplayerManager::computeTicksThisFrame(int32_t localSlot) {
    return ticksWithinChoreHorizon(regulatedTicks(localSlot));
}

// Chooses a rate, turns it into milliseconds per tick, and pays for ticks out of the frame time
// saved up in regulatorCarryMs. In a session the rate depends on the lead that
// updateGameTimeSpread works out first. A game that is not running returns before the carry is
// touched, so that time is not banked.
int32_t MultiplayerManager::regulatedTicks(int32_t localSlot) {
    if (gGameMode.gameRunning != 1) return 0;
    int32_t rate = gGameMode.tickRate;
    if (sessionOpen == 0) {
        fastestKnownTick = gGameMode.gameTick;
    } else {
        // In a session the speed factor is forced to 1; the pace comes from sessionTickRate and
        // the lead alone.
        gGameMode.gameSpeedFactor = 1;
        rate = sessionTickRate;
        displayedLead = 0;
        updateGameTimeSpread(localSlot);
        // A machine that is behind keeps the session rate. The gap closes because the ones ahead
        // slow down.
        if (behind < 0) {
            displayedLead = behind;
        } else if (lead > 0) {
            displayedLead = lead;
            const int32_t sinceLoad = slowestTick - gGameMode.lastLoadTick;
            // Two cases drop to waitRate, held between 1 and 40: a lead over 5 while the slowest
            // is still within 5 ticks of the last load, and a lead more than 75 beyond the chore
            // latency. With a latency of 20, the second starts at a lead of 96.
            if ((sinceLoad < LOAD_TICK_MARGIN && lead > LEAD_ALLOWED) || lead > choreLatency + WAIT_LEAD_BEYOND_LATENCY) {
                if (waitRate < 1) waitRate = 1;
                rate = waitRate > MOST_RATE ? MOST_RATE : waitRate;
            } else if (lead > LEAD_ALLOWED) {
                // Two ticks per second less for each three ticks of lead beyond 5: a lead of 8
                // gives 38, 20 gives 30, and from 43 on the floor of 15 holds.
                rate = MOST_RATE + (2 * (LEAD_ALLOWED - lead)) / 3;
                if (rate < LEAST_LEAD_RATE) rate = LEAST_LEAD_RATE;
            }
        }
    }
    // Keeps the division below from a zero or negative rate.
    if (rate < 1) rate = 1;
    rateThisFrame = rate;
    const int32_t factor = gGameMode.gameSpeedFactor;
    // At rate 40 a tick is 25 ms. A factor of 2 shortens it to 12, a factor of -2 stretches it to
    // 50, and 0, 1 and -1 leave it. The lower bound of 1 protects the later divisions by tickMs.
    int32_t tickMs = 1000 / rate;
    if (factor > 1) tickMs /= factor;
    else if (factor < 0) tickMs = (-1000 / rate) * factor;
    if (tickMs < 1) tickMs = 1;

    int32_t& carry = regulatorCarryMs;
    // One tick is paid for in advance. With 25 ms ticks and an empty carry, a 10 ms frame gives
    // -15, is refunded to 10 and runs nothing; a following 20 ms frame leaves 5 and runs one tick.
    carry += static_cast<int32_t>(gFrameTimer.elapsedMs) - tickMs;
    if (carry < 0) {
        carry += tickMs;
        return 0;
    }
    // A previous frame whose ticks took most of their time catches up by a
    // few only, so that a slow machine does not spiral into longer frames.
    const int32_t perTick = static_cast<int32_t>(gGameMode.averageTickMs);
    // Applies only at normal speed with two or more further ticks due. With 25 ms ticks, an
    // average above 25 gives 2 ticks and one of 18 to 25 gives 3. The remaining debt is dropped.
    if (tickMs == 1000 / rate && carry >= 2 * tickMs) {
        if (perTick > tickMs) {
            carry = 0;
            return 2;
        }
        if (perTick > (7 * tickMs) / 10) {
            carry = 0;
            return 3;
        }
    }
    // After a long stall, over 250 ms at 25 ms a tick, the rest is forgotten instead of being
    // caught up.
    if (carry > 10 * tickMs) {
        carry = 0;
        return MOST_CATCH_UP_TICKS;
    }
    if (carry > tickMs) {
        // The extra 1 is the tick already paid for above. A carry of 60 at 25 ms gives 2 more,
        // leaves 10 and returns 3.
        const int32_t n = carry / tickMs;
        carry %= tickMs;
        return n + 1;
    }
    return 1;
}

// Compares the last known ticks of the present players. With reports of 100, 104 and 110, the
// machine at 104 gets a lead of 4 and a behind of 0, while the one at 100 gets a lead of 0 and a
// behind of -10. Only the slowest machine ever has a negative behind.
void MultiplayerManager::updateGameTimeSpread(int32_t localSlot) {
    slowestTick = -1;
    int32_t fastest = -1;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        if (!isPlayerPresent(s)) continue;
        // -1 means no report yet. Our own tick stands in, so that a newcomer does not count as
        // hopelessly slow.
        if (reportedTick[s] == -1) reportedTick[s] = gGameMode.gameTick;
        if (slowestTick == -1 || reportedTick[s] < slowestTick) slowestTick = reportedTick[s];
        if (fastest == -1 || reportedTick[s] > fastest) fastest = reportedTick[s];
    }
    fastestKnownTick = fastest;
    tickSpread = fastest - slowestTick;
    // Our own value is the one stored with the last status send, not the running tick, which may
    // be further on.
    ownReportedTick = isPlayerSlot(localSlot) ? reportedTick[localSlot] : gGameMode.gameTick;
    if (ownReportedTick != slowestTick) {
        lead = ownReportedTick - slowestTick;
        behind = 0;
    } else {
        lead = 0;
        behind = ownReportedTick - fastest;
    }
}

// Sends our status, then lets the latency and the lag estimate sink slowly; adjustChoreLatency is
// what raises them.
void MultiplayerManager::sendStatusAndDecay() {
    sendStatus(STATUS_KIND);
    sendChoreHorizon();
    lastStatusMs = platform::nowMs();
    if (isPlayerSlot(localPlayer)) reportedTick[localPlayer] = gGameMode.gameTick;
    // Counting from 0, six calls return here and the seventh decays. At one call per 100 ms that
    // is a step about every 0.7 seconds.
    if (++statusCounter <= STATUS_SENDS_PER_DECAY) return;
    statusCounter = 0;
    --choreLatency;
    const int32_t floor = latencyFloor(*this);
    // The floor can also lift the value: after a closed session has set the latency to 0, the
    // first decay brings it to at least 20.
    if (choreLatency < floor) choreLatency = floor;
    if (lagEstimate > 0) --lagEstimate;
}

// Takes in one player's status: its tick and its own lag estimate. Half the measured round trip,
// in ticks, is added to the tick because the player has moved on while the packet travelled.
void MultiplayerManager::adjustChoreLatency(int32_t slot, int32_t tick, int32_t lag) {
    if (!isPlayerSlot(slot)) return;
    const int32_t before = choreLatency;
    const int32_t offset = pingRecords[slot].averageHalfTickDifference;
    reportedTick[slot] = tick + offset;
    int32_t wanted = lag + LAG_MARGIN;
    // Both raises are measured from before, so together they add at most 5 per call. From 20, a
    // lag of 30 asks for 40 and gets 25; a lag of 8 asks for 18 and changes nothing.
    if (wanted > before) choreLatency = wanted < before + LATENCY_STEP_MOST ? wanted : before + LATENCY_STEP_MOST;
    const int32_t difference = std::abs(gGameMode.gameTick - tick - offset);
    if (difference > lagEstimate) {
        // At tick 500, a report of 480 with an offset of 4 is 16 off. An estimate of 5 then rises
        // to 10, and repeated reports take it no higher than 45.
        lagEstimate = difference < lagEstimate + LATENCY_STEP_MOST ? difference : lagEstimate + LATENCY_STEP_MOST;
        if (lagEstimate > LAG_MOST) lagEstimate = LAG_MOST;
    }
    wanted = lagEstimate + LAG_MARGIN;
    if (wanted > choreLatency) choreLatency = wanted < before + LATENCY_STEP_MOST ? wanted : before + LATENCY_STEP_MOST;
}

void MultiplayerManager::sendPing() {
    const uint32_t now = platform::nowMs();
    ++pingSequence;
    // One ping goes to everybody, so every record gets the same tick, sequence and time, and each
    // answer is measured against its own slot's copy.
    for (PingRecord& r : pingRecords) {
        r.tickAtPing = gGameMode.gameTick;
        r.sequenceSent = pingSequence;
        r.pingTimeMs = static_cast<int32_t>(now);
    }
    // Set before the send is tried, so a missing backend or a failed send waits for the next
    // interval too.
    lastPingMs = now;
    const platform::NetBackend& net = platform::installedNetBackend();
    if (sessionOpen == 0 || net.send == nullptr) return;
    pingBuffer[0] = PING_BYTE;
    pingBuffer[1] = pingSequence;
    const platform::NetResult r =
        net.send(net.context, localPlayerId, platform::NET_ALL_PLAYERS, pingBuffer, PING_BYTES, true);
    if (!platform::netSucceeded(r)) lastNetResult = r;
}

// Answers a ping by returning its sequence to the sender alone. Any other first byte is handled as
// a pong, so the caller must pass nothing but these two kinds.
void MultiplayerManager::handlePing(uint8_t firstByte, uint8_t sequence, uint32_t senderId) {
    const platform::NetBackend& net = platform::installedNetBackend();
    if (firstByte == PING_BYTE) {
        if (net.send == nullptr) return;
        const uint8_t pong[PING_BYTES] = {PONG_BYTE, sequence};
        const platform::NetResult r = net.send(net.context, localPlayerId, senderId, pong, PING_BYTES, true);
        if (!platform::netSucceeded(r)) lastNetResult = r;
        return;
    }
    const int32_t slot = slotOfPlayerId(senderId);
    if (!isPlayerSlot(slot)) {
        refusePacket(senderId, false);
        return;
    }
    const uint32_t now = platform::nowMs();
    PingRecord& record = pingRecords[slot];
    record.lastPongMs = static_cast<int32_t>(now);
    // Any pong from a player restarts its silence clock, even a late one with an old sequence.
    silentSinceMs[slot] = now;
    silenceWatched[slot] = 1;
    // Only the answer to the latest ping is measured. One sent at tick 200 and answered at 208
    // gives 4 ticks. A late pong enters the previous measurement into the history again.
    if (sequence == record.sequenceSent) {
        record.halfTickDifference = (gGameMode.gameTick - record.tickAtPing) / 2;
        record.halfRoundTripMs = static_cast<int32_t>(now - static_cast<uint32_t>(record.pingTimeMs)) / 2;
        if (gGameMode.isInGame()) record.result = 1;
    }
    const PingSample sample{record.halfTickDifference, record.halfRoundTripMs};
    PingSample* history = pingHistory[slot];
    const int32_t length = pingHistoryLength < 1 || pingHistoryLength > PING_HISTORY_ROOM ? PING_HISTORY_USED
                                                                                          : pingHistoryLength;
    if (pingHistoryIndex < 0 || pingHistoryIndex >= length) {
        // An index out of range fills the slot's whole history with this sample, so the average
        // starts at a real measurement and not at leftover values.
        for (int32_t i = 0; i < length; ++i) history[i] = sample;
        pingHistoryIndex = 0;
    } else {
        history[pingHistoryIndex] = sample;
        pingHistoryIndex = (pingHistoryIndex + 1) % length;
    }
    int32_t ticks = 0;
    int32_t ms = 0;
    for (int32_t i = 0; i < length; ++i) {
        ticks += history[i].halfTickDifference;
        ms += history[i].halfRoundTripMs;
    }
    // Whole-number averages. The tick average feeds latencyFloor and the offset in
    // adjustChoreLatency.
    record.averageHalfTickDifference = ticks / length;
    record.averageHalfRoundTripMs = ms / length;
}

// The periodic upkeep of a session. The order matters: the loaded report goes out before the early
// return for loading and resync, while the silence watch, pings and status packets wait until
// those phases are over.
void MultiplayerManager::serviceConnection() {
    if (sessionOpen == 0) {
        choreLatency = 0;
        return;
    }
    if (reportLoadedRequest != 0 && isHost == 0) {
        // Cleared before the chore is issued, so one request gives one report.
        reportLoadedRequest = 0;
        issueChore(CHORE_GAME_LOADED);
    }
    if (resyncPhase != 0 || playersLoading != 0) {
        // A machine busy with a transfer answers no pings: its silence
        // counts from the end of the phase.
        for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
            pingRecords[s].lastPongMs = 0;
            silenceWatched[s] = 0;
        }
        return;
    }
    const uint32_t now = platform::nowMs();
    if (gGameMode.isInGame()) {
        // Every present player is watched from its join, also one that has
        // never answered a ping.
        for (int32_t s = 1; s < PLAYER_SLOTS && sessionOpen != 0; ++s) {
            if (s == localPlayer || !isPlayerPresent(s) || droppedFlags[s] != 0) continue;
            if (silenceWatched[s] == 0) {
                silenceWatched[s] = 1;
                silentSinceMs[s] = now;
                continue;
            }
            const uint32_t silent = now - silentSinceMs[s];
            // Only the host announces a silent player, and only while no other notice stands.
            if (silent > SILENT_NOTICE_MS && isHost != 0 && silentPlayerNotice == 0) {
                silentPlayerNotice = s;
                const NestedChoreIssue nested;
                choreArgs[0] = static_cast<uint32_t>(s);
                issueChore(CHORE_WAITING_FOR_PLAYER);
            }
            // Unlike the notice, this step does not ask for the host. The reason is set before
            // dropPlayer is called.
            if (silent > SILENT_DROP_MS) {
                dropReason = DROP_SILENT;
                dropPlayer(s);
            }
        }
        if (sessionOpen != 0 && now - lastPingMs > PING_EVERY_MS) sendPing();
    }
    if (sessionOpen != 0 && now - lastStatusMs >= STATUS_EVERY_MS) sendStatusAndDecay();
}
