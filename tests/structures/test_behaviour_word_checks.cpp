// The load check of the words of the bridge, the shuttle pad complex, the
// tourist structures and the mission structures: a word out of its range
// frees the record, one at its bound keeps it.
#include "structure_test.h"

namespace {

TEST_F(StructureTest, LoadedBehaviourWordsOutOfRangeFreeTheRecord) {
    struct Case {
        const char* what;
        int32_t type;
        void (*set)(StructureRecord&, bool bad);
    };
    const Case cases[] = {
        {"landing mode", 10, [](StructureRecord& r, bool bad) { r.craftType = bad ? 3 : 2; }},
        {"hotel rooms of a 68", 68, [](StructureRecord& r, bool bad) { r.hotelOccupancy = bad ? 3 : 2; }},
        {"hotel rooms below 0", 69, [](StructureRecord& r, bool bad) { r.hotelOccupancy = bad ? -1 : 3; }},
        {"tee number", 73, [](StructureRecord& r, bool bad) { r.holeNumber = bad ? 19 : 18; }},
        {"hole number", 115, [](StructureRecord& r, bool bad) { r.holeNumber = bad ? -1 : 0; }},
        {"monolith step", 114, [](StructureRecord& r, bool bad) { r.cycle = bad ? 7 : 6; }},
        {"monolith busy", 114, [](StructureRecord& r, bool bad) { r.patternStepBusy = bad ? 2 : 1; }},
        {"airlock state", 98, [](StructureRecord& r, bool bad) { r.airlockState = bad ? 2 : 1; }},
        {"blink counter", 9, [](StructureRecord& r, bool bad) { r.idleTicks = bad ? -401 : -400; }},
        {"sign counter", 100, [](StructureRecord& r, bool bad) { r.idleTicks = bad ? 601 : 600; }},
    };
    for (const Case& c : cases) {
        for (bool bad : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (bad ? " bad" : " good"));
            m_.reset();
            const int32_t slot = World::create(c.type, 1, 200, 200);
            ASSERT_NE(slot, 0);
            c.set(m_.records[slot], bad);
            EXPECT_EQ(m_.checkLoadedRecords(), bad ? 1 : 0);
            EXPECT_EQ(m_.records[slot].state == STRUCTURE_FREE, bad);
        }
    }
}

}  // namespace
