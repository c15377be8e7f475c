// The developer's text pages of a peep, read back from the recorded glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/definitions.h"
#include "content/cast_names.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_draw_fixture.h"
#include "peeps/people_fixture.h"
#include "session/game_session.h"
#include "support/gfx_fixtures.h"

namespace {

using peepdraw::TextRun;

// The tests set fields on the peep's record, draw a page through page() and look up the label runs
// in the result. A value is checked as the run that directly follows its label, so the checks rely
// on the order in which the page draws its texts.
class StatsPageTest : public support::PeopleTest {
protected:
    // The base fixture has to run first, because placing a peep needs its world. Font 18 is given
    // its record after setUpFonts, so that this record is the one in force when a page is drawn.
    void SetUp() override {
        PeopleTest::SetUp();
        glyphs.emplace();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        gTextDrawer.setFontRecord(&gTextDrawer.fonts[18], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        // The pen of a run's first glyph is its x exactly; rows keep their y.
        slot = world().placePeep(1, 250, 250);
        // Slot 0 means that no peep was placed. A fatal failure in SetUp also keeps the test body
        // from running, so the tests can use the slot without checking it again.
        ASSERT_NE(slot, 0);
        gGameSession.addToRoster(1, slot);
    }
    // Clearing the recorder first keeps the runs of an earlier page out of the result. Any n other
    // than 1 or 2 draws page 3.
    std::vector<TextRun> page(int32_t n) {
        glyphs->clear();
        PeepRecord& p = peep(slot);
        if (n == 1) p.drawStatsPage1(X, Y, 700, 400);
        else if (n == 2) p.drawStatsPage2(X, Y, 700, 400);
        else p.drawStatsPage3(X, Y, 700, 400);
        return peepdraw::textRuns(*glyphs);
    }
    // The run at a pen x whose text begins with `text` (blanks are drawn as
    // no glyph); null when none.
    static const TextRun* find(const std::vector<TextRun>& runs, const std::string& text) {
        // The whole text has to match, and the first match wins. A label that is drawn more than
        // once therefore has to be searched by its row as well.
        for (const TextRun& r : runs)
            if (r.text == text) return &r;
        return nullptr;
    }
    // The run right after another: the value after its label.
    static const TextRun* after(const std::vector<TextRun>& runs, const TextRun* r) {
        // A label that was not found passes through as null, so after(runs, find(...)) can be
        // checked once at the end.
        if (r == nullptr) return nullptr;
        // The index comes from pointer subtraction, so r must point into this same vector and not
        // into the runs of another page. The last run has no follower and gives null.
        const size_t i = static_cast<size_t>(r - runs.data());
        return i + 1 < runs.size() ? &runs[i + 1] : nullptr;
    }
    static uint16_t colour(uint32_t rgb) { return gGfxManager.rgbToPixel(rgb); }
    // The y of glyphs drawn on row y.
    int32_t rowY(const std::vector<TextRun>& runs, int32_t y) const {
        // The first run is taken to lie on row Y, and its recorded y supplies the offset between a
        // row and its glyphs. For Y + 42 the result is 42 pixels below the first run. The runs
        // must not be empty.
        return runs.front().y + (y - Y);
    }

    static constexpr int32_t X = 40;
    static constexpr int32_t Y = 60;
    int32_t slot = 0;
    // It is optional so that the recorder can be created in SetUp, after the base fixture has been
    // set up.
    std::optional<support::SpriteRecorder> glyphs;
};

TEST_F(StatsPageTest, PageOneShowsTheCharacterAndAPeepAloneHasNoRatings) {
    PeepRecord& p = peep(slot);
    p.sex = 1;
    p.personality[5] = 71;   // attractiveness
    p.likesInFemales[6] = -3;  // similar tastes
    const std::vector<TextRun> runs = page(1);
    ASSERT_FALSE(runs.empty());
    const TextRun* title = find(runs, "PeopleStatsPage1Person:");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, X + 2);
    EXPECT_EQ(title->colour, colour(0xFFFFFF));
    const TextRun* person = after(runs, title);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->text, std::to_string(slot));
    EXPECT_EQ(person->colour, colour(0x80FF));
    EXPECT_GT(person->x, title->x);

    const TextRun* sex = after(runs, find(runs, "sex:"));
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->text, "Female");
    const TextRun* attractive = find(runs, "misc_attractiveness:");
    ASSERT_NE(attractive, nullptr);
    EXPECT_EQ(attractive->y, rowY(runs, Y + 42));
    EXPECT_EQ(after(runs, attractive)->text, "71");
    const TextRun* females = find(runs, "LikesinFemales");
    ASSERT_NE(females, nullptr);
    // The rows are 14 pixels apart. Entry 6 of likesInFemales is the seventh row under this
    // heading, so it lies at 241 + 7 * 14 = 339.
    EXPECT_EQ(females->y, rowY(runs, Y + 241));
    // The females' similar tastes, the last row, keeps its sign.
    const auto last = std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) {
        // The row is compared along with the text, because the same label may stand in another
        // block higher up.
        return r.y == rowY(runs, Y + 339) && r.text == "SimilarTastes:";
    });
    ASSERT_NE(last, runs.end());
    EXPECT_GT(last->x, X + 2);  // the label's leading blanks
    EXPECT_EQ(after(runs, &*last)->text, "-3");

    const TextRun* sport = find(runs, "likes_sport:");
    ASSERT_NE(sport, nullptr);
    EXPECT_EQ(sport->x, X + 242);
    EXPECT_EQ(sport->y, rowY(runs, Y));
    const TextRun* ratings = find(runs, "PeopleRatings:");
    ASSERT_NE(ratings, nullptr);
    // The columns start 240 pixels apart, at X + 2, X + 242 and X + 482.
    EXPECT_EQ(ratings->x, X + 482);
    // Alone in its roster: nothing under the heading in the third column.
    for (const TextRun& r : runs) EXPECT_FALSE(r.x >= X + 482 && r.y > ratings->y) << r.text;
}

