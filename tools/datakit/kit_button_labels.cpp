// The words on the front end's sprite buttons. Their pictures are all the
// player has to tell one button from another before the hover hint shows,
// so each carries what it does in plain words, drawn into every frame in
// the kit's own glyphs.
#include <algorithm>

#include "content/control_sprite_items.h"
#include "kit_controls.h"
#include "kit_draw.h"

namespace datakit {

namespace {

struct ButtonLabel {
    int32_t item;
    const char* words;
    int32_t faceWidth;  // 0: the frame's
};

// The main screen's, the play screen's and the editor choice's buttons; the
// words follow the hover hints of each. The main screen places its row of
// buttons about 120 pixels apart and its credits button 86 pixels from the
// right edge: their faces are narrower than the frames.
constexpr ButtonLabel LABELS[] = {
    {32, "Exit", 100},  // quits on the main screen, leads back elsewhere
    {33, "Play", 116},        {34, "Tutorial", 116},     {35, "Options", 112}, {36, "Extras", 112},
    {37, "Credits", 84},      {38, "Skirmish", 0},       {39, "Campaigns", 0}, {40, "Network", 0},
    {41, "Load game", 0},     {42, "Map editor", 0},     {43, "Campaign editor", 0},
    {44, "Demo campaign", 0},
};

const ButtonLabel* labelOf(int32_t item) {
    for (const ButtonLabel& l : LABELS)
        if (l.item == item) return &l;
    return nullptr;
}

// The ink of a caption drawn alone: its coverage (0-31) per cell and the
// box it covers.
struct Ink {
    Cells coverage{1, 1, 0};
    int32_t left = 0, top = 0, right = -1, bottom = -1;
};

Ink inkOf(const char* words, int32_t size) {
    constexpr int32_t W = 400, H = 48;
    Cells drawn(W, H);
    drawCaption(drawn, words, W / 2, H / 2 + 6, size, false);
    Ink ink;
    ink.coverage = Cells(W, H, 0);
    ink.left = W;
    ink.top = H;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int32_t cell = drawn.v[static_cast<size_t>(y * W + x)];
            if (cell == support::CELL_CLEAR) continue;
            // The caption's red channel is its coverage.
            ink.coverage.set(x, y, (cell >> 10) & 31);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

int32_t blend(int32_t under, int32_t over, int32_t k) {
    auto channel = [&](int32_t shift) {
        const int32_t a = (under >> shift) & 31, b = (over >> shift) & 31;
        return (a * (31 - k) + b * k) / 31;
    };
    return rgb555(channel(10), channel(5), channel(0));
}

}  // namespace

const char* frontEndButtonWords(int32_t item) {
    const ButtonLabel* l = labelOf(item);
    return l == nullptr ? nullptr : l->words;
}

int32_t frontEndFaceWidth(int32_t item, int32_t frameWidth) {
    const ButtonLabel* l = labelOf(item);
    return l == nullptr || l->faceWidth <= 0 ? frameWidth : std::min(l->faceWidth, frameWidth);
}

Cells widenedTo(const Cells& image, int32_t width) {
    if (image.w >= width) return image;
    Cells out(width, image.h);
    for (int32_t y = 0; y < image.h; ++y)
        for (int32_t x = 0; x < image.w; ++x) out.set(x, y, image.v[static_cast<size_t>(y * image.w + x)]);
    return out;
}

void labelFrontEndButton(Cells& image, int32_t item, int32_t faceX, int32_t faceY, int32_t faceWidth,
                         int32_t faceHeight) {
    const char* words = frontEndButtonWords(item);
    if (words == nullptr) return;
    // The larger glyphs when the words fit clear of the cut corners.
    Ink ink = inkOf(words, 3);
    if (ink.right - ink.left + 1 > faceWidth - 24) ink = inkOf(words, 4);
    if (ink.right < ink.left) return;
    const int32_t w = ink.right - ink.left + 1, h = ink.bottom - ink.top + 1;
    const int32_t atX = faceX + (faceWidth - w) / 2 - ink.left;
    const int32_t atY = faceY + (faceHeight - h) / 2 - ink.top;
    // A lighter rim round the face, so that it reads as a raised button.
    const Cells face = image;
    auto clearAt = [&](int32_t x, int32_t y) {
        return x < 0 || y < 0 || x >= face.w || y >= face.h || face.v[static_cast<size_t>(y * face.w + x)] == support::CELL_CLEAR;
    };
    for (int32_t y = 0; y < face.h; ++y)
        for (int32_t x = 0; x < face.w; ++x)
            if (!clearAt(x, y) && (clearAt(x - 1, y) || clearAt(x + 1, y) || clearAt(x, y - 1) || clearAt(x, y + 1)))
                image.set(x, y, blend(face.v[static_cast<size_t>(y * face.w + x)], rgb555(20, 27, 31), 24));
    constexpr int32_t TEXT = rgb555(31, 31, 29);
    constexpr int32_t SHADOW = rgb555(1, 2, 5);
    // A dark shadow a pixel down and right, then the words over it.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t d = pass == 0 ? 1 : 0;
        for (int32_t y = ink.top; y <= ink.bottom; ++y)
            for (int32_t x = ink.left; x <= ink.right; ++x) {
                const int32_t k = ink.coverage.v[static_cast<size_t>(y * ink.coverage.w + x)];
                if (k < 8) continue;
                const int32_t px = atX + x + d, py = atY + y + d;
                if (px < 0 || py < 0 || px >= image.w || py >= image.h) continue;
                const int32_t under = image.v[static_cast<size_t>(py * image.w + px)];
                if (under == support::CELL_CLEAR) continue;  // words stay on the face
                image.set(px, py, blend(under, pass == 0 ? SHADOW : TEXT, k));
            }
    }
}

}  // namespace datakit
