// The data kit's words for the mission editor: every string its screens
// and dialogs fetch is there, none a placeholder and none empty.
#include <gtest/gtest.h>

#include <string>

#include "data_kit.h"
#include "editor/mission_editor.h"
#include "gfx/text_table.h"
#include "session/falling_drops.h"
#include "support/temp_dir.h"

namespace {

// Writes the kit's text table into a temporary folder, loads the file back through the game's own
// TextTable and looks strings up by section and number. Most numbers are listed or counted here by
// hand, while the trade goods, drops and availability names are walked from the editor's own
// tables, so a row added to one of those is checked without a change here.
TEST(EditorTextsTest, KitHoldsEveryLabelTheEditorShows) {
    support::TempDir dir;
    datakit::KitFolder kit(dir.path());
    datakit::writeTextTable(kit);
    ASSERT_TRUE(kit.ok());
    const std::vector<uint8_t> bytes = dir.read("nb.tex");
    TextTable table;
    ASSERT_TRUE(table.loadFromBytes(bytes.data(), bytes.size()));
    // Both checks let the test go on, so one run reports the failing strings with section and
    // number. Searching backwards from position 0 can match only at the very start, so "Text "
    // further inside a string is accepted.
    auto expectText = [&table](int32_t section, int32_t string) {
        const std::string s = table.getString(section, string);
        EXPECT_FALSE(s.empty()) << section << "." << string;
        EXPECT_NE(s.rfind("Text ", 0), 0u) << section << "." << string << ": " << s;
    };
    // The label numbers have gaps, such as 20 to 25 and 68, which are not checked.
    std::vector<int32_t> labels = {0, 48, 49, 50, 52, 54, 89, 98};
    for (int32_t n = 6; n <= 19; ++n) labels.push_back(n);
    for (int32_t n = 26; n <= 35; ++n) labels.push_back(n);
    for (int32_t n = 58; n <= 67; ++n) labels.push_back(n);
    for (int32_t n = 69; n <= 87; ++n) labels.push_back(n);
    for (int32_t n = 101; n <= 107; ++n) labels.push_back(n);
    for (int32_t n = 121; n <= 125; ++n) labels.push_back(n);
    for (int32_t n : labels) expectText(EDITOR_LABELS, n);
    for (int32_t n : {11, 12, 29}) expectText(EDITOR_MENU_LABELS, n);
    for (int32_t n : {70, 74, 75, 76, 77}) expectText(MAP_EDITOR_LABELS, n);
    for (int32_t n : {56, 57}) expectText(TIME_LABELS, n);
    for (int32_t t = 1; t <= CONDITION_TYPE_LAST; ++t) expectText(CONDITION_NAMES, t);
    for (int32_t t = 1; t <= ACTION_TYPE_LAST; ++t) expectText(ACTION_NAMES, t);
    for (int32_t k : TRADE_GOODS_KINDS) expectText(GOODS_NAMES, k);
    for (int32_t k = 1; k <= 19; ++k) expectText(SKILL_NAMES, k);
    for (int32_t k = 1; k <= CONDITION_CAST_FLAGS; ++k) expectText(CAST_NAMES, k);
    for (const DropRow& r : DROP_TABLE) expectText(r.iconSet, r.iconFrame);
    for (const AvailabilityRow& r : AVAILABILITY_TABLE) expectText(STRUCTURE_NAMES, r.structureType);
    // The sample message texts end with "XXX".
    int32_t texts = 0;
    // The limit is tested first, so a table without the end mark still stops the loop. With "XXX"
    // as string 4, strings 1 to 3 are checked and texts ends at 3.
    while (texts < MESSAGE_TEXT_LAST && std::string(table.getString(MESSAGE_TEXT_SECTION, texts + 1)) != "XXX") {
        expectText(MESSAGE_TEXT_SECTION, texts + 1);
        ++texts;
    }
    EXPECT_GE(texts, 1);
    // Staying below the limit proves that the loop ended on the mark.
    EXPECT_LT(texts, MESSAGE_TEXT_LAST);
}

}  // namespace
