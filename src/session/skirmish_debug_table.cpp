// The computer players' developer table (dialog 306): for each one that
// acts, its kind, credits, gas, the attacks it suffered, its threat and its
// war level. It only draws.
#include <cstdio>

#include "gfx/text_drawer.h"
#include "session/game_session.h"
#include "session/skirmish_detail.h"
#include "session/skirmish_players.h"

namespace {

constexpr int32_t TABLE_FONT = 18;
constexpr uint32_t TITLE_COLOUR = rgbWord(255, 255, 255);
constexpr uint32_t LINE_COLOUR = rgbWord(255, 255, 0);
constexpr int32_t LINE_HEIGHT = 24;
// Offsets from the table's left edge, one for each value in debugLine's order.
constexpr int32_t CELL_X[SKIRMISH_DEBUG_CELLS] = {6, 22, 42, 122, 202, 282, 362};

}  // namespace

// Returns the number of cells filled, or 0 with the cells untouched for a missing record, a person
// or a player standing down; drawDebugTable takes 0 as no line.
int32_t SkirmishPlayers::debugLine(int32_t player, SkirmishDebugCell* cells) const {
    const PlayerRecord* p = gGameSession.player(player);
    if (p == nullptr || player < skirmish::FIRST_PLAYER || p->playerKind == PLAYER_KIND_PERSON || p->standDown != 0)
        return 0;
    // Values and formats pair up by index. Cell 1 has only placeholders because it holds a word,
    // not a number: "fr" for the alien hive and "hu" for the other kinds, persons having been
    // turned away above.
    const int values[SKIRMISH_DEBUG_CELLS] = {player, 0, p->credits, p->gas, p->attacksSuffered, p->threat, p->warLevel};
    static constexpr const char* FORMATS[SKIRMISH_DEBUG_CELLS] = {"%d",     "",         "Cr:%d", "Gas:%d",
                                                                 "atak:%d", "threat:%d", "war:%d"};
    for (int32_t i = 0; i < SKIRMISH_DEBUG_CELLS; ++i) {
        cells[i].x = CELL_X[i];
        if (i == 1)
            std::snprintf(cells[i].text, sizeof cells[i].text, "%s",
                          p->playerKind == PLAYER_KIND_ALIEN_HIVE ? "fr" : "hu");
        else
            std::snprintf(cells[i].text, sizeof cells[i].text, FORMATS[i], values[i]);
    }
    return SKIRMISH_DEBUG_CELLS;
}

void SkirmishPlayers::drawDebugTable(int32_t x, int32_t y, int32_t, int32_t) {
    TextDrawer& t = gTextDrawer;
    t.drawString("Skirmish players", x + CELL_X[0], y, 0, TITLE_COLOUR, TABLE_FONT, 0, 0);
    int32_t lineY = y;
    for (int32_t n = skirmish::FIRST_PLAYER; n <= skirmish::LAST_PLAYER; ++n) {
        SkirmishDebugCell cells[SKIRMISH_DEBUG_CELLS];
        const int32_t count = debugLine(n, cells);
        if (count == 0) continue;
        // The line moves down only for a player that is shown, so no gaps appear: with y at 100
        // and only players 2 and 4 acting, their lines fall at 124 and 148.
        lineY += LINE_HEIGHT;
        for (int32_t i = 0; i < count; ++i)
            t.drawString(cells[i].text, x + cells[i].x, lineY, 0, LINE_COLOUR, TABLE_FONT, 0, 0);
    }
}
