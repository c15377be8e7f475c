/*
 * Holds the bridge dialog's shared state, gBridgeScreen, and the code that fills it, reacts to its
 * buttons and lays out its controls. openBridgeScreen seeds the state and opens the dialog, while
 * bridgeLayout builds one table of controls for all the pages and showPageControls hides those of
 * the pages not shown. Clicks arrive by control id in onBridgeButton, onTradeTile and
 * onTradeButton, which either change gBridgeScreen or ask for a game change by issuing a chore.
 * The figure functions turn player records and reserve histories into gauge heights, trends,
 * problem percentages and stock values.
 */
#include "screens/bridge_screen.h"

#include <array>

#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "platform/clock.h"
#include "screens/interface_clicks.h"
#include "screens/menu_draw.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

BridgeScreen gBridgeScreen;

// Indexed by tile position, so tile 3 stands for kind 16. The order also settles ties in
// computeTradeValue, where the earlier tile wins.
const int32_t TRADE_TILE_KINDS[TRADE_TILES] = {3, 4, 5, 16, 7, 8, 9, 6, 17, 19};

namespace {

constexpr int32_t GAUGE_POINTS = 2000;
constexpr int32_t GAUGE_NUMBER_MOST = 9999;
constexpr int32_t TREND_MOST = 5;
constexpr int32_t ACTIVITY_COLD_SLEEP = 297;
constexpr int32_t ACTIVITY_GONE = 299;
constexpr int32_t BRIEFING_STATE = 125;
constexpr int32_t TUTORIAL_BRIDGE_LOCK = 2;  // enable flag 3
constexpr int32_t TRADE_SELL = 0;
constexpr int32_t TRADE_BUY = 1;
constexpr int32_t SURVEY_START = 1;
constexpr int32_t STORED_PRICE_KINDS = 14;

int32_t localPlayer() { return gMultiplayerManager.localPlayer; }

bool tutorialRuns() { return gGameMode.tutorialRunning == 1; }

// Copies the words into the manager's shared argument buffer and zeroes the rest, so nothing from
// an earlier request goes out with this one. The list must not be longer than CHORE_REQUEST_WORDS,
// as the copy loop does not check.
void issue(int32_t type, std::initializer_list<uint32_t> words) {
    MultiplayerManager& m = gMultiplayerManager;
    int32_t n = 0;
    for (uint32_t w : words) m.choreArgs[n++] = w;
    for (; n < CHORE_REQUEST_WORDS; ++n) m.choreArgs[n] = 0;
    m.issueChore(type);
}

// Kinds 0 to 13 take the player's own stored price, read as a signed 16-bit number; other kinds,
// such as 16, 17 and 19 on the trade tiles, take the price of the goods table. The 64-bit result
// lets the caller multiply by a load without wrapping.
int64_t buyPrice(const PlayerRecord& p, int32_t kind) {
    return kind >= 0 && kind < STORED_PRICE_KINDS ? static_cast<int16_t>(p.goodsPrices[kind].buy)
                                                 : goodsKindRow(kind).buyPrice;
}

// Column 0 lists the kinds that can be bought and column 1 those that can be sold, as onTradeTile
// reads them. The count is held to 0 to 35 so that a bad value cannot run the scan past row 34.
bool inTradeList(int32_t kind, int32_t column) {
    const SessionTail& t = gGameSession.tail;
    const int32_t count = t.tradeListCount < 0 ? 0 : (t.tradeListCount > 35 ? 35 : t.tradeListCount);
    for (int32_t i = 0; i < count; ++i)
        if (t.tradeList[i][column] == kind) return true;
    return false;
}

// Averages the entries just before the cursor, newest first, wrapping at the start: with size 10,
// cursor 2 and 3 samples it reads entries 1, 0 and 9. More samples than the ring holds would count
// entries twice.
int32_t ringMean(const int32_t* ring, int32_t ringSize, int32_t cursor, int32_t samples) {
    if (ringSize <= 0 || samples <= 0) return 0;
    int64_t sum = 0;
    // The second modulo brings a negative cursor into range, as C++ keeps the sign of a remainder:
    // -1 in a ring of 10 becomes 9.
    int32_t at = ((cursor % ringSize) + ringSize) % ringSize;
    for (int32_t k = 0; k < samples; ++k) {
        at = at == 0 ? ringSize - 1 : at - 1;
        sum += ring[at];
    }
    return static_cast<int32_t>(sum / samples);
}

void showPage(int32_t page, int32_t phrase) {
    gSpeechManager.queuePhrase(phrase);
    gBridgeScreen.page = page;
}

// Tile ids run downward from -10, so with the list scrolled by 6, id -13 is tile 3 and picks
// colonist 9. Tiles past the end of the list do nothing.
void clickColonistTile(int32_t id) {
    BridgeScreen& b = gBridgeScreen;
    const int32_t index = b.listScroll + (-10 - id);
    if (index < 0 || index >= b.colonistCount) return;
    const int32_t peep = b.colonists[index];
    // The list holds slot numbers, not pointers, so the slot is looked up again before the dialog
    // is closed for it.
    if (gPeepManager.peepInSlot(peep) == nullptr) return;
    gMainDialogWindow.close();
    gInterfaceClicks.handlePeepClick(peep);
}

void startSurvey() {
    if (gGameSession.canStartSurvey(localPlayer()) == 0) return;
    issue(CHORE_PLAYER_SETTING, {SURVEY_START});
}

}  // namespace

