// The developer read-outs of the state checks (the sync overlay and the
// splinter box) and the chat lines over the game.
#include <cstdio>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "structures/structure_manager.h"

namespace {

// Text colours come in two forms here, rgbWord calls and plain words; both go to the drawer as
// they are.
constexpr uint32_t LABEL_COLOUR = rgbWord(255, 255, 255);
constexpr uint32_t VALUE_COLOUR = 0x80FF;
constexpr uint32_t SPLIT_COLOUR = rgbWord(255, 0, 0);
constexpr uint32_t CHAT_COLOUR = 0xB8EEFB;
constexpr uint32_t SHADOW_COLOUR = rgbWord(0, 0, 0);
constexpr int32_t OVERLAY_FONT = 18;
constexpr int32_t SUMS_FONT = 19;
constexpr int32_t HEADING_FONT = 17;
constexpr int32_t CHAT_FONT = 19;
constexpr int32_t LINE_STEP = 14;
constexpr int32_t CHAT_LINES = 4;
constexpr int32_t CHAT_SHADE_LEVEL = 16;
// Checksums are shown by their low 12 bits to keep the columns short, so the numbers run from 0 to
// 4095. A sum of 0x12345 shows as 0x345, that is 837. Two sums that look different do differ, but
// two that look alike may still differ in the higher bits.
constexpr uint32_t LOW_12_BITS = 0xFFF;

// One line of labels and values, each piece after the last.
class ReadoutLine {
public:
    // The start position never moves. started_ goes to the drawer as 0 with the first piece and as
    // 1 with every later one, which is how a piece is told apart from the start of a line. Both
    // drawing methods return the line itself, so that calls can be chained.
    ReadoutLine(int32_t x, int32_t y, int32_t font) : x_(x), y_(y), font_(font) {}
    ReadoutLine& label(const char* text, uint32_t colour = LABEL_COLOUR) {
        gTextDrawer.drawString(text, x_, y_, 0, colour, font_, started_, 0);
        started_ = 1;
        return *this;
    }
    ReadoutLine& value(int32_t v) {
        gTextDrawer.drawNumber(v, x_, y_, 0, VALUE_COLOUR, font_, started_, 0);
        started_ = 1;
        return *this;
    }

private:
    int32_t x_;
    int32_t y_;
    int32_t font_;
    int32_t started_ = 0;
};

// " p2:" before a present slot's value.
void slotLabel(ReadoutLine& line, int32_t slot) {
    // The four fixed bytes (blank, p, colon and terminator) leave room for four digits; snprintf
    // would cut a longer number instead of overrunning.
    char text[8];
    std::snprintf(text, sizeof text, " p%d:", static_cast<int>(slot));
    line.label(text);
}

// The place in the table is the category number, and the overlay reads entries 0 to 11 in two rows
// of six. A new category needs its label here at the same index as its sum, and the row loop
// widened with it.
constexpr const char* CATEGORY_LABELS[CHECKSUM_CATEGORIES] = {"CHI:",   "  STR:", "  VEG:",  "  TRI:",
                                                               "  PLA:", "GAM:",   "  LAY:",  "  FLY:",
                                                               "  MOAT:", "  TELE:", "  PIDI:", "  ZONE:"};
// Just categories 0 to 5 have a heading name. A split in a later category, such as 7, leaves the
// heading plain, though splitNoun still names its items below.
constexpr const char* SPLIT_NAMES[6] = {" - Chimps", " - Structures", " - Vegetation", " - Tribes", " - Players",
                                        " - Game elements"};

// The splinter box's lines for a category: "Total split X:  ", "First split X:  ".
const char* splitNoun(int32_t category) {
    // Categories 0, 1, 3 and 8, and a number outside the table, give null. The caller takes null
    // as the sign to stop after the plain item count.
    switch (category) {
    case 2: return "veg";
    case 4: return "players";
    case 5: return "elements";
    case 6: return "layers";
    case 7: return "flies";
    case 9: return "teleports";
    case 10:
    case 11: return "zones";
    default: return nullptr;
    }
}

}  // namespace

