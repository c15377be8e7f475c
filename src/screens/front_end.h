#pragma once
// What every front-end screen shares: the hover hint words, the decorative
// frame around a background narrower than the display, the work area's
// origin, the two button families and the answer to a feature this edition
// does not carry.
#include <cstdint>

// The text sections of the front end's button labels and hover hints.
constexpr int32_t FRONT_END_LABELS = 235;
constexpr int32_t MENU_LABELS = 74;
constexpr int32_t FRONT_END_HINTS = 194;
// Played once each time the hovered button changes.
constexpr int32_t HOVER_EFFECT = 167;
// "Not in this edition."
constexpr int32_t PHRASE_ABSENT_FEATURE = 406;

constexpr int32_t FRAME_NONE = 0;
constexpr int32_t FRAME_NARROW = 1;  // around a background narrower than 1024
constexpr int32_t FRAME_WIDE = 2;    // around one from 1024 up to 1279

struct FrontEndWords {
    // String of section 194 to show this frame; -1 none.
    int32_t hintIndex = -1;
    // The hint of the previous hover; 0 when nothing is hovered.
    int32_t lastHint = 0;
    int32_t frameKind = FRAME_NONE;
    int32_t framePicture = -1;
    // The screen's background: picture 0 once loaded, -1 when missing.
    int32_t backgroundPicture = -1;

    void reset() { *this = FrontEndWords{}; }
};

extern FrontEndWords gFrontEnd;

// The frame kind for a background of that width on a display size.
int32_t screenFrameKind(uint32_t displaySize, int32_t pictureWidth);
// Decides the frame for the picture and loads "frame_1280.tgx" as the next
// picture when one is needed.
void loadScreenFrame(int32_t picture);
void drawScreenFrame();

// Empties the picture list and loads the screen's background as picture 0
// (with the frame decision); the picture's number or -1 when it is missing.
int32_t loadScreenBackground(const char* name);
// Picture n centred on the whole display.
void drawCentredPicture(int32_t picture);
// The frame, then picture 0.
void drawScreenBackground();
// The display's centred-area origin into the layout manager.
void setWorkAreaOrigin();
void fillDisplayWithBackground();

// True while no other state has been requested.
bool frontEndSettled();
// True while the main dialog window shows nothing.
bool mainDialogEmpty();

// Text buttons of the front end (section 235) and of the menus (section 74).
void drawFrontEndTextButton(int32_t id);
void drawMenuTextButton(int32_t id);
// The label and frame of a text button; inactive draws frame style 1 with
// a grey label.
void drawTextButton(int32_t section, int32_t labelOffsetY, bool inactive);

// The hover rule of the sprite buttons: the hint index while the current
// control is under the mouse, then the sprite, then effect 167 once per
// change of hovered button. A hint of -1: the button has none.
void drawHintedSpriteButton(int32_t hint);

// What a button of a feature this edition does not carry does.
void sayFeatureAbsent();

void closeVideoChannels0To6();

// Reports a missing picture, video or page once per name on standard error.
void reportMissingOnce(const char* what, const char* name);