// ---- Figures -------------------------------------------------------------------

int32_t reserveGaugePoint(int32_t value, int32_t fullScale) {
    if (fullScale <= 0) return 0;
    // Held to the scale before multiplying, so the result stays within 0 to 2,000: 90,000 of
    // 360,000 gives point 500.
    const int64_t held = value < 0 ? 0 : (value > fullScale ? fullScale : value);
    return static_cast<int32_t>(held * GAUGE_POINTS / fullScale);
}

// Joins five straight pieces that meet at points 10, 100, 250 and 750 with heights 10, 78, 148 and
// 218, ending at 268 for point 2,000. Low reserves get most of the bar: point 55 is 44 high, point
// 500 only 183. Changing one piece means changing its neighbours' start values too.
int32_t reserveGaugeHeight(int32_t v) {
    if (v < 10) return v;
    if (v < 100) return 10 + (v - 10) * 68 / 90;
    if (v < 250) return 78 + (v - 100) * 70 / 150;
    if (v < 750) return 148 + (v - 250) * 70 / 500;
    return 218 + (v - 750) * 50 / 1250;
}

int32_t reserveGaugeNumber(int32_t value, int32_t fullScale) {
    if (fullScale <= 0) return 0;
    // A damaged save's reserve times 2,000 would wrap 32 bits.
    const int64_t n = static_cast<int64_t>(value) * GAUGE_POINTS / fullScale;
    // Unlike the gauge point, the number may pass full scale: 720,000 of 360,000 shows 4,000. Only
    // the top is capped.
    if (n > GAUGE_NUMBER_MOST) return GAUGE_NUMBER_MOST;
    return static_cast<int32_t>(n);
}

int32_t reserveTrend(const int32_t* ring, int32_t ringSize, int32_t cursor, int32_t samples, int32_t current,
                     int32_t divisor, int32_t threshold) {
    if (current < threshold || divisor <= 0) return 0;
    const int32_t mean = ringMean(ring, ringSize, cursor, samples);
    const int64_t difference = static_cast<int64_t>(current) - mean;
    int64_t trend = difference / divisor;
    // A small difference still shows its direction: with divisor 75, 40 above the mean divides to
    // 0 and becomes 1, while 225 above gives 3.
    if (trend == 0 && difference != 0) trend = difference > 0 ? 1 : -1;
    if (trend > TREND_MOST) trend = TREND_MOST;
    if (trend < -TREND_MOST) trend = -TREND_MOST;
    return static_cast<int32_t>(trend);
}

// Compares with the mean of the last 25 samples; a difference of 375 or more reaches the full
// trend of 5.
int32_t airTrend(int32_t player) {
    const GameSession& s = gGameSession;
    if (player < 0 || player >= PLAYER_RECORDS) return 0;
    return reserveTrend(s.tail.airHistory[player], RESERVE_RING_SAMPLES, s.tail.airHistoryIndex, 25,
                        s.players[player].airReserve, 75, 180);
}

