// The page runner: background, videos, the elements of the eight layers,
// the scroll texts and the screen fade.
#include <algorithm>
#include <cstring>

#include "app/display.h"
#include "app/frame_timer.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "ui/layout_manager.h"
#include "ui/sequence_player.h"
#include "ui/sequence_services.h"

namespace {

// Colours as the text drawer takes them.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return rgbWord(r, g, b); }

constexpr int32_t SCROLL_FONT = 17;
constexpr uint32_t SCROLL_COLOUR = rgb(177, 230, 108);
// A scroll's clock counts as just started when it reads more than this.
constexpr uint32_t SCROLL_CLOCK_LIMIT_MS = 1000000;
constexpr int32_t SCROLL_C_DELAY_MS = 15000;
constexpr int32_t SCROLL_C_BAND_HEIGHT = 184;
constexpr int32_t SOFT_EDGE_STEPS = 30;
// Shadows are drawn in the font five numbers up, which exists only for the
// glow and gradient fonts.
constexpr int32_t FIRST_FONT = 5;
// With the offset of 5, only element fonts 0 to 14 get a shadow.
constexpr int32_t LAST_FONT = 19;
constexpr int32_t SHADOW_FONT_OFFSET = 5;

struct TextColours {
    uint32_t main;
    uint32_t second;
    bool hasSecond;
};

TextColours textColours(int32_t colour) {
    switch (colour) {
    case 0: return {rgb(255, 0, 255), rgb(255, 200, 200), true};
    case 1: return {rgb(0, 0, 0), 0, false};
    case 3: return {rgb(0, 255, 0), rgb(0, 180, 0), true};
    case 4: return {rgb(0, 255, 255), rgb(0, 160, 220), true};
    default: return {rgb(255, 0, 255), 0, false};
    }
}

int32_t truncatedLevel(float level) {
    int32_t value = static_cast<int32_t>(level);
    return std::clamp(value, 0, 31);
}

// Draws a picture at a page position; the full-screen sizes are centred on
// the screen instead.
void drawPageImage(const SequenceServices& services, int32_t picture, int32_t x, int32_t y, int32_t level) {
    if (picture < 0) return;
    int32_t w = services.pictureWidth(services.context, picture);
    int32_t h = services.pictureHeight(services.context, picture);
    int32_t sx = gLayoutManager.originX + x;
    int32_t sy = gLayoutManager.originY + y;
    // These two sizes ignore the page position: 1024 x 768 in a 1280 x 1024 mode lands at 128,
    // 128. In a smaller mode the result is negative, and the picture then counts as not inside.
    if ((w == 1024 && h == 768) || (w == 1280 && h == 1024)) {
        sx = (gDisplay.modeWidth - w) / 2;
        sy = (gDisplay.modeHeight - h) / 2;
    }
    // In 64 bits: a picture's size may take all 31 bits.
    bool inside = sx >= 0 && sy >= 0 && static_cast<int64_t>(sx) + w <= gDisplay.modeWidth &&
                  static_cast<int64_t>(sy) + h <= gDisplay.modeHeight;
    services.drawPicture(services.context, picture, sx, sy, level, !inside);
}

// Moves a fade on by one frame; a finished fade-out frees the element.
void stepFade(SequenceElement& element, float perFrame) {
    // At a frameFactor of 1 and a perFrame of 1, a fade in from 31 takes 31 calls to fall below 1.
    float step = perFrame * FrameTimer::frameFactor;
    if (element.fade == SEQ_FADE_IN) {
        element.fadeLevel -= step;
        if (element.fadeLevel < SEQ_FADE_SHOWN) element.fade = SEQ_FADE_NONE;
    } else if (element.fade == SEQ_FADE_OUT) {
        element.fadeLevel += step;
        // A blank element has kind ELEMENT_FREE, so the slot is free again and nothing of the old
        // element can be read after this.
        if (element.fadeLevel > SEQ_FADE_HIDDEN) element = SequenceElement{};
    }
}

void drawPictureElement(const SequenceServices& services, SequenceElement& element) {
    int32_t picture = element.hoverPicture != -1 && sequenceMouseInside(element) ? element.hoverPicture : element.id;
    int32_t level = element.fade != SEQ_FADE_NONE ? truncatedLevel(element.fadeLevel) : -1;
    drawPageImage(services, picture, element.x, element.y, level);
    // Comes after the drawing, because the step may clear the element.
    stepFade(element, 1.0f);
}

void drawOneText(const SequenceServices& services, const SequenceElement& element, const char* text, uint32_t rgb,
                 int32_t font, int32_t level) {
    int32_t x = gLayoutManager.originX + element.x;
    int32_t y = gLayoutManager.originY + element.y;
    if (element.centred != 0) {
        services.drawString(services.context, SEQ_TARGET_DISPLAY, text, x, y, 1, rgb, font, level);
    } else {
        services.drawWrappedText(services.context, SEQ_TARGET_DISPLAY, text, x, y, element.width, rgb, font, level);
    }
}

void drawTextElement(const SequenceServices& services, SequenceElement& element) {
    // The fade below runs even for a line that doesn't exist, so such an element is still freed at
    // the end of its fade-out.
    if (element.id >= 0 && element.id < gSequence.textLineCount) {
        const char* text = gSequence.textLines[element.id];
        TextColours colours = textColours(element.colour);
        int32_t level = element.fade != SEQ_FADE_NONE ? truncatedLevel(element.fadeLevel) : 0;
        int32_t shadowFont = element.font + SHADOW_FONT_OFFSET;
        // The shadow goes first so that the main text lies over it; font 12, for example, has its
        // shadow in font 17.
        if (colours.hasSecond && shadowFont >= FIRST_FONT && shadowFont <= LAST_FONT) {
            drawOneText(services, element, text, colours.second, shadowFont, level);
        }
        drawOneText(services, element, text, colours.main, element.font, level);
    }
    // Half the speed of a picture's fade: a fade in from 31 takes 61 frames at a frameFactor of 1.
    stepFade(element, 0.5f);
}

void drawHotspotElement(const SequenceServices& services, const SequenceElement& element) {
    int32_t picture = element.id;
    if (sequenceMouseInside(element) && element.hoverPicture >= 0) picture = element.hoverPicture;
    drawPageImage(services, picture, element.x, element.y, -1);
}

// Goes through all elements once per layer, so higher layers cover lower ones and, within a layer,
// later slots cover earlier ones. An element whose layer isn't 0 to 7 is not drawn, and its fade
// does not move on either.
void drawElements(const SequenceServices& services) {
    for (int32_t layer = 0; layer < SEQUENCE_LAYERS; ++layer) {
        for (SequenceElement& element : gSequence.elements) {
            if (element.kind == ELEMENT_FREE || element.layer != layer) continue;
            switch (element.kind) {
            case ELEMENT_PICTURE: drawPictureElement(services, element); break;
            case ELEMENT_TEXT: drawTextElement(services, element); break;
            case ELEMENT_HOTSPOT: drawHotspotElement(services, element); break;
            default: break;
            }
        }
    }
}

// --- Scroll texts ----------------------------------------------------------

const char* lineText(int32_t line) {
    if (line < 0 || line >= gSequence.textLineCount) return "";
    return gSequence.textLines[line];
}

// Fills a column of the back buffer (back-buffer positions, rows 0 down to
// its last) with the background colour.
void clearScratch(int32_t x, int32_t width) {
    Surface16 back = gDisplay.backBufferSurface();
    if (back.pixels == nullptr) return;
    int32_t x1 = std::max(x, 0);
    int32_t x2 = std::min(x + width, back.width);
    // Starts at the surface's second row, which is row 0 for the scroll code; copyScratchRows adds
    // 1 for the same reason.
    for (int32_t row = 1; row < back.height; ++row) {
        uint16_t* line = back.pixels + static_cast<size_t>(row) * static_cast<size_t>(back.pitchPixels);
        std::fill(line + x1, line + x2, COLOUR_BLACK);
    }
}

// The column is cleared first so that nothing of an earlier text shows beside the new one.
int32_t renderScroll(int32_t scratchX, int32_t scratchWidth, int32_t textX, int32_t textY, int32_t boxWidth,
                     int32_t line) {
    const SequenceServices& services = sequenceServices();
    clearScratch(scratchX, scratchWidth);
    return services.drawWrappedText(services.context, SEQ_TARGET_BACK_BUFFER, lineText(line), scratchX + textX,
                                    textY, boxWidth, SCROLL_COLOUR, SCROLL_FONT, 0);
}

uint32_t scrollElapsed(const SequenceScroll& scroll) {
    // Unsigned subtraction stays right when the clock wraps. A start time slightly ahead of the
    // clock gives a huge number, which the limit turns into 0.
    uint32_t elapsed = platform::nowMs() - scroll.startTime;
    return elapsed > SCROLL_CLOCK_LIMIT_MS ? 0 : elapsed;
}

// Copies rows [r0, r1) of a scratch column to the screen, the top of the
// scratch at page row `top`.
void copyScratchRows(int32_t scratchX, int32_t width, int32_t r0, int32_t r1, int32_t pageX, int32_t top) {
    if (r1 <= r0) return;
    Surface16 screen = gDisplay.displaySurface();
    Surface16 back = gDisplay.backBufferSurface();
    if (screen.pixels == nullptr || back.pixels == nullptr) return;
    int32_t dx = gLayoutManager.originX + pageX;
    int32_t dy = gLayoutManager.originY + top + r0;
    // Row 0 of the back buffer is the surface's second row.
    blitRect(screen, DisplayRect{dx, dy, dx + width, dy + (r1 - r0)}, back,
             DisplayRect{scratchX, r0 + 1, scratchX + width, r1 + 1});
}

// Soft edges of a band: 30 steps of 2 rows at its top and at its bottom,
// from level 2 at the edge to 31 inside.
void shadeBandEdges(const SequenceServices& services, int32_t x, int32_t top, int32_t width, int32_t bottom) {
    int32_t sx = gLayoutManager.originX + x;
    int32_t st = gLayoutManager.originY + top;
    int32_t sb = gLayoutManager.originY + bottom;
    // Each edge takes 60 rows, so in the 184 rows of a scroll C band the middle 64 stay unshaded.
    // The boxes shade what is already on the screen, so the text rows have to be copied first.
    for (int32_t i = 0; i < SOFT_EDGE_STEPS; ++i) {
        int32_t level = 2 + i;
        services.shadeBox(services.context, sx, st + 2 * i, sx + width, st + 2 * i + 2, level);
        services.shadeBox(services.context, sx, sb - 2 * i - 2, sx + width, sb - 2 * i, level);
    }
}

void runScrollA(const SequenceServices& services) {
    // One row every 80 ms up to 580 rows, reached after 46.4 seconds; then the text stands still.
    // The top passed below is 20 - offset, which cancels the offset, so the 220-row window stays
    // at page rows 20 to 239 while the text moves through it.
    int32_t offset = std::min(static_cast<int32_t>(scrollElapsed(gSequence.scrollA) / 80), 580);
    copyScratchRows(SCROLL_A_SCRATCH_X, SCROLL_A_SCRATCH_WIDTH, offset, offset + 220, 20, 20 - offset);
    shadeBandEdges(services, 20, 20, SCROLL_A_SCRATCH_WIDTH, 240);
}

void runScrollB(const SequenceServices& services) {
    const SequenceScroll& scroll = gSequence.scrollB;
    // The text starts at the band's lower edge and rises one row every 44 ms. After 22 seconds it
    // has risen 500 rows, so top is 20, r0 is 60 and r1 is at most 500: the part between page rows
    // 80 and 520.
    int32_t top = 520 - static_cast<int32_t>(scrollElapsed(scroll) / 44);
    int32_t r0 = std::max(0, 80 - top);
    int32_t r1 = std::min(scroll.height, 520 - top);
    copyScratchRows(SCROLL_B_SCRATCH_X, SCROLL_B_SCRATCH_WIDTH, r0, r1, 400, top);
    shadeBandEdges(services, 400, 80, SCROLL_B_SCRATCH_WIDTH, 520);
}

bool languageIs(const SequenceServices& services, const char* name) {
    const char* language = services.textString(services.context, 6, 0);
    return language != nullptr && std::strcmp(language, name) == 0;
}

void runScrollC(const SequenceServices& services) {
    const SequenceScroll& scroll = gSequence.scrollC;
    bool upper = scroll.on == 1;
    // Signed, because the value is below zero during the delay. German text starts to move after
    // 12 seconds and French after 12.5, against 15 for the others.
    int64_t elapsed = static_cast<int64_t>(scrollElapsed(scroll)) - SCROLL_C_DELAY_MS;
    // The longer languages start sooner.
    if (languageIs(services, "german")) elapsed += 3000;
    else if (languageIs(services, "french")) elapsed += 2500;
    // Held at 0, the text stays 24 rows below the band's top: during the delay, and for good when
    // it is short.
    if (elapsed < 0 || scroll.shortText != 0) elapsed = 0;
    int32_t bandTop = upper ? 8 : 408;
    int32_t bandBottom = bandTop + SCROLL_C_BAND_HEIGHT;
    int32_t top = (upper ? 32 : 432) - static_cast<int32_t>(elapsed / 80);
    // After 8000 ms of movement the upper text has risen 100 rows: top is -68, so r0 is 76 and r1
    // at most 260, which keeps it within page rows 8 to 191.
    int32_t r0 = std::max(0, bandTop - top);
    int32_t r1 = std::min(scroll.height, bandBottom - top);
    bool sideSet = gSequence.scrollCSide != 0;
    // The two bands take opposite columns, and a set side swaps them: the upper band moves from 32
    // to 224 and the lower from 224 to 32.
    int32_t x = (upper && sideSet) || (!upper && !sideSet) ? 224 : 32;
    copyScratchRows(SCROLL_C_SCRATCH_X, SCROLL_C_SCRATCH_WIDTH, r0, r1, x, top);
    shadeBandEdges(services, x, bandTop, SCROLL_C_SCRATCH_WIDTH, bandBottom);
}

// --- Screen fade -------------------------------------------------------------

void runScreenFade(const SequenceServices& services) {
    Sequence& s = gSequence;
    if (s.screenFadeState == 0) return;
    int32_t level = std::clamp(static_cast<int32_t>(s.screenFadeLevel), 0, 32);
    bool wholeScreen = s.screenFadeState <= 2;
    if (wholeScreen) {
        services.shadeBox(services.context, 0, 0, gDisplay.modeWidth, gDisplay.modeHeight, level);
    } else {
        int32_t x = gLayoutManager.originX + s.fadeX;
        int32_t y = gLayoutManager.originY + s.fadeY;
        services.shadeBox(services.context, x, y, x + s.fadeWidth, y + s.fadeHeight, level);
    }
    // The whole screen fades at half the speed of a rectangle: from 0, at a frameFactor of 1, it
    // takes 63 frames to pass 31, against 32.
    float step = (wholeScreen ? 0.5f : 1.0f) * FrameTimer::frameFactor;
    if (s.screenFadeState == 1 || s.screenFadeState == 3) {
        s.screenFadeLevel += step;
        if (s.screenFadeLevel > 31.0f) s.screenFadeState = 0;
    } else {
        s.screenFadeLevel -= step;
        if (s.screenFadeLevel < 0.0f) {
            s.screenFadeState = 0;
            // Faded out to black, the page stays black.
            s.backgroundMode = 0;
        }
    }
}

}  // namespace

