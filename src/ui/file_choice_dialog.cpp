/*
 * Runs a modal file chooser on the game's own screen. run saves the state it will disturb, has
 * begin fill gFileChoiceDialog from the request, then loops over events, mouse input and drawing
 * until confirm or cancel changes result. The drawing and control callbacks are free functions
 * handed over in registerFileChoiceDialog, so they reach the dialog through that global and the
 * control being handled through gCurrentControl. A save's typed name lives in gTextEntryManager,
 * not in the dialog. registerFileChoiceDialog supplies the definition under the id that run opens,
 * so it has to come first.
 */
#include "ui/file_choice_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/surface_blit.h"
#include "app/window_proc.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "platform/keys.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"

FileChoiceDialog gFileChoiceDialog;

namespace {

enum ControlId : int32_t {
    LIST = 1,
    SCROLL = 2,
    OK = 3,
    CANCEL = 4,
};

constexpr int32_t TEXT_FONT = 19;
constexpr int32_t NAME_BOX_X = 64;
constexpr int32_t NAME_BOX_Y = 290;
constexpr int32_t NAME_BOX_WIDTH = 382;
constexpr int32_t NAME_BOX_HEIGHT = 22;
// How long the loop waits for an event before it draws again.
constexpr uint32_t FRAME_WAIT_MS = 16;

// The window is the chooser's own: it shows nothing else, and the three
// windows of the game keep what they show while it runs.
DialogWindow gChoiceWindow(4);

uint16_t pixel(uint32_t r, uint32_t g, uint32_t b) { return gDisplay.packRgb(r, g, b); }

// fillRect takes the last column and row as inclusive corners, hence the - 1: x 10 with width 2
// fills columns 10 and 11. An empty size is dropped, because its far corner would lie before the
// near one.
void box(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    if (w > 0 && h > 0) gDraw2D.fillRect(x, y, x + w - 1, y + h - 1, colour);
}

// A text drawn no wider than its room: cut at the last character that fits.
void drawFitted(const std::string& text, int32_t x, int32_t y, int32_t width, uint32_t colour) {
    // Measuring starts from the whole text and drops one character at a time, so a text that fits
    // costs one measurement. When not even one character fits, n reaches 0 and an empty string is
    // drawn.
    int32_t n = static_cast<int32_t>(text.size());
    while (n > 0 && gTextDrawer.measureStringN(text.c_str(), n, TEXT_FONT) > width) --n;
    const std::string shown = text.substr(0, static_cast<size_t>(n));
    gTextDrawer.drawString(shown.c_str(), x, y, 0, colour, TEXT_FONT, 0, 0);
}

// The position handed in lies below the title strip, so the strip's height is taken off the fill.
// The unnamed last parameter is not used.
void drawDialogBody(int32_t x, int32_t y, int32_t w, int32_t) {
    const FileChoiceDialog& d = gFileChoiceDialog;
    box(x, y, w, FILE_CHOICE_HEIGHT - DIALOG_TITLE_HEIGHT, pixel(25, 36, 46));
    drawFitted(d.title, x + 12, y + 6, w - 24, rgbWord(251, 238, 184));
    drawFitted(d.folder + d.pattern, x + 12, y + 24, w - 24, rgbWord(111, 230, 108));
    if (!d.save) return;
    gTextDrawer.drawString("Name", x + 12, y + NAME_BOX_Y + 3, 0, rgbWord(251, 238, 184), TEXT_FONT, 0, 0);
    box(x + NAME_BOX_X, y + NAME_BOX_Y, NAME_BOX_WIDTH, NAME_BOX_HEIGHT, pixel(10, 20, 28));
    const char* name = d.typedName();
    drawFitted(name, x + NAME_BOX_X + 4, y + NAME_BOX_Y + 3, NAME_BOX_WIDTH - 8, rgbWord(251, 238, 184));
    // The caret after the characters before it.
    const TextEntryManager& field = gTextEntryManager;
    // The caret belongs to the shared text manager, so it is held between 0 and the name's length
    // before it serves as a character count for measuring.
    const int32_t caret = std::clamp(field.caret[FILE_CHOICE_NAME_FIELD], 0, static_cast<int32_t>(std::strlen(name)));
    const int32_t cx = x + NAME_BOX_X + 4 + gTextDrawer.measureStringN(name, caret, TEXT_FONT);
    box(cx, y + NAME_BOX_Y + 3, 2, NAME_BOX_HEIGHT - 6, pixel(111, 230, 108));
    if (d.nameRefused != 0) {
        gTextDrawer.drawString("A file name holds no folder, no \"..\" and no control characters.", x + 12,
                               y + NAME_BOX_Y + 26, 0, rgbWord(235, 131, 87), TEXT_FONT, 0, 0);
    }
}

void drawList(int32_t) {
    const FileChoiceDialog& d = gFileChoiceDialog;
    const CurrentControl& c = gCurrentControl;
    box(c.x, c.y, c.width, c.height, pixel(10, 20, 28));
    const bool mouseInside = gMouseInput.isInRect(c.x, c.y, c.width, c.height);
    // Rows are windowed by top: with top 5, row 0 shows names[5]. The loop stops at the end of the
    // names, so a short list leaves the rest as plain background.
    for (int32_t row = 0; row < FILE_CHOICE_ROWS; ++row) {
        const int32_t index = d.top + row;
        if (index >= static_cast<int32_t>(d.names.size())) break;
        const int32_t ry = c.y + row * FILE_CHOICE_ROW_HEIGHT;
        // The selection is tested first, so a selected row keeps its colour while the mouse is
        // over it.
        if (index == d.selected) box(c.x, ry, c.width, FILE_CHOICE_ROW_HEIGHT, pixel(68, 113, 182));
        else if (mouseInside && gMouseInput.y >= ry && gMouseInput.y < ry + FILE_CHOICE_ROW_HEIGHT)
            box(c.x, ry, c.width, FILE_CHOICE_ROW_HEIGHT, pixel(40, 60, 80));
        drawFitted(d.names[static_cast<size_t>(index)], c.x + 6, ry + 2, c.width - 12, rgbWord(251, 238, 184));
    }
    if (d.names.empty()) drawFitted("No files", c.x + 6, c.y + 2, c.width - 12, rgbWord(123, 121, 123));
}

void drawButton(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    const uint16_t face = c.state != 0 ? pixel(120, 120, 160) : pixel(70, 70, 100);
    box(c.x, c.y, c.width, c.height, face);
    const char* label = id == CANCEL ? "Cancel" : gFileChoiceDialog.save ? "Save" : "Open";
    const int32_t lineHeight = gTextDrawer.fonts[TEXT_FONT].lineHeight;
    // Half of the height left over goes above the text: a button 24 high with a line height of 16
    // starts its label 4 down.
    gTextDrawer.drawString(label, c.x, c.y + (c.height - lineHeight) / 2, c.width, rgbWord(251, 238, 184), TEXT_FONT, 0,
                           0);
}

// Shared by the list and both buttons, told apart by id. The scroll bar is absent because it
// reports through scrollHandler.
void pressControl(int32_t id) {
    FileChoiceDialog& d = gFileChoiceDialog;
    switch (id) {
    // The distance from the list's top gives the row shown, not the index in names: 65 pixels down
    // is 65 / 20 = row 3. clickRow adds top.
    case LIST: d.clickRow((gMouseInput.y - gCurrentControl.y) / FILE_CHOICE_ROW_HEIGHT); break;
    case OK: d.confirm(); break;
    case CANCEL: d.cancel(); break;
    default: break;
    }
}

// Answers the scroll bar through its pointers: ops 1 and 4 read range and position, 2 and 3 set
// the position, 5 and 6 step one row, and 7 gives the number of rows shown.
void scrollHandler(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    FileChoiceDialog& d = gFileChoiceDialog;
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = d.maxTop();
        *value = d.top;
        break;
    case 2:
    case 3: d.scrollTo(*value); break;
    case 5: d.scrollTo(d.top - 1); break;
    case 6: d.scrollTo(d.top + 1); break;
    case 7: *value = FILE_CHOICE_ROWS; break;
    default: break;
    }
    // After a step the clamped position is written back. With 15 names the last top is 3, so op 6
    // at 3 asks for 4 and reports 3.
    if (op == 5 || op == 6) *value = d.top;
}