// Draws from the top down, with row as the one cursor that each block moves on by what it drew. It
// assigns no member, so showing or hiding it cannot change the state it reports. The last two
// parameters are unused.
void MultiplayerManager::drawSyncOverlay(int32_t x, int32_t y, int32_t, int32_t) {
    int32_t row = y;
    {
        // Beside the packets taken, those refused.
        uint32_t refused = 0;
        for (uint32_t n : refusedPackets) refused += n;
        ReadoutLine line(x, row, OVERLAY_FONT);
        line.label("Packets in: ").value(static_cast<int32_t>(chorePacketsReceived));
        line.label(" refused: ").value(static_cast<int32_t>(refused));
        line.label(" Chores used: ").value(choreWriteIndex()).label(" Adv: ");
        // Slots are listed here whether present or not, so a number's place in the list gives its
        // slot. The lines below skip absent slots and therefore need the slot label.
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s) line.label(" ").value(smallestArrivalMargin[s]);
    }
    row += LINE_STEP;
    {
        ReadoutLine line(x, row, OVERLAY_FONT);
        line.label("Timings ");
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
            if (isPlayerPresent(s)) {
                slotLabel(line, s);
                // A slot without a report holds -1 until updateGameTimeSpread puts this machine's
                // own tick in its place, so a value equal to ours need not come from the other
                // player.
                line.value(reportedTick[s]);
            }
    }
    row += LINE_STEP;
    // The relative time is negative when this machine is the slowest, positive when it leads the
    // slowest, and 0 when level. regulatedTicks sets it only while a session is open, so
    // afterwards the last value stays.
    ReadoutLine(x, row, OVERLAY_FONT)
        .label("Relative time: ")
        .value(displayedLead)
        .label(" Logical speed: ")
        .value(gGameMode.ticksThisFrame);
    row += LINE_STEP;
    {
        // Two lines are filled side by side, one slot at a time, which puts the same slots in the
        // same order on both. The tick below belongs to the sum above it.
        ReadoutLine sums(x, row, OVERLAY_FONT);
        ReadoutLine ticks(x, row + LINE_STEP, OVERLAY_FONT);
        sums.label("Crcs ");
        ticks.label("Crc times ");
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
            if (!isPlayerPresent(s)) continue;
            slotLabel(sums, s);
            sums.value(static_cast<int32_t>(checksumTotals[s] & LOW_12_BITS));
            slotLabel(ticks, s);
            ticks.value(checksumTicks[s]);
        }
    }
    // Two steps, because the sums and their ticks took a row each.
    row += 2 * LINE_STEP;
    if (resyncPhase != 0)
        ReadoutLine(x, row, HEADING_FONT).label("GAME SPLINTERED - Resyncing", SPLIT_COLOUR);
    else
        ReadoutLine(x, row, HEADING_FONT).label("Game in sync");
    row += 2 * LINE_STEP;
    {
        // A localPlayer outside 1 to PLAYER_SLOTS - 1 falls back to row 0, which keeps the index
        // into categorySums in range.
        const int32_t slot = localPlayer >= 1 && localPlayer < PLAYER_SLOTS ? localPlayer : 0;
        for (int32_t half = 0; half < 2; ++half) {
            ReadoutLine line(x, row, SUMS_FONT);
            // The first pass covers categories 0 to 5, the second 6 to 11.
            for (int32_t c = 6 * half; c < 6 * half + 6; ++c)
                line.label(CATEGORY_LABELS[c]).value(static_cast<int32_t>(categorySums[slot][c] & LOW_12_BITS));
            row += LINE_STEP;
        }
    }
    ReadoutLine(x, row, OVERLAY_FONT)
        .label("id_count: ")
        .value(static_cast<int32_t>(gGameMode.nextSerial))
        .label(" random no: ")
        .value(gRandomTable.mainValue);
    row += LINE_STEP;
    ReadoutLine(x, row, OVERLAY_FONT)
        .label("chore_latency: ")
        .value(choreLatency)
        .label(" num buildings: ")
        .value(gStructureManager.liveCount);
    row += LINE_STEP;
    ReadoutLine(x, row, OVERLAY_FONT).label("cl time_diff: ").value(lagEstimate);
    row += LINE_STEP;
    // The two request counters have no producer in this edition.
    ReadoutLine(x, row, OVERLAY_FONT).label("River/Birds Requests: ").value(0).label(", ").value(0);
}

