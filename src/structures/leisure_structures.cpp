// The leisure structures: machines, lights and sounds that follow who
// occupies their parts. The casino and the code console draw from the
// shared random table, so how many values they take a tick is part of
// the simulation; the social areas show what two talking colonists think
// of each other.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "content/cast_affinity.h"
#include "content/code_console_code.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "net/multiplayer_manager.h"
#include "structures/disco_patterns.h"
#include "structures/service_parts.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

using service::action;
using service::ended;
using service::occupied;
using service::setAction;

namespace {

constexpr int32_t PHRASE_COUNSELLING = 37;
constexpr int32_t SOUND_CASINO_REELS = 54;
constexpr int32_t SOUND_CASINO_WIN = 55;
constexpr int32_t SOUND_CASINO_LOSE = 53;
constexpr int32_t SOUND_CASINO_PAY = 52;
constexpr int32_t SOUND_CODE_STEP = 141;
constexpr int32_t OCCUPANT_PULLS_LEVER = 62;
constexpr int32_t OCCUPANT_ROWS = 36;
constexpr int32_t FLY_OPINION_ICON = 66;
constexpr int32_t ICON_HEIGHT = 58;
constexpr int32_t ICON_LIKES = 13;
constexpr int32_t ICON_DISLIKES = 14;
constexpr float ZERO_G_REST_HEIGHT = 80.0f;
constexpr int32_t CODE_TICKS_PER_DIGIT = 115;
constexpr int32_t CODE_FULL = CODE_TICKS_PER_DIGIT * CODE_CONSOLE_DIGITS;  // 805
constexpr int32_t FIRST_CODE_DIGIT_PART = 3;
constexpr int32_t LAST_CODE_DIGIT_PART = 9;

bool isLocal(int32_t player) { return player == gMultiplayerManager.localPlayer; }

bool partsValid(const StructureRecord& r, int32_t first, int32_t last) {
    for (int32_t k = first; k <= last; ++k)
        if (service::part(r, k) == nullptr) return false;
    return true;
}

// A two-column table of a part's next action: by its current action, for
// an occupied and a free seat; -1 stays; an entry wants the animation
// ended first when its flag says so.
struct SeatRule {
    int32_t occupiedNext;
    bool occupiedWaits;
    int32_t freeNext;
    bool freeWaits;
};

void applySeatRule(const StructureRecord& r, int32_t k, const SeatRule* rules, int32_t ruleCount, bool seated) {
    const int32_t a = action(r, k);
    if (a < 0 || a >= ruleCount) return;
    const SeatRule& rule = rules[a];
    const int32_t next = seated ? rule.occupiedNext : rule.freeNext;
    const bool waits = seated ? rule.occupiedWaits : rule.freeWaits;
    if (next < 0 || (waits && !ended(r, k))) return;
    setAction(r, k, next);
}

constexpr SeatRule VIRTUALITY_RULES[] = {
    {1, false, -1, false},  // 0
    {2, true, 3, true},     // 1
    {-1, false, 3, false},  // 2
    {1, true, 0, true},     // 3
};

constexpr SeatRule TELESCOPE_RULES[] = {
    {1, false, -1, false},  // 0
    {2, true, 8, true},     // 1
    {3, true, 8, false},    // 2
    {4, true, 10, true},    // 3
    {5, true, 10, false},   // 4
    {6, true, 9, true},     // 5
    {7, true, 9, false},    // 6
    {2, true, 8, true},     // 7
    {1, true, 0, true},     // 8
    {1, true, 0, true},     // 9
    {1, true, 0, true},     // 10
};

// The casino's steps.
enum CasinoStep : uint16_t {
    CASINO_IDLE = 0,
    CASINO_REEL_1 = 10,
    CASINO_REEL_2 = 11,
    CASINO_REEL_3 = 12,
    CASINO_WIN = 20,
    CASINO_LOSE = 30,
    CASINO_SPIN_ON = 40,
    CASINO_PAY_OUT = 100,
};

void playAtTile(const StructureRecord& r, int32_t sound) { gSoundEffectManager.playAt(r.tileX, r.tileY, sound); }

// One value from the table decides the pull: 0-2 win, 3-4 the reels spin
// on and it is drawn again next tick, 5-9 lose.
void drawCasinoOutcome(StructureRecord& r) {
    r.cycle = 1;
    const int32_t outcome = gRandomTable.next() % 10;
    if (outcome <= 2) {
        playAtTile(r, SOUND_CASINO_WIN);
        service::restart(r, 0, 2);
        r.activity = CASINO_WIN;
    } else if (outcome <= 4) {
        service::restart(r, 0, 1);
        r.activity = CASINO_SPIN_ON;
    } else {
        playAtTile(r, SOUND_CASINO_LOSE);
        service::restart(r, 0, 3);
        r.activity = CASINO_LOSE;
    }
}

// Where a social area's opinion icon stands, from the area's tile.
void iconOffset(int32_t type, int32_t* dx, int32_t* dy) {
    *dx = 8;
    *dy = 8;
    if (type == 134) *dx = 24;
    if (type == 137) *dx = 4;
    if (type == 139) {
        *dx = -8;
        *dy = 24;
    }
}

bool isLivePeep(const PeepRecord* p) { return p != nullptr && (p->state == PEEP_NEW || p->state == PEEP_LIVE); }

}  // namespace