void drawScrollBar(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t dragging) {
    const CurrentControl& c = gCurrentControl;
    box(c.x, c.y, c.width, c.height, pixel(40, 40, 60));
    box(c.x, c.y + thumbOffset, c.width, thumbLength, dragging != 0 ? pixel(41, 117, 32) : pixel(111, 230, 108));
}

std::array<LayoutControl, 5> gControls;
ScreenLayout gLayout;
// The definition holds the address of gLayout and is itself registered by address, so both have to
// outlive registerFileChoiceDialog.
DialogDef gDefinition;

bool chooseInGame(void*, const platform::FileChoiceRequest& request, std::string* chosen) {
    return gFileChoiceDialog.run(request, chosen);
}

// What the window borrows while it runs and gives back when it closes: the
// surface the interrupted frame was drawing, the text fields and the
// present words.
struct BorrowedScreen {
    std::vector<uint16_t> display;
    std::vector<uint16_t> backdrop;  // what the player saw when it opened
    TextEntryManager fields;
    uint32_t partialPresentMode = 0;

    void take() {
        copyOut(gDisplay.displaySurface(), &display);
        copyOut(gDisplay.primarySurface(), &backdrop);
        // Without a readable primary surface, the unfinished frame on the display surface serves
        // as the picture behind the window.
        if (backdrop.empty()) backdrop = display;
        fields = gTextEntryManager;
        partialPresentMode = gDisplay.partialPresentMode;
    }
    void giveBack() const {
        copyIn(display, gDisplay.displaySurface());
        gTextEntryManager = fields;
        gDisplay.partialPresentMode = partialPresentMode;
        // The next frame shows the screen whole again.
        gDisplay.presentRequest = 1;
        // The click or key that closed the window acts on nothing behind it.
        gMouseInput.consumeClicks();
    }
    // Rows are packed without gaps while the surface steps by its pitch, so each is copied
    // separately. With width 640 and pitch 704, row 2 comes from pixel 1408 and goes to 1280. A
    // surface without pixels gives an empty vector.
    static void copyOut(const Surface16& s, std::vector<uint16_t>* out) {
        out->clear();
        if (s.pixels == nullptr) return;
        out->resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
        for (int32_t y = 0; y < s.height; ++y)
            std::memcpy(out->data() + static_cast<size_t>(y) * static_cast<size_t>(s.width),
                        s.pixels + static_cast<ptrdiff_t>(y) * s.pitchPixels, static_cast<size_t>(s.width) * 2);
    }
    // The reverse of copyOut. The vector carries no width, so its size has to equal the surface's
    // pixel count; otherwise the surface is left as it is.
    static void copyIn(const std::vector<uint16_t>& from, const Surface16& s) {
        if (s.pixels == nullptr || from.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) return;
        for (int32_t y = 0; y < s.height; ++y)
            std::memcpy(s.pixels + static_cast<ptrdiff_t>(y) * s.pitchPixels,
                        from.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width),
                        static_cast<size_t>(s.width) * 2);
    }
};

