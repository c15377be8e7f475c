#pragma once
// The data kit: every file the game reads at start-up, as simple shapes and
// colours of our own, written below a data folder. One function per kind of
// file; each later part of the game adds its own.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/help_file_writer.h"
#include "support/sprite_set_writer.h"
#include "support/text_table_writer.h"

namespace datakit {

// Where the kit's files go: game paths ("gm\\interface\\floats.gm2") below
// a folder.
class KitFolder {
public:
    explicit KitFolder(std::string root) : root_(std::move(root)) {}
    bool write(const std::string& gamePath, const std::vector<uint8_t>& bytes);
    bool ok() const { return ok_; }
    int32_t filesWritten() const { return files_; }
    // The image count of the ".gm2" file last written at a game path, 0
    // for none.
    int32_t setImageCount(const std::string& gamePath) const;

private:
    std::string root_;
    bool ok_ = true;
    int32_t files_ = 0;
    std::map<std::string, int32_t> setImages_;
};

// The images of the start-up sets as the kit wrote them: the start-up load
// numbers them one after another from 1 in set-table order.
int64_t startUpImageCount(const KitFolder& kit);
// Whether they fit below the landscape theme's fixed image numbers (or
// below `firstFixed`); reports on stderr when they do not.
bool startUpImagesFit(const KitFolder& kit, int32_t firstFixed);

// The mouse cursors of cursor set 1.
void writeCursors(KitFolder& kit);
// The sets of the sprite-set name table that the start-up load reads.
void writeStartUpSpriteSets(KitFolder& kit);
// "gfx\nb_loading_screen.tgx".
void writeLoadingScreen(KitFolder& kit);
void writeEdgePictures(KitFolder& kit);
// The ten sets of a landscape theme.
void writeLandscapeTheme(KitFolder& kit, int32_t theme);
// The ground sets of the rebuild passes that are no theme's (9, 10, 15, 20,
// 58, 102, 121 and 132); false for other slots.
bool writeGroundSet(int32_t slot, support::Gm2Set* out);
// "nb.tex": every section filled with strings that name themselves.
void writeTextTable(KitFolder& kit);

// The sets of the animation scripts.
void writeAnimationSets(KitFolder& kit);
// The sets of the structure types' looks and of their animated parts.
void writeStructureSets(KitFolder& kit);
// A structure look's frames: the tile diamond (width x height) with the
// look's tall top above it.
constexpr int32_t STRUCTURE_TILE_WIDTH = 32;
constexpr int32_t STRUCTURE_TILE_HEIGHT = 16;
// The game screen chrome's colour, which a window test finds on screen.
constexpr uint16_t GAME_CHROME_LANDMARK = (3 << 10) | (17 << 5) | 14;
// The 5-5-5 colour of a minimap class in which the kit draws a look.
uint16_t structureClassColour(int32_t minimapClass);
// The sample map's small base for a player at the base's corner (x, y),
// through the map grid's placement; the main slot of each piece (0 for a
// piece that could not be placed). The definitions must be built.
std::vector<int32_t> placeSampleBase(int32_t player, int32_t x, int32_t y);
// The vegetation kinds' sets and the ground items' own (kit_vegetation.cpp).
void writeVegetationSets(KitFolder& kit);
// The sets of the fly types (kit_flies.cpp).
void writeFlySets(KitFolder& kit);
// The sets the people's draw names by number (kit_people.cpp).
void writePeopleSets(KitFolder& kit);
// The clips the built character definitions bind (and the sample
// definitions' own): every one a kit mission may show.
std::vector<int32_t> characterClipsInUse();
// One character's clips ("people\<name>\gm\<name>_walk.gm2" …) and the
// cache's stand-in "gm\other\spacesuit.gm2".
void writeCharacterClips(KitFolder& kit, const char* character);
// A clip of a character in the look of its kind (kit_people_clips.cpp); the
// death clip marks its third frame as the event frame.
support::Gm2Set characterClipSet(const char* character, bool eventFrame);
// Another clip (badge >= 0): the figure held still in each direction with
// a badge in a colour of the clip's own; badge -1 is the walking clip.
support::Gm2Set characterClipSet(const char* character, bool eventFrame, int32_t badge);
// Music, effects, the reminders and the advisor's and colonists' speech.
bool writeSoundAndSpeech(const std::string& folder);
// "nembrel_help.hlp" with a few linked pages and a picture.
bool writeHelpPages(const std::string& folder);
// The pictures, clips and sounds of the closing sequence.
bool writeClosingSequence(const std::string& folder);
// The missions' films and sounds: the message action's numbered video and
// speech, and the win and loss sequences' films and jingles.
bool writeMissionMedia(const std::string& folder);
// The briefing's, the end screens' and the advisor pop-ups' pictures,
// clips and voices (kit_mission_screens.cpp).
bool writeMissionScreens(const std::string& folder);

// The front end's content (kit_front_end.cpp): its pictures (each with a
// flat landmark of a colour nothing else on its screen uses), films,
// sprite sets, the credits page and the English strings of its screens.
struct FrontEndLandmark {
    int32_t x;  // within the picture
    int32_t y;
    int32_t w;
    int32_t h;
    int32_t colour;  // 5-5-5
};
// The main screen's is the middle of a pale moon in its sky.
constexpr FrontEndLandmark MAIN_SCREEN_LANDMARK = {20, 20, 40, 40, (27 << 10) | (26 << 5) | 21};
constexpr FrontEndLandmark PLAY_SCREEN_LANDMARK = {740, 300, 40, 40, (8 << 10) | (31 << 5) | 31};
// "starfield_screen_3.tgx", the crew choice's.
constexpr FrontEndLandmark CREW_SCREEN_LANDMARK = {740, 20, 40, 40, (20 << 10) | (31 << 5) | 20};
// The flat patch low in each "planet_N.tgx" (72 x 72, centred on its
// planet's point), below where the planet's film plays.
constexpr FrontEndLandmark PLANET_PICTURE_LANDMARK = {30, 62, 12, 5, (31 << 10) | (31 << 5) | 6};
// The outer edge of the menus' frame (sets 303 and 308).
constexpr int32_t MENU_FRAME_EDGE_COLOUR = (12 << 10) | (20 << 5) | 28;
// The menus' frame inside its edge, opaque.
constexpr int32_t MENU_FRAME_FILL_COLOUR = (2 << 10) | (5 << 5) | 9;
// The edge of the text buttons' bars at rest (frame styles 1 and 5).
constexpr int32_t TEXT_BUTTON_EDGE_COLOUR = (11 << 10) | (19 << 5) | 27;
// The outer edge of the framed panels and lists (sets 487 and 488).
constexpr int32_t PANEL_TILE_EDGE_COLOUR = (11 << 10) | (19 << 5) | 27;
// The whole of "frame_1280.tgx", seen around a narrower background.
constexpr int32_t FRAME_COLOUR = (20 << 10) | (12 << 5) | 2;
bool writeFrontEnd(const std::string& folder);
// Its films as small animated scenes (kit_front_end_films.cpp).
bool writeFrontEndFilms(KitFolder& kit);
// The sets 303 and 308 (the menus' frame and its mask), 487 and 488 (the
// panels' and lists' tiles and their mask), 751 (portraits),
// 838-840 (the planet screens' band and panel), 869 (route markers) and
// 873-875 (the play screen's); false for others.
bool writeFrontEndSet(int32_t slot, support::Gm2Set* out);
std::vector<support::HelpPageSource> frontEndHelpPages();
void addFrontEndTexts(support::TextSections& sections);
// The start-up sets of the objective bar and list: 493 (tick boxes), 847
// (icons), 849 and 850 (the flash and its mask); false for others.
bool writeMissionScreenSet(int32_t slot, support::Gm2Set* out);
// The colour of the objective bar's round icon (set 847) of a number.
int32_t objectiveIconColour(int32_t icon);
// The start-up sets of the objective bar's rings and sparkle, the briefing,
// the end screens, the bridge, the structure dialogs and the panels
// (kit_screen_sets.cpp); false for others.
bool writeScreenSet(int32_t slot, support::Gm2Set* out);
// The tourism rating's lit and dark stars, frames 133 and 134 of the
// dialog border set.
void addTourismStars(support::Gm2Set& dialogBorder);
// The briefing's, the end screens' and the sample campaign's pages' words.
void addMissionScreenTexts(support::TextSections& sections);
// The bridge's, the structure dialogs' and the training dialogs' words and
// the help pages of the sample base and the missions (kit_bridge_text.cpp).
void addBridgeTexts(support::TextSections& sections);
std::vector<support::HelpPageSource> bridgeHelpPages();

// The sample map (kit_sample_map.cpp): its playable size, its landmark
// tile (plain ground whose kit image is one flat colour; the plain
// ground's picture repeats every 90 tiles, so the same image shows again
// only that far off, beyond any screen), the landmark's frame of the
// plain-ground set, the world it
// is made of (left in the game's globals), its file's bytes, and
// "maps\sample.map" itself.
// The playable area leaves the view room to stand centred on a base near
// its top corner, at every display size, inside the scroll limits.
constexpr int32_t SAMPLE_PLAYABLE_SIZE = 200;
constexpr int32_t SAMPLE_LANDMARK_X = 250;
constexpr int32_t SAMPLE_LANDMARK_Y = 250;
// The landmark's palette index in the plain-ground set and its 5-5-5 colour.
constexpr uint8_t SAMPLE_LANDMARK_INDEX = 255;
constexpr uint16_t SAMPLE_LANDMARK_COLOUR = (31 << 10) | 31;
int32_t sampleLandmarkFrame();
void makeSampleWorld();
// An airlock of the owner's against the west side of a 14-tile bridge (or
// its site) at (x, y), so that walkers outside reach the bridge's floor;
// the slot built, 0 when none.
int32_t buildBridgeAirlock(int32_t owner, int32_t bridgeX, int32_t bridgeY);
bool sampleMapBytes(std::vector<uint8_t>* bytes);
bool writeSampleMap(KitFolder& kit);
// The sample campaign's map, "maps\demo.map" (kit_sample_mission.cpp): the
// sample map with what the campaign's missions find on it, so that a plain
// start of the sample map stays as it is.
void placeSampleMissionPieces();
void makeSampleMissionWorld();
bool writeSampleMissionMap(KitFolder& kit);

// The tutorial's spoken lines and "maps\tutorial.map" (kit_tutorial.cpp).
bool writeTutorialLines(KitFolder& kit);
bool writeTutorialMap(KitFolder& kit);

// The whole kit; false when a file could not be written.
bool writeDataKit(const std::string& folder);

}  // namespace datakit