void service::setOwnActionAndStamp(StructureRecord& r, int32_t a) {
    r.sprite.setProperty(PROP_ACTION, a);
    gMapGrid.stampStructure(r.slot);
}

void StructureRecord::updateJacuzzi() {
    if (service::part(*this, 0) == nullptr || def() == nullptr) return;
    bool anyone = false;
    const int32_t first = def()->userPartFirst;
    for (int32_t k = first; k < first + def()->userPartCount; ++k) anyone = anyone || occupied(*this, k);
    setAction(*this, 0, anyone ? 1 : 0);
}

void StructureRecord::updateGymRower() {
    if (!partsValid(*this, 0, 1)) return;
    service::part(*this, 1)->visible = occupied(*this, 0) ? 0 : 1;
}

void StructureRecord::updateRunningMachine() {
    if (!partsValid(*this, 0, 1)) return;
    setAction(*this, 1, occupied(*this, 1) ? 1 : 0);
}

void StructureRecord::updateExerciseMachine() {
    if (service::part(*this, 0) == nullptr) return;
    const int32_t a = occupied(*this, 0) ? 1 : 0;
    if (typeCopy() == 148) {
        // The machine is drawn from the map's layers, so it is stamped
        // again every tick to show the frame it plays.
        service::setOwnActionAndStamp(*this, a);
    } else {
        setAction(*this, 3, a);
    }
}

void StructureRecord::updateCounsellingPod() {
    if (occupied(*this, 1)) {
        if (action(*this, 0) != 1) {
            setAction(*this, 0, 1);
            if (isLocal(owner)) gSpeechManager.queuePhrase(PHRASE_COUNSELLING);
        }
    } else if (ended(*this, 0)) {
        setAction(*this, 0, 0);
    }
}

void StructureRecord::updateZeroGPlayroom() {
    bool anyone = false;
    for (int32_t k = 0; k <= 4; ++k) {
        if (!occupied(*this, k)) continue;
        anyone = true;
        AnimObject& body = *service::part(*this, k);
        // Float arithmetic exactly as the body has always floated, so every
        // machine draws it at the same height.
        if (body.floatHeight < ZERO_G_REST_HEIGHT)
            body.floatSpeed += 0.04f;
        else
            body.floatSpeed -= 0.1f;
        body.floatHeight += body.floatSpeed;
        body.drawOffsetY = static_cast<int16_t>(std::clamp(flyTruncate(-body.floatHeight), -32767, 32767));
        body.drawOffsetX = 0;
    }
    setAction(*this, 5, anyone ? 1 : 0);
}

void StructureRecord::updateVirtualityChair() {
    applySeatRule(*this, 1, VIRTUALITY_RULES, 4, occupied(*this, 0));
}

void StructureRecord::updateObservatory() {
    applySeatRule(*this, 1, TELESCOPE_RULES, 11, occupied(*this, 0));
}

void StructureRecord::updateRowingMachine() {
    if (!occupied(*this, 0)) {
        setAction(*this, 1, 0);
        strokeCount = 0;
        return;
    }
    switch (action(*this, 1)) {
    case 0: setAction(*this, 1, 1); break;
    case 1: {
        PeepRecord* rower = service::occupant(*this, 0);
        if (rower == nullptr || rower->sprite.getProperty(PROP_ACTION) != OCCUPANT_ROWS || rower->isOnEventFrame() == 0)
            break;
        ++strokeCount;
        setAction(*this, 1, strokeCount < 3 ? 2 : 3);
        break;
    }
    case 2:
        if (ended(*this, 1)) setAction(*this, 1, 1);
        break;
    case 3:
        strokeCount = 0;
        if (ended(*this, 1)) setAction(*this, 1, 1);
        break;
    default: break;
    }
}

void StructureRecord::updateDisco() {
    constexpr int32_t FIRST_SPOT = DISCO_TILES;
    bool dancers = false;
    for (int32_t k = FIRST_SPOT; k < FIRST_SPOT + 4; ++k) dancers = dancers || occupied(*this, k);
    if (!dancers) {
        for (int32_t t = 0; t < DISCO_TILES; ++t) service::restart(*this, t, 0);
        cycle = 0;
        return;
    }
    // A pattern from a file outside the table starts the show again.
    if (pattern < 0 || pattern >= DISCO_PATTERN_COUNT) pattern = 0;
    int32_t finished = 0;
    for (int32_t t = 0; t < DISCO_TILES; ++t) {
        const DiscoTileCue& cue = DISCO_PATTERNS[pattern][t];
        if (cue.step == cycle)
            service::restart(*this, t, cue.action);
        else if (ended(*this, t))
            ++finished;
    }
    ++cycle;
    if (finished == DISCO_TILES) {
        pattern = (pattern + 1) % DISCO_PATTERN_COUNT;
        cycle = 0;
    }
}