// A dot anywhere counts, so "v1.2" and "name." are both taken as they stand and get no extension.
bool hasExtension(const std::string& name) { return name.find('.') != std::string::npos; }

bool sameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(static_cast<uint8_t>(a[i])) != toLowerAscii(static_cast<uint8_t>(b[i]))) return false;
    return true;
}

}  // namespace

void FileChoiceDialog::begin(const platform::FileChoiceRequest& request) {
    // The reset puts result back to Running. Without it a second request would find the last
    // answer still set and the loop in run would not start.
    reset();
    save = request.save;
    title = request.title != nullptr ? request.title : "";
    folder = request.initialFolder != nullptr ? request.initialFolder : "";
    // The folder is later joined to the pattern and to the name by plain concatenation, so it
    // needs its closing backslash: "help" becomes "help\". An empty folder stays empty.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    pattern = request.filterPattern != nullptr && request.filterPattern[0] != '\0' ? request.filterPattern : "*.*";
    extension = request.filterName != nullptr ? request.filterName : "";

    std::vector<platform::DirectoryEntry> entries;
    platform::listGameFolder(folder + pattern, &entries);
    for (const platform::DirectoryEntry& e : entries)
        if (!e.directory) names.push_back(e.name);

    if (save) {
        const std::string proposal = request.initialName != nullptr ? request.initialName : "";
        gTextEntryManager.locked = 0;
        gTextEntryManager.setFieldText(FILE_CHOICE_NAME_FIELD, proposal.c_str());
        gTextEntryManager.activateField(FILE_CHOICE_NAME_FIELD);
        gTextEntryManager.caretToEnd();
        // A proposal that matches a listed file, whatever its case, selects that row. select also
        // puts the listed spelling into the field in place of the proposed one.
        for (size_t i = 0; i < names.size(); ++i)
            if (sameNoCase(names[i], proposal)) select(static_cast<int32_t>(i));
    } else if (!names.empty()) {
        select(0);
    }
}

