// The game actions' execute steps: what a player does to the settlement,
// at the chore's due tick on every machine.
#include <cstdint>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/chore_checks.h"
#include "net/chore_execute.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/player_actions.h"
#include "structures/building_marks.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/timed_markers.h"

using namespace chore_checks;

// Declared outside the unnamed namespace to give it external linkage; inside, the call in
// executeGameAction would want a definition private to this file.
void executePeepSetting();

namespace {

MultiplayerManager& m() { return gMultiplayerManager; }
// Reads a request word unsigned, for serials and raw values. Slots, tiles and kinds are read
// through word() instead, so that negative ones show up as such in the range tests.
uint32_t w(int32_t n) { return gMultiplayerManager.choreArgs[n]; }
// Marks the chore as carried out. Each step calls it only after its checks have passed, so an
// early return leaves choreResult as it was.
void acted(int32_t result = 1) { gMultiplayerManager.choreResult = result; }

constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_BRIDGE_SITE = 108;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_AIRLOCK = 98;
constexpr int32_t FLY_FLOATING_NUMBER = 73;
// The money-flow category of building costs and refunds.
constexpr int32_t MONEY_FLOW_BUILDINGS = 2;
constexpr int32_t FLY_MOVE_HERE = 74;
constexpr int32_t FLY_TYPE_LAST = 79;
constexpr int32_t REFUND_FLY_HEIGHT = 38;
constexpr int32_t MOVE_HERE_HEIGHT = 8;
constexpr int32_t STYLE_BITS = 4;
constexpr int32_t VARIANT_LAST = 15;
constexpr uint32_t BUILD_PAUSE_TICKS = 3;
constexpr uint32_t ACTION_PAUSE_TICKS = 2;
constexpr int32_t POWER_PRIORITY_ENTRIES = 9;
constexpr int32_t TRADE_BUY = 1;
constexpr int32_t TRADE_GIFT = 3;
// What the missions and computer players may trade at once through a tick chore.
constexpr int32_t TICK_TRADE_MOST = 10;
constexpr int32_t RECALL_ORDER = 65;
constexpr int32_t JOB_TRAINING = 10;
constexpr int32_t JOB_COURSE = 22;
constexpr int32_t TUTORIAL_STEPS = 70;
constexpr int32_t TUTORIAL_PHASE_LAST = 3;
constexpr int32_t TUTORIAL_RUNNING = 1;

// The refund's age rule: the full cost in the first 400 ticks, then less
// over the next 8,400 down to a quarter.
constexpr int64_t REFUND_FULL_TICKS = 400;
constexpr int64_t REFUND_FALL_TICKS = 8400;

// The refund falls in a straight line between the two ages. With a price of 1000, age 399 gives
// 1000; age 4600 gives d400 = 4200, so (8400 - 3150) * 1000 / 8400 = 625; from age 8800 on it
// stays at 250. The 64-bit values keep the product from overflowing before the division.
int32_t refundFor(const StructureRecord& s) {
    if (inEditor() || s.type() == TYPE_CORRIDOR) return 0;
    const StructureTypeDef* d = structureTypeDef(s.type());
    if (d == nullptr) return 0;
    const int64_t cost = d->price;
    const int64_t age = static_cast<int64_t>(gGameMode.gameTick) - static_cast<int64_t>(s.createdTick);
    if (age < REFUND_FULL_TICKS) return static_cast<int32_t>(cost);
    const int64_t d400 = age - REFUND_FULL_TICKS;
    if (d400 >= REFUND_FALL_TICKS) return static_cast<int32_t>(cost / 4);
    return static_cast<int32_t>((REFUND_FALL_TICKS - (3 * d400) / 4) * cost / REFUND_FALL_TICKS);
}

void buildStructure() {
    const int32_t player = issuer();
    const int32_t x = word(0);
    const int32_t y = word(1);
    const int32_t variant = word(4);
    // The grid refuses a footprint other than the item's, an item outside
    // 350-549, a square leaving the map and a build the player cannot pay.
    if (player == 0 || variant > VARIANT_LAST || !isDiamondTile(x, y)) return;
    // One word carries two values: the low four bits and the bits above them. A word of 37 splits
    // into 2 (37 >> 4) and 5 (37 & 15).
    const int32_t style = word(5);
    const int32_t slot = gMapGrid.buildStructure(player, x, y, word(2), word(3), variant, 0, style >> STYLE_BITS,
                                                 style & VARIANT_LAST);
    if (slot == 0) return;
    // The result is the new structure's slot here, not the plain 1 of the other steps.
    acted(slot);
    liftPause(BUILD_PAUSE_TICKS);
}

// Settles which structure really goes before anything changes: the one named, or its live host.
// Owner, refund and fly position are then taken from that final record, ahead of the call that
// condemns it.
void demolishStructure() {
    StructureRecord* s = ownStructure(word(0), w(2));
    if (s == nullptr) return;
    const StructureTypeDef* d = structureTypeDef(s->type());
    if (gGameMode.tutorialRunning == TUTORIAL_RUNNING &&
        ((d != nullptr && d->tutorialProtected != 0) || s->type() == TYPE_CORRIDOR || s->type() == TYPE_AIRLOCK))
        return;
    int32_t target = word(0);
    if (s->hostStructure != 0 && gStructureManager.isLiveReference(s->hostStructure, s->hostStructureSerial)) {
        // The host goes instead, and it too must be the player's.
        target = s->hostStructure;
        // From here on s and target both mean the host, so the bridge test, the refund and the
        // condemning all apply to it.
        s = ownStructure(target, s->hostStructureSerial);
        if (s == nullptr) return;
    }
    // Tested after the change to the host, so a structure hosted by a bridge is refused as well.
    if (s->type() == TYPE_BRIDGE || s->type() == TYPE_BRIDGE_SITE) return;
    const int32_t owner = s->owner;
    // In the editor a structure of any owner gets this far, so the owner is checked before it
    // serves as an index.
    if (owner >= 0 && owner < STRUCTURE_PLAYERS) gStructureManager.networkDirty[owner] = 1;
    const int32_t refund = refundFor(*s);
    if (refund > 0) {
        gGameSession.addCredits(owner, refund, MONEY_FLOW_BUILDINGS);
        // On every machine for the owner: the fly takes a serial from the
        // shared counter.
        const int32_t px = s->tileX * 8;
        const int32_t py = s->tileY * 8;
        gFlyPool.createFly(owner, px, py, REFUND_FLY_HEIGHT, px, py, REFUND_FLY_HEIGHT, FLY_FLOATING_NUMBER, refund);
    }
    gNoticeTimer.countdown = 0;
    gStructureManager.condemnWithLinks(target);
    acted();
    liftPause(ACTION_PAUSE_TICKS);
}

void switchStructure() {
    StructureRecord* s = ownStructure(word(0), w(2));
    // A refused structure also gives a null definition, so the single test below covers the use of
    // s after it.
    const StructureTypeDef* d = s != nullptr ? structureTypeDef(s->type()) : nullptr;
    // Only what draws power can be switched.
    if (d == nullptr || d->powerUse <= 0) return;
    s->setSwitchedOn(word(1));
    acted();
}

void tradeGoods() {
    const int32_t mode = word(0);
    const int32_t player = word(1);
    const int32_t kind = word(2);
    const int32_t quantity = word(3);
    if (!isIssuer(player) || !isPlainGoodsKind(kind) || kind == 0) return;
    const bool fromTick = m().choreOrigin == CHORE_FROM_TICK;
    // Goods without payment are a mission's gift, never a player's order.
    if (mode == TRADE_GIFT && !fromTick) return;
    if (mode == TRADE_BUY || mode == TRADE_GIFT) {
        // A quantity outside the limit drops the whole trade; it isn't cut down to fit. From a
        // tick chore 10 passes and 11 doesn't, while for other chores the limit is the
        // unitsPerLoad of the goods kind.
        const int32_t most = fromTick ? TICK_TRADE_MOST : goodsKindRow(kind).unitsPerLoad;
        if (quantity < 1 || quantity > most) return;
    }
    tradeGoodsForPlayer(mode, player, kind, quantity);
    acted();
}

void setFlyState() {
    FlyRecord* f = liveFly(word(1), w(2));
    if (word(0) != 1 || f == nullptr) return;
    // liveFly accepts only new and live flies, so a second chore for the same fly finds nothing
    // and does nothing.
    f->state = FLY_REMOVED;
    acted();
}

void swapListEntries() {
    const int32_t position = word(0);
    PlayerRecord* p = gGameSession.player(word(1));
    if (!isIssuer(word(1)) || p == nullptr) return;
    // 1-8 move entry i up, 10-17 entry i - 10 down; both stay in the list.
    int32_t first = -1;
    // Position 3 gives first = 2 and swaps entries 2 and 3; position 12 gives the same swap from
    // the other side. Position 9 and anything above 17 match neither range and leave first at -1.
    if (position >= 1 && position <= POWER_PRIORITY_ENTRIES - 1) first = position - 1;
    else if (position >= 10 && position <= 10 + POWER_PRIORITY_ENTRIES - 2) first = position - 10;
    if (first < 0) return;
    const uint16_t kept = p->powerPriority[first];
    p->powerPriority[first] = p->powerPriority[first + 1];
    p->powerPriority[first + 1] = kept;
    // Set after the swap, for the player whose order changed.
    gStructureManager.powerDirty[word(1)] = 1;
    acted();
}

// A structure a peep is ordered to: live and the player's; 0 for none.
bool orderTargetAllowed(int32_t structure) {
    if (structure == 0) return true;
    const StructureRecord* s = gStructureManager.structureAt(structure);
    // The order's words hold no serial for the target, so the record's own is passed; the call
    // then tests that it is live and who owns it.
    return s != nullptr && ownStructure(structure, s->serial) != nullptr;
}

// Word 0 picks the kind of order, and words 1 and 2 change meaning with it: job and structure for
// 0 and 1, tile x and y for 2. A refused order returns from inside the switch, so the hold, the
// result and the pause are touched only for an accepted one.
void orderPeep() {
    PeepRecord* p = ownPeep(word(3), w(5));
    if (p == nullptr) return;
    const int32_t a = word(1);
    const int32_t b = word(2);
    switch (word(0)) {
    case 0:
        // orderTargetAllowed lets 0 through as "no target", which suits a pending order but not a
        // job at a place, so 0 is refused here.
        if (b == 0 || !orderTargetAllowed(b)) return;
        // Stored before assignJobAt so that the parameter is already in place when the job is
        // assigned.
        if (a == JOB_TRAINING || a == JOB_COURSE) p->jobParameter = static_cast<uint16_t>(w(4));
        p->assignJobAt(a, b);
        break;
    case 1:
        if (!orderTargetAllowed(b)) return;
        p->setPendingOrder(a, b);
        break;
    case 2:
        if (!isDiamondTile(a, b)) return;
        p->orderWalkToTile(a, b);
        break;
    default:
        return;
    }
    p->orderHold = 0;
    acted();
    liftPause(ACTION_PAUSE_TICKS);
}

void setPlayerValue() {
    PlayerRecord* p = gGameSession.player(word(0));
    if (!isIssuer(word(0)) || p == nullptr) return;
    p->wageRate = word(1);
    acted();
}

void arrangeMeeting() {
    // The pointer serves only as a test that the first peep is the issuer's and alive;
    // chargeMeetingFee gets the slots and serials themselves.
    const PeepRecord* first = ownPeep(word(0), w(1));
    if (first == nullptr) return;
    chargeMeetingFee(word(0), w(1), word(2), w(3));
    acted();
}

// Word 0 picks the setting, words 1 and 2 name the structure, and word 3 is the value, read
// according to the setting. A case that breaks counts as carried out; one that returns doesn't.
void structureSetting() {
    const int32_t slot = word(1);
    StructureRecord* s = ownStructure(slot, w(2));
    if (s == nullptr) return;
    const uint32_t value = w(3);
    switch (word(0)) {
    case 1:
        // Called while the record still holds its goods and order words, which are cleared right
        // after.
        gGameSession.releaseRobotOrder(issuer(), slot);
        // The robot-order block and the three order words.
        for (uint16_t& g : s->goods) g = 0;
        s->recipe = 0;
        s->orderTotal = 0;
        s->inputsMissing = 0;
        break;
    case 2:
        s->orderState = 2;
        s->orderValue = static_cast<int32_t>(value);
        break;
    case 3:
        s->settingWord = static_cast<uint16_t>(value);
        break;
    case 4:
        // Writes the same field as setting 3; the difference is the marking that follows for the
        // owner's structures of this type.
        s->settingWord = static_cast<uint16_t>(value);
        markBuildingsOfType(s->owner, s->type());
        break;
    case 5: {
        const int32_t tile = static_cast<int32_t>(value);
        // isMapCell has to come first, because the cell number then indexes tileFlags.
        if (!isMapCell(tile) || (gMapGrid.tileFlags[tile] & TILE_OFF_MAP) != 0) return;
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(tile, &x, &y);
        s->workPointX = static_cast<int16_t>(x);
        s->workPointY = static_cast<int16_t>(y);
        // The mark of a structure's target (parameter 1) stays while the
        // structure keeps that target.
        const int32_t fly = gFlyPool.createFly(s->owner, x * 8, y * 8, MOVE_HERE_HEIGHT, x * 8, y * 8, MOVE_HERE_HEIGHT,
                                               FLY_MOVE_HERE, 1);
        // The work point is already set, so without a fly only the mark is absent and the setting
        // still counts. Slot and serial together tie the mark to this very structure, not to a
        // later one in the same slot.
        if (fly != 0) {
            FlyRecord& f = gFlyPool.records[fly];
            f.homeSlot = static_cast<int16_t>(slot);
            f.homeSerial = s->serial;
        }
        break;
    }
    case 6:
        // Undoes setting 5 by putting the work point back to 0, 0.
        s->workPointX = 0;
        s->workPointY = 0;
        break;
    case 7:
        // A plant that is busy or a recipe it does not know changes nothing.
        s->startProductionOrder(static_cast<int32_t>(value));
        break;
    default:
        return;
    }
    // Setting 7 gets here even when no production order started, so the result tells that the
    // request was accepted, not that the record changed.
    acted();
}

// Here x and y are in fly units, eight to a tile, unlike the tile words of the other steps: x =
// 100 lies on tile 12. The fly gets the same point as its start and its end.
void launchFly() {
    const int32_t owner = word(0);
    const int32_t x = word(1);
    const int32_t y = word(2);
    const int32_t type = word(4);
    if (owner < 0 || owner >= PLAYER_SLOTS || type < 1 || type > FLY_TYPE_LAST || !isDiamondTile(x / 8, y / 8))
        return;
    const int32_t fly = gFlyPool.createFly(owner, x, y, word(3), x, y, word(3), type, 0);
    if (fly == 0) return;
    // Only the notice is this machine's own.
    if (issuer() == m().localPlayer) gNoticeTimer.startForFly(fly);
    // Outside the test for the local player, so the result doesn't depend on which machine runs
    // the chore.
    acted();
}

// A negative word 0 addresses the whole player and makes word 1 a player slot; otherwise word 0 is
// a peep and word 1 its serial.
void recallPeep() {
    const int32_t peep = word(0);
    if (peep < 0) {
        PlayerRecord* p = gGameSession.player(word(1));
        if (!isIssuer(word(1)) || p == nullptr) return;
        p->choreHandlerFlag = 1;
        acted();
        return;
    }
    PeepRecord* p = ownPeep(peep, w(1));
    if (p == nullptr) return;
    // The 0 means that this order has no target structure.
    p->setPendingOrder(RECALL_ORDER, 0);
    acted();
}

void moveStructure() {
    const int32_t slot = word(0);
    if (ownStructure(slot, w(1)) == nullptr) return;
    const int32_t x = word(2);
    const int32_t y = word(3);
    if (!isDiamondTile(x, y) || gMapGrid.canMoveStructure(slot) == 0 || gMapGrid.fitsAtTile(slot, x, y) == 0) return;
    // The move itself can still refuse after both checks have passed, so the result and the pause
    // wait for its answer.
    if (gMapGrid.moveStructure(slot, x, y) == 0) return;
    acted();
    liftPause(ACTION_PAUSE_TICKS);
}

void socialChoice() {
    SocialChoice choice;
    choice.kind = word(0);
    choice.outingKind = word(1);
    choice.sender = word(2);
    choice.senderSerial = w(3);
    choice.target = word(4);
    choice.targetSerial = w(5);
    // The issuer is tested first, so carryOutSocialChoice runs only for a real player slot. It is
    // called inside the condition because its answer decides whether the chore counts.
    if (issuer() == 0 || !gPeepManager.carryOutSocialChoice(issuer(), choice)) return;
    acted();
}

void playerSetting() {
    const int32_t player = issuer();
    // Whether a survey can start is asked at the due tick, since the player's state may have
    // changed after the chore was issued.
    if (player == 0 || word(0) != 1 || !gGameSession.canStartSurvey(player)) return;
    gGameSession.startSurvey(player);
    acted();
}

void tutorialStep() {
    // The tutorial's own changes, from its script inside the world tick of
    // a one-player game; never a player's or the peer's chore.
    const int32_t step = word(0);
    const int32_t phase = word(1);
    if (m().choreOrigin != CHORE_FROM_TICK || m().sessionOpen != 0 || gGameMode.tutorialRunning != TUTORIAL_RUNNING ||
        issuer() == 0)
        return;
    // Steps 0 to 69 and phases 0 to 3 pass; anything else is dropped before the controller sees
    // it.
    if (step < 0 || step >= TUTORIAL_STEPS || phase < 0 || phase > TUTORIAL_PHASE_LAST) return;
    gTutorialController.applyWorldChanges(step, phase, issuer());
    acted();
}

}  // namespace

