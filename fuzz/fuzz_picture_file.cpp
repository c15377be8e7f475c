// Pictures from outside: a ".tgx" file that loads must draw clipped,
// unclipped and translucent anywhere without touching memory outside the
// pool's copy or the targets; one that does not load changes nothing.
//
// Input: byte 0 and 1 the x and y (signed); the rest is the file.
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "gfx/gfx_manager.h"
#include "gfx/picture_file.h"
#include "gfx/pixel_format.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace {

struct Targets {
    support::TempDir data;
    support::TempDir user;
    support::TestSurface display{48, 30, 48, 0, 0};
    support::TestSurface back{64, 40, 64, 1, 1};
    Targets() {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setBackBufferClipRows(0, back.height);
        gGfxManager.setScreenClipRows(0, display.height);
        gGfxManager.setScreenClip(-5, -5, 40, 50);
    }
};

Targets& targets() {
    static Targets t;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Targets& t = targets();
    const int32_t x = static_cast<int8_t>(data[0]) / 2;
    const int32_t y = static_cast<int8_t>(data[1]) / 2;
    const std::vector<uint8_t> file(data + 2, data + size);
    PictureSize checked;
    const bool valid = checkPictureFile(file.data(), file.size(), &checked);
    if (!t.data.write("gfx/fuzz.tgx", file)) return 0;
    platform::clearDirectoryCache();

    GfxManager& g = gGfxManager;
    g.pictureCount = 0;
    g.resetTopPictures();
    const int32_t bottom = g.loadPicture("fuzz.tgx");
    const int32_t top = g.loadPictureFromTop("fuzz.tgx");
    // The reader and the pool agree on what is a picture.
    if ((bottom >= 0) != valid || (top >= 0) != valid) __builtin_trap();
    if (!valid) return 0;
    for (int32_t n : {bottom, top}) {
        g.testPictureFlag(n);
        g.altTarget = TARGET_DISPLAY;
        g.drawPicture(n, x, y);
        g.drawPictureToAltTarget(n, x, y);
        g.altTarget = TARGET_BACK_BUFFER;
        g.drawPicture(n, x, y);
        g.drawPictureTranslucentToAltTarget(n, x, y, (x & 31));
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    const std::vector<int32_t> cells = {1, 2, -1, 4, 4, 4, 4, 4, 9, -1, -1, 7};
    for (auto [w, h] : {std::pair{4, 3}, {6, 2}, {12, 1}}) {
        const std::vector<uint8_t> file = support::writeTgx(w, h, cells);
        FuzzInput in = {static_cast<uint8_t>(w * 3), static_cast<uint8_t>(-h)};
        in.insert(in.end(), file.begin(), file.end());
        seeds.push_back(in);
    }
}
