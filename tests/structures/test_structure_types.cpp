// Structure-type definitions: the tag reader, the registry, build item
// numbers, prices, stand spots and the heights computed from sprite sets.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "content/structure_looks.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/animation_script.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/sprite_set_writer.h"

namespace {

// Exercises structure definitions from raw tag words up to the values the game asks of them. Tag
// lists go through the reader and the stricter list check, then the built registry is queried for
// build items, costs, placement and stand spots, and sprite sets are loaded to see which heights
// result. The tests share global state: the registry, the animation definitions and the loaded
// sprite sets. The fixture therefore resets the game and rebuilds the definitions before each
// test. The last test pins the record's memory layout by field offset.
class StructureTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the build, since the tests query the registry at once and
        // expect players who own nothing. It also keeps the sprite sets and the rewritten
        // animation of the height test from reaching another test.
        support::resetGame();
        buildDefinitions();
    }
};

// ---- The tag reader ---------------------------------------------------------

struct ReaderCase {
    const char* name;
    // Handed over with its exact length. STAG_END is optional for the reader, so several cases
    // leave it out on purpose.
    std::vector<int32_t> words;
    // What the list changes in a copy of the default definition.
    std::function<void(StructureTypeDef&)> change;
    // Number of tags the reader must turn down for a bad entry index. A refused tag still uses up
    // its values: the case with nine refusals ends in STAG_PRICE, 42, and that price must arrive,
    // which it would not if reading resumed in the middle of a refused tag.
    int32_t refused = 0;
};

