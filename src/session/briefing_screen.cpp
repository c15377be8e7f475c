// The mission briefing: the panel, the intro, the tabs of the mission's
// pages, each a character's clip with the page's text and voice line, the
// mission's help page or its objective list; the portraits of the
// characters who join, the difficulty, and the buttons that start the
// mission or leave. State 125 is the same screen seen from a running game:
// it opens on the objectives and changes no record.
#include "session/briefing_screen.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"

// Runs the briefing as a clock-driven state machine held in gBriefing. enterBriefing resets that
// state and chooses the pages, lines and cast for the mission index; drawBriefing then moves it
// forward each frame, through the intro, the tabs, the portraits and the selected page. Page
// changes go through selectPage, which leaves the page unopened so that the next stepPage starts
// its clip, text and voice. drawBriefingControl draws the controls and records which tab is
// hovered, while briefingButtonHandler turns clicks into page changes or game state requests.
BriefingScreen gBriefing;

void endScreenButton(int32_t id);

namespace {

// Values for pageKinds. The other kinds, 2, 3, 6, 7 and 8, appear as bare numbers in tabOfKind,
// clipOfKind and openPage.
constexpr int32_t PAGE_COMPUTER = 0;
constexpr int32_t PAGE_BOSS = 1;
constexpr int32_t PAGE_HELP = 4;
constexpr int32_t PAGE_OBJECTIVES = 5;
// First of a run of string sections: the mission index is added, so index 2 reads its page texts
// from section 135.
constexpr int32_t SECTION_PAGES = 133;
constexpr int32_t SECTION_WORDS = 49;
constexpr int32_t SECTION_LABELS = 235;
constexpr int32_t SECTION_CAST_NAMES = 231;
// Also a base: character 6 has its biography in section 164.
constexpr int32_t SECTION_BIOGRAPHIES = 158;
constexpr int32_t LABEL_CREW_CHOICE = 108;
constexpr int32_t STRING_OPENING_LINE = 52;
constexpr int32_t PHRASE_START = 285;
constexpr int32_t PHRASE_START_ALTERNATIVE = 332;
constexpr int32_t PHRASE_LEAVE_TO_MENU = 345;
constexpr int32_t IN_GAME_MENU = 11;
constexpr int32_t CREW_STATE = 119;
constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t GAME_STATE = 14;
constexpr int32_t CAST_LINE = 137;
constexpr int32_t EFFECT_LINE = 73;
constexpr int32_t EFFECT_TYPING = 147;
constexpr uint32_t HEADING_GLOW = 0xDA9E5D;  // (218, 158, 93)
constexpr uint32_t WHITE = 0xFFFFFF;
// A tab click closes channels 0 to 6. The page's clip and border must stay in that range, and the
// panel and logo above it, or changing tabs would stop the wrong films.
constexpr int32_t CLIP_CHANNEL = 5;
constexpr int32_t BORDER_CHANNEL = 6;
constexpr int32_t PANEL_CHANNEL = 7;
constexpr int32_t LOGO_CHANNEL = 8;
constexpr int32_t PANEL_PASS = 7;
// 31 fade levels of 3 ms each. drawTypedTexts divides by that same 3, so the two must change
// together.
constexpr uint32_t TYPED_FADE_MS = 93;
constexpr uint32_t TAB_FLASH_MS = 150;
constexpr uint32_t PORTRAIT_FADE_MS = 155;

// The lines and pages by mission index: an index past its table has none.
constexpr int32_t BOSS_LINES = 15;
constexpr int32_t COMPUTER_LINES = 29;
// The position matters: enterBriefing looks up mission index + 27, so index 0 gives "demo1.hlp"
// and index 2 "demo3.hlp". An entry inserted earlier would shift them.
constexpr const char* HELP_PAGES[] = {
    "mission1.hlp",  "mission2.hlp",  "mission3.hlp",  "mission4.hlp",   "mission5.hlp",   "mission6.hlp",
    "mission7.hlp",  "mission8.hlp",  "mission9.hlp",  "mission10.hlp",  "mission11.hlp",  "mission12.hlp",
    "mission13.hlp", "mission14.hlp", "mission15.hlp", "mission16.hlp",  "mission17.hlp",  "mission18.hlp",
    "mission19.hlp", "mission20.hlp", "mission21.hlp", "mission22.hlp",  "mission23.hlp",  "mission24.hlp",
    "mission15a.hlp", "mission16a.hlp", "mission22a.hlp", "demo1.hlp",    "demo2.hlp",      "demo3.hlp",
};
constexpr int32_t HELP_PAGE_COUNT = static_cast<int32_t>(sizeof HELP_PAGES / sizeof HELP_PAGES[0]);

// Turns an index outside 0 to count - 1 into -1, the "none" that openPage tests before it builds a
// path or reads HELP_PAGES.
int32_t entryOrNone(int32_t index, int32_t count) { return index >= 0 && index < count ? index : -1; }

int32_t ox() { return gLayoutManager.originX; }
int32_t oy() { return gLayoutManager.originY; }
uint32_t now() { return platform::nowMs(); }
bool inGame() { return gGameMode.state == BRIEFING_IN_GAME_STATE; }
// Gate for clicks on tabs and portraits and for the automatic advance. In a running game the intro
// is done on entry, but tabsShown is filled by the first full draw, so the gate still opens only
// after the panel film.
bool introAndTabsDone() {
    return gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount;
}

// The frame serves both the tab's sprite and its mask in drawBriefing. Kinds 2 and 7 share a tab,
// as do 4 and 6.
void tabOfKind(int32_t kind, int32_t* frame, int32_t* number) {
    switch (kind) {
    case 0: *frame = 36, *number = 2; break;
    case 1: *frame = 1, *number = 1; break;
    case 2:
    case 7: *frame = 141, *number = 5; break;
    case 3: *frame = 211, *number = 7; break;
    case 4:
    case 6: *frame = 106, *number = 4; break;
    case 5: *frame = 71, *number = 3; break;
    case 8: *frame = 246, *number = 8; break;
    default: *frame = 141, *number = 1; break;
    }
}

// A null result means that the page has no film, and openPage then leaves out the border film as
// well.
const char* clipOfKind(int32_t kind) {
    switch (kind) {
    case 0: return "computer.bik";
    case 1: return "ashcombe_sneer.bik";
    case 2:
    case 7: return "orla.bik";
    case 3: return "brann.bik";
    default: return nullptr;
    }
}

// Fills the first four of the seven page slots; the rest keep the zeros of reset(). The array
// references make a list of more than four values a compile error.
void setPages(const int32_t (&kinds)[BRIEFING_PAGES], const int32_t (&strings)[BRIEFING_PAGES]) {
    gBriefing.pageCount = BRIEFING_PAGES;
    for (int32_t k = 0; k < BRIEFING_PAGES; ++k) {
        gBriefing.pageKinds[k] = kinds[k];
        gBriefing.pageStrings[k] = strings[k];
        tabOfKind(kinds[k], &gBriefing.tabFrames[k], &gBriefing.tabNumbers[k]);
    }
}

// Needs both the flag on the campaign's first mission and the campaign's name, compared without
// regard to case.
bool isStoryCampaign() {
    const MissionManager& m = gMissionManager;
    return m.campaign.missions[0].storyCampaign != 0 && strcasecmp(m.campaignName, "nembrel") == 0;
}

// Puts phase back to 0 in all slots, which is what typeText looks for as a free one.
void clearTypedTexts() {
    for (TypedText& t : gBriefing.texts) t = TypedText{};
}

// Takes the first free slot and starts its clock; drawTypedTexts derives the whole animation from
// that start time. A null or empty text takes no slot and makes no sound, a text over 159 bytes is
// cut, and when all 30 slots are taken the new text is dropped.
void typeText(const char* text, int32_t x, int32_t y, int32_t width, int32_t font, uint32_t colour) {
    if (text == nullptr || text[0] == '\0') return;
    for (TypedText& t : gBriefing.texts) {
        if (t.phase != 0) continue;
        t = TypedText{};
        std::snprintf(t.text, sizeof t.text, "%s", text);
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        t.width = static_cast<int16_t>(width);
        t.font = static_cast<int16_t>(font);
        t.colour = colour;
        t.phase = 1;
        t.start = now();
        gSoundEffectManager.play(EFFECT_TYPING);
        return;
    }
}

// Clearing pageOpened is what makes the next stepPage call openPage. Clearing lineChannelUsed
// keeps the new page from waiting for the previous page's voice.
void resetPageTimers() {
    gBriefing.pageOpened = 0;
    gBriefing.pageFinished = 0;
    gBriefing.pageStamp = now();
    gBriefing.lineChannelUsed = 0;
}

void selectPage(int32_t page) {
    gBriefing.selectedPage = page;
    resetPageTimers();
}

// Starts what belongs to the selected page, once per selection. pageStamp is taken again here
// because the selection may be older than the first frame that shows the page, as when the panel
// film is still playing.
void openPage() {
    BriefingScreen& b = gBriefing;
    MissionManager& m = gMissionManager;
    b.pageOpened = 1;
    b.pageStamp = now();
    const int32_t page = b.selectedPage;
    // Biographies are numbered from 10 and have no entry in pageKinds, which holds seven; indexing
    // it with such a page would read past its end.
    if (page >= BIOGRAPHY_PAGES) return;
    const int32_t kind = b.pageKinds[page];
    if (kind == PAGE_HELP) {
        // With no help page, or one that cannot be registered, the page counts as finished at
        // once, so it cannot hold up the automatic advance.
        if (b.helpPage < 0) {
            b.pageFinished = 1;
            return;
        }
        const int32_t named = gHelpViewer.registerHelpFile(HELP_PAGES[b.helpPage]);
        if (named < 0) b.pageFinished = 1;
        else gHelpViewer.openFramedPage(named);
        return;
    }
    if (kind == PAGE_OBJECTIVES) return;
    if (const char* clip = clipOfKind(kind)) {
        gVideoPlayer.openAlpha(CLIP_CHANNEL, clip, VIDEO_END_HOLD, 0, ox() + 115, oy() + 97, PANEL_PASS);
        gVideoPlayer.openAlpha(BORDER_CHANNEL, "bink_border.bik", VIDEO_END_HOLD, 0, ox() + 105, oy() + 87, PANEL_PASS);
    }
    // The boss page takes its text from bossText, not from its pageStrings entry.
    const int32_t string = kind == PAGE_BOSS ? b.bossText : b.pageStrings[page];
    typeText(gTextDrawer.getString(b.section, string), ox() + 110, oy() + 267, 635, 18, WHITE);
    char path[96] = {};
    // The line numbers count from 0 and the files from 1. Mission index 0 has bossLine 12 and
    // computerLine 26, hence "ashcombe_mb13.wav" and "base_mb27.wav".
    if (kind == PAGE_BOSS && b.bossLine >= 0)
        std::snprintf(path, sizeof path, "fx\\speech\\ashcombe\\ashcombe_mb%02d.wav", b.bossLine + 1);
    else if ((kind == PAGE_COMPUTER || kind == 8) && b.computerLine >= 0)
        std::snprintf(path, sizeof path, "fx\\speech\\computer\\base_mb%02d.wav", b.computerLine + 1);
    // For a page, lineChannelUsed is a plain flag: stepPage then waits for the advisor channel. If
    // the line does not start, the flag stays 0 and the page is timed by its text instead.
    if (path[0] != '\0' && gSpeechManager.playOnAdvisorChannel(path) != 0) {
        b.lineChannelUsed = 1;
        gSoundEffectManager.play(EFFECT_LINE);
    }
    (void)m;
}

// When the selected page has run its course.
void stepPage() {
    BriefingScreen& b = gBriefing;
    if (b.selectedPage < 0) return;
    if (b.pageOpened == 0) openPage();
    if (b.pageFinished != 0 || b.selectedPage >= BIOGRAPHY_PAGES) return;
    const int32_t kind = b.pageKinds[b.selectedPage];
    // Neither kind is ever finished here, so the automatic advance comes to rest on the objectives
    // page until the player picks another.
    if (kind == PAGE_HELP || kind == PAGE_OBJECTIVES) return;
    if (b.lineChannelUsed != 0) {
        if (gSoundSystem.isPlaying(ADVISOR_CHANNEL)) {
            // Renewing the stamp while the voice plays makes the 1000 ms below count from the last
            // frame in which it was heard.
            b.pageStamp = now();
            return;
        }
        if (now() - b.pageStamp >= 1000) b.pageFinished = 1;
        return;
    }
    // Without a voice line the page lasts (40 + 140) * 50 = 9000 ms, or 7000 ms when its string is
    // empty.
    const int32_t height = gTextDrawer.getString(b.section, b.pageStrings[b.selectedPage])[0] != '\0' ? 40 : 0;
    if (now() - b.pageStamp >= static_cast<uint32_t>((height + 140) * 50)) b.pageFinished = 1;
}

// Each text's stage follows from its age alone. The line sweeps one pixel per 2 ms, so a width of
// 635 takes 1270 ms; then the text fades from level 31 to 0, where 0 is fully drawn, and stays
// until clearTypedTexts.
void drawTypedTexts() {
    for (TypedText& t : gBriefing.texts) {
        if (t.phase == 0) continue;
        const uint32_t elapsed = now() - t.start;
        const uint32_t sweep = static_cast<uint32_t>(t.width) * 2;
        if (elapsed < sweep) {
            gDraw2D.fillRect(ox() + t.x, oy() + t.y, ox() + t.x + static_cast<int32_t>(elapsed / 2), oy() + t.y + 1,
                             0xFFFF);
            continue;
        }
        const uint32_t fade = elapsed - sweep;
        const int32_t level = fade >= TYPED_FADE_MS ? 0 : 31 - static_cast<int32_t>(fade / 3);
        // The heading, up to the first colon, glows.
        const char* colon = std::strchr(t.text, ':');
        int32_t bottom = 0;
        // The limit protects the 48-byte buffer: a colon at offset 45 copies 46 bytes and leaves a
        // terminating zero. With a later colon, the text is drawn whole, without a heading.
        if (colon != nullptr && colon - t.text <= 45) {
            char heading[48] = {};
            std::memcpy(heading, t.text, static_cast<size_t>(colon - t.text + 1));
            gTextDrawer.drawString(heading, ox() + t.x, oy() + t.y, 0, HEADING_GLOW, t.font, 0, level);
            bottom = gTextDrawer.drawWrappedTextInFont(colon + 1, ox() + t.x, oy() + t.y + 20, t.width, t.colour, t.font,
                                                       level);
        } else {
            bottom = gTextDrawer.drawWrappedTextInFont(t.text, ox() + t.x, oy() + t.y, t.width, t.colour, t.font, level);
        }
        // While it fades in, the text lies under a tinted box that clears.
        if (fade < TYPED_FADE_MS && bottom > oy() + t.y)
            gDraw2D.shadeBox(ox() + t.x, oy() + t.y, ox() + t.x + t.width, bottom,
                             static_cast<int32_t>(fade) * 31 / static_cast<int32_t>(TYPED_FADE_MS));
    }
}

// Draws the name, then up to 40 strings of the character's section, each starting where the one
// before ended. Strings 2 and 3 are skipped, and an empty string or one beginning with 'X' ends
// the biography.
void drawBiography(int32_t character) {
    gTextDrawer.drawTableString(SECTION_CAST_NAMES, character, ox() + 110, oy() + 267, 0, HEADING_GLOW, 19, 0);
    int32_t y = oy() + 292;
    for (int32_t line = 0; line < 40; ++line) {
        if (line == 2 || line == 3) continue;
        const char* text = gTextDrawer.getString(SECTION_BIOGRAPHIES + character, line);
        if (text[0] == '\0' || text[0] == 'X') break;
        y = gTextDrawer.drawWrappedTextInFont(text, ox() + 110, y, 635, WHITE, 18, 0);
    }
}

}  // namespace