void StructureRecord::updateCasino() {
    if (service::enteredFrame(*this, 5, 10)) {
        // A pull of the lever starts the reels whatever the machine did.
        service::restart(*this, 1, 1);
        activity = CASINO_REEL_1;
        cycle = 10;
    }
    switch (activity) {
    case CASINO_REEL_1:
        if (--cycle <= 0) {
            activity = CASINO_REEL_2;
            service::restart(*this, 2, 1);
            cycle = 10;
        }
        break;
    case CASINO_REEL_2:
        if (--cycle <= 0) {
            activity = CASINO_REEL_3;
            service::restart(*this, 3, 1);
        }
        break;
    case CASINO_REEL_3:
        if (service::enteredFrame(*this, 1, 16)) playAtTile(*this, SOUND_CASINO_REELS);
        if (ended(*this, 3)) drawCasinoOutcome(*this);
        break;
    case CASINO_SPIN_ON: drawCasinoOutcome(*this); break;
    case CASINO_WIN:
    case CASINO_LOSE:
        if (ended(*this, 0) && --cycle <= 0) {
            activity = CASINO_PAY_OUT;
            for (int32_t k = 0; k <= 3; ++k) service::restart(*this, k, 0);
        }
        break;
    case CASINO_PAY_OUT:
        if (occupied(*this, 5)) {
            playAtTile(*this, SOUND_CASINO_PAY);
            if (PeepRecord* player = service::occupant(*this, 5))
                player->sprite.setProperty(PROP_RESTART_ACTION, OCCUPANT_PULLS_LEVER);
            service::restart(*this, 5, 0);
            activity = CASINO_IDLE;
        }
        break;
    default: break;
    }
}

void StructureRecord::updateSocialArea() {
    if (pairCountdown > 0) --pairCountdown;
    if (linkSlots[0] != slot || def() == nullptr) return;
    const StructureRecord* seats = service::linked(*this, def()->userPartFirst);
    if (seats == nullptr) return;
    const AnimObject* seat = service::part(*seats, 1);
    if (seat == nullptr) return;
    // Only the first user word counts here: a seat held by the second
    // word alone is someone passing, not someone talking.
    PeepRecord* a = gPeepManager.peepInSlot(seat->userSlot);
    if (!isLivePeep(a) || a->conversationPartner == 0) return;
    PeepRecord* b = gPeepManager.peepInSlot(std::abs(static_cast<int32_t>(a->conversationPartner)));
    if (!isLivePeep(b) || a->walking != 0 || b->walking != 0) return;
    const int32_t icon = castAffinity(a->castId(), b->castId()) >= 0 ? ICON_LIKES : ICON_DISLIKES;
    if (gGameMode.gameTick % 100 != 25) return;
    int32_t dx = 0;
    int32_t dy = 0;
    iconOffset(typeCopy(), &dx, &dy);
    const int32_t fly = gFlyPool.createFlyAt(owner, tileX * 8 + dx, tileY * 8 + dy, ICON_HEIGHT, FLY_OPINION_ICON, icon);
    if (fly == 0) return;
    FlyRecord& f = gFlyPool.records[fly];
    f.typeI16(FLY_WORD_PARENT_SLOT) = -1;
    f.typeI16(FLY_WORD_ICON_OFFSET_X) = 0;
    f.typeI16(FLY_WORD_ICON_OFFSET_Y) = 0;
}

void StructureRecord::updateCodeConsole() {
    if (!occupied(*this, 0)) {
        if (service::ownAction(*this) == 1) {
            service::setOwnActionAndStamp(*this, 0);
            for (int32_t k = 1; k <= LAST_CODE_DIGIT_PART; ++k) setAction(*this, k, 0);
        }
        return;
    }
    // A count from a file past the whole code shows the whole code.
    decodeProgress = static_cast<int16_t>(std::clamp<int32_t>(decodeProgress, 0, CODE_FULL));
    if (decodeProgress < CODE_FULL) {
        const int32_t before = decodeProgress / CODE_TICKS_PER_DIGIT;
        ++decodeProgress;
        if (decodeProgress / CODE_TICKS_PER_DIGIT != before) gSoundEffectManager.playAt(centreX, centreY, SOUND_CODE_STEP);
    }
    if (service::ownAction(*this) == 0) {
        service::setOwnActionAndStamp(*this, 1);
        setAction(*this, 1, 1);
        setAction(*this, 2, 1);
    }
    // The digits found so far, then one random digit a part for the rest.
    const int32_t k = decodeProgress / CODE_TICKS_PER_DIGIT + FIRST_CODE_DIGIT_PART;
    for (int32_t p = FIRST_CODE_DIGIT_PART; p < k; ++p) {
        setAction(*this, p, CODE_CONSOLE_CODE[p - FIRST_CODE_DIGIT_PART] + 1);
        service::setPartProperty(*this, p, PROP_FACING, 2);
    }
    for (int32_t p = k; p <= LAST_CODE_DIGIT_PART; ++p) {
        setAction(*this, p, gRandomTable.next() % 10 + 1);
        service::setPartProperty(*this, p, PROP_FACING, 5);
    }
}
