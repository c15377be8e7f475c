// The kit's words that tell the player where to put a structure send an
// indoor type to a dome's floor and an outdoor one to open ground: the
// placement refuses anything else, and a player who follows the words
// would find nowhere the structure goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/definitions.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

namespace {

constexpr int32_t TUTORIAL_SECTION = 229;
constexpr int32_t HINT_SECTION = 51;

struct PlaceWords {
    int32_t section;
    int32_t string;
    // The types the words are about: those the tutorial's step waits for.
    std::vector<int32_t> types;
};

const std::vector<PlaceWords> WORDS = {
    {TUTORIAL_SECTION, 14, {42}},                            // the beds
    {TUTORIAL_SECTION, 32, {97}},                            // the lights
    {TUTORIAL_SECTION, 34, {2}},                             // the harvester
    {TUTORIAL_SECTION, 37, {44}},                            // the kitchen
    {TUTORIAL_SECTION, 76, {133, 134, 137, 138, 139, 141}},  // the social area's layouts
    {HINT_SECTION, 4, {42}},                                 // the beds' hint
};

bool says(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

TEST(TutorialPlaceWords, IndoorTypesGoOnADomesFloorAndOutdoorOnesOnOpenGround) {
    support::resetGame();
    buildDefinitions();
    support::TempDir dir;
    datakit::KitFolder kit(dir.path());
    datakit::writeTextTable(kit);
    ASSERT_TRUE(kit.ok());
    const std::vector<uint8_t> bytes = dir.read("nb.tex");
    TextTable table;
    ASSERT_TRUE(table.loadFromBytes(bytes.data(), bytes.size()));
    int32_t placed = 0;
    for (const PlaceWords& w : WORDS) {
        const std::string text = table.getString(w.section, w.string);
        SCOPED_TRACE(std::to_string(w.section) + "." + std::to_string(w.string) + ": " + text);
        const bool indoors = says(text, "dome");
        const bool outdoors = says(text, "open ground") || says(text, "outside");
        if (!indoors && !outdoors) continue;
        ++placed;
        for (const int32_t type : w.types) {
            const StructureTypeDef* d = structureTypeDef(type);
            ASSERT_NE(d, nullptr) << type;
            EXPECT_EQ(d->isInterior != 0, indoors) << "type " << type;
        }
    }
    // The beds' and the social area's words say where they go.
    EXPECT_GE(placed, 3);
}

}  // namespace
