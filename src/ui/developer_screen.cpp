#include "ui/developer_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "gfx/text_drawer.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

DeveloperScreenCounts gDeveloperScreen;

namespace {

enum ControlId : int32_t {
    OPEN_DIALOG = 1,
    REPEAT = 2,
    RIGHT_CLICK = 3,
    SCROLL = 4,
    QUIT = 5,
    CLOSE_DIALOG = 6,
    SOUND = 7,
};

// The sound button's effect (an interface click) and the advisor phrases
// it goes through.
constexpr int32_t SOUND_EFFECT_TYPE = 149;
constexpr int32_t SOUND_PHRASES[] = {528, 530, 531, 533, 231, 232, 233};

// Each press places the effect at the next of five points from the left of
// the view to its right, and says the next phrase.
void playDeveloperSound(int32_t press) {
    int32_t step = -20 + 10 * (press % 5);
    gSoundEffectManager.playAt(gMapView.referenceX + step, gMapView.referenceY - step, SOUND_EFFECT_TYPE);
    gSpeechManager.sayNow(SOUND_PHRASES[press % 7]);
}

// The screen paints plain rectangles straight into the display surface, so
// that it shows whatever the state of the sprite and text drawing.
uint16_t pack(int32_t r, int32_t g, int32_t b) {
    if (gDisplay.pixelFormat == 0x555) return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

void paint(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    if (gDisplay.displayPixels == nullptr) return;
    int32_t left = x < 0 ? 0 : x;
    int32_t top = y < 0 ? 0 : y;
    int32_t right = x + w > gDisplay.modeWidth ? gDisplay.modeWidth : x + w;
    int32_t bottom = y + h > gDisplay.modeHeight ? gDisplay.modeHeight : y + h;
    if (right <= left || bottom <= top) return;
    // The screen is painted whole every frame: the first row is filled and
    // copied into the others, which costs a fraction of filling each.
    const size_t width = static_cast<size_t>(gDisplay.modeWidth);
    uint16_t* first = gDisplay.displayPixels + static_cast<size_t>(top) * width + left;
    std::fill_n(first, right - left, colour);
    for (int32_t row = top + 1; row < bottom; ++row)
        std::memcpy(first + static_cast<size_t>(row - top) * width, first, static_cast<size_t>(right - left) * 2);
}

// Idle, hovered and pressed shades of a control.
uint16_t stateColour(int32_t base) {
    switch (gCurrentControl.state) {
    case 0: return pack(base, base, base + 30);
    case 1: return pack(base + 50, base + 50, base + 90);
    default: return pack(230, 230, 120);
    }
}

// The screen is ours, not the game's: its labels are not in the text table.
const char* buttonLabel(int32_t id) {
    switch (id) {
    case OPEN_DIALOG: return "Open a dialog";
    case REPEAT: return "Hold to repeat";
    case RIGHT_CLICK: return "Right-click here";
    case SOUND: return "Play a sound";
    case QUIT: return "Quit";
    default: return "";
    }
}

constexpr int32_t LABEL_FONT = 18;

// Text on a control, its middle at the control's.
void drawLabel(const char* text, int32_t x, int32_t y, int32_t height, uint32_t colour) {
    int32_t lineHeight = gTextDrawer.fonts[LABEL_FONT].lineHeight;
    gTextDrawer.drawString(text, x, y + (height - lineHeight) / 2, 0, colour, LABEL_FONT, 0, 0);
}

void drawButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    int32_t base = id == QUIT ? 90 : 70;
    paint(c.x, c.y, c.width, c.height, stateColour(base));
    paint(c.x + 4, c.y + 4, 12, c.height - 8, id == QUIT ? pack(200, 40, 40) : pack(40, 160, 60));
    drawLabel(buttonLabel(id), c.x + 24, c.y, c.height, rgbWord(251, 238, 184));
    // What the control has done so far, as marks to its right.
    int32_t marks = 0;
    uint16_t markColour = pack(111, 230, 108);
    switch (id) {
    case OPEN_DIALOG: marks = gDeveloperScreen.dialogOpens % 20; break;
    case REPEAT: marks = gDeveloperScreen.repeatSteps % 100; break;
    case RIGHT_CLICK:
        marks = gDeveloperScreen.rightClicks % 20;
        markColour = pack(230, 130, 60);
        break;
    case SOUND:
        marks = gDeveloperScreen.soundPresses % 20;
        markColour = pack(90, 170, 230);
        break;
    default: break;
    }
    int32_t step = id == REPEAT ? 4 : 12;
    for (int32_t i = 0; i < marks; ++i) paint(c.x + c.width + 10 + i * step, c.y + 10, step - 2, c.height - 20, markColour);
}

void pressButton(int32_t id) {
    switch (id) {
    case OPEN_DIALOG:
        ++gDeveloperScreen.dialogOpens;
        gMainDialogWindow.open(DEVELOPER_DIALOG_ID);
        break;
    case REPEAT: ++gDeveloperScreen.repeatSteps; break;
    case RIGHT_CLICK: ++gDeveloperScreen.rightClicks; break;
    case SOUND: playDeveloperSound(gDeveloperScreen.soundPresses++); break;
    case QUIT: gDisplay.quitRequest = 1; break;
    case CLOSE_DIALOG: gMainDialogWindow.close(); break;
    default: break;
    }
}

void scrollHandler(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    switch (op) {
    case 1:
        *minValue = 0;
        *maxValue = 100;
        *value = gDeveloperScreen.scrollValue;
        break;
    case 2:
    case 3: gDeveloperScreen.scrollValue = *value; break;
    case 5: *value -= 1; break;
    case 6: *value += 1; break;
    default: break;
    }
    if (op == 5 || op == 6) {
        if (*value < *minValue) *value = *minValue;
        if (*value > *maxValue) *value = *maxValue;
        gDeveloperScreen.scrollValue = *value;
    }
}

void drawScrollBar(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t dragging) {
    const CurrentControl& c = gCurrentControl;
    paint(c.x, c.y, c.width, c.height, pack(40, 40, 60));
    paint(c.x + thumbOffset, c.y, thumbLength, c.height, dragging != 0 ? pack(41, 117, 32) : pack(111, 230, 108));
}

void drawCloseBox(int32_t) {
    const CurrentControl& c = gCurrentControl;
    paint(c.x, c.y, c.width, c.height, gCurrentControl.state != 0 ? pack(250, 90, 90) : pack(170, 40, 40));
}

// The dialog's title strip and body, painted here as well as by the
// window's frame so that they show whatever sprite sets the data has. The
// bar follows the screen's scroll bar.
void drawDeveloperDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (gGameMode.isInGame()) return;
    paint(x, y - DIALOG_TITLE_HEIGHT, w, DIALOG_TITLE_HEIGHT, pack(123, 121, 123));
    paint(x, y, w, h - DIALOG_TITLE_HEIGHT, pack(25, 36, 46));
    drawLabel("Developer dialog", x + 10, y + 8, 20, rgbWord(251, 238, 184));
    paint(x + 10, y + 40, (gDeveloperScreen.scrollValue * (w - 20)) / 100, 8, pack(68, 113, 182));
    drawLabel("Drag me by the title strip;", x + 10, y + 60, 20, rgbWord(111, 230, 108));
    drawLabel("the red box closes me.", x + 10, y + 80, 20, rgbWord(111, 230, 108));
}

