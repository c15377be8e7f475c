// The bridge's drawing: the gauges and their trend arrows, the buttons and
// the page shown. Everything here reads the local player's records; the
// figures come from bridge_screen.cpp.
#include <cstdint>
#include <cstdio>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/presentation_random.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "platform/clock.h"
#include "screens/bridge_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_statistics.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GREEN = 0x40E040;
constexpr uint32_t GREY = 0x909090;
// Section of the string table that text() and title() are mostly given here; pages that borrow a
// string from elsewhere name its section directly.
constexpr int32_t TEXT = 248;
constexpr int32_t LOGO_CHANNEL = 5;
constexpr int32_t SET_STATUS = 313;
constexpr int32_t SET_SURVEY_STATUS = 821;
constexpr int32_t SET_SURVEY_ICONS = 836;
constexpr int32_t SET_SURVEY_ICONS_LIT = 837;
constexpr int32_t SET_GAUGE_AIR = 845;
constexpr int32_t SET_GAUGE_POWER = 859;
constexpr int32_t SET_FALL_A = 855;
constexpr int32_t SET_FALL_B = 856;
constexpr int32_t SET_RISE_A = 857;
constexpr int32_t SET_RISE_B = 858;
constexpr int32_t SET_GOODS = 872;
constexpr int32_t SET_STARS = 314;
constexpr int32_t SET_FACES = 841;
constexpr int32_t SET_BUTTONS = 313;
constexpr int32_t BACKDROP_IMAGE = 1;
// Rows of a gauge's column between its reading and the top of the head.
constexpr int32_t GAUGE_HEAD_RISE = 81;
constexpr int32_t GAUGE_FOOT_ROWS = 31;
// An arrow grows one image every 7 ms, so its 49 images take 343 ms. The next arrow starts when
// the one before it is full.
constexpr uint32_t ARROW_STEP_MS = 7;
constexpr int32_t ARROW_STEPS = 49;
// The last arrow is given 56 steps instead of 49 before the animation counts as over. Three arrows
// end after 49 * 2 + 56 = 154 steps, or 1078 ms.
constexpr int32_t ARROW_END_STEPS = 56;
constexpr int32_t SURVEY_DONE = 500;

int32_t localPlayer() { return gMultiplayerManager.localPlayer; }

// May be null; the functions that call this check before they read the record.
PlayerRecord* localRecord() { return gGameSession.player(localPlayer()); }

void text(int32_t section, int32_t string, int32_t x, int32_t y, int32_t font = 19, uint32_t colour = WHITE) {
    gTextDrawer.drawTableString(section, string, x, y, 0, colour, font, 0);
}

void number(int32_t value, int32_t x, int32_t y, uint32_t colour = WHITE, int32_t font = 19) {
    gTextDrawer.drawNumber(value, x, y, 0, colour, font, 0, 0);
}

void title(int32_t string, int32_t x, int32_t y) { text(TEXT, string, x + 290, y + 53, 17); }

// Runs on each draw as a small state machine in logoStarted: 0 opens the first clip, 1 waits for
// it to end, and 2 means the looping clip has been started and nothing is left to do. If the first
// clip is not open at the next draw, the loop is started then, so a clip that failed to open does
// not hold it up.
void drawLogo(int32_t x, int32_t y) {
    BridgeScreen& b = gBridgeScreen;
    VideoPlayer& v = gVideoPlayer;
    if (b.logoStarted == 0) {
        b.logoStarted = 1;
        v.open(LOGO_CHANNEL, "corvane_logo_1.bik", VIDEO_END_CLOSE, 0, x + 203, y + 408, VIDEO_PASS_UNDER_INTERFACE);
    } else if (b.logoStarted == 1 && (!v.isOpen(LOGO_CHANNEL) || v.isFinished(LOGO_CHANNEL))) {
        b.logoStarted = 2;
        v.open(LOGO_CHANNEL, "corvane_logo_2.bik", VIDEO_END_LOOP, 0, x + 203, y + 408, VIDEO_PASS_UNDER_INTERFACE);
    }
}

void drawStatusPicture(int32_t x, int32_t y) {
    if (gBridgeScreen.page == BRIDGE_PAGE_SURVEY) {
        const uint32_t since = platform::nowMs() - gBridgeScreen.openedAt;
        // Thirty images of 60 ms each, a round of 1.8 seconds counted from openedAt. At 1850 ms,
        // 1850 / 60 = 30 and 30 % 30 = 0, so image 1 comes up again.
        drawSpriteEntry(SET_SURVEY_STATUS, static_cast<int32_t>(since / 60 % 30) + 1, x + 30, y + 410);
    } else {
        drawSpriteEntry(SET_STATUS, 3, x + 30, y + 410);
    }
}

