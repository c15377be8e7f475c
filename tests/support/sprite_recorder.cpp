/*
 * Turns each sprite or glyph draw into a SpriteCall appended to one list, so a test can inspect
 * what was drawn and in which order. The constructor installs free functions as the entry points
 * with the recorder's own address as their context, and the functions reach the recorder through
 * it. Widths and first image numbers are answered from the recorder's public fields, so a change
 * to those counts from the next query on.
 */
#include "support/sprite_recorder.h"

#include "gfx/gfx_manager.h"

namespace support {

namespace {

// The cast is valid because the constructor stores its `this` as the context passed to these
// functions.
SpriteRecorder& self(void* context) { return *static_cast<SpriteRecorder*>(context); }

void recordSprite(void* context, int32_t set, int32_t image, int32_t x, int32_t y) {
    SpriteCall c;
    c.kind = SpriteCallKind::Sprite;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    // Taken during the call, because the target is global state and may differ by the time a test
    // looks at the record.
    c.target = gGfxManager.target;
    self(context).calls.push_back(c);
}

void recordMasked(void* context, int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                  int32_t threshold) {
    SpriteCall c;
    c.kind = SpriteCallKind::Masked;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.maskSet = maskSet;
    c.maskImage = maskImage;
    c.level = threshold;
    c.target = gGfxManager.target;
    self(context).calls.push_back(c);
}

void recordTranslucent(void* context, int32_t set, int32_t image, int32_t x, int32_t y, int32_t level) {
    SpriteCall c;
    c.kind = SpriteCallKind::Translucent;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.level = level;
    c.target = gGfxManager.target;
    self(context).calls.push_back(c);
}

int32_t firstImage(void* context, int32_t set) {
    return self(context).setsLoaded ? SpriteRecorder::firstImageOf(set) : 0;
}

// An entry in widths wins over glyphWidth, even when it is 0.
int32_t width(void* context, int32_t imageNumber) {
    const SpriteRecorder& r = self(context);
    auto it = r.widths.find(imageNumber);
    return it != r.widths.end() ? it->second : r.glyphWidth;
}

void recordGlyph(void* context, int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                 uint16_t colour, int32_t level) {
    SpriteCall c;
    c.kind = SpriteCallKind::Glyph;
    c.image = imageNumber;
    c.x = x;
    c.y = y;
    c.drawMode = drawMode;
    c.lineHeight = lineHeight;
    c.colour = colour;
    c.level = level;
    c.target = gGfxManager.target;
    self(context).calls.push_back(c);
}

}  // namespace

// The old entry points are saved before the new ones go in. Recorders may nest, but must go in
// reverse order of creation, or a destructor would put back a context that no longer exists.
SpriteRecorder::SpriteRecorder() : previous_(spriteEntryPoints()) {
    SpriteEntryPoints e;
    e.context = this;
    e.drawSprite = recordSprite;
    e.drawSpriteThroughMask = recordMasked;
    e.drawSpriteTranslucent = recordTranslucent;
    e.firstImageNumber = firstImage;
    e.imageWidth = width;
    e.drawGlyphImage = recordGlyph;
    installSpriteEntryPoints(e);
}

SpriteRecorder::~SpriteRecorder() { installSpriteEntryPoints(previous_); }

std::vector<SpriteCall> SpriteRecorder::ofKind(SpriteCallKind kind) const {
    std::vector<SpriteCall> out;
    for (const SpriteCall& c : calls) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

std::string SpriteRecorder::glyphText(int32_t baseImage) const {
    std::string text;
    for (const SpriteCall& c : calls) {
        if (c.kind != SpriteCallKind::Glyph) continue;
        const int32_t glyph = c.image - baseImage;
        // Glyph 1 is the space and glyph 95 the '~'. With base 1000, image 1034 is glyph 34 and
        // gives 34 + 32 = 66, 'B'.
        text.push_back(glyph >= 1 && glyph <= 95 ? static_cast<char>(glyph + 32) : '?');
    }
    return text;
}

}  // namespace support
