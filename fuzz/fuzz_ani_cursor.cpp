// The animated cursor reader against damaged and hostile files.
#include <string>

#include "app/cursor_file.h"
#include "fuzz_target.h"
#include "support/ani_writer.h"

// Returns 0 whether the file is read or refused. A refusal is a normal outcome, and only an
// accepted file whose parts disagree ends in a trap, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::CursorAnimation animation;
    std::string error;
    if (readAnimatedCursor(data, size, &animation, &error)) {
        // What a successful read hands on must hold together.
        for (const platform::CursorImage& image : animation.images) {
            // Both sides are widened before the multiplication, so the product is formed in
            // size_t. A 32 x 16 image must hold exactly 512 pixels.
            if (image.argb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) __builtin_trap();
            if (image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height) {
                __builtin_trap();
            }
        }
        for (const platform::CursorAnimation::Step& step : animation.steps) {
            // With two images only steps 0 and 1 pass; with no images, a single step already
            // traps.
            if (step.image >= animation.images.size()) __builtin_trap();
        }
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    support::AniLayout plain;
    plain.frames = {support::solidCursorFrame(32, 0xFF204060), support::solidCursorFrame(16, 0x80FFFFFF)};
    seeds.push_back(support::writeAniFile(plain));

    support::AniLayout stepped = plain;
    stepped.rates = {3, 6, 9};
    // Three steps over two frames, so the second frame is shown twice.
    stepped.sequence = {1, 0, 1};
    stepped.infoList = true;
    seeds.push_back(support::writeAniFile(stepped));

    support::CursorFrameLayout mono;
    mono.width = 8;
    mono.height = 8;
    mono.bitCount = 1;
    mono.palette = {0x000000, 0xFFFFFF};
    mono.pixels.assign(64, 1);
    mono.mask.assign(64, 0);
    // Copied once the mask and size are set, so that only depth, type, palette and pixels differ.
    support::CursorFrameLayout sixteen = mono;
    sixteen.bitCount = 4;
    sixteen.type = 1;
    sixteen.palette.assign(16, 0x336699);
    sixteen.pixels.assign(64, 7);
    support::AniLayout palettes;
    palettes.frames = {mono, sixteen};
    seeds.push_back(support::writeAniFile(palettes));
}
