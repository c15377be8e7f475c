// The data kit's sample map: it loads from the kit and starts, every tile
// it shows names an image its set holds, its landmark is the one tile of
// its flat colour, and its preview has the size a map's preview has; a load
// takes its file and block buffers from the system, not from the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "app/definitions.h"
#include "app/save_data_file.h"
#include "app/save_format.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/vegetation_manager.h"

// The largest single allocation through operator new while a load is
// watched. The replacement serves this whole test program, as plain malloc,
// which the library's operator delete gives back to. The sanitizers' build
// keeps its own allocator, which serves every form of operator new and
// pairs each with its delete, so there nothing is replaced or watched.
namespace {
std::atomic<bool> gWatchingNew{false};
std::atomic<size_t> gLargestNew{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool NEW_IS_WATCHED = false;
#else
constexpr bool NEW_IS_WATCHED = true;

void* operator new(std::size_t size) {
    if (gWatchingNew.load(std::memory_order_relaxed)) {
        size_t seen = gLargestNew.load(std::memory_order_relaxed);
        while (size > seen && !gLargestNew.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
#endif

namespace {

class SampleMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
        support::resetGame();
        buildDefinitions();
    }
    void TearDown() override { support::resetGame(); }
    // The map loaded from the kit and started.
    void start() {
        std::string why;
        testing::internal::CaptureStderr();
        const bool ok = loadMapFile("sample", &why);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ok) << why;
    }
    std::vector<uint8_t> fileBytes() const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::readGameFile("maps\\sample.map", &bytes, SAVE_FILE_LIMIT));
        return bytes;
    }
    const support::GameFolders folders;
};

TEST_F(SampleMapTest, LoadsAndStartsWithWhatItWasPaintedWith) {
    start();
    EXPECT_EQ(gMapGrid.playableSize, datakit::SAMPLE_PLAYABLE_SIZE);
    int32_t fieldA = 0, fieldB = 0, emitters = 0, ground1 = 0, ground2 = 0, blocking = 0, marked = 0, unseen = 0;
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) {
        const uint32_t f = gMapGrid.tileFlags[slot];
        fieldA += (f & TILE_FIELD_A) != 0;
        fieldB += (f & TILE_FIELD_B) != 0;
        emitters += (f & TILE_EMITTER) != 0;
        ground1 += (f & TILE_GROUND_1) != 0;
        ground2 += (f & TILE_GROUND_2) != 0;
        blocking += (f & TILE_BLOCKING) != 0;
        marked += gMapGrid.areaMark[slot] != 0;
        for (int32_t p = 1; p <= 4; ++p) unseen += gMapGrid.fogOf(p)[slot] != 0;
    }
    EXPECT_GT(fieldA, 20);
    EXPECT_GT(fieldB, 20);
    EXPECT_GT(emitters, 0);
    EXPECT_EQ(gMapGrid.emitterCount, emitters) << "the start collects the emitters";
    EXPECT_GT(ground1, 5);
    EXPECT_GT(ground2, 5);
    EXPECT_GT(blocking, 20);
    EXPECT_GT(marked, 0);
    EXPECT_EQ(unseen, 0);
    // Plants of several kinds with the four deposits, and the ground items.
    bool kinds[VEG_KIND_REGISTRY_SIZE] = {};
    for (int32_t v = 1; v < VEG_RECORD_SLOTS; ++v) {
        const int32_t k = gVegetationManager.plantKind(v);
        if (k > 0 && k < VEG_KIND_REGISTRY_SIZE) kinds[k] = true;
    }
    for (int32_t k : {VEG_IRIDIUM_CRYSTALS, VEG_IRON, VEG_TITANIUM, VEG_SILICON, VEG_BAMBOO}) EXPECT_TRUE(kinds[k]) << k;
    int32_t items = 0;
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) items += gMapGrid.vegIndex[slot] >= GROUND_ITEM_INDEX_BASE;
    EXPECT_GE(items, 6);
    // The view, of the kit's size, looks at the painted area.
    gMapView.setViewArea(0, 0, 640, 480);
    const int32_t centre = gMapView.slotAtScreen(gMapView.viewX + gMapView.viewWidth / 2,
                                                 gMapView.viewY + gMapView.viewHeight / 2);
    int32_t cx = 0, cy = 0;
    MapView::slotToTile(centre, &cx, &cy);
    EXPECT_LE(std::abs(cx - datakit::SAMPLE_LANDMARK_X) + std::abs(cy - datakit::SAMPLE_LANDMARK_Y), 20);
}