// Each case states only its difference from the default. The difference is applied to a fresh copy
// and the whole record is compared, so a tag that also disturbs an unrelated field fails as surely
// as one that stores the wrong value.
TEST_F(StructureTypes, TheReaderAppliesEachTagToACopyOfTheDefaultAndNothingElse) {
    const std::vector<ReaderCase> cases = {
        {"empty", {STAG_END}, [](StructureTypeDef&) {}},
        {"no words at all", {}, [](StructureTypeDef&) {}},
        {"1004 n clears entry n, not n - 1",
         {STAG_GROUP_ENTRY, 2, 7, 1, 1, STAG_GROUP_ENTRY, 3, 8, 2, 2, STAG_GROUP_COUNT, 3, STAG_END},
         [](StructureTypeDef& d) {
             // The list gives the type first (7, 1, 1), but the entry stores the offsets first and
             // the type last. Entry 3 was filled as well, yet it is not expected here, because the
             // count of 3 clears the entry at index 3.
             d.group[2] = {1, 1, 7};
             d.groupCount = 3;
         }},
        {"1029 after 53 zeroes the hit points", {STAG_HIT_POINTS, 500, STAG_NO_HIT_POINTS, STAG_END},
         [](StructureTypeDef& d) {
             // The default is 10000 hit points, so the zero has to be written by
             // STAG_NO_HIT_POINTS itself. The order of the tags matters: here it wipes out the 500
             // read just before it.
             d.maxHitPoints = 0;
             d.noHitPoints = 1;
         }},
        {"53 after 1029 sets them again", {STAG_NO_HIT_POINTS, STAG_HIT_POINTS, 500, STAG_END},
         [](StructureTypeDef& d) {
             d.maxHitPoints = 500;
             // The later hit points tag restores the number but does not take the flag back, so a
             // definition can hold 500 hit points with noHitPoints set.
             d.noHitPoints = 1;
         }},
        {"1024 stores third, first, second", {STAG_1024_VALUES, 7, 8, 9, STAG_END},
         [](StructureTypeDef& d) {
             // The three values are stored rotated: the first word, 7, goes to the last slot, and
             // 8 and 9 go to the first two.
             d.tag1024Values[0] = 8;
             d.tag1024Values[1] = 9;
             d.tag1024Values[2] = 7;
         }},
        {"a tag without values, then one with", {STAG_OWNED_PRICE_RULE, STAG_PRICE, 500, STAG_1028_FLAG, STAG_HEIGHT, 30},
         [](StructureTypeDef& d) {
             // STAG_OWNED_PRICE_RULE takes no value word, so the next word is read as a tag. If it
             // swallowed one, the price of 500 would be lost and the rest of the list would be
             // read out of step.
             d.ownedPriceRule = 1;
             d.price = 500;
             d.tag1028Flag = 1;
             d.height = 30;
         }},
        {"an unknown tag is one word: 1049 does not take the height tag as its value",
         {1049, STAG_HEIGHT, 77, 5000, STAG_PRICE, 300, STAG_END},
         [](StructureTypeDef& d) {
             // Both 1049 and 5000 are skipped as single words, so the tags after them are still
             // found: 77 becomes the height and 300 the price. Such skips are not counted as
             // refusals.
             d.height = 77;
             d.price = 300;
         }},
        {"a list without tag 1 ends at its length", {STAG_PRICE, 300, STAG_FOOTPRINT, 4},
         [](StructureTypeDef& d) {
             d.price = 300;
             d.footprint = 4;
         }},
        {"a tag whose values run past the list is not applied", {STAG_PRICE, 300, STAG_STAND_SPOT_2, 1, 2, 3},
         [](StructureTypeDef& d) { d.price = 300; }},
        {"nothing after tag 1", {STAG_PRICE, 300, STAG_END, STAG_FOOTPRINT, 4}, [](StructureTypeDef& d) { d.price = 300; }},
        {"16-bit fields take the low half, bytes the low byte, masks all 32 bits",
         {STAG_PRICE, 0x12340064, STAG_STAMP_PARAM_A, 0x1FF, STAG_PLACEMENT, static_cast<int32_t>(0x80000001u), 0x10005,
          STAG_HIT_POINTS, 700000, STAG_END},
         [](StructureTypeDef& d) {
             // 0x12340064 keeps its low half, 0x0064 = 100; 0x1FF keeps its low byte, 255; and
             // 0x10005 becomes 5. The hit points hold 700000, which would not fit in 16 bits.
             d.price = 100;
             d.stampParamA = 255;
             d.placementFlags = 0x80000001u;
             d.placementShare = 5;
             d.maxHitPoints = 700000;
         }},
        {"the part tags", {STAG_PART, 0, 7, 1, 2, STAG_PART_FACING, 1, 8, 3, 4, 5, STAG_PART_EXTRA, 2, 9, 6, 7, 8,
                           STAG_PART_FULL, 29, 10, -1, -2, 3, 4, STAG_END},
         [](StructureTypeDef& d) {
             // The four part tags differ in which of the last two members they set. The plain tag
             // leaves 0 and -1 there, the facing tag fills the fourth member, the extra tag fills
             // the fifth, and the full tag fills both. Index 29 is the last valid part.
             d.parts[0] = {7, 1, 2, 0, -1};
             d.parts[1] = {8, 3, 4, 5, -1};
             d.parts[2] = {9, 6, 7, 0, 8};
             d.parts[29] = {10, -1, -2, 3, 4};
         }},
        {"group entry values come as k, type, dx, dy; approach tiles as k, dx, dy",
         {STAG_GROUP_ENTRY, 39, 93, -3, 4, STAG_APPROACH_TILE, 39, 5, -6, STAG_END},
         [](StructureTypeDef& d) {
             // 39 is the last valid index for both group entries and approach tiles. Only the
             // group entry is reordered on storing, with type 93 moved behind its offsets.
             d.group[39] = {-3, 4, 93};
             d.approachTiles[39] = {5, -6};
         }},
        {"an entry index of 40 or 30 is refused and the entry stays",
         {STAG_GROUP_ENTRY, 40, 93, 1, 1, STAG_GROUP_COUNT, 40, STAG_APPROACH_TILE, 40, 1, 1, STAG_PART, 30, 7, 0, 0,
          STAG_PART_FACING, 30, 7, 0, 0, 1, STAG_PART_EXTRA, 30, 7, 0, 0, 1, STAG_PART_FULL, 30, 7, 0, 0, 1, 1,
          STAG_GROUP_COUNT, -1, STAG_PART, -1, 7, 0, 0, STAG_PRICE, 42, STAG_END},
         [](StructureTypeDef& d) { d.price = 42; }, 9},
        {"the spots", {STAG_STAND_SPOT_1, 1, 2, 3, STAG_STAND_SPOT_2, 4, 5, 6, 7, STAG_STAND_SPOT_3, 8, 9, 10, 11,
                       STAG_GATHER_SPOT, 12, 13, 14, STAG_WORK_SPOT, 15, 16, STAG_END},
         [](StructureTypeDef& d) {
             d.standSpot1[0] = 1, d.standSpot1[1] = 2, d.standSpot1[2] = 3;
             d.standSpot2[0] = 4, d.standSpot2[1] = 5, d.standSpot2[2] = 6, d.standSpot2[3] = 7;
             d.standSpot3[0] = 8, d.standSpot3[1] = 9, d.standSpot3[2] = 10, d.standSpot3[3] = 11;
             d.gatherSpot[0] = 12, d.gatherSpot[1] = 13, d.gatherSpot[2] = 14;
             d.workSpot[0] = 15, d.workSpot[1] = 16;
         }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The words in an allocation of their own, so a read past them is seen.
        auto words = std::make_unique<int32_t[]>(c.words.size() + 1);
        std::copy(c.words.begin(), c.words.end(), words.get());
        // Refusals are reported on stderr. The capture spans both the constructor and applyTags,
        // so the text checked below covers both ways into the reader.
        testing::internal::CaptureStderr();
        StructureTypeDef built(words.get(), c.words.size());
        // The constructor cannot return a count, so the same words go through applyTags on a
        // second copy of the default to learn how many tags were refused.
        StructureTypeDef again = defaultStructureTypeDef();
        const int32_t refused = again.applyTags(words.get(), c.words.size());
        const std::string report = testing::internal::GetCapturedStderr();
        StructureTypeDef expected = defaultStructureTypeDef();
        expected.objectClass = OBJECT_CLASS_STRUCTURE_TYPE;
        c.change(expected);
        EXPECT_TRUE(built == expected);
        EXPECT_EQ(refused, c.refused);
        // Text must appear exactly when something was refused. Unknown tags and a last tag cut
        // short are passed over in silence, as their cases expect no refusals.
        EXPECT_EQ(report.empty(), c.refused == 0) << report;
    }
}

TEST_F(StructureTypes, TheDefaultDefinitionComesFromItsListOnAZeroedRecord) {
    const StructureTypeDef& d = defaultStructureTypeDef();
    // Starts from a default-constructed record, not from a copy of the default definition, so a
    // field missing from the assignments below must still have its initial value in the default.
    StructureTypeDef expected;
    expected.objectClass = OBJECT_CLASS_STRUCTURE_TYPE;
    expected.stampParamA = 200;
    expected.stampParamB = 12;
    // A list that gives no group count therefore describes a group of one, not of zero.
    expected.groupCount = 1;
    expected.tag1014Value = 1;
    expected.maxHitPoints = 10000;
    expected.tag1024Values[0] = -1;
    expected.tag1030Value = 1;
    expected.drawFloor = 1;
    expected.targetPriority = 1;
    expected.minimapClass = 5;
    EXPECT_TRUE(d == expected);
}

TEST_F(StructureTypes, ListsOfAnyWordsNeverReadPastTheirEnd) {
    // Words drawn mostly from the vocabulary and entry-sized values, in
    // lists cut at every length; under the sanitizers a read past the end
    // of the allocation fails the run.
    std::mt19937 random(36);
    // Of ten equally likely draws, 0 to 3 give a tag-sized word, 4 to 7 a small number, 8 the end
    // tag and 9 an arbitrary 32-bit word.
    std::uniform_int_distribution<int32_t> pick(0, 9);
    // The range takes in numbers that are not tags, such as 1049, so the skipping of unknown words
    // is exercised too.
    std::uniform_int_distribution<int32_t> tag(1000, 1063);
    // Reaches past both ends of the valid entry indices, 0 to 39 and 0 to 29, so accepted and
    // refused indices both occur.
    std::uniform_int_distribution<int32_t> small(-45, 45);
    for (int32_t round = 0; round < 400; ++round) {
        // The lengths run from 0 to 39, and 400 rounds give ten lists of each length.
        const size_t count = static_cast<size_t>(round % 40);
        auto words = std::make_unique<int32_t[]>(count == 0 ? 1 : count);
        for (size_t i = 0; i < count; ++i) {
            const int32_t p = pick(random);
            words[i] = p < 4 ? tag(random) : p < 8 ? small(random) : p == 8 ? 1 : static_cast<int32_t>(random());
        }
        // Random lists cause many refusals; their reports are caught and dropped to keep the test
        // output readable.
        testing::internal::CaptureStderr();
        StructureTypeDef d(words.get(), count);
        char why[160];
        // The check walks the same words by its own path, so it has to respect the end of the list
        // just as the reader does.
        checkStructureTagList(words.get(), count, why, sizeof why);
        testing::internal::GetCapturedStderr();
        // No mix of words may change the object class, whatever else the tags write.
        EXPECT_EQ(d.objectClass, OBJECT_CLASS_STRUCTURE_TYPE);
    }
}

// The check is stricter than the reader. An unknown tag, a missing end tag or a cut-off last tag
// is tolerated when reading but refused here.
TEST_F(StructureTypes, TheCheckRefusesListsTheReaderWouldMisread) {
    struct CheckCase {
        const char* name;
        std::vector<int32_t> words;
        // Only a fragment of the expected message, so the full text may say more than this.
        const char* why;  // empty when the list passes
    };
    // The bad indices are the first ones outside their tables: 40 for group entries and approach
    // tiles, 30 for parts. A group count of 40 is refused as an index because the count tag clears
    // the entry at that position, which makes 39 the largest usable count. The good list uses part
    // 29 to show that the last part still passes.
    const std::vector<CheckCase> cases = {
        {"a good list", {STAG_FOOTPRINT, 2, STAG_OWNED_PRICE_RULE, STAG_PART, 29, 0, 0, 0, STAG_END}, ""},
        {"a tag outside the vocabulary", {STAG_FOOTPRINT, 2, 1049, 5, STAG_END}, "outside the vocabulary"},
        {"no end tag", {STAG_FOOTPRINT, 2}, "no end tag"},
        {"the end cut off a tag's values", {STAG_STAND_SPOT_1, 1, 2}, "without all its values"},
        {"group entry 40", {STAG_GROUP_ENTRY, 40, 93, 0, 0, STAG_END}, "entry index out of range"},
        {"group count 40", {STAG_GROUP_COUNT, 40, STAG_END}, "entry index out of range"},
        {"approach tile 40", {STAG_APPROACH_TILE, 40, 0, 0, STAG_END}, "entry index out of range"},
        {"part 30", {STAG_PART_FULL, 30, 0, 0, 0, 0, 0, STAG_END}, "entry index out of range"},
        {"part -1", {STAG_PART_EXTRA, -1, 0, 0, 0, 0, STAG_END}, "entry index out of range"},
        {"related entry 40", {STAG_RELATED_ENTRY, 40, STAG_END}, "related entry out of range"},
        {"an animation not built", {STAG_ANIMATION, ANIMATION_COUNT, STAG_END}, "unknown animation"},
        {"an animated object not built", {STAG_PART, 0, 299, 0, 0, STAG_END}, "unknown animated object"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        char why[160] = "";
        const bool ok = checkStructureTagList(c.words.data(), c.words.size(), why, sizeof why);
        EXPECT_EQ(ok, std::string(c.why).empty());
        // The fragment may stand anywhere in the message. An empty one is found in any text, so
        // for a passing list the verdict above is what counts.
        EXPECT_NE(std::string(why).find(c.why), std::string::npos) << why;
    }
}

// ---- The registry and build items --------------------------------------------

TEST_F(StructureTypes, TheRegistryHoldsTheTypesWithTheirOwnNumbersAndNothingElse) {
    int32_t defined = 0;
    for (int32_t t = 0; t < STRUCTURE_REGISTRY_SIZE; ++t) {
        // Of the numbers 1 to 155, the two gaps of three leave 149 types, the total checked after
        // the loop.
        const bool empty = t == 0 || (t >= 56 && t <= 58) || (t >= 152 && t <= 154) || t >= 156;
        const StructureTypeDef* d = structureTypeDef(t);
        EXPECT_EQ(d == nullptr, empty) << t;
        // A failed EXPECT does not stop the test, so an empty slot has to be skipped before the
        // definition is read.
        if (d == nullptr) continue;
        ++defined;
        EXPECT_EQ(d->typeNumber, t);
        EXPECT_EQ(d->objectClass, OBJECT_CLASS_STRUCTURE_TYPE);
    }
    EXPECT_EQ(defined, 149);
    // Numbers outside the registry must give null instead of indexing it, down to the smallest
    // 32-bit value. That value is written as a subtraction because 2147483648 does not fit in an
    // int before the minus sign applies.
    for (int32_t t : {-1, 158, 1000, -2147483647 - 1, 2147483647}) EXPECT_EQ(structureTypeDef(t), nullptr) << t;
    for (int32_t t : {0, 56, 57, 58, 152, 153, 154, 156, 157, -1, 158}) EXPECT_EQ(structureTypeToItemId(t), 0) << t;
}

TEST_F(StructureTypes, BuildItemsMapBothWaysWithTheirExceptions) {
    // The later types' items.
    const std::vector<std::pair<int32_t, int32_t>> later = {
        {59, 408},  {60, 409},  {61, 410},  {62, 411},  {63, 412},  {64, 413},  {65, 414},  {66, 415},  {67, 416},
        {68, 417},  {69, 418},  {70, 419},  {71, 420},  {72, 421},  {73, 422},  {74, 423},  {75, 424},  {76, 425},
        {77, 426},  {78, 427},  {79, 473},  {80, 429},  {81, 430},  {82, 431},  {83, 432},  {84, 433},  {85, 434},
        {86, 435},  {87, 436},  {88, 437},  {89, 438},  {90, 439},  {91, 440},  {92, 492},  {93, 442},  {94, 443},
        {95, 444},  {96, 445},  {97, 446},  {98, 447},  {99, 448},  {100, 449}, {101, 452}, {102, 453}, {103, 455},
        {104, 457}, {105, 458}, {106, 459}, {107, 462}, {108, 464}, {109, 465}, {110, 441}, {111, 466}, {112, 467},
        {113, 468}, {114, 469}, {115, 472}, {116, 428}, {117, 474}, {118, 475}, {119, 476}, {120, 477}, {121, 478},
        {122, 479}, {123, 480}, {124, 481}, {125, 482}, {126, 510}, {127, 511}, {128, 512}, {129, 513}, {130, 525},
        {131, 526}, {132, 526}, {133, 527}, {134, 528}, {135, 528}, {136, 528}, {137, 529}, {138, 530}, {139, 531},
        {140, 531}, {141, 532}, {142, 534}, {143, 535}, {144, 536}, {145, 547}, {146, 515}, {147, 516}, {148, 517},
        {149, 518}, {150, 519}, {151, 548}, {155, 549},
    };
    // Both tables cover 0 to 600 with 0 for no counterpart, so numbers without a mapping are
    // checked as closely as those with one.
    std::vector<int32_t> itemOfType(601, 0);
    std::vector<int32_t> typeOfItem(601, 0);
    // The first 55 types follow a plain rule: type 1 is item 350 and type 55 is item 404.
    for (int32_t t = 1; t <= 55; ++t) itemOfType[t] = 349 + t;
    for (const auto& p : later) itemOfType[p.first] = p.second;
    // Inverts the table in rising order, so where types share an item the last one wins: 528 ends
    // up naming 136. The assignments after the loop put the first type back.
    for (int32_t t = 1; t <= 155; ++t)
        if (itemOfType[t] != 0) typeOfItem[itemOfType[t]] = t;
    // Items shared by several types belong to the first; two more items
    // name the corridor and the root.
    typeOfItem[526] = 131;
    typeOfItem[528] = 134;
    typeOfItem[531] = 139;
    // These extra items work in one direction only. Item 456 leads to type 93, but type 93 still
    // answers with item 442; likewise items 493 to 499 lead to type 92, whose own item is 492.
    typeOfItem[456] = 93;
    for (int32_t item = 493; item <= 499; ++item) typeOfItem[item] = 92;
    for (int32_t n = 0; n <= 600; ++n) {
        EXPECT_EQ(structureTypeToItemId(n), itemOfType[n]) << "type " << n;
        EXPECT_EQ(itemIdToStructureType(n), typeOfItem[n]) << "item " << n;
        const StructureTypeDef* d = structureDefForItemId(n);
        // Compares addresses: the lookup by item must return the registry's own definition, not an
        // equal copy.
        EXPECT_EQ(d, typeOfItem[n] == 0 ? nullptr : structureTypeDef(typeOfItem[n])) << "item " << n;
    }
    // 349 and 550 lie just outside the used items, which start at 350 and end at 549.
    for (int32_t item : {-1, 349, 550, 100000}) EXPECT_EQ(structureDefForItemId(item), nullptr) << item;
    EXPECT_EQ(structureTypeToItemId(93), 442);
    EXPECT_EQ(itemIdToStructureType(456), 93);
}

// ---- Prices, groups and spots ------------------------------------------------

TEST_F(StructureTypes, CreditCostsFollowTheGroupAndOwnedPriceRules) {
    struct CostCase {
        const char* name;
        int32_t type;
        int32_t cost;
    };
    const CostCase cases[] = {
        {"the corridor: its group price per piece", 93, 25},
        {"a plain price", 4, 750},
        {"a group without a group price or related entry: its price", 2, 1000},
        {"the tourist port owns nothing yet: 2000", 117, 2000},
        {"the shuttle pad's first is free", 9, 0},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The game has just been reset, so every player number from 0 to 4 owns nothing and must
        // be quoted the same cost.
        for (int32_t player = 0; player <= 4; ++player) EXPECT_EQ(structureTypeDef(c.type)->getCreditCost(player), c.cost);
    }
    EXPECT_EQ(structureTypeDef(89)->getGasCost(1), 50);
    // The same 25 credits as for type 93 above, this time reached through its build item.
    EXPECT_EQ(structureDefForItemId(442)->getCreditCost(1), 25);

    // A related entry decides nothing while the player owns none of it.
    StructureTypeDef related = defaultStructureTypeDef();
    // Entry 2 holds type 35 and STAG_RELATED_ENTRY points at it, so relatedType gives 35. The
    // player owns no such structure, so the price of 700 is charged and the 300 for owners is not.
    const int32_t words[] = {STAG_PRICE, 700, STAG_PRICE_OWNED, 300, STAG_GROUP_COUNT, 3,
                             STAG_GROUP_ENTRY, 2, 35, 0, 4, STAG_RELATED_ENTRY, 2, STAG_END};
    related.applyTags(words, sizeof words / sizeof words[0]);
    EXPECT_EQ(related.relatedType(), 35);
    EXPECT_EQ(related.getCreditCost(1), 700);
}

TEST_F(StructureTypes, AGroupIsPutDownOnlyWhereThePlayerMayPlaceIt) {
    EXPECT_EQ(structureTypeDef(4)->isAllowedForPlayer(1), 0);   // a single structure
    EXPECT_EQ(structureTypeDef(2)->isAllowedForPlayer(1), 1);   // a group, no related entry
    EXPECT_EQ(structureTypeDef(93)->isAllowedForPlayer(3), 1);
    StructureTypeDef d = defaultStructureTypeDef();
    // The related entry is an index into the group, so STAG_RELATED_ENTRY, 1 selects type 35 from
    // the entry defined just before it.
    const int32_t words[] = {STAG_GROUP_COUNT, 2, STAG_GROUP_ENTRY, 1, 35, 0, 4, STAG_RELATED_ENTRY, 1, STAG_END};
    d.applyTags(words, sizeof words / sizeof words[0]);
    EXPECT_EQ(d.isAllowedForPlayer(1), 1);  // owns no bridge
    // A related entry outside the group names no type rather than a word
    // past the entries.
    const int32_t far[] = {STAG_RELATED_ENTRY, 5000, STAG_END};
    // Applied on top of the earlier tags, so the group remains and only the related entry changes.
    // The reader takes 5000 without refusing it; relatedType is what has to notice that no such
    // entry exists and answer 0.
    d.applyTags(far, sizeof far / sizeof far[0]);
    EXPECT_EQ(d.relatedType(), 0);
    EXPECT_EQ(d.isAllowedForPlayer(1), 1);
}

TEST_F(StructureTypes, StandSpotsAreChosenByTheirKeys) {
    StructureTypeDef d = defaultStructureTypeDef();
    // The fourth value of spots 2 and 3 is the key that selects them, 8 and 19 here. Spot 1 has no
    // key and serves whenever neither matches, as for 3 and 0 below.
    const int32_t words[] = {STAG_STAND_SPOT_1, 10, 11, 12, STAG_STAND_SPOT_2, 20, 21, 22, 8,
                             STAG_STAND_SPOT_3, 30, 31, 32, 19, STAG_END};
    d.applyTags(words, sizeof words / sizeof words[0]);
    struct SpotCase {
        int32_t key;
        int32_t x, y, third;
    };
    for (const SpotCase& c : {SpotCase{8, 20, 21, 22}, SpotCase{19, 30, 31, 32}, SpotCase{3, 10, 11, 12},
                              SpotCase{0, 10, 11, 12}}) {
        // None of the spots contains -1, so an output the call leaves unwritten shows up as a
        // mismatch.
        int32_t x = -1, y = -1, third = -1;
        d.getStandSpot(c.key, &x, &y, &third);
        EXPECT_EQ(x, c.x) << c.key;
        EXPECT_EQ(y, c.y) << c.key;
        EXPECT_EQ(third, c.third) << c.key;
    }
    // The cybernetics factory's goods spots for the kinds it is brought.
    int32_t x = 0, y = 0, height = 0;
    structureTypeDef(32)->getStandSpot(19, &x, &y, &height);
    EXPECT_EQ(x, 16);
    structureTypeDef(32)->getStandSpot(8, &x, &y, &height);
    EXPECT_EQ(x, 32);
    structureTypeDef(32)->getStandSpot(5, &x, &y, &height);
    EXPECT_EQ(x, 24);
}

// ---- Heights from the sprite sets -------------------------------------------

// A set whose image k is `heights[k]` rows tall, flagged where `flags[k]`.
std::vector<uint8_t> heightSet(const std::vector<int16_t>& heights, const std::vector<uint8_t>& flags) {
    // Flags are read by the same index as heights, so the flags list must be at least as long as
    // the heights list.
    support::Gm2Set set;
    set.kind = 1;
    for (size_t k = 0; k < heights.size(); ++k) {
        support::Gm2Image image = support::gm2StreamImage(1, 2, 1, {0x7fff, 0x7fff});
        // Each image carries the same tiny pixel stream and only its stated height is replaced, so
        // the computed heights follow from that field and the content flag, not from the pixels.
        image.height = heights[k];
        image.contentFlag = flags[k];
        set.images.push_back(image);
    }
    return support::writeGm2(set);
}

void loadInto(int32_t slot, const std::vector<uint8_t>& bytes) {
    // Spaces the slots 20 image numbers apart, so the ranges of two slots stay separate as long as
    // a set has at most 20 images. The largest set here has five.
    gImageTables.setFirstImage[slot] = 100 + 20 * slot;
    // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling test
    // carries on after a failed load.
    ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(slot, bytes.data(), bytes.size(), 0));
}

TEST_F(StructureTypes, ComputedHeightsAreTheTallestFlaggedFrameOverTheFootprint) {
    // The airlock (2 x 2) has a look of its own; so has the scavenger
    // bunker, which asks for no computed height; the force field's set
    // stays unloaded.
    const int32_t airlockSet = lookSet(LOOK_2X10_NETWORK);
    const int32_t bunkerSet = lookSet(LOOK_8X50_INDUSTRY);
    // The expectations for type 98 mean something only if it really uses the look whose set is
    // loaded below, so the test stops here if it does not.
    ASSERT_EQ(structureTypeDef(98)->animation, static_cast<uint32_t>(lookAnimation(LOOK_2X10_NETWORK)));
    // Four frames count: the unflagged 90 and the fifth frame's 99 do not.
    loadInto(airlockSet, heightSet({30, 90, 40, 20, 99}, {1, 0, 1, 1, 1}));
    loadInto(bunkerSet, heightSet({70, 70}, {1, 1}));
    computeTypeHeights();
    // The 2 x 2 footprint takes in four frames, of which 30, 40 and 20 are flagged, so the tallest
    // is 40.
    EXPECT_EQ(structureTypeDef(98)->computedHeight, 40);
    EXPECT_EQ(structureTypeDef(27)->computedHeight, 0);   // noComputedHeight
    // Shows that the set was loaded and measured, so the 0 for type 27 comes from its own flag and
    // not from missing sprites.
    EXPECT_EQ(structureTypeDef(16)->computedHeight, 70);  // shares the bunker's look
    EXPECT_EQ(structureTypeDef(81)->computedHeight, 0);   // its set is not loaded
    EXPECT_EQ(structureTypeDef(1)->computedHeight, 0);    // no animation

    // The frames run from the action's first frame; frames the set does
    // not hold give nothing.
    const uint8_t fromThird[] = {OP_SPRITE_SET, static_cast<uint8_t>(airlockSet >> 8), static_cast<uint8_t>(airlockSet),
                                 OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, 0, 3, OP_END, 0};
    // Rewrites the shared animation definition in place. Type 98 refers to it by number, so the
    // new first image takes effect without touching the type.
    AnimationDef::initFromScript(animationDef(lookAnimation(LOOK_2X10_NETWORK)), fromThird, sizeof fromThird);
    // The heights are stored in the definitions, so a changed animation or sprite set shows only
    // after another pass.
    computeTypeHeights();
    // With the later start, the image of height 99 falls within the four frames and the 90 lies
    // before them. Frames beyond the set's five images add nothing.
    EXPECT_EQ(structureTypeDef(98)->computedHeight, 99);
    loadInto(airlockSet, heightSet({10, 60, 35}, {1, 0, 0}));
    computeTypeHeights();
    // The only flagged image, 10 rows tall, lies before the starting frame. The 0 also shows that
    // a pass overwrites the earlier 99 and does not keep the larger value.
    EXPECT_EQ(structureTypeDef(98)->computedHeight, 0);
    loadInto(airlockSet, heightSet({10, 60, 35, 5}, {1, 1, 0, 1}));
    computeTypeHeights();
    // 10 and 60 are flagged but come before the starting frame, and 35 is not flagged, which
    // leaves 5.
    EXPECT_EQ(structureTypeDef(98)->computedHeight, 5);
}

// ---- The record --------------------------------------------------------------

TEST_F(StructureTypes, TheRecordKeepsTheFieldsInTheirOrderAndWidths) {
    // The 16-bit word at which other parts of the game know each field.
    struct Word {
        const char* field;
        size_t offset;
        // Counted in 16-bit units from the start of the record, so the byte offset is twice this
        // number.
        size_t word;
    };
    // The array sizes can be checked from these numbers: 40 group entries of three words fill 13
    // to 132, 30 parts of five words fill 133 to 282, and 40 approach tiles of two words fill 283
    // to 362, which puts the price at 363. Inserting, widening or reordering a field shifts
    // everything behind it and fails here.
    const Word words[] = {
        {"footprint", offsetof(StructureTypeDef, footprint), 10},
        {"tag1003Value", offsetof(StructureTypeDef, tag1003Value), 11},
        {"groupCount", offsetof(StructureTypeDef, groupCount), 12},
        {"group[1]", offsetof(StructureTypeDef, group) + sizeof(StructureGroupEntry), 16},
        {"parts", offsetof(StructureTypeDef, parts), 133},
        {"approachTiles", offsetof(StructureTypeDef, approachTiles), 283},
        {"price", offsetof(StructureTypeDef, price), 363},
        {"groupPrice", offsetof(StructureTypeDef, groupPrice), 365},
        {"hasSurround", offsetof(StructureTypeDef, hasSurround), 367},
        {"powerUse", offsetof(StructureTypeDef, powerUse), 370},
        {"tag1013Flag", offsetof(StructureTypeDef, tag1013Flag), 374},
        {"tag1014Value", offsetof(StructureTypeDef, tag1014Value), 375},
        {"relatedEntry", offsetof(StructureTypeDef, relatedEntry), 376},
        {"replaceable", offsetof(StructureTypeDef, replaceable), 388},
        {"noHitPoints", offsetof(StructureTypeDef, noHitPoints), 400},
        {"workerJob", offsetof(StructureTypeDef, workerJob), 402},
        {"useKind", offsetof(StructureTypeDef, useKind), 403},
        {"revealKind", offsetof(StructureTypeDef, revealKind), 408},
        {"alarmAction", offsetof(StructureTypeDef, alarmAction), 413},
        {"gatherSpot", offsetof(StructureTypeDef, gatherSpot), 414},
        {"standSpot1", offsetof(StructureTypeDef, standSpot1), 417},
        {"standSpot2", offsetof(StructureTypeDef, standSpot2), 420},
        {"standSpot3", offsetof(StructureTypeDef, standSpot3), 424},
        {"nameTextId", offsetof(StructureTypeDef, nameTextId), 428},
        {"isFloor", offsetof(StructureTypeDef, isFloor), 429},
        {"isInterior", offsetof(StructureTypeDef, isInterior), 430},
        {"minimapClass", offsetof(StructureTypeDef, minimapClass), 432},
        {"computedHeight", offsetof(StructureTypeDef, computedHeight), 435},
        {"noComputedHeight", offsetof(StructureTypeDef, noComputedHeight), 439},
    };
    for (const Word& w : words) EXPECT_EQ(w.offset, 2 * w.word) << w.field;
}

}  // namespace