// Shows the heading and the count in any case, then two more lines if the category has a noun.
// With a category of -1, for example, the heading stays plain and the box ends after the count.
void MultiplayerManager::drawSplinterBox(int32_t x, int32_t y, int32_t, int32_t) {
    int32_t row = y;
    {
        ReadoutLine line(x, row, HEADING_FONT);
        line.label("Splinter box ");
        if (shownSplitCategory >= 0 && shownSplitCategory < 6) line.label(SPLIT_NAMES[shownSplitCategory]);
    }
    row += LINE_STEP;
    ReadoutLine(x, row, OVERLAY_FONT).label("Total split data items:  ").value(shownSplitCount);
    const char* noun = splitNoun(shownSplitCategory);
    if (noun == nullptr) return;
    // The longest text, with "teleports", takes 24 characters and the terminator.
    char text[48];
    row += LINE_STEP;
    std::snprintf(text, sizeof text, "Total split %s:  ", noun);
    ReadoutLine(x, row, OVERLAY_FONT).label(text).value(shownSplitCount);
    row += LINE_STEP;
    std::snprintf(text, sizeof text, "First split %s:  ", noun);
    ReadoutLine(x, row, OVERLAY_FONT).label(text).value(shownSplitItem);
}

// The newest line stands at y and older ones go upwards. Expired entries are marked unused on the
// way, so drawing also changes the history.
void MultiplayerManager::drawChatLines(int32_t x, int32_t y, int32_t) {
    if (newestChat < 0 || newestChat >= CHAT_HISTORY_SLOTS) return;
    const uint32_t now = platform::nowMs();
    int32_t row = y;
    int32_t entry = newestChat;
    // Walks the ring backwards, from entry 0 to the last one. n counts the entries looked at, not
    // those drawn: an unused or expired entry uses up one of the four turns, and older entries are
    // not fetched to fill in.
    for (int32_t n = 0; n < CHAT_LINES; ++n, entry = entry == 0 ? CHAT_HISTORY_SLOTS - 1 : entry - 1) {
        ChatEntry& e = chatHistory[entry];
        if (e.used == 0) continue;
        // Gone for good once old, whether or not it was ever drawn.
        if (now - e.timeMs >= CHAT_LINE_MS) {
            e.used = 0;
            continue;
        }
        // Beyond the text and both names, the longer form adds five characters of punctuation and
        // the terminator, which the 8 spare bytes hold.
        char line[CHAT_TEXT_BYTES + 2 * PLAYER_NAME_BYTES + 8];
        if (e.recipientName[0] != 0)
            std::snprintf(line, sizeof line, "%s > %s: %s", e.senderName, e.recipientName, e.text);
        else
            std::snprintf(line, sizeof line, "%s: %s", e.senderName, e.text);
        // The width is summed from the separate pieces, with fixed allowances for margins and
        // punctuation. A sender of 40 pixels and a text of 100 give 152; a recipient of 30 makes
        // it 188.
        int32_t w = gTextDrawer.measureString(e.senderName, CHAT_FONT) + 12 + gTextDrawer.measureString(e.text, CHAT_FONT);
        if (e.recipientName[0] != 0) w += 6 + gTextDrawer.measureString(e.recipientName, CHAT_FONT);
        gDraw2D.shadeBox(x - 5, row - 4, x + w, row + 9, CHAT_SHADE_LEVEL);
        gTextDrawer.drawStringShadowed(line, x + 6, row, 0, CHAT_COLOUR, SHADOW_COLOUR, CHAT_FONT, 0, 0);
        // Reached only after a line was drawn, so skipped entries leave no gap.
        row -= LINE_STEP;
    }
}
