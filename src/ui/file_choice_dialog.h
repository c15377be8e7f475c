#pragma once
// The in-game file chooser: a modal window over the current screen listing
// the files of a folder that match a filter, from which the player takes one
// by a click, or by the arrow keys and Return; a save also takes a new name
// typed into a text field. The file service's dialogs ask it, and it runs
// its own small event and draw loop while they wait.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/files.h"

constexpr int32_t FILE_CHOICE_DIALOG_ID = 901;
// Rows the list shows at once.
constexpr int32_t FILE_CHOICE_ROWS = 12;
// The text-entry field the save name is typed into: a saved game's name,
// which takes file-name characters only.
constexpr int32_t FILE_CHOICE_NAME_FIELD = 2;
// What the chosen name (folder and file) may hold, as the file service's
// chosenFile.
constexpr size_t FILE_CHOICE_NAME_LIMIT = 80;

// The window's size, its title strip included, and where its controls lie
// below the strip.
constexpr int32_t FILE_CHOICE_WIDTH = 460;
constexpr int32_t FILE_CHOICE_HEIGHT = 376;
constexpr int32_t FILE_CHOICE_LIST_X = 12;
constexpr int32_t FILE_CHOICE_LIST_Y = 44;
constexpr int32_t FILE_CHOICE_LIST_WIDTH = 410;
constexpr int32_t FILE_CHOICE_ROW_HEIGHT = 20;
constexpr int32_t FILE_CHOICE_SCROLL_X = 426;
constexpr int32_t FILE_CHOICE_BUTTON_Y = 334;
constexpr int32_t FILE_CHOICE_OK_X = 266;
constexpr int32_t FILE_CHOICE_CANCEL_X = 360;
constexpr int32_t FILE_CHOICE_BUTTON_WIDTH = 84;
constexpr int32_t FILE_CHOICE_BUTTON_HEIGHT = 24;

enum class FileChoiceResult : uint8_t { Running, Chosen, Cancelled };

class FileChoiceDialog {
public:
    // The request being answered.
    bool save = false;
    std::string title;
    std::string folder;     // "help\"
    std::string pattern;    // "*.hlp"
    std::string extension;  // added to a typed name without one
    // The folder's files that match, both roots merged, sorted.
    std::vector<std::string> names;
    int32_t top = 0;        // first name shown
    int32_t selected = -1;  // -1 none
    // The last name tried for a save was not one a file may have.
    int32_t nameRefused = 0;
    FileChoiceResult result = FileChoiceResult::Running;
    std::string chosen;  // folder and name, once chosen
    int32_t frames = 0;  // frames the window has been drawn

    // Shows the window and runs it until a file is chosen or the choice is
    // given up; true with the folder and name in *out. Nothing is chosen
    // without a display, or while a game is shown.
    bool run(const platform::FileChoiceRequest& request, std::string* out);

    // The steps of the window, for its loop and for tests.
    void begin(const platform::FileChoiceRequest& request);
    void handleEvent(const platform::Event& event);
    void pressKey(uint16_t virtualKey);
    void typeCharacter(uint8_t character);
    // A click on row n of the list (counted from the first shown).
    void clickRow(int32_t row);
    void confirm();
    void cancel();
    void scrollTo(int32_t first);
    int32_t maxTop() const;
    // The name of the text field (a save), or "".
    const char* typedName() const;

    void reset() { *this = FileChoiceDialog{}; }

private:
    void select(int32_t index);
    void keepSelectionShown();
};

extern FileChoiceDialog gFileChoiceDialog;

// The window's definition and layout, joined to the dialog registry.
void registerFileChoiceDialog();
// The chooser the entry installs for the file service's dialogs.
platform::FileChooser inGameFileChooser();
