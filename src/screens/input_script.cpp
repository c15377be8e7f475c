/*
 * Turns a text script into a list of timed steps and plays them into the running game through
 * posted platform events, direct calls into the view and the interface, and small result files.
 * The parser builds the list, the loader puts it into the one shared player record, and the
 * frame's step function walks it against the game tick. Two kinds of step outlast their turn: they
 * leave a checksum log or an exit condition in that record, which watchInputScript tests on its
 * own calls. Button steps share the record's pointer position, so they act where the last
 * successful point step landed.
 */
#include "screens/input_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/display.h"
#include "app/game_mode.h"
#include "net/checksum_report.h"
#include "net/multiplayer_manager.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "platform/keys.h"
#include "screens/in_game_interface.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// A script has to stay below this size: loadInputScript refuses a read that comes back with this
// many bytes or more instead of playing part of a file.
constexpr size_t MAX_SCRIPT_BYTES = 256 * 1024;
// Tile words run from 0 to MAP_TILES - 1. The parser's error text spells out 499, so the two
// change together.
constexpr int32_t MAP_TILES = 500;
constexpr int32_t MAX_TICK = 100000000;

// All that a script keeps between frames. clearInputScript resets it by assigning a fresh one, so
// the default of each field has to mean that nothing is running.
struct ScriptPlayer {
    std::vector<InputScriptLine> lines;
    // Index of the next line to play; it equals lines.size() once the script is through.
    size_t next = 0;
    int32_t pointX = 0;
    int32_t pointY = 0;
    // The checksum log: its file, its lines so far, the last report's tick.
    std::string sumsFile;
    std::string sumsText;
    int32_t lastSumsTick = -1;
    // The exit at a state: -1 none.
    int32_t exitState = -1;
    std::string exitFile;
};

ScriptPlayer gScript;

struct StepName {
    const char* name;
    InputScriptStep step;
    int arguments;  // tile words; a mark has its file first
};

// The parser compares these names exactly, so case matters, and a step without an entry here is
// refused as unknown.
constexpr StepName STEP_NAMES[] = {
    {"view", InputScriptStep::View, 2},           {"mode", InputScriptStep::Mode, 1},
    {"point", InputScriptStep::Point, 2},         {"left-down", InputScriptStep::LeftDown, 0},
    {"left-up", InputScriptStep::LeftUp, 0},      {"right-down", InputScriptStep::RightDown, 0},
    {"right-up", InputScriptStep::RightUp, 0},    {"mark", InputScriptStep::Mark, 2},
    {"key", InputScriptStep::Key, 0},             {"text", InputScriptStep::Text, 0},
    {"chat", InputScriptStep::Chat, 0},           {"sums", InputScriptStep::Sums, 0},
    {"exit-at", InputScriptStep::ExitAt, 0},      {"quit", InputScriptStep::Quit, 0},
    {"dialog", InputScriptStep::Dialog, 0},       {"wait", InputScriptStep::Wait, 0},
};

bool takesFile(InputScriptStep step) {
    return step == InputScriptStep::Mark || step == InputScriptStep::Chat || step == InputScriptStep::Sums ||
           step == InputScriptStep::ExitAt || step == InputScriptStep::Wait;
}

// A key's virtual-key number by its name; 0 for none.
int32_t keyOfName(const std::string& name) {
    if (name == "enter") return platform::VK_RETURN;
    if (name == "escape") return platform::VK_ESCAPE;
    if (name.size() != 1) return 0;
    const char c = name[0];
    // Virtual keys of letters carry the codes of the ASCII capitals, so both cases give the same
    // key: 'a' becomes 97 - 97 + 65 = 65.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
}