// The survey page: running, or how long ago it finished, and its tallies.
void drawSurveyPage(int32_t x, int32_t y, const PlayerRecord& p) {
    const GameSession& s = gGameSession;
    if (p.surveyProgress < SURVEY_DONE) {
        text(TEXT, 133, x + 290, y + 53, 17);
        text(TEXT, 135, x + 290, y + 90);
        return;
    }
    text(TEXT, 134, x + 290, y + 53, 17);
    // The hour difference may be negative on its own; the days make up for it. Finished on day 3
    // at 22 and read on day 4 at 1, this is 24 + 1 - 22 = 3 hours.
    const int32_t hours = (s.tail.day - p.surveyDayStamp) * 24 + s.tail.hour - p.surveyHourStamp;
    const int32_t since = hours < 0 ? 0 : hours;
    text(TEXT, 136, x + 290, y + 90);
    if (since < 24) {
        number(since, x + 500, y + 90);
        text(TEXT, since == 1 ? 57 : 137, x + 540, y + 90);
    } else {
        // From 24 hours on the age is shown in whole days, rounded down: 47 hours read as 1 day,
        // with the singular string.
        number(since / 24, x + 500, y + 90);
        text(TEXT, since / 24 == 1 ? 56 : 138, x + 540, y + 90);
    }
    // Pairs of icon image and index into surveyTallies. The order here is the order on the page.
    constexpr int32_t ORDER[9][2] = {{1, 0}, {2, 17}, {3, 1}, {4, 2}, {5, 13}, {6, 10}, {7, 3}, {8, 18}, {9, 4}};
    int32_t shown = 0;
    for (const auto& entry : ORDER) {
        const int32_t tally = p.surveyTallies[entry[1]];
        if (tally <= 0) continue;
        // The place comes from the number of icons shown so far, not from the table row, so
        // skipped tallies leave no gap. Five go in a row: the sixth (shown = 5) starts the second
        // row at x + 300, y + 220.
        const int32_t cx = x + 300 + 90 * (shown % 5);
        const int32_t cy = y + 140 + 80 * (shown / 5);
        drawSpriteEntry(SET_SURVEY_ICONS, entry[0], cx, cy);
        drawSpriteEntry(SET_SURVEY_ICONS_LIT, entry[0], cx, cy);
        number(tally, cx + 20, cy + 50);
        ++shown;
    }
    if (shown == 0) text(TEXT, 139, x + 290, y + 140);
}

// Lists 21 courses with the faces of up to three living colonists who have some training in each.
// The roster is searched again for every course, and the search stops once three faces are drawn.
void drawTrainingPage(int32_t x, int32_t y, const PlayerRecord& p) {
    title(131, x, y);
    // Pairs of button image and training number. The number is 137 below the code getTrainingLevel
    // takes: {152, 18} asks for code 155.
    constexpr int32_t COURSES[21][2] = {{152, 18}, {153, 19}, {155, 23}, {156, 25}, {151, 17}, {154, 20}, {139, 1},
                                        {141, 7},  {143, 8},  {159, 2},  {157, 3},  {158, 4},  {140, 6},  {144, 5},
                                        {149, 15}, {145, 12}, {146, 11}, {147, 13}, {148, 14}, {142, 9},  {150, 16}};
    for (int32_t c = 0; c < 21; ++c) {
        // Three columns of seven, filled downwards: c = 9 is column 1, row 2, at x + 450, y + 174.
        const int32_t cx = x + 290 + 160 * (c / 7);
        const int32_t cy = y + 90 + 42 * (c % 7);
        drawSpriteEntry(SET_BUTTONS, COURSES[c][0], cx, cy);
        int32_t faces = 0;
        for (int32_t i = 0; i < ROSTER_SLOTS && faces < 3; ++i) {
            const PeepRecord* peep = p.roster[i] != 0 ? gPeepManager.peepInSlot(p.roster[i]) : nullptr;
            // A roster entry is a slot number plus a serial. The slot may hold a different peep by
            // now, so the serials must match before the record is taken for this colonist.
            if (peep == nullptr || peep->serial != p.rosterSerials[i] || peep->dead != 0) continue;
            const int32_t code = COURSES[c][1] + 137;
            if (peep->getTrainingLevel(code) <= 0) continue;
            const int32_t cast = peep->castId();
            if (cast < 1 || cast > 20) continue;
            // The faces' jitter is the interface's own: the simulation's
            // table would move on this machine alone.
            const int32_t jitter = static_cast<int32_t>(gPresentationRandom.next() % 10);
            // Each cast member has three images in a row here, so cast 4 starts at image 10. The
            // jitter of 0 to 9 pixels is drawn anew at each draw, which makes the faces shake.
            drawSpriteEntry(SET_FACES, 3 * (cast - 1) + 1, cx + 40 + 28 * faces + jitter, cy);
            ++faces;
        }
    }
}

