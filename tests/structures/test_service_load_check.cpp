// The words of the service, leisure and unit-post behaviours in a loaded
// record: out of their ranges the record is freed before anything reads
// them, except the disco's pattern, which starts the show again.
#include "structure_test.h"

namespace {

// Runs the load check over records that were created sound and then had a single behaviour's words
// spoiled by hand. A row of the table names a structure type, a small function that spoils its
// record and whether the record should be freed; the result of checkLoadedRecords and the state
// left in the record must then agree. Rows just inside a limit stand beside rows just outside it,
// so a shifted bound shows up. The disco's pattern takes the same path, but there the record has
// to survive with the word put right.
class ServiceLoadCheckTest : public StructureTest {};

TEST_F(ServiceLoadCheckTest, WordsOutOfTheirRangesFreeTheRecord) {
    struct Case {
        const char* what;
        int32_t type;
        void (*spoil)(StructureRecord&);
        bool freed;
    };
    const Case cases[] = {
        {"servings past a pub's eight", 19, [](StructureRecord& r) { r.stockCount = 9; }, true},
        {"a counter's cycle of 2", 19, [](StructureRecord& r) { r.cycle = 2; }, true},
        {"a counter waiting for food", 19, [](StructureRecord& r) { r.cycle = 1; }, false},
        {"four strokes", 149, [](StructureRecord& r) { r.strokeCount = 4; }, true},
        {"a code past 805", 155, [](StructureRecord& r) { r.decodeProgress = 806; }, true},
        {"the whole code", 155, [](StructureRecord& r) { r.decodeProgress = 805; }, false},
        {"a conversation of 401 ticks", 138, [](StructureRecord& r) { r.pairCountdown = 401; }, true},
        {"a conversation below 0", 141, [](StructureRecord& r) { r.pairCountdown = -1; }, true},
        {"a chicken bay at 8", 104, [](StructureRecord& r) { r.chickenSlots[3] = 8; }, true},
        {"a chicken bay at 253", 104, [](StructureRecord& r) { r.chickenSlots[0] = 253; }, true},
        {"bays ready and claimed", 104,
         [](StructureRecord& r) {
             // 254, 255 and 7 pass together, while the rows above lose the record over 8 and 253:
             // the accepted values form two separate bands.
             r.chickenSlots[0] = 254;
             r.chickenSlots[1] = 255;
             r.chickenSlots[2] = 7;
         },
         false},
        {"a farmer's countdown past 899", 104, [](StructureRecord& r) { r.cycle = 900; }, true},
        {"an extractor's batch of 25 loops", 30, [](StructureRecord& r) { r.cycle = 25; }, true},
        {"an extractor's delivery", 30, [](StructureRecord& r) { r.cycle = 1000; }, false},
        {"a negative batch", 30, [](StructureRecord& r) { r.stockCount = -1; }, true},
        {"a charging colonist below 0", 52, [](StructureRecord& r) { r.chargeWorker = -4; }, true},
        {"plants held for ever", 129, [](StructureRecord& r) { r.plantsBusy = 3; }, true},
        {"a disco step below 0", 62, [](StructureRecord& r) { r.cycle = -1; }, true},
    };
    for (const Case& c : cases) {
        // The rows all build on tile 250, 250 and some leave their record standing, so each starts
        // from a world set up anew.
        support::SmallWorld().seeAll();
        const int32_t slot = World::create(c.type, 1, 250, 250);
        // Slot 0 means nothing was built; going on would spoil record 0 instead.
        ASSERT_NE(slot, 0) << c.what;
        c.spoil(m_.records[slot]);
        EXPECT_EQ(m_.checkLoadedRecords(), c.freed ? 1 : 0) << c.what;
        EXPECT_EQ(m_.records[slot].state == STRUCTURE_FREE, c.freed) << c.what;
    }
}

TEST_F(ServiceLoadCheckTest, ADiscoPatternOutsideTheTableStartsAgainAtTheFirst) {
    // 10 is the first value past the table, as 9 is kept below.
    for (int32_t bad : {10, -1, 1 << 30}) {
        support::SmallWorld().seeAll();
        const int32_t disco = World::create(62, 1, 250, 250);
        m_.records[disco].pattern = bad;
        // A repaired pattern is not counted as a freed record.
        EXPECT_EQ(m_.checkLoadedRecords(), 0);
        EXPECT_EQ(m_.records[disco].pattern, 0) << bad;
    }
    support::SmallWorld().seeAll();
    const int32_t disco = World::create(62, 1, 250, 250);
    m_.records[disco].pattern = 9;
    m_.checkLoadedRecords();
    EXPECT_EQ(m_.records[disco].pattern, 9);
}

}  // namespace
