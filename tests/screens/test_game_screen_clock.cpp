// The clock and the day at the top right of the game screen: the hour's
// small ":oo" tail stands right after the hour's digits (not at the
// screen's left edge), and the day's label after the tail with the day's
// number after the label, at every display size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/display.h"
#include "content/sprite_set_names.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "screen_world.h"
#include "screens/in_game_screens.h"
#include "session/game_session.h"
#include "gfx/text_table.h"
#include "support/sprite_recorder.h"
#include "support/text_table_writer.h"
#include "ui/layout_manager.h"

namespace {

constexpr int32_t GLYPH_WIDTH = 9;
constexpr uint32_t TAIL_COLOUR = rgbWord(75, 163, 183);
constexpr uint32_t READOUT_COLOUR = rgbWord(115, 203, 223);
constexpr int32_t SECTIONS[] = {248};
// The day's label, "248:56" in the named table.
constexpr int32_t LABEL_GLYPHS = 6;

class GameScreenClock : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        quietMouse();
        recorder = std::make_unique<support::SpriteRecorder>();
        recorder->glyphWidth = GLYPH_WIDTH;
        const std::vector<uint8_t> table = support::buildNamedTextTable(SECTIONS, 160);
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        for (int32_t font : {18, 19})
            gTextDrawer.setFontRecord(&gTextDrawer.fonts[font], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
    }
    void TearDown() override { recorder.reset(); }

    std::unique_ptr<support::SpriteRecorder> recorder;
};

TEST_F(GameScreenClock, TheHourItsTailTheDaysLabelAndNumberStandInARow) {
    struct Case {
        uint32_t size;
        int32_t width, height, base;  // the money base from the layout's origin
        int32_t hour;
        int32_t hourEnd;  // past the last digit, from the base
    };
    // Below ten hours a "0" stands at 113 and the hour at 123; from ten on
    // the hour's two digits at 113.
    const Case cases[] = {
        {DISPLAY_800X600, 800, 600, 534, 7, 123 + GLYPH_WIDTH},
        {DISPLAY_1024X768, 1024, 768, 758, 7, 123 + GLYPH_WIDTH},
        {DISPLAY_1024X768, 1024, 768, 758, 18, 113 + 2 * GLYPH_WIDTH},
        {DISPLAY_1280X1024, 1280, 1024, 1014, 23, 113 + 2 * GLYPH_WIDTH},
    };
    PlayerRecord* player = gGameSession.player(gMultiplayerManager.localPlayer);
    ASSERT_NE(player, nullptr);
    player->credits = 12345;
    gGameSession.tail.day = 3;
    const uint16_t tail = gGfxManager.rgbToPixel(TAIL_COLOUR);
    const uint16_t readout = gGfxManager.rgbToPixel(READOUT_COLOUR);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at hour " << c.hour);
        gDisplay.displaySize = c.size;
        gDisplay.modeWidth = c.width;
        gDisplay.modeHeight = c.height;
        gGameSession.tail.hour = c.hour;
        recorder->clear();
        updateGameScreen();
        const int32_t base = gLayoutManager.originX + c.base;
        std::vector<int32_t> tailX, afterTail;
        for (const support::SpriteCall& g : recorder->ofKind(support::SpriteCallKind::Glyph)) {
            if (g.colour == tail) tailX.push_back(g.x);
            else if (g.colour == readout && !tailX.empty()) afterTail.push_back(g.x);
        }
        ASSERT_EQ(tailX.size(), 3u) << "\":oo\" is drawn";
        EXPECT_EQ(tailX[0], base + c.hourEnd) << "the tail starts right after the hour";
        EXPECT_EQ(tailX[2], base + c.hourEnd + 2 * GLYPH_WIDTH);
        // The label and the one digit of the day.
        ASSERT_EQ(afterTail.size(), static_cast<size_t>(LABEL_GLYPHS + 1));
        EXPECT_EQ(afterTail[0], base + 151) << "the day's label starts at 151";
        EXPECT_EQ(afterTail[LABEL_GLYPHS], base + 153 + LABEL_GLYPHS * GLYPH_WIDTH) << "the day's number after its label";
    }
}

}  // namespace