void clearScreenForDisplayMode(uint16_t colour) {
    Surface16 screen = gDisplay.displaySurface();
    if (screen.pixels == nullptr) return;
    for (int32_t row = 0; row < screen.height; ++row) {
        uint16_t* line = screen.pixels + static_cast<size_t>(row) * static_cast<size_t>(screen.pitchPixels);
        std::fill(line, line + screen.width, colour);
    }
}

// Draws the text once into its scratch column; the page passes then only copy rows from there, so
// the column must stay untouched while the scroll is on. The text starts at row 205 of a window
// 220 high, so its first line comes in at the bottom.
void startSequenceScrollA(int32_t line) {
    SequenceScroll& scroll = gSequence.scrollA;
    scroll.height = renderScroll(SCROLL_A_SCRATCH_X, SCROLL_A_SCRATCH_WIDTH, 15, 205, 525, line);
    scroll.startTime = platform::nowMs();
    scroll.on = 1;
}

void startSequenceScrollB(int32_t line) {
    SequenceScroll& scroll = gSequence.scrollB;
    scroll.height = renderScroll(SCROLL_B_SCRATCH_X, SCROLL_B_SCRATCH_WIDTH, 5, 5, 340, line) + 10;
    scroll.startTime = platform::nowMs();
    scroll.on = 1;
}

