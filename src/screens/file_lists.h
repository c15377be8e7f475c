#pragma once
// The load list (dialog 9) and the save list (dialog 10): the files of one
// folder as a sortable, scrollable list of names with their dates.
#include <cstddef>
#include <cstdint>

class ScreenLayout;

constexpr uint32_t DOUBLE_CLICK_MS = 500;

// Fill the list for menu 9 (load) or 10 (save) and open it.
void fillSaveGameList(int32_t menu);
void fillMapList(int32_t menu);
void fillCampaignList(int32_t menu);

// Column 0 the listed order and its reverse, 1 newest and oldest first.
void sortSaveGameList(int32_t column);
void handleFileListScroll(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);
void handleFileListRowClick(int32_t row);
void selectSaveListRow(int32_t row);
void pollSaveNameReturn(int32_t id);
void drawFileListRow(int32_t row);

// The folder index of a shown row (relative to the top row), or -1.
int32_t fileListEntryOfRow(int32_t row);
// The folder index of the selected row, or -1.
int32_t selectedFileEntry();
// True when the load button acts: a row is selected, its file was readable
// when the list was filled and, in a network game, both machines hold it.
bool loadButtonEnabled();

// A file-list stamp as "%02d/%02d/%02d %02d:%02d": day, month, year - 2000,
// hour, minute.
void formatFileStamp(uint32_t stamp, char* out, size_t capacity);

void drawLoadListDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSaveListDialog(int32_t x, int32_t y, int32_t w, int32_t h);
ScreenLayout* loadListLayout();
ScreenLayout* saveListLayout();