int32_t powerTrend(int32_t player) {
    // Answered before the player check, so during the tutorial even a player number out of range
    // gives 1.
    if (tutorialRuns()) return 1;
    const GameSession& s = gGameSession;
    if (player < 0 || player >= PLAYER_RECORDS) return 0;
    return reserveTrend(s.tail.powerHistory[player], RESERVE_RING_SAMPLES, s.tail.powerHistoryIndex, 20,
                        s.players[player].powerReserve, 120, 100);
}

ProblemSummary computeProblemSummary(const PlayerRecord& p) {
    ProblemSummary s;
    const int32_t litter = p.litterCount;
    // Halved in whole numbers, so 41 litter gives 80; beyond 201 litter the figure goes below
    // zero.
    s.cleanliness = 100 - litter / 2;
    s.overgrowth = p.vegetationScore / 2;
    // A player with no structures would divide by zero, so the figure stays 0; the upkeep figure
    // is guarded the same way.
    s.damage = p.structureCount != 0 ? p.baseDamage * 100 / p.structureCount : 0;
    s.maintenance = p.baseMaintenanceMax != 0 ? p.baseMaintenance * 100 / p.baseMaintenanceMax : 0;
    int32_t worst = s.cleanliness;
    s.problem = 0;
    // Each row pairs a problem code with its figure. Only a strictly larger figure replaces the
    // one held, so on a tie the earlier wins: cleanliness first, then overgrowth, damage and
    // maintenance.
    const int32_t order[3][2] = {{2, s.overgrowth}, {1, s.damage}, {3, s.maintenance}};
    for (const auto& candidate : order) {
        if (candidate[1] <= worst) continue;
        worst = candidate[1];
        s.problem = candidate[0];
    }
    s.average = (s.overgrowth - litter / 2 + 100 + s.damage + s.maintenance) / 4;
    return s;
}

TradeValue computeTradeValue(int32_t player) {
    TradeValue v;
    int32_t best = 0;
    int64_t total = 0;
    for (int32_t kind : TRADE_TILE_KINDS) {
        const int64_t value =
            static_cast<int64_t>(gStructureManager.countWarehouseStock(player, kind)) * goodsKindRow(kind).sellPrice;
        total += value;
        // With nothing of value in stock no kind passes this test, and the default kind 3 stands
        // with a total of 0.
        if (value > best) {
            best = static_cast<int32_t>(value);
            v.kind = kind;
        }
    }
    // Summed in 64 bits and capped, so a huge stock shows the largest 32-bit number instead of
    // wrapping to a negative one.
    v.total = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
    return v;
}

int32_t lastBridgeListOffset(int32_t count) {
    // Rounds the count up to whole rows of 6, then takes off the 12 tiles in view: 14 colonists
    // fill 3 rows, giving 18 - 12 = 6. Twelve or fewer give 0. The 5 is BRIDGE_LIST_STEP - 1 and
    // must follow it.
    const int32_t last = (count + 5) / BRIDGE_LIST_STEP * BRIDGE_LIST_STEP - BRIDGE_LIST_TILES;
    return last < 0 ? 0 : last;
}

void rebuildBridgeColonists() {
    BridgeScreen& b = gBridgeScreen;
    b.colonistCount = 0;
    const PlayerRecord* p = gGameSession.player(localPlayer());
    if (p != nullptr) {
        for (int32_t i = 0; i < ROSTER_SLOTS && b.colonistCount < BRIDGE_LIST_SLOTS; ++i) {
            const PeepRecord* peep = p->roster[i] != 0 ? gPeepManager.peepInSlot(p->roster[i]) : nullptr;
            // The serial must match as well as the slot, so a slot now held by a different peep is
            // not listed as the colonist the roster meant.
            if (peep == nullptr || peep->serial != p->rosterSerials[i] || peep->dead != 0) continue;
            if (peep->activity == ACTIVITY_COLD_SLEEP || peep->activity == ACTIVITY_GONE) continue;
            b.colonists[b.colonistCount++] = peep->slot;
        }
    }
    // The list may have shrunk since the last scroll, so the offset is pulled back; without a
    // player record both count and offset end at 0.
    const int32_t last = lastBridgeListOffset(b.colonistCount);
    if (b.listScroll > last) b.listScroll = last;
    if (b.listScroll < 0) b.listScroll = 0;
}

