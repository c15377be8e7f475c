#include "net/resync_clocks.h"

#include <cstring>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "net/multiplayer_manager.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "world/map_grid.h"

namespace {

uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

// The seed travels as its low half only; the table's values were drawn from
// it at the start of the game on every machine alike.
constexpr uint32_t SEED_LOW = 0xFFFFu;

constexpr ResyncClockField FIELDS[] = {
    {"GameMode::nextSerial", 0, 0, [] { return gGameMode.nextSerial; }, [](uint32_t v) { gGameMode.nextSerial = v; }},
    {"RandomTable::mainValue", 1, 0, [] { return u(gRandomTable.mainValue); },
     [](uint32_t v) { gRandomTable.mainValue = static_cast<int16_t>(v); }},
    {"RandomTable::seed, low half", 2, 0, [] { return gRandomTable.seed & SEED_LOW; },
     [](uint32_t v) { gRandomTable.seed = (gRandomTable.seed & ~SEED_LOW) | (v & SEED_LOW); }},
    {"GameMode::requestSerial", 3, 0, [] { return gGameMode.requestSerial; },
     [](uint32_t v) { gGameMode.requestSerial = v; }},
    {"MapGrid::emitterTickCounter", -1, 0, [] { return u(gMapGrid.emitterTickCounter); },
     [](uint32_t v) { gMapGrid.emitterTickCounter = s(v); }},
    {"MapGrid::emitterCountdownA", -1, 4, [] { return u(gMapGrid.emitterCountdownA); },
     [](uint32_t v) { gMapGrid.emitterCountdownA = s(v); }},
    {"MapGrid::emitterCountdownB", -1, 8, [] { return u(gMapGrid.emitterCountdownB); },
     [](uint32_t v) { gMapGrid.emitterCountdownB = s(v); }},
    {"MapGrid::decaySweepCursor", -1, 12, [] { return u(gMapGrid.decaySweepCursor); },
     [](uint32_t v) { gMapGrid.decaySweepCursor = s(v); }},
    {"GameSession::cycleStep", -1, 16, [] { return u(gGameSession.cycleStep); },
     [](uint32_t v) { gGameSession.cycleStep = s(v); }},
    // Bytes 20-39 are sent as 0 and read by nobody.
    {"GameMode::gameTick", 4, 0, [] { return u(gGameMode.gameTick); }, [](uint32_t v) { gGameMode.gameTick = s(v); }},
    {"RandomTable::mainCursor", -1, 40, [] { return gRandomTable.mainCursor; },
     [](uint32_t v) { gRandomTable.mainCursor = v; }},
    {"RandomTable::secondaryCursor", -1, 44, [] { return gRandomTable.secondaryCursor; },
     [](uint32_t v) { gRandomTable.secondaryCursor = v; }},
};

// The two next values share the cursors' last word, 16 bits each.
constexpr int32_t NEXT_VALUES_AT = 48;
constexpr int32_t CLOCK_BYTES = 52;

}  // namespace

const ResyncClockField* resyncClockFields(size_t* count) {
    *count = sizeof FIELDS / sizeof FIELDS[0];
    return FIELDS;
}

void packResyncClocks(MultiplayerManager& m) {
    std::memset(m.choreBytes, 0, CLOCK_BYTES);
    for (uint32_t& w : m.choreArgs) w = 0;
    for (const ResyncClockField& f : FIELDS) {
        const uint32_t v = f.read();
        if (f.requestWord >= 0) {
            m.choreArgs[f.requestWord] = v;
        } else {
            platform::SpanWriter out(m.choreBytes + f.byteAt, 4);
            out.u32(v);
        }
    }
    platform::SpanWriter out(m.choreBytes + NEXT_VALUES_AT, 4);
    out.u16(static_cast<uint16_t>(gRandomTable.mainValue));
    out.u16(static_cast<uint16_t>(gRandomTable.secondaryValue));
}

void takeResyncClocks(const MultiplayerManager& m) {
    for (const ResyncClockField& f : FIELDS) {
        if (f.requestWord >= 0) {
            f.write(m.choreArgs[f.requestWord]);
        } else {
            platform::ByteReader in(m.choreBytes + f.byteAt, 4);
            f.write(in.u32());
        }
    }
    platform::ByteReader in(m.choreBytes + NEXT_VALUES_AT, 4);
    gRandomTable.mainValue = in.i16();
    gRandomTable.secondaryValue = in.i16();
    // What the peer sent may hold anything: the cursors and values back in
    // their ranges, the same way on every machine; the ambient values too.
    gRandomTable.repairAfterLoad();
    gMapGrid.repairTileEffectsAfterLoad();
}
