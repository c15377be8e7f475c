// The session's word to the player: one line at the top of the screen for
// ten seconds (a departure, a map the other machine lacks, the end of the
// session), also on standard error.
#include <cstdio>

#include "app/display.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

constexpr uint32_t LINE_SHOWN_MS = 10000;
constexpr int32_t LINE_FONT = 18;
constexpr int32_t LINE_Y = 44;
constexpr int32_t WORK_AREA_WIDTH = 800;
constexpr uint32_t LINE_COLOUR = rgbWord(255, 255, 255);
constexpr uint32_t LINE_SHADOW = rgbWord(0, 0, 0);

}  // namespace

const char* sessionText(int32_t id) {
    if (id < 0 || id >= SESSION_TEXT_COUNT) return "";
    const char* text = gTextTable.getString(SESSION_TEXTS[id].section, SESSION_TEXTS[id].string);
    // A table without the line (an older data folder) still says something.
    return text[0] != '\0' ? text : SESSION_TEXTS[id].english;
}

void MultiplayerManager::postSessionLine(const char* text) {
    if (text == nullptr) return;
    platform::copyBounded(sessionLine, sizeof sessionLine, text);
    sessionLineMs = platform::nowMs();
    sessionLineShown = 1;
    std::fprintf(stderr, "nembrel: %s\n", sessionLine);
}

void MultiplayerManager::drawSessionLine() {
    if (sessionLineShown == 0) return;
    if (platform::nowMs() - sessionLineMs >= LINE_SHOWN_MS) {
        sessionLineShown = 0;
        return;
    }
    gTextDrawer.drawStringShadowed(sessionLine, gDisplay.originX, gDisplay.originY + LINE_Y, WORK_AREA_WIDTH,
                                   LINE_COLOUR, LINE_SHADOW, LINE_FONT, 0, 0);
}
