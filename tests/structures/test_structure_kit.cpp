// The data kit's structure sets: the start-up load reads every one, and the
// frames of each type's look carry the height, flag and colour its type
// asks for, in as many frames as stamping and variants reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "content/structure_looks.h"
#include "data_kit.h"
#include "gfx/anim_object_def.h"
#include "gfx/draw_state.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Frames a type's set must hold: a group per facing (and the variants past
// them); the chicken farmer stamps one 5 x 5 square, the other 20 x 20 type
// its 10 x 10 quarter in each of the facing groups.
int32_t framesNeeded(const StructureTypeDef& d) {
    const int32_t squared = d.footprint * d.footprint;
    if (d.footprint == 20) return d.typeNumber == 104 ? 25 : 7 * squared + 100;
    return 8 * squared + (d.variantCount > 1 ? (d.variantCount - 1) * squared : 0);
}

TEST(StructureKit, EveryTypesLookLoadsWithTheFramesItsTypeAsksFor) {
    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::usePixelFormat(PIXEL_FORMAT_555);
    buildDefinitions();
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("refused"), std::string::npos) << report;
    // The start-up images stay below the landscape theme's numbers.
    EXPECT_LE(gGfxManager.nextImage, FIRST_THEME_IMAGE);
    computeTypeHeights();

    int32_t looked = 0;
    std::vector<int32_t> walkedOntoTypes;
    for (int32_t t = 1; t <= STRUCTURE_TYPE_LAST; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d == nullptr || d->animation == 0) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        ++looked;
        const AnimationAction* action = animationDef(static_cast<int32_t>(d->animation))->action(0);
        const int32_t set = action->spriteSet;
        ASSERT_GE(gGfxManager.setHead(set).imageCount, framesNeeded(*d)) << spriteSetNames()[set];
        const int32_t number = gImageTables.setFirstImage[set] + action->firstImage;
        const ImageHeader& first = gImageTables.headers[number];
        // Map tiles: the tall top's rows are the image's height. A block of
        // one tile rises whole; a larger one is open to the front, its walls
        // on the back edges, so that whoever is inside shows.
        const int32_t look = static_cast<int32_t>(d->animation) - ANIM_STRUCTURE_LOOKS_FIRST;
        ASSERT_TRUE(look >= 0 && look < STRUCTURE_LOOK_COUNT);
        // The 20 x 20 types stamp a smaller square of frames.
        const int32_t side = lookStampedSide(look);
        const int32_t squared = side * side;
        int32_t tallest = 0;
        for (int32_t k = 0; k < squared; ++k) {
            const ImageHeader& h = gImageTables.headers[number + k];
            if (h.contentFlag != 0) tallest = std::max<int32_t>(tallest, h.height);
        }
        // The look rises as high as its type, but for the one-tile types
        // walked onto, which are flat floors.
        const bool walkedOnto = d->footprint == 1 && (d->tag1003Value == 1 || d->tag1003Value == 3 || d->tag1003Value == 4);
        const int32_t height = STRUCTURE_LOOKS[look].height;
        EXPECT_EQ(height, walkedOnto ? 0 : d->height);
        const bool room = side > 1 && height > 0;
        EXPECT_EQ(tallest, room ? std::min<int32_t>(height, ROOM_WALL_LIMIT) : height);
        EXPECT_EQ(first.contentFlag, height > 0 && !room ? 1 : 0) << "the front corner";
        EXPECT_EQ(gImageTables.headers[number + squared - 1].contentFlag, height > 0 ? 1 : 0) << "the back corner";
        // A frame of a later facing is flagged the same.
        const int32_t group = STRUCTURE_LOOKS[look].footprint * STRUCTURE_LOOKS[look].footprint;
        if (gGfxManager.setHead(set).imageCount > action->firstImage + 5 * group + squared) {
            EXPECT_EQ(gImageTables.headers[number + 5 * group + squared - 1].contentFlag,
                      gImageTables.headers[number + squared - 1].contentFlag);
        }
        EXPECT_EQ(set, lookSet(look));
        // The terrain pass copies the diamond through the set's palette and
        // draws the tall top above it; a tile the cache reads as black, or
        // one without its tall top, would draw the structure as a hole.
        const ImageEntry& image = gImageTables.images[number];
        ASSERT_GE(image.bytes, static_cast<uint32_t>(TILE_PIXELS));
        EXPECT_EQ(gImageTables.images[number + squared - 1].tallTopStream(false) != nullptr, height > 0);
        gDrawState.paletteSet = set;
        const uint16_t* palette = gGfxManager.getPalette(0, 0);
        const uint16_t classColour = datakit::structureClassColour(STRUCTURE_LOOKS[setLookOf(look)].minimapClass);
        int32_t black = 0;
        bool classColourInPalette = false;
        for (int32_t i = 0; i < TILE_PIXELS; ++i) black += palette[image.data[i]] == 0 ? 1 : 0;
        for (int32_t i = 0; i < 256; ++i) classColourInPalette = classColourInPalette || palette[i] == classColour;
        EXPECT_EQ(black, 0);
        EXPECT_TRUE(classColourInPalette);
        // A flat look or a room shows its floor, in the class colour of the
        // look that owns the set (looks of one footprint and height share one).
        if (height == 0 || room) {
            EXPECT_EQ(palette[image.data[TILE_PIXELS / 2]], classColour);
        }
        EXPECT_EQ(d->computedHeight, height > 0 && d->noComputedHeight == 0 ? tallest : 0);
        // No frame of a walked-onto look, in any facing or variant, has a
        // tall top to hide whoever stands on it.
        if (walkedOnto) {
            walkedOntoTypes.push_back(t);
            for (int32_t k = 0; k < framesNeeded(*d); ++k)
                EXPECT_EQ(gImageTables.headers[number + k].contentFlag, 0) << "frame " << k;
        }
    }
    EXPECT_EQ(looked, 140);
    // The control console and the corridor.
    EXPECT_EQ(walkedOntoTypes, (std::vector<int32_t>{36, 93}));

    // The light's glow: eight frames off, eight on.
    const AnimationDef* glow = animationDef(static_cast<int32_t>(structureTypeDef(97)->animation2));
    EXPECT_GE(gGfxManager.setHead(glow->action(1)->spriteSet).imageCount, glow->action(1)->firstImage + 8);

    // Every part's set is there; a gun's frames carry the point its beam
    // leaves from.
    for (int32_t n = 1; n < ANIM_OBJECT_REGISTRY_SIZE; ++n) {
        const AnimObjectDef* object = animObjectDef(n);
        if (object == nullptr || object->animation == nullptr) continue;
        EXPECT_GT(gGfxManager.setHead(object->animation->actions[0].spriteSet).imageCount, 0) << n;
    }
    for (int32_t image = 0; image < 8; ++image) EXPECT_GT(gGfxManager.getAttachPoint(SET_PART_GUN, image, 0)[1], 0);
}

}  // namespace