// Takes one word as a decimal number from low to high, both included. *out is written only on
// success, so a failed read leaves the caller's value as it was.
bool readNumber(std::istringstream& words, int32_t low, int32_t high, int32_t* out) {
    std::string word;
    if (!(words >> word)) return false;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The word must be a number to its end: "12x" stops at the x and is refused. A number too
    // large for long comes back as the largest long, which the upper bound then rejects.
    if (end == word.c_str() || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

bool isTileStep(InputScriptStep step) {
    return step == InputScriptStep::View || step == InputScriptStep::Point || step == InputScriptStep::Mark;
}

// Posts any event that carries a position, the motion of a point step included. The position is
// the remembered point, not the one the real pointer has now.
void postButton(platform::EventKind kind) {
    platform::Event e;
    e.kind = kind;
    e.x = gScript.pointX;
    e.y = gScript.pointY;
    platform::postEvent(e);
}

void writeMark(const InputScriptLine& line) {
    int32_t type = 0;
    // The slot is used as an index without a test here; the parser has already held both tile
    // words to 0 to 499.
    const int32_t slot = gMapGrid.structureIndex[MapView::tileToSlot(line.x, line.y)];
    if (const StructureRecord* r = gStructureManager.structureAt(slot)) type = r->type();
    // These stay -1 in the file when the view does not show the tile, because imagePointOfTile
    // writes its results only when it succeeds.
    int32_t ix = -1, iy = -1;
    imagePointOfTile(line.x, line.y, &ix, &iy);
    // Six 32-bit numbers of at most 11 characters, five spaces and the line end make 72
    // characters, so the text fits and n is its true length.
    char text[128];
    const int n = std::snprintf(text, sizeof text, "%d %d %d %d %d %d\n", gGameMode.gameTick, type, ix, iy,
                                gDisplay.modeWidth, gDisplay.modeHeight);
    if (!platform::writeHostFile(line.file, text, static_cast<size_t>(n)))
        std::fprintf(stderr, "nembrel: the input script cannot write %s\n", line.file.c_str());
}

void postKey(int32_t key) {
    platform::Event e;
    e.kind = platform::EventKind::KeyDown;
    e.virtualKey = static_cast<uint16_t>(key);
    platform::postEvent(e);
    e.kind = platform::EventKind::KeyUp;
    platform::postEvent(e);
}

// Sends character events alone, without key presses, one for each byte. The cast to uint8_t keeps
// a byte above 127 from turning into a large sign-extended value.
void postText(const std::string& text) {
    for (char c : text) {
        platform::Event e;
        e.kind = platform::EventKind::Char;
        e.character = static_cast<uint8_t>(c);
        platform::postEvent(e);
    }
}

void writeFile(const std::string& file, const std::string& text) {
    if (!platform::writeHostFile(file, text.data(), text.size()))
        std::fprintf(stderr, "nembrel: the input script cannot write %s\n", file.c_str());
}

// The tick of the local player's last checksum report; -1 without a player.
int32_t lastReportTick() {
    const MultiplayerManager& m = gMultiplayerManager;
    // Slot 0 counts as no player, and the upper bound guards the index into checksumTicks.
    return m.localPlayer > 0 && m.localPlayer < PLAYER_SLOTS ? m.checksumTicks[m.localPlayer] : -1;
}

void writeChat(const std::string& file) {
    const MultiplayerManager& m = gMultiplayerManager;
    std::string text;
    for (const ChatEntry& e : m.chatHistory) {
        // Empty entries are left out, so the file may have fewer lines than the history has
        // entries.
        if (e.text[0] == '\0') continue;
        // strnlen stops at the end of the array, so a text that fills it without a terminator is
        // still read within bounds.
        text += std::to_string(e.used != 0 ? 1 : 0) + " " + std::to_string(e.senderSlot) + " " +
                std::string(e.text, strnlen(e.text, sizeof e.text)) + "\n";
    }
    writeFile(file, text);
}

// Carries out one step at once. A step that fails is only reported on standard error; the caller
// has already moved on to the next line, so the script continues.
void play(const InputScriptLine& line) {
    switch (line.step) {
    case InputScriptStep::View: gMapView.centreOnTile(line.x, line.y); break;
    case InputScriptStep::Mode: startCommandMode(line.x); break;
    case InputScriptStep::Point:
        // When the tile is out of view the earlier point is kept, and the motion event is not
        // posted.
        if (!imagePointOfTile(line.x, line.y, &gScript.pointX, &gScript.pointY)) {
            std::fprintf(stderr, "nembrel: the input script's tile %d, %d is not in the view\n", line.x, line.y);
            return;
        }
        platform::warpPointer(gScript.pointX, gScript.pointY);
        // Also where the window system cannot move a pointer (the dummy
        // video driver): the motion it would have sent.
        postButton(platform::EventKind::MouseMove);
        break;
    case InputScriptStep::LeftDown: postButton(platform::EventKind::LeftDown); break;
    case InputScriptStep::LeftUp: postButton(platform::EventKind::LeftUp); break;
    case InputScriptStep::RightDown: postButton(platform::EventKind::RightDown); break;
    case InputScriptStep::RightUp: postButton(platform::EventKind::RightUp); break;
    case InputScriptStep::Mark: writeMark(line); break;
    case InputScriptStep::Key: postKey(line.x); break;
    case InputScriptStep::Text: postText(line.text); break;
    case InputScriptStep::Chat: writeChat(line.file); break;
    case InputScriptStep::Sums:
        // One log is kept at a time: a second sums step replaces the file and starts its text
        // afresh. The report that exists now counts as seen, so the log begins with the next one,
        // and the empty write comes before any report.
        gScript.sumsFile = line.file;
        gScript.sumsText.clear();
        gScript.lastSumsTick = lastReportTick();
        writeFile(line.file, std::string());
        break;
    case InputScriptStep::ExitAt:
        // One exit is watched at a time; a later exit-at replaces both the state and the file.
        gScript.exitState = line.x;
        gScript.exitFile = line.file;
        break;
    case InputScriptStep::Dialog:
        if (!gMainDialogWindow.open(line.x)) std::fprintf(stderr, "nembrel: the input script cannot open dialog %d\n", line.x);
        break;
    case InputScriptStep::Quit: platform::postClose(); break;
    case InputScriptStep::Wait: break;  // held in playInputScriptStep until its file exists
    }
}

}  // namespace

// Collects the lines in a local list and moves it to *out only after the last one has passed. The
// first wrong line ends the parse, and *why names it.
bool parseInputScript(const std::string& text, std::vector<InputScriptLine>* out, std::string* why) {
    std::vector<InputScriptLine> lines;
    std::istringstream input(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in *why matches the line in the file.
    for (int number = 1; std::getline(input, raw); ++number) {
        // The comment is cut before the words are read, so neither a typed text nor a file name
        // can contain '#'.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string first;
        if (!(words >> first)) continue;
        const auto fail = [&](const char* reason) {
            *why = "line " + std::to_string(number) + ": " + reason;
            return false;
        };
        InputScriptLine line;
        std::istringstream tickWord(first);
        if (!readNumber(tickWord, 0, MAX_TICK, &line.tick)) return fail("no tick");
        std::string name;
        if (!(words >> name)) return fail("no step");
        const StepName* found = nullptr;
        for (const StepName& s : STEP_NAMES)
            if (name == s.name) found = &s;
        if (found == nullptr) return fail("unknown step");
        line.step = found->step;
        // A text leaves the loop early because the test for extra words at the end would refuse
        // its second word.
        if (line.step == InputScriptStep::Text) {
            // The rest of the line, less the space after the step's name.
            std::getline(words, line.text);
            // Only one space is dropped and the others are typed: "5 text  hi" with two spaces
            // types a space and then "hi".
            if (!line.text.empty() && line.text[0] == ' ') line.text.erase(0, 1);
            if (line.text.empty()) return fail("a text needs its words");
            lines.push_back(line);
            continue;
        }
        // These tests stand in the order of the words on the line: a state comes before its file,
        // and a mark's file before its tile. The field x doubles as the step's single number, be
        // it state, dialog, mode or key code.
        if (line.step == InputScriptStep::ExitAt && !readNumber(words, 0, 0xFFFF, &line.x))
            return fail("an exit needs a game state");
        if (line.step == InputScriptStep::Dialog && !readNumber(words, 0, 0xFFFF, &line.x))
            return fail("a dialog needs its id");
        if (takesFile(line.step) && !(words >> line.file))
            return fail(line.step == InputScriptStep::Mark ? "a mark needs a file" : "the step needs a file");
        if (line.step == InputScriptStep::Mode && !readNumber(words, 0, 0xFFFF, &line.x))
            return fail("a mode needs its id");
        if (line.step == InputScriptStep::Key) {
            std::string key;
            if (!(words >> key) || (line.x = keyOfName(key)) == 0) return fail("a key needs a letter, digit, enter or escape");
        }
        if (isTileStep(line.step) &&
            (!readNumber(words, 0, MAP_TILES - 1, &line.x) || !readNumber(words, 0, MAP_TILES - 1, &line.y)))
            return fail("a tile needs x and y from 0 to 499");
        // This also catches a file name with a space in it, since a file is read as one word.
        std::string extra;
        if (words >> extra) return fail("more words than the step takes");
        lines.push_back(line);
    }
    *out = std::move(lines);
    return true;
}

bool loadInputScript(const std::string& hostPath) {
    std::vector<uint8_t> bytes;
    if (!platform::readHostFile(hostPath, &bytes, MAX_SCRIPT_BYTES) || bytes.size() >= MAX_SCRIPT_BYTES) {
        std::fprintf(stderr, "nembrel: cannot read the input script %s\n", hostPath.c_str());
        return false;
    }
    std::string why;
    // Cleared only after the file has been read: an unreadable file leaves the earlier script and
    // its watches in place, while a wrong line leaves no script at all.
    clearInputScript();
    if (!parseInputScript(std::string(bytes.begin(), bytes.end()), &gScript.lines, &why)) {
        std::fprintf(stderr, "nembrel: the input script %s: %s\n", hostPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

void playInputScriptStep() {
    ScriptPlayer& s = gScript;
    // Lines are not sorted by tick. One with a lower tick still waits for those before it, and
    // three steps due at tick 100 take three calls.
    if (s.next >= s.lines.size() || s.lines[s.next].tick > gGameMode.gameTick) return;
    // A wait first becomes due by its tick and then holds all the lines behind it. The overload
    // with an error code does not throw; a failed lookup reads as a file that is not there yet.
    if (s.lines[s.next].step == InputScriptStep::Wait) {
        std::error_code error;
        if (!std::filesystem::exists(s.lines[s.next].file, error)) return;
    }
    // One step a frame (the game screen calls this once a frame), so that
    // the window sees the pointer's motion before a button pressed there.
    play(s.lines[s.next++]);
}

void watchInputScript() {
    ScriptPlayer& s = gScript;
    const MultiplayerManager& m = gMultiplayerManager;
    // A new report is known by a tick that differs from the last one logged, not by a higher one,
    // so a count that starts again is still logged.
    if (!s.sumsFile.empty() && lastReportTick() >= 0 && lastReportTick() != s.lastSumsTick) {
        s.lastSumsTick = lastReportTick();
        // The text is kept in memory and written out whole for each new report.
        s.sumsText += checksumReportLine(m, m.localPlayer) + "\n";
        writeFile(s.sumsFile, s.sumsText);
    }
    if (s.exitState < 0 || gGameMode.state != s.exitState) return;
    const std::string line = std::to_string(s.exitState) + " " + std::to_string(m.sessionLineShown != 0 ? 1 : 0) + " " +
                             std::string(m.sessionLine, strnlen(m.sessionLine, sizeof m.sessionLine)) + "\n";
    writeFile(s.exitFile, line);
    // Disarmed here, or each further call in the same state would write the file and post the
    // close again.
    s.exitState = -1;
    platform::postClose();
}

void clearInputScript() { gScript = ScriptPlayer{}; }

// Scans the whole image and asks slotAtScreen about each pixel, so its cost grows with the display
// size. The picks it makes also leave overMap and hoverSlot in gMapView at the last pixel tested.
bool imagePointOfTile(int32_t x, int32_t y, int32_t* imageX, int32_t* imageY) {
    const int32_t slot = MapView::tileToSlot(x, y);
    // The middle of the pixels that show the tile, tested by the view's own
    // pick; else the first of them that the pick takes.
    int64_t sumX = 0, sumY = 0, count = 0;
    for (int32_t py = 0; py < gDisplay.modeHeight; ++py) {
        for (int32_t px = 0; px < gDisplay.modeWidth; ++px) {
            if (gMapView.slotAtScreen(px, py) != slot) continue;
            sumX += px;
            sumY += py;
            ++count;
        }
    }
    if (count == 0) return false;
    // slotAtScreen only tells which tile lies at a pixel; the pick must also report being over the
    // map and hovering this very slot.
    const auto picks = [slot](int32_t px, int32_t py) {
        gMapView.pickAtScreen(px, py);
        return gMapView.overMap != 0 && gMapView.hoverSlot == slot;
    };
    // The mean is cut to whole pixels: columns 10, 11, 12 and 13 add up to 46, and 46 / 4 gives
    // 11.
    const int32_t cx = static_cast<int32_t>(sumX / count), cy = static_cast<int32_t>(sumY / count);
    if (picks(cx, cy)) {
        *imageX = cx;
        *imageY = cy;
        return true;
    }
    for (int32_t py = 0; py < gDisplay.modeHeight; ++py) {
        for (int32_t px = 0; px < gDisplay.modeWidth; ++px) {
            // Rows are searched from the top, each from the left. The cheap slot test comes first,
            // so the pick runs only on pixels of this tile.
            if (gMapView.slotAtScreen(px, py) != slot || !picks(px, py)) continue;
            *imageX = px;
            *imageY = py;
            return true;
        }
    }
    return false;
}