void sendWageSetting() {
    BridgeScreen& b = gBridgeScreen;
    // The wage buttons change only wageSetting, so several clicks between two calls send one chore
    // with the final value, and going up and back down sends none.
    if (b.wageSetting == b.wageSent) return;
    b.wageSent = b.wageSetting;
    // The record's two words mirror the bridge's copy for the local player;
    // no decision of the simulation reads them.
    if (PlayerRecord* p = gGameSession.player(localPlayer())) {
        p->wageSettingChosen = b.wageSetting;
        p->wageSettingSent = b.wageSent;
    }
    issue(CHORE_SET_PLAYER_VALUE, {static_cast<uint32_t>(localPlayer()), static_cast<uint32_t>(b.wageSetting)});
}

void setTrend(int32_t gauge, int32_t trend) {
    if (gauge < 0 || gauge >= BRIDGE_GAUGES) return;
    BridgeTrend& t = gBridgeScreen.trends[gauge];
    // An unchanged trend leaves the running animation alone, so repeated calls with the same value
    // do not restart it.
    if (t.shown == trend) return;
    t = BridgeTrend{trend, 0, platform::nowMs()};
}

// ---- Clicks --------------------------------------------------------------------

void onBridgeButton(int32_t id) {
    // Returns before consumeClicks, so during the tutorial the click is left unconsumed.
    if (tutorialRuns()) return;
    BridgeScreen& b = gBridgeScreen;
    bool handled = true;
    switch (id) {
    case -2: showPage(BRIDGE_PAGE_COLONISTS, 398); break;
    case -1: showPage(BRIDGE_PAGE_FINANCES, 399); break;
    case -7:
        // Clears the kind to -1, which makes onTradeButton ignore its buttons until a tile is
        // chosen.
        b.trade = TradeSelection{};
        showPage(BRIDGE_PAGE_TRADE, 401);
        break;
    case -5:
        gSpeechManager.queuePhrase(400);
        gGameMode.requestState(BRIEFING_STATE, 0);
        gVideoPlayer.closeAll();
        gSoundSystem.stopChannels3To8();
        gSoundSystem.stopEffects();
        break;
    case -3: showPage(BRIDGE_PAGE_CONDITION, 403); break;
    case -25: showPage(BRIDGE_PAGE_NINE, 397); break;
    case -9: showPage(BRIDGE_PAGE_EIGHT, 396); break;
    case -30: b.listScroll = b.listScroll - BRIDGE_LIST_STEP < 0 ? 0 : b.listScroll - BRIDGE_LIST_STEP; break;
    case -31: {
        const int32_t last = lastBridgeListOffset(b.colonistCount);
        // Moves one row and stops at the last offset: with 14 colonists, 0 goes to 6 and stays
        // there.
        b.listScroll = b.listScroll + BRIDGE_LIST_STEP > last ? last : b.listScroll + BRIDGE_LIST_STEP;
        break;
    }
    case -500:
        // Changes only the local setting; sendWageSetting passes it on.
        if (b.wageSetting < WAGE_SETTING_HIGHEST) ++b.wageSetting;
        break;
    case -501:
        if (b.wageSetting > WAGE_SETTING_LOWEST) --b.wageSetting;
        break;
    // Ids 28 and 29 swap between the two graph pages, each page carrying the button to the other.
    // They set the page directly, so no phrase is queued.
    case 28: b.page = BRIDGE_PAGE_PRODUCTION; break;
    case 29: b.page = BRIDGE_PAGE_TRAINING; break;
    case 2:
        if (b.page == BRIDGE_PAGE_SURVEY) startSurvey();
        break;
    default:
        // The twelve colonist tiles, BRIDGE_LIST_TILES in number; the range must grow with that
        // constant and keep clear of -25 and -30.
        if (id <= -10 && id >= -21) {
            clickColonistTile(id);
        } else {
            handled = false;  // -4, -6 and -8 stand without an action
        }
        break;
    }
    if (handled) gMouseInput.consumeClicks();
}

void onTradeTile(int32_t tile) {
    if (tutorialRuns() || tile < 0 || tile >= TRADE_TILES) return;
    const int32_t kind = TRADE_TILE_KINDS[tile];
    TradeSelection& t = gBridgeScreen.trade;
    const bool buy = inTradeList(kind, 0);
    const bool sell = inTradeList(kind, 1);
    gMouseInput.consumeClicks();
    if (buy || sell) {
        t = TradeSelection{kind, buy ? 1 : 0, sell ? 1 : 0};
    } else if (gStructureManager.countWarehouseStock(localPlayer(), kind) > 0) {
        t = TradeSelection{kind, 0, 0};
    }
}