void enterBriefing() {
    BriefingScreen& b = gBriefing;
    MissionManager& m = gMissionManager;
    m.collectObjectives();
    loadScreenBackground("background_play.tgx");
    // Lowers channel 0 to 40 percent of the music level: a level of 80 gives 32.
    gSoundSystem.setChannelVolume(0, gSoundSystem.musicLevel * 40 / 100);
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    gPopupDialogWindow.close();

    // Has to come before anything below is filled in, since it puts every field back to its
    // default, including selectedPage -1 and autoAdvance 1.
    b.reset();
    if (gGameMode.state == BRIEFING_STATE && isStoryCampaign()) {
        int32_t list[CAST_SETTINGS] = {};
        int32_t count = 0;
        m.listNewCastMembers(list, &count);
        // The count may exceed what the arrays hold, so the copy stops at the smaller of the two
        // sizes. Slots left at 0 are empty portraits, neither drawn nor clickable.
        for (int32_t k = 0; k < count && k < BRIEFING_CAST && k < CAST_SETTINGS; ++k) b.cast[k] = list[k];
        b.castCount = count < BRIEFING_CAST ? count : BRIEFING_CAST;
    }
    const int32_t index = m.missionIndex;
    b.section = SECTION_PAGES + index;
    // The offsets place indexes 0 to 2 on the last three entries of each table. Index 3 gives 15,
    // 29 and 30, each one past the end, so it has no voice lines and no help page.
    b.bossLine = entryOrNone(index + 12, BOSS_LINES);
    b.computerLine = entryOrNone(index + 26, COMPUTER_LINES);
    b.helpPage = entryOrNone(index + 27, HELP_PAGE_COUNT);
    // Only this machine enters the briefing from a running game: its two
    // draws come from the presentation generator, never the shared table.
    gPresentationRandom.next();
    if (index == 0) {
        setPages({0, 1, 5, 4}, {7, 7, 7, 7});
        b.bossText = 8;
        // Overwrites the first four slots, whatever the list of new cast members put there.
        for (int32_t k = 0; k < 4; ++k) b.cast[k] = k + 1;
    } else if (index == 1 || index == 2) {
        setPages({1, 0, 5, 4}, {2, 3, 4, 5});
        b.bossText = 1;
        if (index == 1) b.cast[0] = 6, b.cast[1] = 17;
    } else {
        setPages({0, 0, 0, 0}, {0, 0, 0, 0});
    }
    gPresentationRandom.next();
    // One clock reading starts the intro and the tabs together. portraitStamp keeps its 0, so the
    // first portrait normally appears as soon as the tabs are complete.
    b.enteredAt = now();
    b.introStamp = b.enteredAt;
    b.tabStamp = b.enteredAt;
    // Skips the intro and the automatic advance and selects the first objectives page. If the
    // mission has none, selectedPage stays -1 and no page is shown.
    if (inGame()) {
        b.introStep = INTRO_DONE;
        b.autoAdvance = 0;
        for (int32_t k = 0; k < b.pageCount; ++k) {
            if (b.pageKinds[k] == PAGE_OBJECTIVES) {
                selectPage(k);
                break;
            }
        }
    }
    // The state's redraw sets the layout's origin only after this enter:
    // the film is placed on the 800 x 600 area itself.
    if (!gVideoPlayer.openAlpha(PANEL_CHANNEL, "briefing_screen_panel.bik", VIDEO_END_CLOSE, 0, gDisplay.originX + 10,
                                gDisplay.originY + 8, PANEL_PASS))
        reportMissingOnce("video", "briefing_screen_panel.bik");
}

