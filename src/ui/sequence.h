#pragma once
// A scripted sequence: a slide show of pages with pictures, texts, videos,
// sounds and clickable hotspots. Builders fill one command list and a table
// of text lines; the interpreter of game state 26 steps through the list and
// the page runner draws the elements the commands create.
#include <cstdint>

constexpr int32_t SEQUENCE_MAX_COMMANDS = 288;
constexpr int32_t SEQUENCE_MAX_TEXT_LINES = 45;
constexpr int32_t SEQUENCE_TEXT_LINE_BYTES = 1024;
constexpr int32_t SEQUENCE_ELEMENTS = 24;
constexpr int32_t SEQUENCE_LAYERS = 8;
// A video or sound file name: 51 characters and the end.
constexpr int32_t SEQUENCE_NAME_BYTES = 52;

enum SequenceCode : int32_t {
    SEQ_WAIT_FRAMES = 1,
    SEQ_WAIT_PICTURE_FADE = 2,
    SEQ_WAIT_TEXT_FADE = 3,
    SEQ_WAIT_SOUND = 4,
    SEQ_SHOW_PICTURE = 5,
    SEQ_FADE_IN_PICTURE = 6,
    SEQ_FADE_OUT_PICTURE = 7,
    SEQ_REMOVE_PICTURE = 8,
    SEQ_STOP_SOUND = 9,
    SEQ_CLOSE_VIDEO = 10,
    SEQ_REMOVE_TEXT = 11,
    SEQ_PLAY_VIDEO = 12,
    SEQ_PLAY_SOUND = 13,
    SEQ_SHOW_TEXT = 14,
    SEQ_FADE_IN_TEXT = 15,
    SEQ_FADE_OUT_TEXT = 16,
    SEQ_BACKGROUND = 17,
    SEQ_SCREEN_FADE_IN = 18,
    SEQ_SCREEN_FADE_OUT = 19,
    SEQ_WAIT_SCREEN_FADE = 20,
    SEQ_ADD_HOTSPOT = 21,
    SEQ_WAIT_HOTSPOT_CLICK = 22,
    SEQ_REMOVE_HOTSPOTS = 23,
    SEQ_WAIT_VIDEO = 24,
    SEQ_NEXT_PAGE = 25,
    SEQ_MODE_1 = 26,
    SEQ_SCROLL_A = 27,
    SEQ_SCROLL_A_END = 28,
    SEQ_SCROLL_B = 29,
    SEQ_SCROLL_B_END = 30,
    SEQ_SCENE_END = 31,
    SEQ_MODE_2 = 32,
    SEQ_SCROLL_C_UPPER = 33,
    SEQ_SCROLL_C_LOWER = 34,
    SEQ_SCROLL_C_END = 35,
    SEQ_RECT_FADE_IN = 36,
    SEQ_RECT_FADE_OUT = 37,
    SEQ_SPEAKERS = 38,
    SEQ_NARRATIVE_MUSIC = 39,
};
constexpr int32_t SEQ_LAST_CODE = SEQ_NARRATIVE_MUSIC;

// Fade words of commands and elements.
enum : int32_t { SEQ_FADE_NONE = 0, SEQ_FADE_IN = 1, SEQ_FADE_OUT = 2 };

// Element fade levels: 31 is invisible, below 1 fully shown.
constexpr float SEQ_FADE_HIDDEN = 31.0f;
constexpr float SEQ_FADE_SHOWN = 1.0f;

// One command: 28 words, those a code does not use 0.
struct SequenceCommand {
    int32_t code = 0;
    int32_t arg = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t font = 0;
    int32_t fade = 0;
    int32_t mode = 0;  // video end mode, or the flags word of a sound
    int32_t channel = 0;
    int32_t layer = 0;
    int32_t volume = 0;  // as built; the interpreter plays at 100
    int32_t centred = 0;
    int32_t colour = 0;
    int32_t hoverPicture = 0;
    char name[SEQUENCE_NAME_BYTES] = {};
};
static_assert(sizeof(SequenceCommand) == 28 * 4);

enum SequenceElementKind : int32_t {
    ELEMENT_FREE = 0,
    ELEMENT_PICTURE = 1,
    ELEMENT_TEXT = 2,
    ELEMENT_HOTSPOT = 3,
};

struct SequenceElement {
    int32_t kind = ELEMENT_FREE;
    int32_t id = 0;  // picture number, text line or hotspot picture
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fade = SEQ_FADE_NONE;
    int32_t layer = 0;  // texts are always on 7
    int32_t font = 0;
    int32_t centred = 0;
    int32_t colour = 0;
    int32_t hoverPicture = -1;
    float fadeLevel = 0.0f;
};
static_assert(sizeof(SequenceElement) == 13 * 4);