namespace {

TEST(StructureKit, TheSampleBaseStandsWholeWithoutOverlaps) {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld().seeAll(1);
    const std::vector<int32_t> base = datakit::placeSampleBase(1, 200, 200);
    for (size_t i = 0; i < base.size(); ++i) EXPECT_NE(base[i], 0) << "piece " << i;
    // No tile is claimed twice but the dome's floor, which its interior
    // pieces stand on.
    std::vector<int32_t> taken(MAP_TILE_COUNT, 0);
    int32_t records = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        ++records;
        EXPECT_EQ(r.owner, 1);
        if (r.def()->isFloor != 0) continue;
        for (int32_t dy = 0; dy < r.def()->footprint; ++dy) {
            for (int32_t dx = 0; dx < r.def()->footprint; ++dx) {
                int32_t& t = taken[static_cast<size_t>(MapView::tileToSlot(r.tileX + dx, r.tileY + dy))];
                EXPECT_EQ(t, 0) << "types " << gStructureManager.records[t].type() << " and " << r.type();
                t = slot;
            }
        }
    }
    // Every group stands with all its members, the corridor's four pieces
    // among them.
    int32_t members = 0;
    for (int32_t slot : base) members += gStructureManager.records[slot].def()->groupCount;
    EXPECT_EQ(records, members) << "the groups' members are there";
    // The bed and the mess hall stand on the dome's floor.
    const StructureRecord& bed = gStructureManager.records[base[8]];
    EXPECT_EQ(gMapGrid.networkStructureIndex[bed.cell], base[7]);
}

