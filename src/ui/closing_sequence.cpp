/*
 * Builds the closing pages as one list of sequence commands: sounds, videos, pictures, texts and
 * the waits that space them out. buildDemoClosingSequence first loads the pictures and the text
 * lines, because the page builders refer to both by number. The builders then append their
 * commands in page order, and each page closes with endPage. Narration shares one channel, so each
 * sound on it is followed by a wait before the next. The links of the last page's buttons are
 * written straight into gSequence while the page is built.
 */
#include "ui/closing_sequence.h"

#include "audio/video_player.h"
#include "content/closing_sequence_media.h"
#include "gfx/text_table.h"
#include "screens/front_end_flags.h"
#include "ui/sequence.h"
#include "ui/sequence_services.h"

namespace {

constexpr int32_t CLOSING_MUSIC_TRACK = 2;
constexpr int32_t NARRATION_CHANNEL = 3;
constexpr int32_t FULL_VOLUME = 100;
constexpr int32_t BUTTON_LAYER = 4;
constexpr int32_t CENTRED_TEXT_WIDTH = 240;

// Indexed by ClosingPicture, so the rows must keep the enum's order: CLOSING_BOX is 11 and row 11
// is demo_screen_box_1.tgx. A row left out would still compile, shifting the later files and
// leaving a null pointer at the end.
const char* const PICTURE_FILES[CLOSING_PICTURE_COUNT] = {
    "demo_screen_people.tgx",
    "r_arrow.tgx",
    "r_arrow_high.tgx",
    "jigsaw1.tgx",
    "jigsaw2.tgx",
    "jigsaw3.tgx",
    "demo_screen_bigstory.tgx",
    "demo_screen_end.tgx",
    "demo_screen_nb_logo_1.tgx",
    "demo_screen_brackwell_logo_1.tgx",
    "demo_screen_quillon_logo_1.tgx",
    "demo_screen_box_1.tgx",
    "link5.tgx",
    "link6.tgx",
    "demo_screen_nb_logo_2.tgx",
    "demo_screen_brackwell_logo_2.tgx",
    "demo_screen_quillon_logo_2.tgx",
    "demo_screen_box_2.tgx",
    "link5_h.tgx",
    "link6_h.tgx",
    "demo_screen_aliens.tgx",
    "demo_screen_robots.tgx",
};

// The picture numbers the loads returned (-1 for a picture that is
// missing): a missing file must not move the pictures after it.
int32_t gPictures[CLOSING_PICTURE_COUNT];

int32_t picture(ClosingPicture which) { return gPictures[which]; }

// The wait names the same channel as the sound, so the commands queued after it hold until the
// phrase is over.
void narrate(const char* sound) {
    addSequenceSound(sound, NARRATION_CHANNEL, 0, FULL_VOLUME);
    addSequenceCodeWithValue(SEQ_WAIT_SOUND, NARRATION_CHANNEL);
}

// Leaves out the wait, so that a caption can be timed while the sound plays; the caller queues
// waitForNarration afterwards.
void playOnNarrationChannel(const char* sound) { addSequenceSound(sound, NARRATION_CHANNEL, 0, FULL_VOLUME); }

void waitForNarration() { addSequenceCodeWithValue(SEQ_WAIT_SOUND, NARRATION_CHANNEL); }

void background(ClosingPicture which) {
    int32_t number = picture(which);
    if (number >= 0) addSequenceBackground(1, number);
    else addSequenceBackground(0, 0);
}

void nextPageHotspot() { addSequenceHotspotWithHover(picture(CLOSING_ARROW), picture(CLOSING_ARROW_HIGH), 750, 550); }

void endPage() {
    addSequenceCode(SEQ_WAIT_HOTSPOT_CLICK);
    addSequenceCode(SEQ_NEXT_PAGE);
}

// The line is an index into the sequence's text lines, which buildDemoClosingSequence numbers like
// the strings of CLOSING_TEXT_SECTION.
void fadeInCentredText(int32_t line, int32_t font, int32_t colour, int32_t x, int32_t y) {
    addSequenceTextCommand(SEQ_FADE_IN_TEXT, line, font, colour, x, y, CENTRED_TEXT_WIDTH, 1);
}

void wait(int32_t frames) { addSequenceCodeWithValue(SEQ_WAIT_FRAMES, frames); }

void buildCharactersPage(int32_t languageIndex) {
    background(CLOSING_PEOPLE);
    narrate("fx\\speech\\demo\\pr01.wav");
    nextPageHotspot();
    narrate("fx\\speech\\demo\\pr02.wav");
    int32_t font = languageIndex == 0 || languageIndex == 1 ? 7 : 8;
    struct Clip {
        int32_t videoX;
        int32_t line;
        int32_t textX;
        int32_t textY;
    };
    const Clip clips[CLOSING_CHARACTERS] = {
        {29, 11, 140, 288},
        {292, 10, 400, languageIndex == 0 ? 288 : 313},
        {551, 12, 660, 288},
    };
    for (int32_t i = 0; i < CLOSING_CHARACTERS; ++i) {
        addSequenceVideo(SEQ_PLAY_VIDEO, CLOSING_CHARACTER_MEDIA[i].video, clips[i].videoX, 20, i, VIDEO_END_HOLD);
        playOnNarrationChannel(CLOSING_CHARACTER_MEDIA[i].voice);
        // The caption comes in 180 frames after the voice starts. Both its fade and the voice must
        // then end before the next clip, whichever takes longer.
        wait(180);
        fadeInCentredText(clips[i].line, font, 0, clips[i].textX, clips[i].textY);
        addSequenceCodeWithValue(SEQ_WAIT_TEXT_FADE, clips[i].line);
        waitForNarration();
    }
    endPage();
}

void buildAliensPage() {
    background(CLOSING_ALIENS);
    nextPageHotspot();
    narrate("fx\\speech\\demo\\pr03.wav");
    struct Alien {
        const char* announcement;
        const char* video;
        int32_t x, y, endMode, frames, line, textX, textY;
    };
    // The frames are the pause that goes with each announcement: 60 and 90 run before the first
    // two names, 120 after the third. Only the third video loops; the other two hold at their end.
    const Alien aliens[3] = {
        {"fx\\speech\\computer\\alien_detected16.wav", "acidwing_demo.bik", 16, 21, VIDEO_END_HOLD, 60, 35, 140, 176},
        {"fx\\speech\\computer\\alien_detected31.wav", "orox_demo.bik", 303, 119, VIDEO_END_HOLD, 90, 36, 428, 274},
        {"fx\\speech\\computer\\alien_detected22.wav", "fribulan_demo.bik", 443, 362, VIDEO_END_LOOP, 120, 37, 575, 509},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const Alien& alien = aliens[i];
        addSequenceVideo(SEQ_PLAY_VIDEO, alien.video, alien.x, alien.y, i, alien.endMode);
        playOnNarrationChannel(alien.announcement);
        // The last alien's name shows while it is announced.
        if (i == 2) fadeInCentredText(alien.line, 7, 3, alien.textX, alien.textY);
        wait(alien.frames);
        if (i != 2) fadeInCentredText(alien.line, 7, 3, alien.textX, alien.textY);
        waitForNarration();
    }
    endPage();
}

void buildRobotsPage() {
    background(CLOSING_ROBOTS);
    nextPageHotspot();
    narrate("fx\\speech\\demo\\pr04.wav");
    struct Unit {
        const char* phrase;
        const char* video;
        int32_t x, y, line, textX, textY;
    };
    const Unit units[3] = {
        {"fx\\speech\\computer\\combine_robots12.wav", "quadbot_demo.bik", 509, 5, 38, 637, 155},
        {"fx\\speech\\computer\\combine_robots10.wav", "commando_demo.bik", 510, 207, 39, 641, 349},
        {"fx\\speech\\computer\\combine_buildings34.wav", "counselling_demo.bik", 510, 404, 40, 644, 552},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const Unit& unit = units[i];
        addSequenceVideo(SEQ_PLAY_VIDEO, unit.video, unit.x, unit.y, i, VIDEO_END_HOLD);
        playOnNarrationChannel(unit.phrase);
        // The caption follows the start of its phrase by 30 frames. Its fade is not waited for, so
        // the end of the phrase alone lets the next unit in.
        wait(30);
        fadeInCentredText(unit.line, 7, 4, unit.textX, unit.textY);
        waitForNarration();
    }
    endPage();
}

void buildJigsawPage() {
    background(CLOSING_BIG_STORY);
    nextPageHotspot();
    narrate("fx\\speech\\demo\\pr05.wav");
    narrate("fx\\speech\\demo\\pr07.wav");
    // The pieces appear in the order 2, 1, 3, each queued ahead of its phrase with no wait for the
    // fade, so the picture comes in while the voice speaks.
    addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, picture(CLOSING_JIGSAW_2), 400, 0, 4);
    narrate("fx\\speech\\demo\\pr08.wav");
    wait(60);
    addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, picture(CLOSING_JIGSAW_1), 0, 0, 4);
    narrate("fx\\speech\\demo\\pr09.wav");
    wait(60);
    addSequencePictureNoHover(SEQ_FADE_IN_PICTURE, picture(CLOSING_JIGSAW_3), 176, 100, 4);
    narrate("fx\\speech\\demo\\pr10.wav");
    endPage();
}