void onTradeButton(int32_t id) {
    if (tutorialRuns()) return;
    const TradeSelection& t = gBridgeScreen.trade;
    const PlayerRecord* p = gGameSession.player(localPlayer());
    if (t.kind < 0 || p == nullptr) return;
    gMouseInput.consumeClicks();
    const uint32_t player = static_cast<uint32_t>(localPlayer());
    if (id == 4 && t.canBuy != 0) {
        const int32_t load = goodsKindRow(t.kind).unitsPerLoad;
        // The price is for one unit and a purchase is one whole load, so at 12 a unit and 10 units
        // a load the player needs 120 credits.
        const int64_t cost = buyPrice(*p, t.kind) * load;
        // A load of zero or less, or a negative stored price, would pass the credit test, so both
        // are refused before the chore is issued.
        if (load <= 0 || cost < 0 || p->credits < cost) return;
        issue(CHORE_TRADE_GOODS, {TRADE_BUY, player, static_cast<uint32_t>(t.kind), static_cast<uint32_t>(load)});
    } else if (id == 5 && t.canSell != 0) {
        issue(CHORE_TRADE_GOODS, {TRADE_SELL, player, static_cast<uint32_t>(t.kind), 0});
    }
}

// ---- Opening -------------------------------------------------------------------

void openBridgeScreen(int32_t page, int32_t resetTrends) {
    BridgeScreen& bridge = gBridgeScreen;
    const PlayerRecord* p = gGameSession.player(gMultiplayerManager.localPlayer);
    const int32_t wage = p != nullptr ? p->wageRate : 0;
    // Both words start equal, so sendWageSetting sends nothing until the player changes the wage.
    // The trade selection is not cleared here but by page button -7.
    bridge.wageSetting = wage;
    bridge.wageSent = wage;
    gMissionManager.collectObjectives();
    bridge.page = page;
    bridge.listScroll = 0;
    bridge.bridgeWord = 0;
    bridge.openedAt = platform::nowMs();
    bridge.logoStarted = 0;
    gMainDialogWindow.subState = 0;
    if (resetTrends != 0) resetTrendArrows();
    gMainDialogWindow.open(BRIDGE_DIALOG);
}

void resetTrendArrows() {
    const uint32_t now = platform::nowMs();
    // Marked as finished with trend 0, so nothing plays until setTrend receives a trend other than
    // 0, which starts the arrow afresh.
    for (BridgeTrend& trend : gBridgeScreen.trends) trend = BridgeTrend{0, 1, now};
}

// ---- The layout ----------------------------------------------------------------

namespace {

constexpr int32_t ALL_PAGES = -1;
// The add helper does not check this size. The table now uses 64 entries, 63 controls and the
// blank one that closes it, so 8 are left; count again when adding controls.
constexpr int32_t BRIDGE_CONTROLS = 72;

std::array<LayoutControl, BRIDGE_CONTROLS> gBridgeControls;
std::array<int32_t, BRIDGE_CONTROLS> gBridgeControlPages;
ScreenLayout gBridgeLayout;

// Only the common controls and those of the page shown take part.
void showPageControls(int32_t) {
    for (int32_t n = 0; n < BRIDGE_CONTROLS; ++n) {
        const int32_t page = gBridgeControlPages[n];
        if (page == ALL_PAGES) continue;
        // Tests the current page, so a click handler only has to set gBridgeScreen.page and the
        // layout need not be rebuilt.
        const bool shown = page == gBridgeScreen.page;
        gBridgeControls[n].hidden = shown ? 0 : 1;
    }
}

}  // namespace