// The corridor a player lays: the whole 2 x 2 of pieces, each a corridor
// the next one stands beside, and a line of them across the ground.
TEST(StructureKit, TheCorridorLaysItsWholeGroupAndItsLines) {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld().seeAll(1);
    gGameSession.players[1].credits = 100000;
    const int32_t corridor = support::SmallWorld::build(93, 1, 200, 200);
    ASSERT_NE(corridor, 0);
    const auto typeAt = [](int32_t x, int32_t y) {
        const StructureRecord* r = gStructureManager.structureAt(gMapGrid.structureIndex[MapView::tileToSlot(x, y)]);
        return r != nullptr && isLiveState(r->state) ? r->type() : 0;
    };
    for (int32_t dy = 0; dy < 2; ++dy)
        for (int32_t dx = 0; dx < 2; ++dx) EXPECT_EQ(typeAt(200 + dx, 200 + dy), 93) << dx << " " << dy;
    // A line dragged by the player, through the build command's test.
    gMapGrid.buildCorridorLine(1, 210, 220, 220, 220);
    for (int32_t x = 210; x <= 220; ++x) EXPECT_EQ(typeAt(x, 220), 93) << x;
}

}  // namespace

namespace {

// The kit counts the images of the start-up sets it writes as the start-up
// load numbers them, and a kit past the landscape theme's first number is
// reported and refused rather than left for the load to refuse its sets.
TEST(StartUpImageNumbers, TheKitsCountIsTheLoadsAndOneTooManyIsRefused) {
    support::resetGame();
    const support::GameFolders folders;
    datakit::KitFolder kit(folders.data().path());
    datakit::writeStartUpSpriteSets(kit);
    datakit::writeStructureSets(kit);
    const int64_t count = datakit::startUpImageCount(kit);
    ASSERT_GT(count, 0);
    support::usePixelFormat(PIXEL_FORMAT_555);
    testing::internal::CaptureStderr();
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    const std::string loadReport = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loadReport.find("refused"), std::string::npos) << loadReport;
    EXPECT_EQ(gGfxManager.nextImage, count + 1) << "numbered from 1, one after another";

    EXPECT_TRUE(datakit::startUpImagesFit(kit, static_cast<int32_t>(count + 1)));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(datakit::startUpImagesFit(kit, static_cast<int32_t>(count)));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(std::to_string(count) + " images"), std::string::npos) << report;

    // A set written again counts with its new images; a file that is no
    // set's counts nothing.
    const std::string floats = std::string("gm\\") + spriteSetNames()[SET_FLOATS] + ".gm2";
    const int32_t before = kit.setImageCount(floats);
    support::Gm2Set one;
    one.kind = 1;
    one.images.push_back(support::gm2RepeatImage(4, 4));
    kit.write(floats, support::writeGm2(one));
    EXPECT_EQ(datakit::startUpImageCount(kit), count - before + 1);
    kit.write("gm\\not_a_set.gm2", {1, 2, 3});
    EXPECT_EQ(datakit::startUpImageCount(kit), count - before + 1);
}

}  // namespace