void drawProductionPage(int32_t x, int32_t y) {
    title(50, x, y);
    const SessionTail& t = gGameSession.tail;
    int32_t row = 0;
    // One sample covers four hours, and the one for the current stretch counts too: at hour 9 this
    // is 9 / 4 + 1 = 3 samples.
    const int32_t todaySamples = t.hour / 4 + 1;
    for (int32_t k = 0; k < TRACKED_KINDS; ++k) {
        // drawGraphLegend uses the same test, so its row n is the same goods kind as row n here.
        // Change both together.
        if (t.producedTotals[k] == 0 || TRACKED_KIND_LIST[k] == 0) continue;
        const int32_t kind = TRACKED_KIND_LIST[k];
        const int32_t ry = y + 104 + 26 * row++;
        int64_t today = 0;
        int32_t at = t.producedHistoryIndex;
        for (int32_t n = 0; n < todaySamples && n < t.producedHistoryCount; ++n) {
            // The history is a ring and the index stands one past the newest sample, so it is
            // stepped back before reading. From 0 it wraps to the last place. The loop's second
            // limit keeps it from reading more samples than the history holds.
            at = at <= 0 ? HISTORY_RING_SAMPLES - 1 : at - 1;
            today += t.producedByKind[k][at];
        }
        drawSpriteEntry(SET_GOODS, 3 * kind - 2, x + 330, ry);
        number(static_cast<int32_t>(today), x + 400, ry);
        number(static_cast<int32_t>(t.producedTotals[k]), x + 480, ry);
        // No arrow when everything was produced today, since there is no earlier output to compare
        // with. Otherwise the arrow rises if today brought anything and falls if it did not.
        if (today != t.producedTotals[k]) drawSpriteEntry(today > 0 ? SET_RISE_A : SET_FALL_A, 1, x + 560, ry);
        if (gMouseInput.isInRect(x + 298, ry, 300, 26)) text(246, kind, x + 600, ry);
    }
    if (row == 0) text(TEXT, 120, x + 290, y + 104);
}

// Draws just the average mood. The colonists' faces are drawn by drawBridgeButton, one list row
// per button.
void drawColonistsPage(int32_t x, int32_t y) {
    text(TEXT, 132, x + 290, y + 320);
    number(averageRosterMood(localPlayer()), x + 500, y + 320);
    gTextDrawer.drawString("%", x + 540, y + 320, 0, WHITE, 19, 0, 0);
}

