#pragma once
// A test font on a recording double of the image store: font 15 with
// glyphs 10 pixels wide, blanks 5 and a line height of 16.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/sprite_set_names.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_recorder.h"

constexpr int32_t FAKE = 15;
constexpr int32_t FAKE_BASELINE = 12;
constexpr int32_t FAKE_LINE_HEIGHT = 16;
constexpr int32_t FAKE_BASE = SET_FONT_PLAIN * 1000 - 1;

class FakeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        // Installed after the reset, which puts the store's entry points back.
        recording.emplace();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[FAKE], SET_FONT_PLAIN, 0, 1, FAKE_BASELINE, FAKE_LINE_HEIGHT, 0,
                                  5);
    }

    std::vector<support::SpriteCall> glyphs() const { return recording->ofKind(support::SpriteCallKind::Glyph); }
    std::string drawn() const { return recording->glyphText(FAKE_BASE); }
    FontRecord* fake() { return &gTextDrawer.fonts[FAKE]; }

    std::optional<support::SpriteRecorder> recording;
};