void drawBriefing() {
    const MissionScreenOnDisplay onDisplay;
    BriefingScreen& b = gBriefing;
    gVideoPlayer.update(PANEL_PASS);
    // Nothing else is drawn or advanced while the panel film is open. The clock runs on meanwhile,
    // so the film's time counts toward the first 325 ms of the intro.
    if (gVideoPlayer.isOpen(PANEL_CHANNEL)) return;
    if (b.logoOpened == 0) {
        // Set before the test below, so the logo is tried once per visit, even when a pending
        // state change keeps it from opening.
        b.logoOpened = 1;
        if (gGameMode.requestedState == 0)
            gVideoPlayer.openAlpha(LOGO_CHANNEL, "briefing_screen_logo.bik", VIDEO_END_LOOP, 0, ox() + 695, oy() + 411,
                                   PANEL_PASS);
    }
    const uint32_t t = now();
    gGfxManager.drawSprite(380, 1, ox() + 17, oy() + 13);
    // Cycles through frames 1 to 10, 60 ms each: 150 ms after entry shows frame 3.
    gGfxManager.drawSprite(846, static_cast<int32_t>(((t - b.enteredAt) / 60) % 10 + 1), ox() + 461, oy() + 88);

    // The intro's timeline.
    switch (b.introStep) {
    // Each step waits from the frame that ended the one before, and a frame takes at most one
    // step. The voice therefore starts no sooner than 325 + 480 + 320 = 1125 ms after entry.
    case 0:
        if (t - b.introStamp >= 325) b.introStep = 1, b.introStamp = t;
        break;
    case 1:
        if (t - b.introStamp >= 480) {
            b.introStep = 2;
            b.introStamp = t;
            typeText(gTextDrawer.getString(SECTION_WORDS, STRING_OPENING_LINE), 20, 64, 760, 19, WHITE);
        }
        break;
    case 2:
        if (t - b.introStamp >= 320) {
            b.introStep = 3;
            b.introStamp = t;
            // During the intro this field holds the channel number itself, with 0 for no voice;
            // step 3 then ends on the next frame.
            b.lineChannelUsed = gSpeechManager.playOnFreeVoiceChannel("fx\\speech\\corvane holdings\\cvh_announce01.wav");
        }
        break;
    case 3:
        if (b.lineChannelUsed == 0 || !gSoundSystem.isPlaying(b.lineChannelUsed)) {
            b.introStep = INTRO_DONE;
            b.introStamp = t;
            b.tabStamp = t;
            b.lineChannelUsed = 0;
            clearTypedTexts();
        }
        break;
    default: break;
    }
    // The typed copy was cleared with the end of the intro, so the opening line is drawn directly
    // for another 1500 ms.
    if (b.introStep == INTRO_DONE && t - b.introStamp < 1500 && !inGame())
        gTextDrawer.drawTableString(SECTION_WORDS, STRING_OPENING_LINE, ox() + 20, oy() + 64, 0, WHITE, 19, 0);

    // The tabs, one by one from the top.
    if (b.introStep == INTRO_DONE) {
        if (inGame()) b.tabsShown = b.pageCount;
        // The stamp moves by 120 and not to the current time, so a slow frame catches up: 400 ms
        // after the stamp, three tabs appear and 40 ms carry over.
        while (b.tabsShown < b.pageCount && t - b.tabStamp >= 120) {
            ++b.tabsShown;
            b.tabStamp += 120;
        }
        for (int32_t k = 0; k < b.tabsShown && k < BRIEFING_MAX_PAGES; ++k) {
            // A tab just come under the pointer flashes as the selected one.
            const bool flashing = k == b.hoveredTab && t - b.tabHoverStamp < TAB_FLASH_MS;
            const bool selected = k == b.selectedPage || flashing;
            drawSpriteThroughMaskEntry(selected ? 878 : 867, b.tabFrames[k], ox() + 8, oy() + 64 + 58 * k,
                                       selected ? 879 : 877, b.tabFrames[k], 0);
        }
        // The portraits, one every 245 ms once the tabs are all there.
        const int32_t portraits = inGame() ? 8 : 6;
        if (b.tabsShown >= b.pageCount && b.portraitsShown < portraits && t - b.portraitStamp >= 245) {
            ++b.portraitsShown;
            b.portraitStamp = t;
        }
        // The automatic advance.
        if (b.autoAdvance != 0 && introAndTabsDone()) {
            // Runs before stepPage, so a page selected here is opened and drawn in the same frame.
            if (b.selectedPage < 0) selectPage(0);
            else if (b.pageFinished != 0 && b.selectedPage + 1 < b.pageCount) selectPage(b.selectedPage + 1);
        }
    }

    stepPage();
    if (b.selectedPage >= BIOGRAPHY_PAGES) {
        drawBiography(b.selectedPage - BIOGRAPHY_PAGES);
    } else if (b.selectedPage >= 0 && b.pageKinds[b.selectedPage] == PAGE_OBJECTIVES) {
        // Signed on purpose of the arithmetic: stepPage may have just set pageStamp later than t,
        // and the difference must come out slightly negative, not as a huge unsigned number.
        const int32_t elapsed = static_cast<int32_t>(t - b.pageStamp);
        const int32_t rise = elapsed < 410 ? 410 - elapsed : 0;
        int32_t level = 31 - elapsed / 13;
        if (level < 0) level = 0;
        // The list slides up from 410 pixels below its place; the lowered clip edge cuts off what
        // is still under the panel. The old edge must be restored for whatever is drawn next.
        const int32_t clipY2 = gGfxManager.clipY2;
        gGfxManager.clipY2 = oy() + 487;
        gMissionManager.drawObjectiveList(ox() + 110, oy() + 97 + rise, level, 0);
        gGfxManager.clipY2 = clipY2;
    }
    drawTypedTexts();
}