void drawFinancesPage(int32_t x, int32_t y, const PlayerRecord& p) {
    const GameSession& s = gGameSession;
    title(47, x, y);
    // The 64-bit operand on the left keeps the whole product in 64 bits, and the result is clamped
    // before it goes to number(), which takes 32. A wage rate of 3 with 20 colonists costs 3 * 20
    // * 5 = 300.
    const int64_t net = static_cast<int64_t>(gMissionManager.periodicGrant) -
                        static_cast<int64_t>(p.wageRate) * gPeepManager.countLivingColonists(localPlayer()) * 5;
    text(TEXT, 1, x + 290, y + 90);
    number(net < INT32_MIN ? INT32_MIN : (net > INT32_MAX ? INT32_MAX : static_cast<int32_t>(net)), x + 450, y + 90);
    text(49, 2, x + 520, y + 90);
    // Counts down a four-hour pay period: 3 hours after the last payday it shows 1, with the
    // singular string.
    const int32_t hours = 4 - p.hoursSincePayday;
    number(hours, x + 450, y + 112);
    text(TEXT, hours == 1 ? 57 : 137, x + 490, y + 112);
    // The table shows yesterday's figures, so it is left out on day 0.
    if (s.tail.day >= 1) {
        text(TEXT, 56, x + 290, y + 140);
        number(s.tail.day - 1, x + 350, y + 140);
        text(49, 5, x + 500, y + 140);
        text(49, 6, x + 600, y + 140);
        // Ledger row, then the section and string of its label: {4, 49, 2} shows moneyLedger[4]
        // under string 2 of section 49. The ledger's own order is not the order on the page.
        constexpr int32_t ROWS[7][3] = {{4, 49, 2}, {0, 49, 3}, {2, 49, 7}, {1, 248, 70},
                                        {6, 247, 11}, {5, 235, 113}, {3, 49, 4}};
        for (int32_t r = 0; r < 7; ++r) {
            const LedgerRow& row = s.tail.moneyLedger[ROWS[r][0]];
            const int32_t ry = y + 160 + 18 * r;
            text(ROWS[r][1], ROWS[r][2], x + 290, ry);
            number(row.incomeYesterday, x + 500, ry);
            number(row.expenseYesterday, x + 600, ry);
        }
    }
    gDraw2D.drawHistoryGraph(localPlayer(), 1, x + 440, y + 300, 309, 74, 0, 0x07E0);
    text(247, 17, x + 290, y + 340);
    // Scaled by 5 like the wages in the net figure above, but taken from the screen's setting and
    // not from the player's wageRate, so the two can differ.
    number(gBridgeScreen.wageSetting * 5, x + 345, y + 340);
    // Called on each draw of this page, so drawing it is not free of side effects.
    sendWageSetting();
}

// Reads gBridgeScreen.problems, which drawBridgeScreen must have computed for this draw before it
// calls here.
void drawConditionPage(int32_t x, int32_t y, const PlayerRecord& p) {
    const ProblemSummary& s = gBridgeScreen.problems;
    title(49, x, y);
    char line[64];
    text(TEXT, 127, x + 290, y + 100);
    std::snprintf(line, sizeof line, "%d%%", s.cleanliness);
    gTextDrawer.drawString(line, x + 600, y + 100, 0, WHITE, 19, 0, 0);
    text(TEXT, 128, x + 290, y + 130);
    std::snprintf(line, sizeof line, "%d%%", s.overgrowth);
    gTextDrawer.drawString(line, x + 600, y + 130, 0, WHITE, 19, 0, 0);
    text(TEXT, 129, x + 290, y + 160);
    // Shows the raw amount followed by its percentage. The doubled percent sign prints a single
    // one, and the buffer has ample room for two 32-bit numbers.
    std::snprintf(line, sizeof line, "%d (%d%%)", p.baseDamage, s.damage);
    gTextDrawer.drawString(line, x + 600, y + 160, 0, WHITE, 19, 0, 0);
    text(TEXT, 130, x + 290, y + 190);
    std::snprintf(line, sizeof line, "%d (%d%%)", p.baseMaintenance, s.maintenance);
    gTextDrawer.drawString(line, x + 600, y + 190, 0, WHITE, 19, 0, 0);
}

void drawTradePage(int32_t x, int32_t y, const PlayerRecord& p) {
    title(70, x, y);
    const TradeSelection& t = gBridgeScreen.trade;
    // A negative kind means nothing is selected. It must be ruled out before the kind is used as
    // an index below.
    if (t.kind < 0) return;
    text(246, t.kind, x + 290, y + 280);
    drawSpriteEntry(SET_GOODS, 3 * t.kind - 2, x + 290, y + 300);
    number(gStructureManager.countWarehouseStock(localPlayer(), t.kind), x + 360, y + 300, GREEN);
    const int32_t load = goodsKindRow(t.kind).unitsPerLoad;
    int32_t c = 0;
    int32_t k = -1;
    const StructureRecord* w =
        gStructureManager.structureAt(gStructureManager.findWarehouseSlotOfKind(localPlayer(), t.kind, &k));
    // What one sale would take: the content of a single warehouse slot, at most one load. With a
    // load of 20, a slot of 30 gives 20 and a slot of 7 gives 7. It can be 0 although the slot
    // lookup succeeded, and it can be less than the total stock drawn above.
    if (w != nullptr && k >= 0 && k < WAREHOUSE_SLOTS) c = w->slotCount[k] < load ? w->slotCount[k] : load;
    // Kinds below 14 have prices in the player's record, read as signed 16-bit values; the rest
    // use the fixed price of the goods table. Keeping them in 64 bits lets the count be multiplied
    // without overflow.
    const int64_t sell = t.kind < 14 ? static_cast<int16_t>(p.goodsPrices[t.kind].sell) : goodsKindRow(t.kind).sellPrice;
    const int64_t buy = t.kind < 14 ? static_cast<int16_t>(p.goodsPrices[t.kind].buy) : goodsKindRow(t.kind).buyPrice;
    if (t.canSell != 0) {
        if (c > 0) {
            number(c, x + 550, y + 317);
            text(TEXT, c == 1 ? 124 : 123, x + 580, y + 317);
            number(static_cast<int32_t>(c * sell), x + 680, y + 317);
        } else {
            text(TEXT, 125, x + 550, y + 317);
        }
    } else {
        text(49, 28, x + 550, y + 317);
    }
    if (t.canBuy != 0) {
        number(load, x + 550, y + 362);
        text(TEXT, load == 1 ? 124 : 123, x + 580, y + 362);
        number(static_cast<int32_t>(load * buy), x + 680, y + 362);
        text(TEXT, 1, x + 740, y + 362);
    }
}

}  // namespace

