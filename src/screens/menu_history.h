#pragma once
// The in-game and front-end menus: the one object that opens them on the
// main dialog window, remembers the five menus before the open one, holds
// the pending question and the option menus' working copies, and keeps the
// state of the load and save lists.
#include <cstdint>

// The questions of the question dialog (11) and the prompt dialog (14).
enum QuestionId : int32_t {
    ASK_NONE = 0,
    ASK_LEAVE_GAME = 7,
    ASK_QUIT = 9,
    ASK_OVERWRITE = 30,
    ASK_LOADING = 31,
    ASK_SAVING = 32,
    ASK_RESTART = 44,
    ASK_NETWORK_SAVING = 46,
    ASK_LEAVE_TUTORIAL = 52,
    ASK_EDITOR_MAP = 53,
    ASK_CAMPAIGN_MISSION = 54,
    // Ours: what went wrong with a load or a save, told to the player.
    ASK_LOAD_FAILED = 55,
    ASK_SAVE_FAILED = 56,
    ASK_BAD_SAVE_NAME = 57,
};

// The menu dialogs.
constexpr int32_t MENU_ID_GAME = 5;
constexpr int32_t MENU_ID_DISPLAY_OPTIONS = 6;
constexpr int32_t MENU_ID_SOUND_OPTIONS = 7;
constexpr int32_t MENU_ID_LOAD_LIST = 9;
constexpr int32_t MENU_ID_SAVE_LIST = 10;
constexpr int32_t MENU_ID_QUESTION = 11;
constexpr int32_t MENU_ID_OPTIONS = 12;
constexpr int32_t MENU_ID_FILE_PROMPT = 14;
constexpr int32_t MENU_ID_FRONT_END_OPTIONS = 50;

constexpr int32_t MENU_HISTORY_LENGTH = 5;
constexpr int32_t FILE_LIST_ROWS = 500;
constexpr int32_t FILE_LIST_VISIBLE_ROWS = 13;

class MenuHistory {
public:
    // The option menus' working copies.
    int32_t displaySizeChoice = 0;
    int32_t scrollSpeedChoice = 0;
    int32_t soundOnChoice = 0;
    int32_t musicVolumeChoice = 0;
    int32_t effectsVolumeChoice = 0;
    int32_t speechVolumeChoice = 0;
    int32_t cursorSetChoice = 0;
    int32_t pendingQuestion = 0;
    int32_t openMenuId = 0;
    // Earlier menus, the most recent first; 0 empty.
    int32_t history[MENU_HISTORY_LENGTH] = {};
    // The file list.
    int32_t listCount = 0;
    // 0 listed order, 1 reversed, 2 newest first, 3 oldest first.
    int32_t sortState = 0;
    // Relative to the top row; -1 none.
    int32_t selectedRow = -1;
    int32_t topRow = 0;
    int32_t visibleRows = 0;
    // The field that was being edited when the first menu opened.
    int32_t savedTextField = 0;
    int32_t lastClickedRow = -1;
    int32_t lastClickTime = 0;
    int32_t progressBarX = 0;
    int32_t progressBarY = 0;
    int32_t redrawOnClose = 0;
    int32_t campaignMode = 0;
    // Indices into the folder list, in the order shown.
    int32_t rowOrder[FILE_LIST_ROWS] = {};
    // The network file check's marks: both machines hold the file.
    int32_t rowAvailable[FILE_LIST_ROWS] = {};
    // Ours: the file's leading sections could not be read; by folder index.
    int32_t rowUnreadable[FILE_LIST_ROWS] = {};

    bool isMenuOpen() const { return openMenuId != 0; }
    void openMenu(int32_t menu);
    void goBack();
    void closeMenu();
    void reset() { *this = MenuHistory{}; }
};

extern MenuHistory gMenuHistory;