// The id selects the control: portraits count down from -1000 and tabs from -2000, so -1003 is
// portrait 3 and -2001 is tab 1. The ranges are tested before the ordinary buttons.
void drawBriefingControl(int32_t id) {
    const MissionScreenOnDisplay onDisplay;
    BriefingScreen& b = gBriefing;
    const MissionManager& m = gMissionManager;
    const int32_t x = gCurrentControl.x;
    const int32_t y = gCurrentControl.y;
    const bool hovered = (gCurrentControl.state & 1) != 0;
    if (id == BUTTON_DIFFICULTY) {
        if (gGameMode.state == BRIEFING_STATE && m.briefingAlternativePage == 0 && b.introStep >= 2) {
            const int32_t mode = m.chosenDifficulty == 0 ? 0 : 2;
            // Frames 4 and 6 show the two choices, 7 and 9 the same under the pointer. The branch
            // below uses frames 1 and 3 for the difficulty in force, which cannot be changed
            // there.
            gGfxManager.drawSprite(921, mode + (hovered ? 7 : 4), x, y);
            if (!introAndTabsDone())
                gTextDrawer.drawTableString(SECTION_WORDS, 76 + m.chosenDifficulty, x + 30, y + 64, 1, WHITE, 18, 0);
        } else if (introAndTabsDone()) {
            gGfxManager.drawSprite(921, (m.difficulty == 0 ? 0 : 2) + 1, x, y);
        }
        return;
    }
    if (id <= PORTRAIT_BASE && id > TAB_BASE) {
        const int32_t k = PORTRAIT_BASE - id;
        if (k >= b.portraitsShown || k >= BRIEFING_CAST || b.cast[k] == 0) return;
        // The newest portrait fades in.
        const uint32_t age = now() - b.portraitStamp;
        // At an age of 50 ms the level is 31 - 10 = 21. Older portraits are at 0 and take the
        // plain sprite path.
        const int32_t level = k == b.portraitsShown - 1 && age < PORTRAIT_FADE_MS
                                  ? 31 - static_cast<int32_t>(age * 31 / PORTRAIT_FADE_MS)
                                  : 0;
        // Two frames per character, the hovered one second: character 6 uses 11 and 12.
        const int32_t face = 2 * b.cast[k] - (hovered ? 0 : 1);
        if (level == 0) {
            drawSpriteEntry(881, 1, x, y);
            drawSpriteEntry(751, face, x + 4, y + 4);
        } else {
            gGfxManager.drawSpriteTranslucent(881, 1, x, y, level);
            gGfxManager.drawSpriteTranslucent(751, face, x + 4, y + 4, level);
        }
        if (hovered) gGfxManager.drawSprite(882, static_cast<int32_t>((now() / 25) % 13 + 1), x, y);
        return;
    }
    if (id <= TAB_BASE && id > BUTTON_DIFFICULTY) {
        // The tabs are drawn with the panel; their controls only mark the
        // moment the pointer comes onto one.
        const int32_t k = TAB_BASE - id;
        // A tab clears the mark only while it still holds it. Otherwise, when the pointer moves to
        // a neighbour whose control is handled first, the tab just left would erase the new mark.
        if (hovered && b.hoveredTab != k) {
            b.hoveredTab = k;
            b.tabHoverStamp = now();
        } else if (!hovered && b.hoveredTab == k) {
            b.hoveredTab = -1;
        }
        return;
    }
    if (id == BUTTON_NEXT) {
        // The button is not drawn when the campaign has no further mission.
        const int32_t next = m.missionIndex + 1;
        if (next >= static_cast<int32_t>(m.campaign.missionCount)) return;
    }
    // Labels are looked up by button id; returning to the game borrows the start button's, since
    // -1 is no string number.
    int32_t label = id == BUTTON_BACK_TO_GAME ? BUTTON_START : id;
    if (id == BUTTON_START && m.crewChoice != 0) label = LABEL_CREW_CHOICE;
    const int32_t w = gCurrentControl.width;
    const int32_t h = gCurrentControl.height;
    gDraw2D.drawPanelFrame((gCurrentControl.state & 2) != 0 ? 3 : hovered ? 2 : 1, x, y, w, h, 0);
    gTextDrawer.drawTableString(SECTION_LABELS, label, x + w / 2, y + 8, 1, WHITE, 18, 0);
}