// Each step reads its own arguments from the shared request words, so those must be unpacked
// before this call. A type without a case does nothing and leaves the result alone.
void executeGameAction(int32_t choreType) {
    switch (choreType) {
    case CHORE_BUILD_STRUCTURE: buildStructure(); break;
    case CHORE_DEMOLISH_STRUCTURE: demolishStructure(); break;
    case CHORE_SWITCH_STRUCTURE: switchStructure(); break;
    case CHORE_TRADE_GOODS: tradeGoods(); break;
    case CHORE_SET_FLY_STATE: setFlyState(); break;
    case CHORE_SWAP_LIST_ENTRIES: swapListEntries(); break;
    case CHORE_ORDER_PEEP: orderPeep(); break;
    case CHORE_SET_PLAYER_VALUE: setPlayerValue(); break;
    case CHORE_ARRANGE_MEETING: arrangeMeeting(); break;
    case CHORE_STRUCTURE_SETTING: structureSetting(); break;
    case CHORE_LAUNCH_FLY: launchFly(); break;
    case CHORE_RECALL_PEEP: recallPeep(); break;
    case CHORE_MOVE_STRUCTURE: moveStructure(); break;
    case CHORE_PEEP_SETTING: executePeepSetting(); break;
    case CHORE_SOCIAL_CHOICE: socialChoice(); break;
    case CHORE_PLAYER_SETTING: playerSetting(); break;
    case CHORE_TUTORIAL_STEP: tutorialStep(); break;
    default: break;
    }
}