ScreenLayout* bridgeLayout() {
    static bool built = false;
    // The table lives in static storage and is filled once; later calls return the same layout.
    if (built) return &gBridgeLayout;
    built = true;
    int32_t n = 0;
    // Writes both arrays at the same index, which is what lets showPageControls find the page of
    // each control.
    auto add = [&n](int32_t page, LayoutControl c) {
        gBridgeControlPages[n] = page;
        gBridgeControls[n++] = c;
    };
    add(ALL_PAGES, perFrameControl(showPageControls));
    add(ALL_PAGES, perFrameControl(limitBridgeHover));
    // Each row is the button id, x and y. The id is what onBridgeButton switches on.
    constexpr int32_t PAGE_BUTTONS[8][3] = {{-2, 297, 404}, {-1, 419, 404}, {-7, 540, 404}, {-4, 662, 404},
                                            {-8, 297, 485}, {-5, 419, 485}, {-3, 540, 485}, {-6, 662, 485}};
    for (const auto& b : PAGE_BUTTONS)
        add(ALL_PAGES, drawnControl(KIND_BUTTON, b[1], b[2], 109, 71, b[0], onBridgeButton, drawBridgeButton));
    add(ALL_PAGES, drawnControl(KIND_BUTTON, 81, 42, 81, 351, -25, onBridgeButton, drawBridgeButton));
    add(ALL_PAGES, drawnControl(KIND_BUTTON, 180, 42, 81, 351, -9, onBridgeButton, drawBridgeButton));
    // Two rows of six: tile 7 lands at x 369, y 184 with id -17, the numbering clickColonistTile
    // undoes.
    for (int32_t k = 0; k < BRIDGE_LIST_TILES; ++k)
        add(BRIDGE_PAGE_COLONISTS, drawnControl(KIND_BUTTON, 289 + 80 * (k % 6), k < 6 ? 53 : 184, 75, 126, -10 - k,
                                                onBridgeButton, drawBridgeButton));
    add(BRIDGE_PAGE_COLONISTS, drawnControl(KIND_BUTTON, 712, 330, 27, 27, -30, onBridgeButton, drawBridgeButton));
    add(BRIDGE_PAGE_COLONISTS, drawnControl(KIND_BUTTON, 742, 330, 27, 27, -31, onBridgeButton, drawBridgeButton));
    add(BRIDGE_PAGE_FINANCES, drawnControl(KIND_BUTTON, 385, 335, 36, 19, -500, onBridgeButton, drawBridgeButton));
    add(BRIDGE_PAGE_FINANCES, drawnControl(KIND_BUTTON, 385, 354, 36, 19, -501, onBridgeButton, drawBridgeButton));
    add(BRIDGE_PAGE_TRAINING, drawnControl(KIND_BUTTON, 650, 56, 112, 30, 28, onBridgeButton, drawCaptionButton));
    add(BRIDGE_PAGE_PRODUCTION, drawnControl(KIND_BUTTON, 650, 56, 112, 30, 29, onBridgeButton, drawCaptionButton));
    // The graph check boxes show the icon of the kind on their row. No graph
    // of a goods kind exists to choose, so they take no clicks.
    for (int32_t page : {BRIDGE_PAGE_TRAINING, BRIDGE_PAGE_PRODUCTION}) {
        for (int32_t k = 0; k < BRIDGE_GRAPH_BOXES; ++k)
            add(page, drawnControl(KIND_BUTTON, 298, 104 + 26 * k, 27, 27, k, nullptr, drawGraphLegend));
    }
    // The id is the plain tile index, which onTradeTile looks up in TRADE_TILE_KINDS. Five tiles
    // make a row, so tile 7 sits at x 480, y 178.
    for (int32_t k = 0; k < TRADE_TILES; ++k)
        add(BRIDGE_PAGE_TRADE, drawnControl(KIND_BUTTON, 290 + 95 * (k % 5), k < 5 ? 83 : 178, 90, 90, k, onTradeTile,
                                            drawTradeTile));
    // Sell, id 5, stands above buy, id 4.
    add(BRIDGE_PAGE_TRADE, drawnControl(KIND_BUTTON, 460, 312, 80, 27, 5, onTradeButton, drawTradeButton));
    add(BRIDGE_PAGE_TRADE, drawnControl(KIND_BUTTON, 460, 357, 80, 27, 4, onTradeButton, drawTradeButton));
    add(BRIDGE_PAGE_SURVEY, drawnControl(KIND_BUTTON, 650, 356, 112, 30, 2, onBridgeButton, drawCaptionButton));
    // The closing entry belongs to all pages, so showPageControls skips it and it stays blank.
    gBridgeControlPages[n] = ALL_PAGES;
    gBridgeControls[n] = LayoutControl{};
    gBridgeLayout.build(gBridgeControls.data());
    return &gBridgeLayout;
}
