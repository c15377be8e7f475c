// Saved-data files on disk, through the current path of the file service:
// which files count as maps, what a failed write leaves behind, and the map
// lists that read only the header sections.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/save_data_file.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/sample_data.h"
#include "support/saved_data_writer.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test runs on its own pair of temporary folders as data and user root. The block list keeps
// addresses into tiles and mission, so a read through it fills those vectors in place; they may be
// overwritten but must not be resized while the list is in use.
class SaveFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        savedData = platform::dataRoot();
        savedUser = platform::userRoot();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
        // The user name becomes a folder of the saved-game path, here users/Ann/saves.
        platform::copyBounded(gGameMode.userName, sizeof gGameMode.userName, "Ann");
        list.add(3001, tiles.data(), static_cast<uint32_t>(tiles.size()), true);
        list.add(4017, mission.data(), static_cast<uint32_t>(mission.size()), true);
    }
    void TearDown() override {
        support::resetGame();
        // The temporary folders are members and outlive this call, so the roots stop pointing at
        // them before they are removed.
        platform::setDataRoot(savedData);
        platform::setUserRoot(savedUser);
        platform::clearDirectoryCache();
    }

    // Reference copies that no block points at. They stand before tiles and mission because
    // members are initialised in declaration order.
    const Bytes tilesWritten = support::sampleBytes(support::SampleShape::SaveLike, 30000, 1);
    const Bytes missionWritten = support::sampleBytes(support::SampleShape::Text, 2000, 2);
    Bytes tiles = tilesWritten;
    Bytes mission = missionWritten;
    SaveBlockList list;
    support::TempDir data;
    support::TempDir user;
    std::string savedData;
    std::string savedUser;
};

TEST_F(SaveFileOnDiskTest, MapsAndSavedGamesAreToldApartByThePath) {
    // buildPath leaves its result in shared state that write and read pick up, so it has to come
    // first each time.
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "Moon.map"), 1);
    ASSERT_TRUE(gSaveDataFile.write(list.entries()));
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 1);
    ASSERT_TRUE(gSaveDataFile.write(list.entries()));
    EXPECT_TRUE(user.exists("maps/Moon.map"));
    EXPECT_TRUE(user.exists("users/Ann/saves/game1.sav"));
    // Identical contents under both names, so the differences seen on reading below come from the
    // path alone.
    EXPECT_EQ(user.read("maps/Moon.map"), user.read("users/Ann/saves/game1.sav"));

    std::fill(tiles.begin(), tiles.end(), 0);
    std::fill(mission.begin(), mission.end(), 0);
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "moon.MAP"), 1);  // found whatever the case
    ASSERT_TRUE(gSaveDataFile.read(list.entries())) << gSaveDataFile.lastErrorText;
    EXPECT_EQ(gSaveDataFile.loadedWasMap, 1u);
    EXPECT_EQ(tiles, tilesWritten);
    // Block 4017 is in the map file too, yet a map read leaves its buffer at zero.
    EXPECT_EQ(mission, Bytes(2000, 0));

    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 1);
    ASSERT_TRUE(gSaveDataFile.read(list.entries()));
    EXPECT_EQ(gSaveDataFile.loadedWasMap, 0u);
    EXPECT_EQ(mission, missionWritten);

    std::fill(mission.begin(), mission.end(), 0);
    // The path built for game1.sav still applies; the buffer was cleared again so that this call
    // has to fill it.
    ASSERT_TRUE(gSaveDataFile.readBlocksOnly(list.entries(), 4017));
    EXPECT_EQ(mission, missionWritten);
}

TEST_F(SaveFileOnDiskTest, AFailedSaveKeepsThePreviousOne) {
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 1);
    ASSERT_TRUE(gSaveDataFile.write(list.entries()));
    const Bytes before = user.read("users/Ann/saves/game1.sav");
    ASSERT_FALSE(before.empty());

    // Too much for the data area: nothing is written.
    Bytes noise = support::sampleBytes(support::SampleShape::Noise, SAVE_DATA_AREA_LIMIT + 100, 3);
    SaveBlockList big;
    big.add(3001, noise.data(), static_cast<uint32_t>(noise.size()), true);
    EXPECT_FALSE(gSaveDataFile.write(big.entries()));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::TooLarge);
    EXPECT_EQ(user.read("users/Ann/saves/game1.sav"), before);

    // A place that cannot be written: the failure comes back to the caller.
    platform::setUserRoot("/proc/nembrel-no-such-root");
    // Building the path succeeds even under a root that cannot be written, so the error first
    // shows in write.
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 1);
    EXPECT_FALSE(gSaveDataFile.write(list.entries()));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::CannotWrite);
    // Nor can a path that could not be built.
    platform::setUserRoot(user.path());
    // A name that climbs out of its folder is rejected, and the write after it must fail instead
    // of falling back on an earlier path.
    EXPECT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "../game1.sav"), 0);
    EXPECT_FALSE(gSaveDataFile.write(list.entries()));
    EXPECT_EQ(user.read("users/Ann/saves/game1.sav"), before);
}

TEST_F(SaveFileOnDiskTest, MissingAndOversizedFilesAreRefused) {
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "none.map"), 1);
    EXPECT_FALSE(gSaveDataFile.read(list.entries()));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::CannotOpen);
    EXPECT_EQ(gSaveDataFile.readHeaderSections(1), 0);

    Bytes huge = support::writeSavedData({}, {});
    // The sections at the front stay intact; zero padding takes the file one byte past the limit,
    // so size is the reason for the refusal.
    huge.resize(SAVE_FILE_LIMIT + 1, 0);
    ASSERT_TRUE(data.write("maps/huge.map", huge));
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "huge.map"), 1);
    EXPECT_FALSE(gSaveDataFile.read(list.entries()));
    EXPECT_EQ(gSaveDataFile.lastError, SaveError::TooLarge);
    EXPECT_EQ(tiles, tilesWritten);
    // Its sections alone are still read for the listing.
    EXPECT_EQ(gSaveDataFile.readHeaderSections(0), 1);
}

TEST_F(SaveFileOnDiskTest, MapListsDropHiddenMaps) {
    support::SavedDataOptions hidden;
    // This word alone sets beta apart from its neighbours.
    hidden.wordE = 1;
    ASSERT_TRUE(data.write("maps/alpha.map", support::writeSavedData({}, {})));
    ASSERT_TRUE(data.write("maps/beta.map", support::writeSavedData({}, hidden)));
    ASSERT_TRUE(data.write("maps/gamma.map", support::writeSavedData({}, {})));
    gFileService.scanFolder("maps\\*.map");
    ASSERT_EQ(gFileService.listCount, 3);
    gFileService.keepListableMaps();
    // Filtering shortens the shared list in place and closes the gap: gamma moves from index 2 to
    // index 1.
    ASSERT_EQ(gFileService.listCount, 2);
    EXPECT_STREQ(gFileService.fileList[0], "alpha");
    EXPECT_STREQ(gFileService.fileList[1], "gamma");
}

}  // namespace
