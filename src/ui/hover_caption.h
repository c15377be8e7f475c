#pragma once
// The hover caption box: one short line beside the pointer on a darkened,
// outlined box, shared by the colonist panels and the structure dialogs.
#include <cstdint>

// Where a caption's text goes and the box drawn around it.
struct HoverCaptionPlace {
    int32_t textX = 0;
    int32_t textY = 0;
    int32_t boxX0 = 0;
    int32_t boxY0 = 0;
    int32_t boxX1 = 0;
    int32_t boxY1 = 0;
};

constexpr int32_t HOVER_CAPTION_OFFSET = 33;     // right of and below the pointer
constexpr int32_t HOVER_CAPTION_MARGIN = 5;      // the box around the text, and its distance to the edge
constexpr int32_t HOVER_CAPTION_TEXT_HEIGHT = 19;
constexpr int32_t HOVER_CAPTION_FONT = 18;
constexpr int32_t HOVER_CAPTION_SHADE = 16;

// Places a caption of textWidth pixels for a pointer at (pointerX, pointerY)
// on a screen of screenWidth x screenHeight: the box is moved back left and
// up so that it keeps the margin to the right and bottom edges, and never
// leaves the left and top ones.
HoverCaptionPlace placeHoverCaption(int32_t pointerX, int32_t pointerY, int32_t textWidth, int32_t screenWidth,
                                    int32_t screenHeight);

// Draws text in the caption box beside the mouse pointer on the current
// display mode; nothing for a null or empty text. Returns where it went.
HoverCaptionPlace drawHoverCaption(const char* text);

// The same for string (section, string) of the text table.
HoverCaptionPlace drawHoverCaptionString(int32_t section, int32_t string);