void addLink(int32_t slot, int32_t number, int32_t page) {
    if (number < 0) return;
    gSequence.links[slot].picture = number;
    gSequence.links[slot].page = page;
}

void buildButtonsPage() {
    background(CLOSING_END);
    narrate("fx\\speech\\demo\\pr06.wav");
    narrate("fx\\speech\\demo\\pr11.wav");
    narrate("fx\\speech\\demo\\pr12.wav");
    struct Button {
        ClosingPicture picture;
        ClosingPicture hover;
        int32_t x, y, page;
    };
    const Button buttons[SEQUENCE_LINK_BUTTONS] = {
        {CLOSING_PRODUCT_LOGO, CLOSING_PRODUCT_LOGO_HIGH, 131, 490, WEB_PRODUCT},
        {CLOSING_MAKER_LOGO, CLOSING_MAKER_LOGO_HIGH, 241, 509, WEB_MAKER},
        {CLOSING_PUBLISHER_LOGO, CLOSING_PUBLISHER_LOGO_HIGH, 406, 510, WEB_PUBLISHER},
        {CLOSING_BOX, CLOSING_BOX_HIGH, 575, 426, WEB_PRODUCT},
    };
    for (int32_t i = 0; i < SEQUENCE_LINK_BUTTONS; ++i) {
        const Button& button = buttons[i];
        int32_t number = picture(button.picture);
        // A missing picture drops its button but keeps the slots of the others: without the second
        // picture, slots 0, 2 and 3 are filled.
        if (number < 0) continue;
        addSequencePicture(SEQ_FADE_IN_PICTURE, number, picture(button.hover), button.x, button.y, BUTTON_LAYER);
        // Waiting on each fade brings the buttons in one after another, and the arrow, queued
        // after the loop, last of all.
        addSequenceCodeWithValue(SEQ_WAIT_PICTURE_FADE, number);
        addLink(i, number, button.page);
    }
    nextPageHotspot();
    endPage();
}

}  // namespace