bool FileChoiceDialog::run(const platform::FileChoiceRequest& request, std::string* out) {
    // The window needs a screen to stand on; the world canvas of a game is
    // not one it draws over yet.
    if (gDisplay.started == 0 || gDisplay.displayPixels == nullptr || gGameMode.isInGame()) return false;
    BorrowedScreen borrowed;
    // This has to come before begin, which for a save overwrites the text field that take copies.
    borrowed.take();
    begin(request);
    gDisplay.partialPresentMode = 0;
    gChoiceWindow.open(FILE_CHOICE_DIALOG_ID);
    while (result == FileChoiceResult::Running) {
        platform::Event event;
        while (result == FileChoiceResult::Running && platform::pollEvent(&event)) handleEvent(event);
        // The window may have been answered by a key, so no further input is read and no frame
        // drawn for it.
        if (result != FileChoiceResult::Running) break;
        gMouseInput.update();
        gChoiceWindow.handleInput();
        // handleInput can reach confirm or cancel through pressControl, hence the second test.
        if (result != FileChoiceResult::Running) break;
        // The backdrop is laid down afresh for each frame, so a window that has been dragged
        // leaves no trail.
        BorrowedScreen::copyIn(borrowed.backdrop, gDisplay.displaySurface());
        gChoiceWindow.draw();
        gDisplay.presentRequest = 1;
        gDisplay.present(0);
        ++frames;
        // An event ends the wait early; without one the loop still redraws at this interval.
        platform::waitEvent(FRAME_WAIT_MS);
    }
    gChoiceWindow.open(-1);
    // Giving back comes after the window is closed, so the saved fields overwrite whatever closing
    // did to them. The answer survives because confirm copied the typed name into chosen.
    borrowed.giveBack();
    if (result != FileChoiceResult::Chosen) return false;
    *out = chosen;
    return true;
}

void FileChoiceDialog::handleEvent(const platform::Event& event) {
    using platform::EventKind;
    switch (event.kind) {
    case EventKind::Quit:
        // The game is closing: nothing is chosen, and the main loop still
        // hears of it.
        cancel();
        // The polling loop in run tests result before it asks for another event, so cancelling
        // first keeps it from picking up the quit posted here.
        platform::postQuit();
        break;
    case EventKind::Close:
        cancel();
        platform::postClose();
        break;
    case EventKind::KeyDown: pressKey(event.virtualKey); break;
    case EventKind::Char: typeCharacter(event.character); break;
    case EventKind::KeyUp:
    case EventKind::SysKeyDown:
    case EventKind::SysKeyUp:
        // The game's own keys wait until the window is closed.
        break;
    default:
        // The mouse, the window's moves and its focus as the game has them.
        windowProcedure(event);
        break;
    }
}

void FileChoiceDialog::pressKey(uint16_t key) {
    using namespace platform;
    TextEntryManager& field = gTextEntryManager;
    const int32_t count = static_cast<int32_t>(names.size());
    switch (key) {
    case VK_ESCAPE: cancel(); break;
    case VK_RETURN: confirm(); break;
    // select clamps the index, so the keys need no end checks. Only the upward keys treat -1
    // separately, to start at the first name.
    case VK_UP: select(selected < 0 ? 0 : selected - 1); break;
    case VK_DOWN: select(selected + 1); break;
    case VK_PRIOR: select(selected < 0 ? 0 : selected - FILE_CHOICE_ROWS); break;
    // From no selection this gives -1 + 12 = 11, the last row of the first page, or the last name
    // of a shorter list.
    case VK_NEXT: select(selected + FILE_CHOICE_ROWS); break;
    case VK_HOME:
        if (save) field.caretHome();
        else select(0);
        break;
    case VK_END:
        if (save) field.caretToEnd();
        else select(count - 1);
        break;
    case VK_LEFT:
        if (save) field.caretLeft();
        break;
    case VK_RIGHT:
        if (save) field.caretRight();
        break;
    case VK_BACK:
        if (save) field.deleteBeforeCaret();
        nameRefused = 0;
        break;
    case VK_DELETE:
        if (save) field.deleteAtCaret();
        nameRefused = 0;
        break;
    default: break;
    }
}

void FileChoiceDialog::typeCharacter(uint8_t character) {
    if (!save) return;
    gTextEntryManager.typeChar(character);
    nameRefused = 0;
}

void FileChoiceDialog::clickRow(int32_t row) {
    if (row < 0 || row >= FILE_CHOICE_ROWS) return;
    const int32_t index = top + row;
    // select would clamp a row below the last name to that name, so a click on empty space has to
    // be turned away here.
    if (index >= static_cast<int32_t>(names.size())) return;
    select(index);
    // Opening takes the file clicked; saving takes its name into the field,
    // to be saved over with Return or the button.
    if (!save) confirm();
}