TEST_F(StatsPageTest, PageOneRatesTheOtherRosterMembersWithTheirSigns) {
    const int32_t other = world().placePeep(2, 251, 250);
    ASSERT_NE(other, 0);
    gGameSession.addToRoster(1, other);
    PeepRecord& p = peep(slot);
    // The roster index exists because the other peep has joined the roster by now. The page shows
    // the rating in thousands, so -42000 has to appear as -42.
    p.relationships[p.rosterIndexOf(other)] = -42000;
    const std::vector<TextRun> runs = page(1);
    const TextRun* ratings = find(runs, "PeopleRatings:");
    ASSERT_NE(ratings, nullptr);
    std::vector<const TextRun*> column;
    // The first rating stands one row of 14 pixels below the heading. The limit on x leaves out
    // runs of the other two columns on that row.
    for (const TextRun& r : runs)
        if (r.y == ratings->y + 14 && r.x >= X + 482) column.push_back(&r);
    ASSERT_EQ(column.size(), 2u);
    std::string name = gPeepManager.getPeepName(other);
    // Blanks leave no glyph and so are absent from a run's text. The expected name has to lose
    // them too.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    EXPECT_EQ(column[0]->text, name + ":");
    EXPECT_EQ(column[0]->colour, colour(0xFFFFFF));
    EXPECT_EQ(column[1]->text, "-42");
    EXPECT_EQ(column[1]->colour, colour(0x80FF));
}

TEST_F(StatsPageTest, PageTwoShowsTheNeedsAndTheFirstFiveTrainings) {
    PeepRecord& p = peep(slot);
    p.hunger = 1234;
    p.training[4] = 3;  // TrainingCode 142
    const std::vector<TextRun> runs = page(2);
    const TextRun* hunger = find(runs, "hunger:");
    ASSERT_NE(hunger, nullptr);
    // With rows of 14 pixels, hunger is four rows below the top at 56 and training4 is nine rows
    // below it at 126.
    EXPECT_EQ(hunger->y, rowY(runs, Y + 56));
    EXPECT_EQ(after(runs, hunger)->text, "1234");
    const TextRun* t4 = find(runs, "training4:");
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->y, rowY(runs, Y + 126));
    EXPECT_EQ(after(runs, t4)->text, "3");
}

TEST_F(StatsPageTest, PageThreeLeavesOutAbsentCastCharactersAndKeepsSigns) {
    std::vector<TextRun> runs = page(3);
    // Only the first two rows.
    for (const TextRun& r : runs) EXPECT_LE(r.y, rowY(runs, Y + 14)) << r.text;
    const TextRun* tot = find(runs, "Totlitter:");
    ASSERT_NE(tot, nullptr);
    EXPECT_EQ(tot->x, X + 152);
    EXPECT_EQ(after(runs, tot)->colour, colour(0xFF));

    // Cast character 6 on the local roster fills the middle block.
    const int32_t six = world().placePeep(1, 252, 250);
    ASSERT_NE(six, 0);
    const char* name = castName(6);
    ASSERT_NE(name, nullptr);
    // Cast 2 takes the first character kind, which the page's own peep wears.
    ASSERT_EQ(gPeepManager.registerColonistName(castName(2)), 1);
    const int32_t kind = gPeepManager.registerColonistName(name);
    ASSERT_GT(kind, 0);
    PeepRecord& c = peep(six);
    c.setKind(kind);
    // The page looks for cast characters on the local player's roster, so the peep joins that
    // roster and not a fixed player's.
    gGameSession.addToRoster(gMultiplayerManager.localPlayer, six);
    // This checks the setup itself: if the lookup failed, the block would be missing for a reason
    // that has nothing to do with the drawing.
    ASSERT_EQ(gPeepManager.findRosterPeepByCastId(gMultiplayerManager.localPlayer, 6), six);
    c.futureMeetingPeep = -17;
    // Assigning the new page replaces the old runs, so tot must not be used from here on.
    runs = page(3);
    const TextRun* fut = find(runs, "FutMeetPeep:");
    ASSERT_NE(fut, nullptr);
    EXPECT_EQ(fut->x, X + 152);
    // The block's title is at Y + 42, and this label follows five rows of 14 pixels lower, at Y +
    // 112.
    EXPECT_EQ(fut->y, rowY(runs, Y + 112));
    EXPECT_EQ(after(runs, fut)->text, "-17");
    std::string shown = name;
    shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
    const TextRun* title = find(runs, shown);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, X + 152);
    EXPECT_EQ(title->y, rowY(runs, Y + 42));
    // No block for 1 or 17.
    for (const TextRun& r : runs) EXPECT_FALSE(r.y > rowY(runs, Y + 14) && r.x < X + 152) << r.text;
}

}  // namespace
