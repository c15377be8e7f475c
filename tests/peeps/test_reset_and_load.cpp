// A saved game on the data kit loaded after the game was reset in the same
// process: the sprite store's reset frees the sets' frame lists, which the
// animation definitions (built once per process) point at: the suited
// actions read theirs from their set's file, the characters' clips from
// the cache. The peep pass after the load must read nothing freed and show
// the peeps as a game that never went through the reset shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "world/map_files.h"
#include "world/map_grid.h"

namespace {

// What the pass shows of every live peep: its action, frame and image.
std::vector<int64_t> shownPeeps() {
    std::vector<int64_t> shown;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE) continue;
        shown.push_back(p.slot);
        shown.push_back(p.sprite.action);
        shown.push_back(p.sprite.frame);
        shown.push_back(static_cast<int64_t>(p.sprite.image));
    }
    return shown;
}

// The peep records as a save writes them.
std::vector<uint8_t> savedPeeps() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    SaveBlockEntry* peeps = list.find(PEEPS_BLOCK_ID);
    if (peeps == nullptr) return {};
    if (peeps->beforeSave != nullptr) peeps->beforeSave();
    const auto* bytes = static_cast<const uint8_t*>(peeps->data);
    return {bytes, bytes + peeps->size};
}

// The peep pass; the colonists walk about outdoors (suited) meanwhile.
void peepPasses(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        ++gGameMode.gameTick;
        for (PeepRecord& p : gPeepManager.peeps) {
            if (p.state == PEEP_FREE || !p.isNamedColonist() || p.pathState == PATH_WALKING) continue;
            p.walkStraight(3, (gGameMode.gameTick + p.slot) % 8);
        }
        gPeepManager.updatePeeps();
        gPeepManager.updateColonistNeedsAndRelations();
        gPeepManager.updateRobots();
    }
}

// The store reset as every game reset does it, and the start-up's sets
// loaded again; the definitions stay as the process built them.
void resetAndLoadTheSets() {
    support::resetGame();
    support::usePixelFormat(PIXEL_FORMAT_565);
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    testing::internal::GetCapturedStderr();
    gPeepManager.clearColonistNames();
}

void enterGame() {
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

TEST(ResetAndLoad, ThePeepPassAfterTheStoreWasResetShowsThePeepsAsBefore) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    resetAndLoadTheSets();
    buildDefinitions();
    std::string why;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadMapFile("sample", &why)) << why;
    // Colonists of four characters, whose clips come through the cache, and
    // creatures of kinds whose actions read their sets' frame lists. The
    // first colonist lives a while before the others arrive, so that the
    // cache holds the clips in another order than a load asks for them.
    enterGame();
    auto arrive = [](int32_t kind) {
        if (kind <= 4) gPeepManager.registerColonistName(castName(kind));
        const int32_t slot = gPeepManager.createPeep(1 + kind % 4, (240 + kind % 9) * 8, 252 * 8, 8, kind);
        ASSERT_NE(slot, 0) << kind;
        gPeepManager.peeps[slot].state = PEEP_LIVE;
    };
    arrive(1);
    peepPasses(10);
    for (int32_t kind : {2, 3, 4, 47, 48, 62, 55}) arrive(kind);
    testing::internal::GetCapturedStderr();
    peepPasses(20);
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    peepPasses(40);
    const std::vector<int64_t> shown = shownPeeps();
    const std::vector<uint8_t> records = savedPeeps();

    resetAndLoadTheSets();
    buildGameStateBlockList(list);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    testing::internal::GetCapturedStderr();
    enterGame();
    peepPasses(40);
    EXPECT_EQ(shownPeeps(), shown);
    // The cache gave the characters' clips other slots this time; what is
    // saved of the peeps is the same.
    EXPECT_TRUE(savedPeeps() == records);
}

}  // namespace