// Language 1 keeps the box files of the table, and other languages get the euro ones: CLOSING_BOX
// with language 0 gives demo_screen_box_1_euro.tgx. An index outside the table yields an empty
// name, not null.
const char* closingPictureFile(int32_t which, int32_t languageIndex) {
    if (which < 0 || which >= CLOSING_PICTURE_COUNT) return "";
    if (languageIndex != 1) {
        if (which == CLOSING_BOX) return "demo_screen_box_1_euro.tgx";
        if (which == CLOSING_BOX_HIGH) return "demo_screen_box_2_euro.tgx";
    }
    return PICTURE_FILES[which];
}

void buildDemoClosingSequence() {
    const SequenceServices& services = sequenceServices();
    gClosingSequenceWord = 1;
    services.setMusicTrack(services.context, CLOSING_MUSIC_TRACK);

    int32_t languageIndex = gTextTable.language;
    // Has to precede the loads, or the pool would lose the pictures whose numbers gPictures has
    // just taken.
    services.emptyPicturePool(services.context);
    for (int32_t i = 0; i < CLOSING_PICTURE_COUNT; ++i) {
        gPictures[i] = services.loadPicture(services.context, closingPictureFile(i, languageIndex));
    }

    // A string too long for a line leaves its line empty, so that the lines
    // after it keep their numbers.
    for (int32_t n = 0; n < SEQUENCE_MAX_TEXT_LINES; ++n) {
        if (addSequenceTextLine(services.textString(services.context, CLOSING_TEXT_SECTION, n)) < 0) {
            addSequenceTextLine("");
        }
    }

    buildCharactersPage(languageIndex);
    buildAliensPage();
    buildRobotsPage();
    buildJigsawPage();
    buildButtonsPage();
}