struct SequenceScroll {
    int32_t on = 0;  // scroll C: 1 upper band, 2 lower band
    uint32_t startTime = 0;
    int32_t height = 0;  // of the pre-rendered text
    int32_t shortText = 0;  // scroll C: too short to move
};

// A last-page button that opens a web page.
enum WebPage : int32_t { WEB_PRODUCT = 0, WEB_MAKER = 1, WEB_PUBLISHER = 2 };
constexpr int32_t SEQUENCE_LINK_BUTTONS = 4;
struct SequenceLink {
    int32_t picture = -1;  // the element id that opens it; -1 unused
    int32_t page = WEB_PRODUCT;
};

class Sequence {
public:
    SequenceCommand commands[SEQUENCE_MAX_COMMANDS];
    int32_t commandCount = 0;
    char textLines[SEQUENCE_MAX_TEXT_LINES][SEQUENCE_TEXT_LINE_BYTES] = {};
    int32_t textLineCount = 0;
    SequenceElement elements[SEQUENCE_ELEMENTS];

    int32_t commandIndex = 0;
    float waitAccumulator = 0.0f;  // frames
    int32_t pageCount = 0;
    int32_t backgroundMode = 0;  // 0 plain colour, 1 picture
    int32_t backgroundPicture = 0;

    // 0 none, 1 screen fade in from black, 2 screen fade out, 3 rectangle
    // fade in, 4 rectangle fade out.
    int32_t screenFadeState = 0;
    float screenFadeLevel = 0.0f;  // brightness 0-31
    int32_t fadeX = 0;
    int32_t fadeY = 0;
    int32_t fadeWidth = 0;
    int32_t fadeHeight = 0;

    SequenceScroll scrollA;
    SequenceScroll scrollB;
    SequenceScroll scrollC;
    int32_t scrollCSide = 0;
    int32_t speaker1 = 0;
    int32_t speaker2 = 0;
    int32_t modeWord = 0;

    // The last page's web buttons, by the pictures the loads gave them.
    SequenceLink links[SEQUENCE_LINK_BUTTONS];

    void reset();
};

extern Sequence gSequence;

// --- Builders: each appends one command while fewer than 288 are listed.

// Empties the list, the text lines, the elements and the interpreter state.
void resetSequence();
// The new line's index, or -1 when 45 lines exist or the text has 1024
// characters or more.
int32_t addSequenceTextLine(const char* text);
void addSequenceCode(int32_t code);
void addSequenceCodeWithValue(int32_t code, int32_t arg);
void addSequenceCodeWithArg(int32_t code, int32_t arg);
void addSequenceCodeWithFour(int32_t code, int32_t x, int32_t y, int32_t width, int32_t height);
void addSequenceBackground(int32_t mode, int32_t picture);
// Codes 5, 6 and 7; the size comes from the picture pool. A negative
// picture adds nothing.
void addSequencePicture(int32_t code, int32_t picture, int32_t hoverPicture, int32_t x, int32_t y, int32_t layer);
void addSequencePictureNoHover(int32_t code, int32_t picture, int32_t x, int32_t y, int32_t layer);
void addSequencePictureFadeOut(int32_t code, int32_t picture);
// Codes 14, 15 and 16 for a line that exists.
void addSequenceTextCommand(int32_t code, int32_t line, int32_t font, int32_t colour, int32_t x, int32_t y,
                            int32_t width, int32_t centred);
void addSequenceTextFadeOut(int32_t code, int32_t line);
// A hotspot of the picture's size on layer 7; while hovered it shows the
// next picture.
void addSequenceHotspot(int32_t picture, int32_t x, int32_t y);
// The same with its own hover picture (-1: the picture itself).
void addSequenceHotspotWithHover(int32_t picture, int32_t hoverPicture, int32_t x, int32_t y);
// Names of 52 characters or more are refused: they would not fit the
// command's name field.
void addSequenceVideo(int32_t code, const char* name, int32_t x, int32_t y, int32_t channel, int32_t endMode);
// Plays once with loop 0, endlessly with loop 1.
void addSequenceSound(const char* name, int32_t channel, int32_t loop, int32_t volume);
void addSequenceScrollA(int32_t line);
void addSequenceScrollAEnd();
void addSequenceScrollB(int32_t line);
void addSequenceScrollBEnd();
void addSequenceScrollC(int32_t lower, int32_t line);
void addSequenceScrollCEnd();
void addSequenceMode26();
void addSequenceMode32();
void addSequenceSpeakers(int32_t speaker1, int32_t speaker2, int32_t side);
void addSequenceNarrativeMusic(int32_t track);
void addSequenceEnd();
