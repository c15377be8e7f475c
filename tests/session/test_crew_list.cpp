// The crew list the crew choice writes: what it keeps and refuses, and
// that a saved game and the peer's state check carry it.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "net/multiplayer_manager.h"
#include "net/state_checksums.h"
#include "session/game_session.h"
#include "session/session_save_blocks.h"
#include "session_fixture.h"

namespace {

constexpr int32_t SESSION_SUM = 5;

std::vector<int16_t> crewOf(int32_t player) {
    std::vector<int16_t> out;
    const int16_t* list = gGameSession.crewList(player);
    for (int32_t i = 0; i < 40 && list[i] != 0; ++i) out.push_back(list[i]);
    return out;
}

uint32_t sessionSum() {
    std::array<uint32_t, CHECKSUM_CATEGORIES> categories{};
    std::vector<uint32_t> items(ITEM_SUM_WORDS);
    computeCategorySums(categories.data(), items.data());
    return categories[SESSION_SUM];
}

class CrewListTest : public SessionTest {};

TEST_F(CrewListTest, TheListKeepsCastNumbersInOrderAndEndsWithAZero) {
    // A list left from before: the new crew replaces it whole.
    for (int16_t& entry : gGameSession.tail.arrivalListA[1]) entry = 9;
    const int16_t crew[] = {3, 0, 4, -2, 27, 20};
    gGameSession.setCrewList(1, crew, 6);
    EXPECT_EQ(crewOf(1), (std::vector<int16_t>{3, 4, 20}));
    EXPECT_EQ(gGameSession.tail.arrivalListA[1][39], 0);
    EXPECT_EQ(crewOf(2), std::vector<int16_t>{}) << "another player's list is left alone";

    // More than the list holds: the last entry stays the end mark.
    std::vector<int16_t> many(60, 5);
    gGameSession.setCrewList(1, many.data(), 60);
    EXPECT_EQ(crewOf(1).size(), 39u);
    EXPECT_EQ(gGameSession.tail.arrivalListA[1][39], 0);

    // A player outside the records changes nothing.
    gGameSession.setCrewList(7, crew, 6);
    gGameSession.setCrewList(-1, crew, 6);
    EXPECT_EQ(crewOf(1).size(), 39u);
}

TEST_F(CrewListTest, ASavedGameAndThePeersStateCheckCarryTheCrew) {
    const uint32_t before = sessionSum();
    const int16_t crew[] = {2, 3, 11};
    gGameSession.setCrewList(1, crew, 3);
    EXPECT_NE(sessionSum(), before) << "the session block the peer compares and resends holds the crew";

    SaveBlockList list;
    addSessionSaveBlocks(list);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    gGameSession.reset();
    ASSERT_EQ(crewOf(1), std::vector<int16_t>{});
    SaveBlockList again;
    addSessionSaveBlocks(again);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(again.entries(), file.data(), file.size(), false));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(crewOf(1), (std::vector<int16_t>{2, 3, 11}));
}

}  // namespace
