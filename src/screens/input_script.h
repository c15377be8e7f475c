#pragma once
// A developer's script of pointer and build-mode steps, played on the game
// screen ("--input-script FILE"), so that a test can drive a game running
// in another process as a player would: the pointer really moves (the
// window system sends the motion) and the buttons arrive as window events.
//
// One step a line, "TICK STEP ARGUMENTS"; '#' starts a comment. A step runs
// on the first frame of the game screen whose game tick has reached TICK,
// at most one step a frame, in the file's order:
//   view X Y        the view centred on tile (X, Y)
//   mode ID         startCommandMode(ID)
//   point X Y       the pointer moved onto tile (X, Y) as the view shows it
//   left-down, left-up, right-down, right-up
//                   the button at the pointer
//   mark FILE X Y   writes "TICK TYPE IMAGEX IMAGEY WIDTH HEIGHT" to FILE:
//                   the type of the structure on tile (X, Y) (0: none) and
//                   where the tile shows in the game's image of WIDTH x HEIGHT
//   key NAME        a key pressed and let go: a letter or digit, "enter",
//                   "escape"
//   text WORDS      the rest of the line typed, character by character
//   chat FILE       writes the chat history to FILE, one "USED SLOT TEXT"
//                   line an entry (USED 1 while the line shows)
//   sums FILE       from now on FILE holds every checksum report of this
//                   machine's player, a line each ("report TICK ... total T")
//   exit-at STATE FILE
//                   from now on, on whatever screen: once the game state is
//                   STATE, writes "STATE SHOWN LINE" to FILE (the session's
//                   line to the player and whether it shows) and closes
//   dialog ID       opens the dialog in the main dialog window (the sync
//                   read-out 4, the connection dialog 38)
//   quit            closes the program as the window's close button does
//   wait FILE       the steps after it wait until FILE exists (a test's
//                   go-ahead once it has seen what it looks for); the game
//                   runs on meanwhile
#include <cstdint>
#include <string>
#include <vector>

enum class InputScriptStep : uint8_t {
    View,
    Mode,
    Point,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    Mark,
    Key,
    Text,
    Chat,
    Sums,
    ExitAt,
    Dialog,
    Quit,
    Wait,
};

struct InputScriptLine {
    int32_t tick = 0;
    InputScriptStep step = InputScriptStep::View;
    int32_t x = 0;
    int32_t y = 0;
    std::string file;
    std::string text;  // the typed words
};

// The script's lines from its text; false with the line and the reason when
// a line is not one of the steps above (nothing is kept then).
bool parseInputScript(const std::string& text, std::vector<InputScriptLine>* out, std::string* why);
// Reads and keeps the script; false, said on standard error, when the file
// cannot be read or a line is wrong.
bool loadInputScript(const std::string& hostPath);
// Plays the next step when it is due; the game screen calls it every frame.
void playInputScriptStep();
// The watches a played step left running (the checksum log, the exit at a
// state); the frame loop calls it every frame on every screen.
void watchInputScript();
// Forgets the script.
void clearInputScript();
// The image point that shows the tile in the view as it stands, on the map
// and clear of the interface; false when the view does not show it.
bool imagePointOfTile(int32_t x, int32_t y, int32_t* imageX, int32_t* imageY);