void drawReserveGauge(int32_t x, int32_t y, int32_t value, int32_t fullScale, int32_t variant) {
    const int32_t set = variant == 0 ? SET_GAUGE_AIR : SET_GAUGE_POWER;
    const int32_t h = reserveGaugeHeight(reserveGaugePoint(value, fullScale));
    // The column stands on the base line y and rises to the head's top at
    // y - h - 81, so that nothing of it reaches the status picture below.
    if (h <= 50) {
        // For heights 0 to 50 there is one finished image each, numbers 1 to 51.
        drawSpriteEntry(set, h + 1, x, y - h - GAUGE_HEAD_RISE);
    } else {
        drawSpriteEntry(set, 52, x, y - GAUGE_FOOT_ROWS);
        // Taller columns are built from a foot, one copy of the shaft image per row above 50, and
        // a head. At h = 60 the ten copies go from y - 31 up to y - 40, and the head is drawn at y
        // - 141, over the shaft's upper end.
        for (int32_t n = 0; n < h - 50; ++n) drawSpriteEntry(set, 53, x, y - GAUGE_FOOT_ROWS - n);
        drawSpriteEntry(set, 54, x, y - h - GAUGE_HEAD_RISE);
    }
    // Moves with the column, 11 rows below the top of the head.
    gTextDrawer.drawNumber(reserveGaugeNumber(value, fullScale), x + 70, y - h - 70, 0, WHITE, 19, 0, 0);
}

void drawTrendArrows(int32_t gauge, int32_t x, int32_t y, int32_t trend) {
    if (gauge < 0 || gauge >= BRIDGE_GAUGES) return;
    // Must come before the record is read: the number of arrows, their direction and the start
    // time below are taken from what it leaves in trends.
    setTrend(gauge, trend);
    BridgeTrend& t = gBridgeScreen.trends[gauge];
    // The sign of shown is the direction and its size the number of arrows, so -2 is two falling
    // arrows.
    const int32_t arrows = t.shown < 0 ? -t.shown : t.shown;
    if (arrows == 0) return;
    const bool rising = t.shown > 0;
    const int32_t set = rising ? (gauge == 0 ? SET_RISE_A : SET_RISE_B) : (gauge == 0 ? SET_FALL_A : SET_FALL_B);
    const int32_t steps = static_cast<int32_t>((platform::nowMs() - t.startTime) / ARROW_STEP_MS);
    // Once set, finished keeps all arrows at full size and the elapsed time no longer matters.
    if (t.finished == 0 && steps >= ARROW_STEPS * (arrows - 1) + ARROW_END_STEPS) t.finished = 1;
    for (int32_t n = 0; n < arrows; ++n) {
        // Arrow n starts 49 steps after arrow n - 1. At step 60 the first arrow is full, the
        // second is at image 11 and a third is not drawn yet.
        const int32_t grown = t.finished != 0 ? ARROW_STEPS : steps - ARROW_STEPS * n;
        if (grown <= 0) break;
        const int32_t frame = grown >= ARROW_STEPS ? ARROW_STEPS : grown;
        drawSpriteEntry(set, frame, x, rising ? y - 14 * n : y + 14 * n);
    }
}

