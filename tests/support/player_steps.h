#pragma once
// A player's steps through the headless game on the data kit, as the
// stories play it with the mouse and the keyboard: the program's start and
// end with a fresh user folder, clicks on the work area, the main bar,
// dialogs and the game menu; the first mission of the kit's campaign
// entered from the front end; a structure from the build menu; a save from
// the game menu and a load from its load list. The steps check what the
// player would see at each (GoogleTest checks), so a story that goes off
// its path fails where it does.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace support {

// The data kit written once into a folder of its own, for a whole suite.
class KitOnce {
public:
    bool write();
    void clear() { kit_.reset(); }
    std::string path() const { return kit_ != nullptr ? kit_->path() : std::string(); }

private:
    std::unique_ptr<TempDir> kit_;
};

// The data kit written to the folders' data root and the game started on
// one of its maps, as `--map NAME` starts it (what start-up prints is
// swallowed), then three frames: whether the game screen stands.
bool startOnKitMap(HeadlessGame& game, const GameFolders& folders, const char* map,
                   const HeadlessSettings& settings = {});

// A new player's way in, with the mouse: the logos clicked away to the
// main screen; then Play, the kit's campaign and its first briefing
// through its start (a crew to choose takes its first member), to the
// first mission running on the map.
void toTheMainScreen(HeadlessGame& game);
void intoTheFirstMission(HeadlessGame& game);
void throughTheBriefing(HeadlessGame& game);

// How a save is named in the save list: the name typed over the one the
// field offers and the list's OK button, or typed after it and Return.
enum class SaveNaming { TypedOverThenOk, TypedAfterThenReturn };

class PlayerSteps {
public:
    // A first start of the program on the kit with a user folder of its
    // own, one frame on; what start-up prints is swallowed. The steps of an
    // earlier start end first.
    void begin(const std::string& kit);
    void end();

    void frames(int n) { game.frames(n); }
    bool reach(int32_t state, int limit = 400) { return game.reach(state, limit); }
    // A click at a place of the 800 x 600 work area, and a frame.
    void clickArea(int32_t x, int32_t y);
    void clickBar(int32_t id);
    // A point of the dialog the main window shows.
    void clickDialog(int32_t x, int32_t y);
    void clickGameMenuButton(int32_t k);
    void clickListRow(int32_t row);
    std::filesystem::path saves() const;

    // The logos skipped with a click each, to the main screen.
    void toTheMainScreen();
    // Play, the kit's campaign, its first briefing through its start, to
    // the first mission running on the map.
    void intoTheFirstMission();
    // The briefing's intro and tabs shown, then its start button; a
    // mission with a crew to choose takes its first member.
    void throughTheBriefing();

    // A structure of the first build category chosen in its menu and
    // placed with a click on the map near the site; its slot once the
    // chore's tick has run, 0 when none stands there.
    int32_t buildFromTheMenu(int32_t type, int32_t siteX, int32_t siteY);

    // The game menu's save: the menu opened with Escape or from the bar's
    // menu button, its first button, the name typed, the save made. The
    // name the file has, its file in `saves()` being name + ".sav".
    std::string saveFromTheGameMenu(const char* typed, SaveNaming naming, bool fromTheBar);
    // The load list from the game menu opened with Escape; the row of the
    // name in it, -1 when it is not listed (or the list did not open).
    int32_t openTheLoadList(const char* name);
    // A double click on the load list's row: the load runs in the frame of
    // the second click, and the frames stop there, on the game screen.
    void loadTheRow(int32_t row);
    // Both: the save of that name loaded from the load list.
    void loadFromTheLoadList(const char* name);

    HeadlessGame game;
    std::optional<TempDir> user;

private:
    bool capturing_ = false;
};

}  // namespace support
