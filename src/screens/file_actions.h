#pragma once
// What the Load and Save buttons of the file lists do: the file's name and
// folder, the overwrite question, the prompt dialog (14) whose progress bar
// moves while the saved-data file is read or written, and a loaded game
// brought into play.
#include <cstdint>

class ScreenLayout;

void handleFileListButton(int32_t id);
// The prompt's per-frame control: the load (question 31) or the save (32,
// 46), once for each showing of the prompt.
void runFileAction(int32_t id = 0);
// Shows the prompt for a load or a save; its action runs in the next
// frame's input (or at once through runFileAction).
void showFilePrompt(int32_t question, bool asMenu);
// The saved-data file's progress callback, in thousandths.
void drawFileProgress(int32_t perMille);

// The path of a saved game, a map or a campaign of that name as the game
// state and the network game choose it, made current. False, with nothing
// built, for a name that cannot be one: empty, with a separator, "..", a
// control character, longer than the path allows or, in a network game,
// longer than 32 bytes.
bool buildFileActionPath(const char* name, bool forSave);

void drawFilePromptDialog(int32_t x, int32_t y, int32_t w, int32_t h);
ScreenLayout* filePromptLayout();
