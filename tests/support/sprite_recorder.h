#pragma once
// A recording double of the image store's sprite and glyph entry points:
// every draw is kept, and the fonts get glyph images of chosen widths, so
// panels, bars and text can be checked without sprite sets.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/sprite_entry_points.h"

namespace support {

enum class SpriteCallKind { Sprite, Masked, Glyph, Translucent };

struct SpriteCall {
    SpriteCallKind kind = SpriteCallKind::Sprite;
    int32_t set = 0;
    int32_t image = 0;  // image of the set; for glyphs the image number
    int32_t x = 0;
    int32_t y = 0;
    int32_t maskSet = 0;
    int32_t maskImage = 0;
    int32_t level = 0;  // threshold of masked draws, level of glyphs and translucent sprites
    int32_t drawMode = 0;
    int32_t lineHeight = 0;
    uint16_t colour = 0;
    int32_t target = 0;  // the graphics manager's target during the call
};

// Installs itself for its lifetime and puts the previous entry points back.
class SpriteRecorder {
public:
    SpriteRecorder();
    ~SpriteRecorder();
    SpriteRecorder(const SpriteRecorder&) = delete;
    SpriteRecorder& operator=(const SpriteRecorder&) = delete;

    std::vector<SpriteCall> calls;
    // Width of every glyph image not named in `widths`.
    int32_t glyphWidth = 10;
    std::map<int32_t, int32_t> widths;
    // While false every set is empty (its first image number is 0).
    bool setsLoaded = true;

    // Image 1 of set s is image number s * 1000.
    static int32_t firstImageOf(int32_t set) { return set * 1000; }

    std::vector<SpriteCall> ofKind(SpriteCallKind kind) const;
    // The characters of the recorded glyphs, read back from their image
    // numbers with a font's base image (ASCII glyphs only; others as '?').
    std::string glyphText(int32_t baseImage) const;
    void clear() { calls.clear(); }

private:
    SpriteEntryPoints previous_;
};

}  // namespace support
