// The program on the data kit, headless: the loading picture is shown and
// the loading bar advances over it, one step per sprite set, as presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/entry.h"
#include "app/interface_colours.h"
#include "content/glyph_map.h"
#include "content/sprite_set_names.h"
#include "content/structure_looks.h"
#include "data_kit.h"
#include "gfx/blend_table.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/landscape_theme.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/temp_dir.h"
#include "world/rebuild_frames.h"

namespace {

constexpr int32_t BAR_X = 102;
constexpr int32_t BAR_Y = 550;

// Watches every image the display shows.
struct PresentWatcher {
    platform::RecordingDisplayBackend recorder;
    void (*recordPresent)(void*, const uint16_t*, int, int, int, uint32_t, int, int) = nullptr;
    // The last image shown before the bar's first step.
    std::vector<uint16_t> beforeBar;
    int beforeBarWidth = 0;
    std::vector<int32_t> barWidths;     // COLOUR_PANEL pixels from the bar's start, per present
    std::vector<uint16_t> pictureSpot;  // a pixel the bar never covers, per present

    static PresentWatcher* active;

    static void present(void* context, const uint16_t* pixels, int width, int height, int pitch, uint32_t format,
                        int firstRow, int rowCount) {
        PresentWatcher& w = *active;
        w.recordPresent(context, pixels, width, height, pitch, format, firstRow, rowCount);
        const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<ptrdiff_t>(y) * (pitch / 2) + x]; };
        int32_t bar = 0;
        while (BAR_X + bar < width && at(BAR_X + bar, BAR_Y) == COLOUR_PANEL) ++bar;
        const bool barStarted = std::any_of(w.barWidths.begin(), w.barWidths.end(), [](int32_t b) { return b > 0; });
        if (bar == 0 && !barStarted) {
            w.beforeBarWidth = width;
            w.beforeBar.clear();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) w.beforeBar.push_back(at(x, y));
        }
        w.barWidths.push_back(bar);
        w.pictureSpot.push_back(at(400, 250));
    }

    platform::DisplayBackend backend() {
        platform::DisplayBackend b = recorder.backend();
        recordPresent = b.present;
        b.present = present;
        active = this;
        return b;
    }
};

PresentWatcher* PresentWatcher::active = nullptr;

TEST(LoadingScreen, TheProgramStartsOnTheDataKitShowingThePictureWithTheBarAdvancing) {
    support::resetGame();
    support::TempDir data, user;
    ASSERT_TRUE(datakit::writeDataKit(data.path()));
    // The picture as the kit wrote it, for the colours to expect.
    const std::vector<uint8_t> file = data.read("gfx/nb_loading_screen.tgx");
    ASSERT_GT(file.size(), 8u);
    const std::vector<int32_t> picture =
        support::decodeImageStream(StreamEncoding::Colour16, file.data() + 8, file.size() - 8, 800, 600);
    ASSERT_EQ(picture.size(), 800u * 600u);
    auto pictureAt = [&](int32_t x, int32_t y) {
        return convert555To565(static_cast<uint16_t>(picture[static_cast<size_t>(y) * 800 + x]));
    };

    CommandLine commandLine;
    commandLine.dataRoot = data.path();
    commandLine.userRoot = user.path();
    platform::FakeClock clock;
    clock.msStepPerRead = 1;
    // The run installs this clock; the guard puts the system clock back
    // before the fake one goes.
    platform::ScopedClock restoreClock(clock.source());
    platform::ScriptedEventSource events;
    events.addClose(STARTUP_SET_COUNT + 2);
    PresentWatcher watcher;
    const GamePlatform gamePlatform{events.source(), clock.source(), watcher.backend()};
    ASSERT_EQ(runGame(gamePlatform, commandLine), 0);

    // Before the bar moves the loading picture is shown, centred on the
    // 800 x 600 display.
    ASSERT_EQ(watcher.beforeBarWidth, 800);
    const uint16_t shownPixels[][2] = {{400, 250}, {5, 5}, {700, 100}, {200, 580}};
    const auto shown = [&](int32_t x, int32_t y) { return watcher.beforeBar[static_cast<size_t>(y) * 800 + x]; };
    for (const auto& p : shownPixels) EXPECT_EQ(shown(p[0], p[1]), pictureAt(p[0], p[1])) << p[0] << "," << p[1];
    // The bar's frame darkens the picture to level 20 inside its outline.
    EXPECT_EQ(shown(BAR_X, BAR_Y), gBlendTable.at(20, pictureAt(BAR_X, BAR_Y)));
    EXPECT_EQ(shown(96, 550), COLOUR_PANEL_DARK);
    EXPECT_EQ(shown(400, 558), COLOUR_PANEL_DARK);

    // Then the bar grows by n x 596 / (1020 + 80) for set n, shown at most
    // once per display frame, with the picture around it unchanged.
    std::vector<int32_t> loading;
    std::vector<uint16_t> spotWhileLoading;
    for (size_t i = 0; i < watcher.barWidths.size(); ++i)
        if (watcher.barWidths[i] > 0) {
            loading.push_back(watcher.barWidths[i]);
            spotWhileLoading.push_back(watcher.pictureSpot[i]);
        }
    ASSERT_GE(loading.size(), 10u);
    EXPECT_EQ(loading.front(), 1);  // set 1: a width of 0, its first column filled
    EXPECT_TRUE(std::is_sorted(loading.begin(), loading.end()));
    // The sets take it to 1020 of 1100 steps, the sound effects' load the
    // rest; from the first frame after start-up the logo sequence has the
    // screen, so the bar is last seen at the sets' end or beyond.
    constexpr int32_t SETS_END = STARTUP_SET_COUNT * 596 / (STARTUP_SET_COUNT + 80) + 1;
    EXPECT_TRUE(std::any_of(loading.begin(), loading.end(), [](int32_t w) { return w > 1 && w <= SETS_END; }));
    EXPECT_GE(loading.back(), SETS_END);
    EXPECT_LE(loading.back(), 596 + 1);
    const auto steps = std::unique(loading.begin(), loading.end()) - loading.begin();
    EXPECT_GE(steps, 10);
    EXPECT_TRUE(std::all_of(spotWhileLoading.begin(), spotWhileLoading.end(),
                            [&](uint16_t p) { return p == pictureAt(400, 250); }));
    // The kit held what start-up loads.
    EXPECT_GT(gGfxManager.setHead(SET_FONT_PLAIN).imageCount, 0);
    EXPECT_EQ(gTextDrawer.glyphsPerSize, GLYPH_MAP_HIGHEST);
    EXPECT_EQ(gTextTable.loaded, 1);
    EXPECT_EQ(gTextTable.language, LANGUAGE_ENGLISH);
    EXPECT_GT(gTextDrawer.measureString(gTextTable.getString(74, 2), 18), 0);
    EXPECT_EQ(gGfxManager.currentTheme, 1);
}

