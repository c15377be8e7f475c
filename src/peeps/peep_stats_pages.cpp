// The developer's three text pages of the selected peep: its character,
// its needs and training, and its litter with the social state of three
// fixed cast characters. They only read.
#include "content/cast_names.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"

namespace {

// Lays out debug text for one peep on a grid of fixed rows, measured from the x and y the caller
// passes. A value follows its label through the text drawer's running pen: the label starts at a
// position and the number continues behind it, so the two calls must stay in that order. The first
// two pages show the selected peep, the first adding its scores for the others in its owner's
// roster. The third turns to peeps looked up in the local player's roster, whoever owns the
// selected one.
constexpr uint32_t LABEL_COLOUR = 0xFFFFFF;
constexpr uint32_t PAGE_VALUE_COLOUR = 0x80FF;
constexpr uint32_t PAGE3_VALUE_COLOUR = 0xFF;
constexpr int32_t FONT = 18;
constexpr int32_t ROW = 14;

// Record indexes of the character values in the pages' order: attractiveness
// first, then the record's own order.
constexpr int32_t PERSONALITY_ORDER[6] = {5, 0, 1, 2, 3, 4};
// Same order as the character rows, with the extra entry 6, similar tastes, left at the end. Entry
// k here must match label k in LIKES_LABELS.
constexpr int32_t LIKES_ORDER[7] = {5, 0, 1, 2, 3, 4, 6};
constexpr const char* MISC_LABELS[6] = {"misc_attractiveness: ", "misc_intelligence: ", "misc_emotional_warmth: ",
                                       "misc_humour: ",         "misc_boisterousness: ", "misc_morality: "};
constexpr const char* LIKES_LABELS[7] = {"   Attractiveness: ", "   Intelligence: ", "   Emotional Warmth: ",
                                        "   Humour: ",         "   Boisterousness: ", "   Morality: ",
                                        "   Similar Tastes: "};
constexpr const char* AMUSEMENT_LABELS[15] = {
    "likes_sport: ",   "likes_thrills: ",  "likes_passive_ent.: ", "likes_boozing: ", "likes_wining_dining: ",
    "likes_meditating: ", "likes_learning: ", "likes_music: ",       "likes_relaxing: ", "likes_dancing: ",
    "likes_gourmet: ", "likes_sauna: ",    "likes_jacuzzi: ",      "likes_science: ", "likes_gambling: "};
// Label k reads template word 92 + k, so likes_sport is word 92 and likes_gambling, the fifteenth,
// is word 106.
constexpr int32_t FIRST_AMUSEMENT_WORD = 92;
// The cast characters page 3 follows, in its column order.
constexpr int32_t WATCHED_CAST[3] = {1, 6, 17};

// Passes 0 as the next to last argument, which starts the text at x and y; the values pass 1 there
// to go on from the pen.
void label(const char* text, int32_t x, int32_t y) { gTextDrawer.drawString(text, x, y, 0, LABEL_COLOUR, FONT, 0, 0); }

// A label and its value at the running pen.
void row(const char* text, int32_t value, int32_t x, int32_t y, uint32_t colour) {
    label(text, x, y);
    gTextDrawer.drawNumber(value, x, y, 0, colour, FONT, 1, 0);
}

}  // namespace