TEST_F(SampleMapTest, EveryTileShowsAnImageItsSetHoldsAndTheLandmarkIsAlone) {
    support::usePixelFormat(PIXEL_FORMAT_555);
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    gGfxManager.loadLandscapeTheme(1);
    testing::internal::GetCapturedStderr();
    start();
    const int32_t landmark = datakit::sampleLandmarkFrame();
    constexpr int32_t PLAIN_GROUND_REPEAT = 90;
    int32_t beyond = 0;
    int32_t landmarks = 0;
    for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) {
        int32_t x = 0, y = 0;
        MapView::slotToTile(slot, &x, &y);
        if (MapView::isOnMap(x, y) == 0) continue;
        for (const SpriteLayer& layer : gMapGrid.spriteLayers) {
            const int32_t set = layer.set[slot];
            const int32_t frame = layer.frame[slot];
            if (set == 0 || frame == 0) continue;
            if (frame > gGfxManager.setHead(set).imageCount) {
                ++beyond;
                if (beyond <= 5) ADD_FAILURE() << "set " << set << " (" << gGfxManager.setHead(set).imageCount << " images) frame " << frame << " at " << x << "," << y;
            }
        }
        // The plain ground's picture repeats every 90 tiles: the landmark's
        // image shows again that far off, never on the same screen.
        const bool near = std::abs(x - datakit::SAMPLE_LANDMARK_X) < PLAIN_GROUND_REPEAT &&
                          std::abs(y - datakit::SAMPLE_LANDMARK_Y) < PLAIN_GROUND_REPEAT;
        landmarks += near && gMapGrid.spriteLayers[0].set[slot] == 255 && gMapGrid.spriteLayers[0].frame[slot] == landmark;
    }
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(landmarks, 1);
    const int32_t at = MapView::tileToSlot(datakit::SAMPLE_LANDMARK_X, datakit::SAMPLE_LANDMARK_Y);
    EXPECT_EQ(gMapGrid.tileFlags[at], 0u);
    EXPECT_EQ(gMapGrid.spriteLayers[0].set[at], 255);
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[at], landmark);
}

TEST_F(SampleMapTest, ItsPreviewIsAMapPreview) {
    const std::vector<uint8_t> bytes = fileBytes();
    platform::ByteReader in(bytes.data(), bytes.size());
    ASSERT_EQ(in.i32(), SAVE_MARKER);
    SaveSectionWords words;
    SaveSectionsRead sections;
    ASSERT_EQ(readSaveSections(in, words, false, sections), nullptr);
    ASSERT_NE(sections.previewBlock, nullptr);
    std::vector<uint8_t> raw(Minimap::PACKED_PREVIEW_BYTES + 16);
    uint32_t rawSize = 0;
    ASSERT_TRUE(gCompressor.expandBlock(sections.previewBlock, sections.previewSize, raw.data(), raw.size(), &rawSize));
    EXPECT_EQ(rawSize, static_cast<uint32_t>(Minimap::PACKED_PREVIEW_BYTES));
}

// Once the allocator has been given back a large block, it keeps blocks up
// to that size in its heap, where freed pages stay with the process: a
// map's file bytes and its expanded blocks, megabytes each, taken from there
// on every load, left a game restarted in the same process some twenty
// megabytes larger than the first.
TEST_F(SampleMapTest, ALoadTakesItsFileAndBlockBuffersFromTheSystemNotTheHeap) {
    if (!NEW_IS_WATCHED) GTEST_SKIP() << "the sanitizers' allocator serves operator new";
    start();
    uint64_t blockBytes = 0;
    for (uint32_t i = 0; i < gSaveDataFile.directory.blockCount; ++i) blockBytes += gSaveDataFile.directory.rawSize[i];
    ASSERT_GT(blockBytes, 4000000u) << "a map's blocks are megabytes: the case below means something";

    gLargestNew = 0;
    gWatchingNew = true;
    start();
    gWatchingNew = false;
    EXPECT_EQ(gMapGrid.playableSize, datakit::SAMPLE_PLAYABLE_SIZE) << "loaded again, whole";
    // The map's own state is in fixed arrays; nothing else it reads comes
    // near a megabyte.
    EXPECT_LT(gLargestNew.load(), size_t{1} << 20);
}

}  // namespace