void startSequenceScrollC(int32_t band, int32_t line) {
    SequenceScroll& scroll = gSequence.scrollC;
    scroll.height = renderScroll(SCROLL_C_SCRATCH_X, SCROLL_C_SCRATCH_WIDTH, 4, 4, 536, line) + 10;
    // The limit is 184 rows with 30 to spare: a height of 153 stays still and 154 moves.
    scroll.shortText = scroll.height + 30 < SCROLL_C_BAND_HEIGHT ? 1 : 0;
    scroll.startTime = platform::nowMs();
    scroll.on = band == 2 ? 2 : 1;
}

// Draws the page from back to front, so the order of the calls decides what covers what. The fade
// comes last because it shades whatever is on the screen by then. Element and screen fades move on
// by one step per call, so a second call in the same frame would double their speed.
void runSequencePage() {
    const SequenceServices& services = sequenceServices();
    Sequence& s = gSequence;
    // Mode 1 with a negative picture falls back to black, as drawPageImage would draw nothing and
    // leave the old contents on the screen.
    if (s.backgroundMode == 1 && s.backgroundPicture >= 0) drawPageImage(services, s.backgroundPicture, 0, 0, -1);
    else clearScreenForDisplayMode(COLOUR_BLACK);
    services.updateVideos(services.context, SEQUENCE_VIDEO_PASS);
    drawElements(services);
    if (s.scrollA.on != 0) runScrollA(services);
    if (s.scrollB.on != 0) runScrollB(services);
    if (s.scrollC.on != 0) runScrollC(services);
    runScreenFade(services);
}