void FileChoiceDialog::confirm() {
    const bool hasSelection = selected >= 0 && selected < static_cast<int32_t>(names.size());
    std::string name;
    if (!save) {
        if (!hasSelection) return;
        name = names[static_cast<size_t>(selected)];
    } else {
        name = typedName();
        // The typed name goes before the selected one, which counts only when the field is empty.
        // With neither, the window simply stays open.
        if (name.empty() && hasSelection) name = names[static_cast<size_t>(selected)];
        if (name.empty()) return;
        // The filter's word is the default extension, as the system's
        // dialogs have it.
        if (!hasExtension(name) && !extension.empty()) name += "." + extension;
        // The extension is already added and counts towards the limit: a folder of 6 characters
        // leaves 74 for the name. A refusal leaves result at Running, so the player can correct
        // the name.
        if (!platform::isSafeName(name) || folder.size() + name.size() > FILE_CHOICE_NAME_LIMIT) {
            nameRefused = 1;
            return;
        }
    }
    chosen = folder + name;
    result = FileChoiceResult::Chosen;
}

void FileChoiceDialog::cancel() {
    chosen.clear();
    result = FileChoiceResult::Cancelled;
}

int32_t FileChoiceDialog::maxTop() const {
    // With 30 names the last top is 18; with 12 or fewer it is 0 and the list does not scroll.
    return std::max(0, static_cast<int32_t>(names.size()) - FILE_CHOICE_ROWS);
}

// Moves the view alone, so the selection may scroll out of sight; the next select brings it back.
void FileChoiceDialog::scrollTo(int32_t first) { top = std::clamp(first, 0, maxTop()); }

const char* FileChoiceDialog::typedName() const {
    // When opening, the field is not this window's, so its text is not read.
    return save ? gTextEntryManager.fieldText(FILE_CHOICE_NAME_FIELD) : "";
}

// The one place that moves the selection. For a save it also replaces whatever was typed with the
// file's name. An empty list keeps selected at -1.
void FileChoiceDialog::select(int32_t index) {
    const int32_t count = static_cast<int32_t>(names.size());
    if (count == 0) return;
    selected = std::clamp(index, 0, count - 1);
    keepSelectionShown();
    if (save) {
        gTextEntryManager.setFieldText(FILE_CHOICE_NAME_FIELD, names[static_cast<size_t>(selected)].c_str());
        nameRefused = 0;
    }
}

void FileChoiceDialog::keepSelectionShown() {
    if (selected < top) top = selected;
    // Scrolls just far enough: selecting 12 with top 0 gives top 1, which shows 1 to 12.
    if (selected >= top + FILE_CHOICE_ROWS) top = selected - FILE_CHOICE_ROWS + 1;
    scrollTo(top);
}

void registerFileChoiceDialog() {
    auto button = [](int32_t x, int32_t id) {
        return drawnControl(KIND_BUTTON, x, FILE_CHOICE_BUTTON_Y, FILE_CHOICE_BUTTON_WIDTH, FILE_CHOICE_BUTTON_HEIGHT, id,
                            pressControl, drawButton);
    };
    LayoutControl scroll;
    scroll.op = KIND_VERTICAL_SCROLL_BAR;
    scroll.x = FILE_CHOICE_SCROLL_X;
    scroll.y = FILE_CHOICE_LIST_Y;
    scroll.w = 20;
    scroll.h = FILE_CHOICE_ROWS * FILE_CHOICE_ROW_HEIGHT;
    scroll.valueHandler = scrollHandler;
    scroll.id = SCROLL;
    scroll.valueDraw = drawScrollBar;
    scroll.code = 20;
    scroll.style = STYLE_VALUE;
    // The list is a button with its own drawing, so presses on it arrive in pressControl. build
    // gets a pointer without a count, so the blank record has to stay last.
    gControls = {
        drawnControl(KIND_BUTTON, FILE_CHOICE_LIST_X, FILE_CHOICE_LIST_Y, FILE_CHOICE_LIST_WIDTH,
                     FILE_CHOICE_ROWS * FILE_CHOICE_ROW_HEIGHT, LIST, pressControl, drawList),
        scroll,
        button(FILE_CHOICE_OK_X, OK),
        button(FILE_CHOICE_CANCEL_X, CANCEL),
        LayoutControl{},
    };
    gLayout.build(gControls.data());
    gDefinition = DialogDef{FILE_CHOICE_DIALOG_ID, DIALOG_CENTRED, DIALOG_CENTRED, FILE_CHOICE_WIDTH,
                            FILE_CHOICE_HEIGHT, DIALOG_TITLE_STRIP | DIALOG_DRAGGABLE, 0, drawDialogBody, &gLayout,
                            nullptr};
    registerDialogDef(&gDefinition);
}

// No context is passed, since chooseInGame works on the one global dialog.
platform::FileChooser inGameFileChooser() { return platform::FileChooser{nullptr, chooseInGame}; }
