// The developer's text block of the session (dialog 1): this machine's
// player and its requests, the meteor shower's centre and the settlement's
// condition. It only draws.
#include <cstdio>

#include "flies/fly_pool.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"

namespace {

constexpr int32_t OVERLAY_FONT = 18;
constexpr uint32_t LABEL_COLOUR = rgbWord(255, 255, 255);
constexpr uint32_t VALUE_COLOUR = 33023;

// Label and value are drawn at the same position; only the colour and the next-to-last argument
// differ.
void line(const char* label, const char* value, int32_t x, int32_t y) {
    TextDrawer& t = gTextDrawer;
    t.drawString(label, x, y, 0, LABEL_COLOUR, OVERLAY_FONT, 0, 0);
    t.drawString(value, x, y, 0, VALUE_COLOUR, OVERLAY_FONT, 1, 0);
}

}  // namespace

// Draws nothing when the local player has no record. The last two parameters are ignored.
void GameSession::drawDebugOverlay(int32_t x, int32_t y, int32_t, int32_t) {
    const int32_t local = gMultiplayerManager.localPlayer;
    const PlayerRecord* p = player(local);
    if (p == nullptr) return;
    // Shared by all rows, so each value is drawn before the next overwrites it. Two full 32-bit
    // numbers with a space need 24 bytes at most.
    char value[64];
    std::snprintf(value, sizeof value, "%d", static_cast<int>(local));
    line("player ", value, x, y + 14);
    std::snprintf(value, sizeof value, "%d", static_cast<int>(p->droidRequestCount));
    line("Droid Requests ", value, x, y + 42);
    // The shower belongs to the shared fly pool, not to the player.
    const MeteorShower& m = gFlyPool.meteorShower;
    std::snprintf(value, sizeof value, "%d %d", static_cast<int>(m.centreX), static_cast<int>(m.centreY));
    line("Meteor Storm Pos ", value, x, y + 56);
    // The figures are the condition's average, then its minimum, whatever the label says.
    std::snprintf(value, sizeof value, "%d %d", static_cast<int>(p->conditionAverage),
                  static_cast<int>(p->conditionMinimum));
    line("Damage ", value, x, y + 70);
    // This count is kept in the session, indexed by player, not in the player's record.
    std::snprintf(value, sizeof value, "%d", static_cast<int>(zeroPriorityCount[local]));
    line("Zero Pri Requests ", value, x, y + 84);
}