// Three columns start 2, 242 and 482 pixels in. The ratings come last because they need the
// owner's player record; without one the page ends there with the other columns already drawn.
void PeepRecord::drawStatsPage1(int32_t x, int32_t y, int32_t, int32_t) {
    const int32_t left = x + 2;
    row("People Stats Page 1     Person: ", slot, left, y, PAGE_VALUE_COLOUR);
    label("Params: ", left, y + ROW);
    label("sex: ", left, y + 2 * ROW);
    gTextDrawer.drawString(sex == 0 ? "Male" : "Female", left, y + 2 * ROW, 0, PAGE_VALUE_COLOUR, FONT, 1, 0);
    for (int32_t k = 0; k < 6; ++k)
        row(MISC_LABELS[k], personality[PERSONALITY_ORDER[k]], left, y + (3 + k) * ROW, PAGE_VALUE_COLOUR);
    const int16_t* likes[2] = {likesInMales, likesInFemales};
    const char* titles[2] = {"Likes in Males", "Likes in Females"};
    for (int32_t sexShown = 0; sexShown < 2; ++sexShown) {
        // The six character rows end with the one at y + 112, so the first block starts at y +
        // 129. A block is a title and seven rows, 8 * 14 = 112 pixels, which puts the second at y
        // + 241.
        const int32_t top = y + 129 + sexShown * 8 * ROW;
        label(titles[sexShown], left, top);
        for (int32_t k = 0; k < 7; ++k)
            row(LIKES_LABELS[k], likes[sexShown][LIKES_ORDER[k]], left, top + (1 + k) * ROW, PAGE_VALUE_COLOUR);
    }

    for (int32_t k = 0; k < 15; ++k)
        row(AMUSEMENT_LABELS[k], getTemplateParam(FIRST_AMUSEMENT_WORD + k), x + 242, y + k * ROW, PAGE_VALUE_COLOUR);

    const int32_t ratings = x + 482;
    label("People Ratings: ", ratings, y);
    const PlayerRecord* player = gGameSession.player(owner);
    if (player == nullptr) return;
    int32_t rowY = y + ROW;
    for (int32_t k = 0; k < PEEP_ROSTER_SLOTS; ++k) {
        const int32_t other = player->roster[k];
        // Empty roster slots hold 0, and the peep has no rating of itself. rowY moves on after a
        // drawn row, so skipped slots leave no gap.
        if (other == 0 || other == slot) continue;
        label(gPeepManager.getPeepName(other), ratings, rowY);
        gTextDrawer.drawString(": ", ratings, rowY, 0, LABEL_COLOUR, FONT, 1, 0);
        gTextDrawer.drawNumber(getRelationshipScore(other), ratings, rowY, 0, PAGE_VALUE_COLOUR, FONT, 1, 0);
        rowY += ROW;
    }
}

// The training rows are the first five codes, FIRST_TRAINING_CODE to FIRST_TRAINING_CODE + 4, on
// rows 5 to 9.
void PeepRecord::drawStatsPage2(int32_t x, int32_t y, int32_t, int32_t) {
    const int32_t left = x + 2;
    row("People Stats Page 2     Person: ", slot, left, y, PAGE_VALUE_COLOUR);
    label("Variables: ", left, y + ROW);
    row("happiness: ", happiness, left, y + 2 * ROW, PAGE_VALUE_COLOUR);
    row("health: ", health, left, y + 3 * ROW, PAGE_VALUE_COLOUR);
    row("hunger: ", hunger, left, y + 4 * ROW, PAGE_VALUE_COLOUR);
    const char* trainingLabels[5] = {"training 0: ", "training 1: ", "training 2: ", "training 3: ", "training 4: "};
    for (int32_t k = 0; k < 5; ++k)
        row(trainingLabels[k], getTrainingLevel(FIRST_TRAINING_CODE + k), left, y + (5 + k) * ROW, PAGE_VALUE_COLOUR);
}

// Rows 0 and 1 belong to the selected peep; the three columns from row 3 down belong to the
// watched cast.
void PeepRecord::drawStatsPage3(int32_t x, int32_t y, int32_t, int32_t) {
    row("People Stats Page 3     Person: ", slot, x + 2, y, PAGE3_VALUE_COLOUR);
    row("Rubbish: ", rubbish, x + 2, y + ROW, PAGE3_VALUE_COLOUR);
    row("Tot litter: ", totalLitter, x + 152, y + ROW, PAGE3_VALUE_COLOUR);
    row("dirtiness pulse: ", dirtinessPulse, x + 302, y + ROW, PAGE3_VALUE_COLOUR);
    const int32_t local = gMultiplayerManager.localPlayer;
    for (int32_t k = 0; k < 3; ++k) {
        // Columns start at x + 2, x + 152 and x + 302, in line with the three litter values above.
        const int32_t column = x + 2 + 150 * k;
        const PeepRecord* c = gPeepManager.peepInSlot(gPeepManager.findRosterPeepByCastId(local, WATCHED_CAST[k]));
        // A cast member not found leaves its column blank; the others keep their places.
        if (c == nullptr) continue;
        const char* name = castName(WATCHED_CAST[k]);
        label(name != nullptr ? name : "", column, y + 3 * ROW);
        row("Conv: ", c->conversationPartner, column, y + 4 * ROW, PAGE3_VALUE_COLOUR);
        row("Forced Meeting: ", c->forcedMeeting, column, y + 5 * ROW, PAGE3_VALUE_COLOUR);
        row("Ai Status: ", c->activity, column, y + 6 * ROW, PAGE3_VALUE_COLOUR);
        row("Ai Mode: ", c->getAiMode(), column, y + 7 * ROW, PAGE3_VALUE_COLOUR);
        row("FutMeetPeep: ", c->futureMeetingPeep, column, y + 8 * ROW, PAGE3_VALUE_COLOUR);
    }
}