void enterDeveloperScreen() {}

void redrawDeveloperScreen() { gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY); }

// A line in each font, glow, gradient and plain, large to small.
void drawFontSamples() {
    int32_t y = gDisplay.originY + 60;
    const int32_t x = gDisplay.originX + 480;
    for (int32_t font = FIRST_FONT; font <= LAST_FONT; ++font) {
        gTextDrawer.drawNumber(font, x, y, 0, rgbWord(111, 230, 108), font, 0, 0);
        gTextDrawer.drawString(" Nembrel", x, y, 0, rgbWord(251, 238, 184), font, 1, 0);
        y += gTextDrawer.fonts[font].lineHeight * 3 / 4;
    }
}

void updateDeveloperScreen() {
    paint(0, 0, gDisplay.modeWidth, gDisplay.modeHeight, pack(10, 25, 36));
    drawFontSamples();
}

LayoutControl control(uint32_t op, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return drawnControl(op, x, y, w, h, id, pressButton, drawButton);
}

std::array<LayoutControl, 7> gScreenControls;
std::array<LayoutControl, 2> gDialogControls;
ScreenLayout gScreenLayout;
ScreenLayout gDialogLayout;
GameStateDef gState;
DialogDef gDialog;

}  // namespace

void registerDeveloperScreenState() {
    gState = GameStateDef{DEVELOPER_SCREEN_STATE, nullptr, enterDeveloperScreen, redrawDeveloperScreen,
                          updateDeveloperScreen};
    registerGameState(&gState);
}

ScreenLayout* buildDeveloperScreenLayout() {
    LayoutControl scroll;
    scroll.op = KIND_HORIZONTAL_SCROLL_BAR;
    scroll.x = 60;
    scroll.y = 260;
    scroll.w = 400;
    scroll.h = 24;
    scroll.valueHandler = scrollHandler;
    scroll.id = SCROLL;
    scroll.valueDraw = drawScrollBar;
    scroll.code = 24;
    scroll.style = STYLE_VALUE;
    gScreenControls = {
        control(KIND_BUTTON, 60, 60, 200, 40, OPEN_DIALOG),
        control(KIND_REPEAT_BUTTON, 60, 120, 200, 40, REPEAT),
        control(KIND_RIGHT_CLICK, 60, 180, 200, 40, RIGHT_CLICK),
        scroll,
        control(KIND_BUTTON, 700, 20, 80, 30, QUIT),
        control(KIND_BUTTON, 60, 420, 200, 40, SOUND),
        LayoutControl{},
    };
    gScreenLayout.build(gScreenControls.data());

    LayoutControl close = control(KIND_BUTTON, 290, 8, 20, 20, CLOSE_DIALOG);
    close.draw = drawCloseBox;
    gDialogControls = {close, LayoutControl{}};
    gDialogLayout.build(gDialogControls.data());
    return &gScreenLayout;
}

void registerDeveloperDialog() {
    gDialog = DialogDef{DEVELOPER_DIALOG_ID, DIALOG_CENTRED, DIALOG_CENTRED, 320, 200,
                        DIALOG_FILL | DIALOG_TITLE_STRIP | DIALOG_DRAGGABLE, 0, drawDeveloperDialog, &gDialogLayout,
                        nullptr};
    registerDialogDef(&gDialog);
}