void drawTourismRating(int32_t x, int32_t y, int32_t width) {
    const PlayerRecord* p = localRecord();
    if (p == nullptr) return;
    text(TEXT, 69, x, y, 7);
    constexpr int32_t LABELS[6] = {72, 76, 75, 73, 74, 80};
    // Overall rating, attraction score, score C, score A, score B, the word.
    const int32_t scores[6] = {p->structureScores[4], p->structureScores[1], p->structureScores[3],
                               p->structureScores[0], p->structureScores[2], p->structureScores[9]};
    for (int32_t r = 0; r < 6; ++r) {
        const int32_t ry = y + 50 + 30 * r;
        text(TEXT, LABELS[r], x, ry);
        // Clamped to 0 to 10 stars, so a score outside that range cannot run the row past its ten
        // places.
        const int32_t stars = scores[r] < 0 ? 0 : (scores[r] > 10 ? 10 : scores[r]);
        for (int32_t s = 0; s < stars; ++s)
            drawSpriteEntry(SET_STARS, r == 0 ? 133 : 134, x + width - 220 + 20 * s, ry);
    }
    text(TEXT, 77, x, y + 260);
    number(p->structureScores[5], x + width - 100, y + 260);
    text(TEXT, 78, x, y + 290);
    number(p->structureScores[6], x + width - 100, y + 290);
}

void drawBridgeButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    const bool hovered = (c.state & 1) != 0;
    BridgeScreen& b = gBridgeScreen;
    if (id <= -10 && id >= -21) {
        // Ids -10 to -21 are the twelve visible rows of the colonist list. With listScroll at 5,
        // id -13 shows index 8. Rows past the end of the list stay empty.
        const int32_t index = b.listScroll + (-10 - id);
        if (index >= b.colonistCount) return;
        const PeepRecord* peep = gPeepManager.peepInSlot(b.colonists[index]);
        // The slot may no longer hold a peep; cast 0 then falls outside 1 to 20 and no face is
        // drawn.
        const int32_t cast = peep != nullptr ? peep->castId() : 0;
        if (cast >= 1 && cast <= 20) drawSpriteEntry(SET_FACES, 3 * (cast - 1) + (hovered ? 2 : 1), c.x, c.y);
        return;
    }
    // The tall buttons reach under the gauges: there the gauges keep the hover.
    const bool tall = id == -25 || id == -9;
    // hoverBlocked is set by limitBridgeHover and matters to the tall buttons alone; the others
    // show their outline whenever they are hovered.
    if (hovered && !(tall && b.hoverBlocked != 0))
        gDraw2D.drawRectOutline(c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, 0xFFFF);
    // The image and the total below come from figures that drawBridgeScreen refreshes whichever
    // page is open.
    if (id == -3) drawSpriteEntry(SET_BUTTONS, 10 + b.problems.problem, c.x + 30, c.y + 10);
    if (id == -7) number(b.tradeValue.total, c.x + 10, c.y + 50);
}

void drawTradeTile(int32_t tile) {
    if (tile < 0 || tile >= TRADE_TILES) return;
    const CurrentControl& c = gCurrentControl;
    const int32_t kind = TRADE_TILE_KINDS[tile];
    const int32_t stock = gStructureManager.countWarehouseStock(localPlayer(), kind);
    const TradeSelection& t = gBridgeScreen.trade;
    // Three images per kind: normal, chosen, hovered. Kind 5 uses 13, 14 and 15. The selected kind
    // or a control with bit 2 set gets the chosen image even while the mouse is over it.
    int32_t frame = 3 * kind - 2;
    if (t.kind == kind || (c.state & 2) != 0) frame += 1;
    else if ((c.state & 1) != 0) frame += 2;
    drawSpriteEntry(SET_GOODS, frame, c.x, c.y);
    number(stock, c.x + 10, c.y + 70, GREEN);
}

void drawTradeButton(int32_t id) {
    const TradeSelection& t = gBridgeScreen.trade;
    if (t.kind < 0) return;
    // Id 4 buys and id 5 sells. A button whose trade is not possible is not drawn at all, instead
    // of being greyed.
    if ((id == 4 && t.canBuy == 0) || (id == 5 && t.canSell == 0)) return;
    drawCaptionButton(id);
}

void drawCaptionButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    // Id 2 starts a survey and disappears while the session does not allow one. For the other ids
    // the caption alone depends on the id, which is also its string number in section 239.
    if (id == 2) {
        const PlayerRecord* p = localRecord();
        if (p == nullptr || gGameSession.canStartSurvey(localPlayer()) == 0) return;
    }
    gDraw2D.drawPanelFrameDefault((c.state & 1) != 0 ? 2 : 1, c.x, c.y, c.width, c.height);
    gTextDrawer.drawTableString(239, id, c.x, c.y + 8, c.width, WHITE, 19, 0);
}

void drawGraphLegend(int32_t row) {
    const SessionTail& t = gGameSession.tail;
    int32_t n = 0;
    for (int32_t k = 0; k < TRACKED_KINDS; ++k) {
        if (t.producedTotals[k] == 0 || TRACKED_KIND_LIST[k] == 0) continue;
        // Counts the kinds that pass the test until it reaches the wanted row. A row past the last
        // of them draws nothing.
        if (n++ != row) continue;
        const CurrentControl& c = gCurrentControl;
        drawSpriteEntry(SET_GOODS, 3 * TRACKED_KIND_LIST[k] - 2, c.x, c.y);
        return;
    }
}

void limitBridgeHover(int32_t) {
    const DialogWindow& w = gMainDialogWindow;
    const int32_t mx = gMouseInput.x - w.shown.x;
    const int32_t my = gMouseInput.y - w.shown.y;
    // Works in window coordinates. The free area lies between x = 30 and x = 544, with its lower
    // left corner cut away in steps: (200, 400) is inside, (100, 400) is not.
    const bool outside = mx < 30 || mx > 544 || (my > 382 && mx < 177) || (my > 445 && mx < 261) ||
                         (my > 492 && mx < 283);
    gBridgeScreen.hoverBlocked = outside ? 1 : 0;
}

void drawBridgeScreen(int32_t x, int32_t y, int32_t, int32_t) {
    BridgeScreen& b = gBridgeScreen;
    PlayerRecord* p = localRecord();
    // Without a player record nothing is drawn, not even the backdrop.
    if (p == nullptr) return;
    // The whole screen's backdrop first: everything else stands on it.
    drawSpriteEntry(SET_STATUS, BACKDROP_IMAGE, x, y);
    drawLogo(x, y);
    drawStatusPicture(x, y);
    switch (b.page) {
    case BRIDGE_PAGE_SURVEY: drawSurveyPage(x, y, *p); break;
    case BRIDGE_PAGE_TRAINING: drawTrainingPage(x, y, *p); break;
    case BRIDGE_PAGE_PRODUCTION: drawProductionPage(x, y); break;
    default: break;
    }
    drawReserveGauge(x + 57, y + 390, p->airReserve, AIR_FULL_SCALE, 0);
    drawReserveGauge(x + 155, y + 390, p->powerReserve, POWER_FULL_SCALE, 1);
    drawTrendArrows(BRIDGE_GAUGE_POWER, x + 170, y + 83, powerTrend(localPlayer()));
    drawTrendArrows(BRIDGE_GAUGE_AIR, x + 72, y + 83, airTrend(localPlayer()));
    // Rebuilt on each draw, whatever the page, before the colonists page is drawn.
    rebuildBridgeColonists();
    if (b.page == BRIDGE_PAGE_COLONISTS) drawColonistsPage(x, y);
    if (b.page == BRIDGE_PAGE_FINANCES) drawFinancesPage(x, y, *p);
    // Must precede drawConditionPage, which reads it. It is computed on the other pages too,
    // because button -3 shows the problem on all of them.
    b.problems = computeProblemSummary(*p);
    if (b.page == BRIDGE_PAGE_CONDITION) drawConditionPage(x, y, *p);
    if (b.page == BRIDGE_PAGE_OBJECTIVES) gMissionManager.drawObjectiveList(x + 290, y + 80, 0, 0);
    if (b.page == BRIDGE_PAGE_TOURISM) drawTourismRating(x + 290, y + 53, 471);
    // Kept up to date for button -7, which shows the total independently of the open page.
    b.tradeValue = computeTradeValue(localPlayer());
    if (b.page == BRIDGE_PAGE_TRADE) drawTradePage(x, y, *p);
    if (b.page == BRIDGE_PAGE_EIGHT || b.page == BRIDGE_PAGE_NINE) {
        title(b.page == BRIDGE_PAGE_EIGHT ? 112 : 113, x, y);
        text(29, 1, x + 290, y + 90);
    }
}