TEST(DataKit, ItsTextTableHasTheWholeLayoutOfTheGamesOwn) {
    const support::TempDir data;
    ASSERT_TRUE(datakit::writeDataKit(data.path()));
    const std::vector<uint8_t> file = data.read("nb.tex");
    EXPECT_EQ(file.size(), TEXT_FILE_BYTES);
    EXPECT_EQ(file.size(), 1000u + 602000u);
    ASSERT_TRUE(gTextTable.loadFromBytes(file.data(), file.size()));
    EXPECT_EQ(gTextTable.characterCount(), TEXT_CHARACTERS);
    EXPECT_STREQ(gTextTable.getString(LANGUAGE_SECTION, 0), "english");
    EXPECT_STREQ(gTextTable.getString(74, 6), "Text 74.6");
    EXPECT_STREQ(gTextTable.getString(74, 2), "Load game");
    EXPECT_STREQ(gTextTable.getString(249, 159), "Text 249.159");
    gTextTable.reset();
}

TEST(DataKit, EverySetItNamesLoadsWithWholeStreamsAndTheThemeFillsItsSlots) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_565);
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    gGfxManager.loadLandscapeTheme(1);
    const char* const* names = spriteSetNames();
    int32_t named = 0;
    for (int32_t s = 1; s <= STARTUP_SET_COUNT; ++s) {
        if (std::string(names[s]) == PLACEHOLDER_SET_NAME) continue;
        ++named;
        SCOPED_TRACE(names[s]);
        const SpriteSet& head = gGfxManager.setHead(s);
        ASSERT_GT(head.imageCount, 0);
        const SpriteFamily family = spriteFamily(head.kind);
        for (int32_t k = 0; k < head.imageCount; ++k) {
            const ImageEntry& e = gImageTables.images[gImageTables.setFirstImage[s] + k];
            ASSERT_NE(e.data, nullptr) << k;
            // Tiles are raw diamonds, not streams.
            if (family != SpriteFamily::None && s != SET_TILE_DATA && !isGroundTileSet(s) && !isStructureLookSet(s)) {
                ASSERT_TRUE(e.drawableAs(familyEncoding(family))) << k;
            }
        }
    }
    EXPECT_GE(named, 16);
    EXPECT_EQ(gGfxManager.setHead(SET_FONT_PLAIN).imageCount % 5, 0);
    for (const ThemeSet& t : THEME_SETS) EXPECT_GT(gGfxManager.setHead(t.slot).imageCount, 0) << t.slot;
    EXPECT_EQ(gGfxManager.setHead(255).imageCount, 8100);
}

}  // namespace