void briefingButtonHandler(int32_t id) {
    BriefingScreen& b = gBriefing;
    MissionManager& m = gMissionManager;
    if (id == BUTTON_DIFFICULTY) {
        // The same conditions under which the control is drawn as changeable.
        if (gGameMode.state == BRIEFING_STATE && b.introStep >= 2 && m.briefingAlternativePage == 0)
            m.chosenDifficulty = m.chosenDifficulty == 0 ? 1 : 0;
        return;
    }
    if (id <= PORTRAIT_BASE && id > TAB_BASE) {
        const int32_t k = PORTRAIT_BASE - id;
        if (!introAndTabsDone() || k >= BRIEFING_CAST || b.cast[k] == 0) return;
        const int32_t c = b.cast[k];
        // A click on a portrait or tab ends the automatic advance for this visit, even if that
        // page is already selected.
        b.autoAdvance = 0;
        if (b.selectedPage == c + BIOGRAPHY_PAGES) return;
        gSoundSystem.stopChannels3To8();
        gSpeechManager.playCastLine(c, CAST_LINE);
        gVideoPlayer.openCastClipAlpha(CLIP_CHANNEL, c, "intro", VIDEO_END_HOLD, 0, ox() + 160, oy() + 90, PANEL_PASS);
        clearTypedTexts();
        gHelpViewer.close();
        selectPage(c + BIOGRAPHY_PAGES);
        // The clip and voice were started above, so the page is marked as opened and stepPage
        // leaves it alone.
        b.pageOpened = 1;
        return;
    }
    if (id <= TAB_BASE && id > BUTTON_DIFFICULTY) {
        const int32_t k = TAB_BASE - id;
        if (!introAndTabsDone() || k >= b.pageCount) return;
        b.autoAdvance = 0;
        if (b.selectedPage == k) return;
        gSoundSystem.stopChannels3To8();
        // Stops at 6 so that the looping logo on channel 8 keeps playing.
        for (int32_t ch = 0; ch <= 6; ++ch) gVideoPlayer.close(ch);
        clearTypedTexts();
        gHelpViewer.close();
        selectPage(k);
        return;
    }
    switch (id) {
    case BUTTON_START:
        // When a crew must be chosen, the screen hands over to that state first; the difficulty is
        // not yet put in force and no film is closed.
        if (m.crewChoice != 0) {
            gGameMode.requestState(CREW_STATE, 0);
            return;
        }
        gVideoPlayer.closeAll();
        gGameMode.rememberedSubState14 = GAME_STATE;
        gGameMode.requestState(GAME_STATE, 0);
        gVideoPlayer.close(CLIP_CHANNEL);
        gSoundSystem.stopChannels3To8();
        if (m.briefingAlternativePage == 0) {
            gSpeechManager.sayNow(PHRASE_START);
            // The mission has not ticked yet: the difficulty is part of its
            // start on every machine.
            m.difficulty = m.chosenDifficulty;
        } else {
            gSpeechManager.sayNow(PHRASE_START_ALTERNATIVE);
        }
        return;
    case BUTTON_BACK_TO_GAME:
        gHelpViewer.close();
        gVideoPlayer.closeAll();
        gGameMode.requestState(GAME_STATE, 0);
        return;
    case BUTTON_LEAVE:
        // From a running game this opens the in-game menu over the briefing, so the films and the
        // help page are left open.
        if (inGame()) {
            gMenuHistory.openMenu(IN_GAME_MENU);
            gSpeechManager.sayNow(PHRASE_LEAVE_TO_MENU);
            return;
        }
        gHelpViewer.close();
        gVideoPlayer.closeAll();
        gGameMode.requestState(MAIN_SCREEN_STATE, 0);
        return;
    case BUTTON_REPLAY:
    case BUTTON_NEXT: endScreenButton(id); return;
    default: return;
    }
}
