// Animated map objects: definitions from tag lists, the registry, and the
// structure manager's records created, chained, marked, ticked, freed and
// bound again after a saved game is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "content/anim_object_tag_lists.h"
#include "content/animation_scripts.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/animation_script.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Definition numbers the tests install for themselves.
constexpr int32_t TEST_DEF = 300;
constexpr int32_t TEST_PARENT = 301;
constexpr int32_t TEST_CHILD = 302;

// A looping animation of four frames, one tick each, in three actions; it
// outlives the definitions that point into it.
constexpr uint8_t LOOP_SCRIPT[] = {OP_SPRITE_SET, 0, 9, OP_DELAY, 1, OP_FRAME_LIST, 0, 1, 2, 3, 255, 181,
                                   OP_BEGIN_ACTION, 0, OP_BEGIN_ACTION, 1, OP_BEGIN_ACTION, 2, OP_END, 0};

// The slot is used as an index without a check, so the tile has to be on the map.
uint32_t flagsAt(int32_t x, int32_t y) { return gMapGrid.tileFlags[MapView::tileToSlot(x, y)]; }
// A head of 0 stands for an empty chain, which is why slot 0 is not handed out to an object.
uint16_t headAt(int32_t x, int32_t y) { return gMapGrid.animObjectHead[MapView::tileToSlot(x, y)]; }

// The slots of a tile's chain, at most `limit` of them.
std::vector<int32_t> chainAt(int32_t x, int32_t y, int32_t limit = 10) {
    std::vector<int32_t> out;
    // The limit ends the walk on a chain that loops, so a broken chain shows as a wrong list and
    // not as a test that hangs.
    for (int32_t s = headAt(x, y); s != 0 && static_cast<int32_t>(out.size()) < limit;
         s = gStructureManager.animObjects[s].nextInTile)
        out.push_back(s);
    return out;
}

// Gives each test a reset game with the built definitions, plus TEST_DEF, a copy of the default
// definition with the looping animation. Tests that need other properties install their own
// definition over it or under the other two numbers.
class AnimObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        // The animation has to be set up before a definition that points to it is used to create
        // objects.
        AnimationDef::initFromScript(&animation_, LOOP_SCRIPT, sizeof LOOP_SCRIPT);
        AnimObjectDef d = gDefaultAnimObjectDef;
        d.animation = &animation_;
        installAnimObjectDef(TEST_DEF, d);
    }
    void TearDown() override {
        // The registry outlives the fixture while animation_ does not, so the test numbers are
        // emptied before the animation goes away. Numbers a test did not install are cleared as
        // well.
        for (int32_t n : {TEST_DEF, TEST_PARENT, TEST_CHILD}) clearAnimObjectDef(n);
    }

    AnimationDef animation_{};
};

TEST_F(AnimObjectTest, DefinitionsStartFromTheDefaultAndApplyTheirTags) {
    EXPECT_EQ(gDefaultAnimObjectDef.objectClass, OBJECT_CLASS_ANIM_OBJECT);
    EXPECT_EQ(gDefaultAnimObjectDef.startActions, 1);
    EXPECT_EQ(gDefaultAnimObjectDef.pickable, 1);
    EXPECT_EQ(gDefaultAnimObjectDef.drawLayer, 1);
    EXPECT_EQ(gDefaultAnimObjectDef.footprint, nullptr);

    // Every tag, and two the lists do not know, each skipped as one word.
    const int32_t tags[] = {
        TAG_ANIMATION, ANIM_SAMPLE_DOOR, 77, TAG_DRAW_OFFSET, -32, -40, TAG_GLOW_FRAME, 3, TAG_START_ACTIONS, 2,
        TAG_PICKABLE, 0, TAG_CHILD, 9, TAG_ATTACH_POINT, 2, TAG_DRAW_IMMEDIATELY, TAG_RELINK_EACH_TICK, 2003,
        TAG_DRAW_LAYER, 0, TAG_FOOTPRINT, 0, 0, -1, 2, FOOTPRINT_END, TAG_END, TAG_GLOW_FRAME, 99,
    };
    // The second argument counts words, not bytes.
    const AnimObjectDef d(tags, sizeof tags / sizeof tags[0]);
    EXPECT_EQ(d.objectClass, OBJECT_CLASS_ANIM_OBJECT);
    EXPECT_EQ(d.animation, animationDef(ANIM_SAMPLE_DOOR));
    EXPECT_EQ(d.drawOffsetX, -32);
    EXPECT_EQ(d.drawOffsetY, -40);
    EXPECT_EQ(d.glowFrame, 3) << "nothing after the end counts";
    EXPECT_EQ(d.startActions, 2);
    EXPECT_EQ(d.pickable, 0);
    EXPECT_EQ(d.childDef, 9);
    EXPECT_EQ(d.attachPoint, 2);
    EXPECT_EQ(d.drawImmediately, 1);
    EXPECT_EQ(d.relinkEachTick, 1);
    EXPECT_EQ(d.drawLayer, 0);
    // Word 22 is the first one after TAG_FOOTPRINT. The definition points into the list and makes
    // no copy, so a tag list has to outlive the definition built from it.
    EXPECT_EQ(d.footprint, &tags[22]) << "the footprint stays inside the list";
    // The pairs are (0, 0) and (-1, 2); FOOTPRINT_END is not counted.
    EXPECT_EQ(d.footprintPairs, 2);

    // A list that stops short gives what it has and reads no further.
    const int32_t cutFootprint[] = {TAG_DRAW_OFFSET, 5, 6, TAG_FOOTPRINT, 1, 2, 3};
    // Three words follow TAG_FOOTPRINT: 1 and 2 make a pair, and the lone 3 is left out, so one
    // pair remains.
    const AnimObjectDef c(cutFootprint, 7);
    EXPECT_EQ(c.drawOffsetY, 6);
    EXPECT_EQ(c.footprintPairs, 1);
    const int32_t cutOffset[] = {TAG_GLOW_FRAME, 4, TAG_DRAW_OFFSET, 5};
    const AnimObjectDef o(cutOffset, 4);
    EXPECT_EQ(o.glowFrame, 4);
    EXPECT_EQ(o.drawOffsetX, 5);
    // The offset's first word is there and is taken; the missing second one leaves 0.
    EXPECT_EQ(o.drawOffsetY, 0);
}

TEST_F(AnimObjectTest, TheRegistryNamesTheSampleAndNothingForReservedNumbers) {
    // The lookup answers null for these numbers, -1 included, so callers can test the pointer
    // without checking the range first.
    for (int32_t n : {0, 78, 198, 381, -1, 379}) EXPECT_EQ(animObjectDef(n), nullptr) << n;
    for (int32_t n : {0, 78, 198, 381}) EXPECT_FALSE(installAnimObjectDef(n, gDefaultAnimObjectDef)) << n;
    EXPECT_EQ(buildAnimObjectDefinitions(), 0);
    for (int32_t k = 0; k < animObjectTagListCount(); ++k) {
        const AnimObjectTagList& list = animObjectTagLists()[k];
        const AnimObjectDef* d = animObjectDef(list.number);
        ASSERT_NE(d, nullptr) << list.name;
        EXPECT_NE(d->animation, nullptr) << list.name;
    }
    EXPECT_EQ(animObjectDef(ANIM_OBJECT_LIGHTS)->startActions, 3);
    EXPECT_EQ(animObjectDef(ANIM_OBJECT_MACHINE)->footprintPairs, 9);
    EXPECT_EQ(animObjectDef(ANIM_OBJECT_BEACON)->childDef, ANIM_OBJECT_BEACON_LAMP);
    EXPECT_EQ(animObjectDef(ANIM_OBJECT_BEACON_LAMP)->childDef, CHILD_NOT_CHAINED);

    // Together the sample uses every tag.
    std::vector<int32_t> seen;
    // Walks the lists with its own knowledge of how many words each tag carries. A new tag that
    // carries anything but one word needs a branch here, or its values will be read as tags.
    for (int32_t k = 0; k < animObjectTagListCount(); ++k) {
        const AnimObjectTagList& list = animObjectTagLists()[k];
        for (size_t i = 0; i < list.count;) {
            const int32_t tag = list.words[i++];
            seen.push_back(tag);
            if (tag == TAG_END) break;
            // The end mark is looked for where a pair would begin, so the walk moves two words at
            // a time and then steps over the mark.
            if (tag == TAG_FOOTPRINT) {
                while (list.words[i] != FOOTPRINT_END) i += 2;
                ++i;
            } else if (tag == TAG_DRAW_OFFSET) {
                // An offset carries x and y. The last branch below takes one word for the
                // remaining tags, except the two flags that carry none.
                i += 2;
            } else if (tag != TAG_DRAW_IMMEDIATELY && tag != TAG_RELINK_EACH_TICK) {
                ++i;
            }
        }
    }
    // A tag used by none of the sample lists fails here and is named by its number.
    for (int32_t tag : {1, 2, 2000, 2001, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011})
        EXPECT_NE(std::find(seen.begin(), seen.end(), tag), seen.end()) << "tag " << tag;
}

// The check is stricter than the constructor: 2003 is skipped as an unknown word when a definition
// is built, but here it is a reason to refuse the list.
TEST_F(AnimObjectTest, CheckRefusesBadTagLists) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        const char* reason;
    };
    // Each row has a single flaw, so the reason found is the one meant. ANIMATION_COUNT is used as
    // the first number past the known animations, and the half pair has three words before its end
    // mark.
    const Case cases[] = {
        {"unknown tag", {2003, TAG_END}, "unknown tag"},
        {"no end", {TAG_GLOW_FRAME, 2}, "no end"},
        {"value missing", {TAG_DRAW_OFFSET, 1}, "tag without its value"},
        {"footprint open", {TAG_FOOTPRINT, 0, 0, 1, 0}, "footprint without its end"},
        {"half a pair", {TAG_FOOTPRINT, 0, 0, 1, FOOTPRINT_END, TAG_END}, "half a pair"},
        {"unknown animation", {TAG_ANIMATION, ANIMATION_COUNT, TAG_END}, "unknown animation"},
        {"no start actions", {TAG_START_ACTIONS, 0, TAG_END}, "no start actions"},
    };
    for (const Case& c : cases) {
        // Zeroed, so a check that refuses without giving a reason leaves an empty string and fails
        // the search below.
        char why[160] = {};
        EXPECT_FALSE(checkAnimObjectTagList(c.words.data(), c.words.size(), why, sizeof why)) << c.what;
        // Looks for the reason inside the message, which leaves the message free to say more, such
        // as where the flaw was found.
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

// Parent and child name each other, and TEST_DEF names the empty number 303. Creating an object
// creates its child too, so such a ring would have no end.
TEST_F(AnimObjectTest, ChildrenThatLeadBackOrNameNothingAreRefused) {
    AnimObjectDef d = gDefaultAnimObjectDef;
    d.animation = &animation_;
    d.childDef = TEST_CHILD;
    installAnimObjectDef(TEST_PARENT, d);
    d.childDef = TEST_PARENT;
    installAnimObjectDef(TEST_CHILD, d);
    d.childDef = 303;  // nothing there
    installAnimObjectDef(TEST_DEF, d);
    // All three bad definitions are counted and removed. The second call, at the end of the test,
    // finds nothing more, so one pass is enough here.
    EXPECT_EQ(checkAnimObjectChildren(), 3);
    for (int32_t n : {TEST_PARENT, TEST_CHILD, TEST_DEF}) EXPECT_EQ(animObjectDef(n), nullptr) << n;
    EXPECT_NE(animObjectDef(ANIM_OBJECT_BEACON), nullptr) << "a mast whose lamp has no child stays";
    EXPECT_EQ(checkAnimObjectChildren(), 0);
}

TEST_F(AnimObjectTest, CreationFillsTheRecordAndDrawsTheStartActionFromTheMainCursor) {
    AnimObjectDef d = gDefaultAnimObjectDef;
    d.animation = &animation_;
    d.startActions = 3;
    installAnimObjectDef(TEST_DEF, d);
    // A fixed seed makes the twelve draws the same on each run, which the check that all three
    // actions occur depends on.
    gRandomTable.fill(4242u);
    gGameMode.nextSerial = 500;
    gGameMode.gameTick = 77;

    std::vector<int32_t> actions;
    for (int32_t i = 0; i < 12; ++i) {
        // Has to be read before the creation, which draws this value and moves the table on. The
        // record keeps it whole, and the start action is its remainder by 3: a value of 7 would
        // give action 1.
        const int32_t drawn = gRandomTable.mainValue;
        const int32_t slot = gStructureManager.createAnimObject(2, 240 + i, 250, TEST_DEF, 17);
        ASSERT_EQ(slot, i + 1);
        const AnimObject& o = gStructureManager.animObjects[slot];
        EXPECT_EQ(o.randomValue, drawn);
        EXPECT_EQ(o.sprite.action, drawn % 3);
        actions.push_back(o.sprite.action);
        // Serials are handed out one by one from nextSerial: 500 for the first object, 511 for the
        // twelfth, and 512 left for whatever comes next.
        EXPECT_EQ(o.serial, static_cast<uint32_t>(500 + i));
        EXPECT_EQ(o.createdTick, 77u);
        EXPECT_EQ(o.slot, slot);
        EXPECT_EQ(o.state, OBJECT_NEW);
        EXPECT_EQ(o.kind, TEST_DEF);
        EXPECT_EQ(o.kindCopy, TEST_DEF);
        EXPECT_EQ(o.owner, 2);
        EXPECT_EQ(o.ownerCopy, 2);
        EXPECT_EQ(o.owningStructure, 17);
        EXPECT_EQ(o.objectDef(), animObjectDef(TEST_DEF));
        EXPECT_EQ(o.sprite.definition, &animation_);
        EXPECT_EQ(o.tileX, 240 + i);
        // A tile is 8 pixels wide and high here, so tile 240 starts at pixel 1920 and row 250 at
        // pixel 2000.
        EXPECT_EQ(o.pixelX, (240 + i) * 8);
        EXPECT_EQ(o.pixelY, 250 * 8);
        EXPECT_EQ(o.height, 8);
        EXPECT_EQ(o.cell, MapView::tileToSlot(240 + i, 250));
        EXPECT_EQ(o.visible, 1);
        EXPECT_EQ(o.childSlot, 0);
    }
    EXPECT_EQ(gGameMode.nextSerial, 512u);
    // Twelve draws from the seeded table reach all three actions.
    for (int32_t a = 0; a < 3; ++a) EXPECT_NE(std::find(actions.begin(), actions.end(), a), actions.end()) << a;

    // A number without a definition or a tile off the map creates nothing.
    for (int32_t n : {0, 78, 198, 381, 379})
        EXPECT_EQ(gStructureManager.createAnimObject(1, 250, 250, n, 0), 0) << n;
    // Slot 13 follows directly on the twelve above, so the refused creations before it used up no
    // slot.
    EXPECT_EQ(gStructureManager.createAnimObject(1, 249, 0, TEST_DEF, 0), 1 + 12) << "(249, 0) is on the diamond";
    EXPECT_EQ(gStructureManager.createAnimObject(1, 0, 0, TEST_DEF, 0), 0);
    EXPECT_EQ(gStructureManager.createAnimObject(1, 500, 250, TEST_DEF, 0), 0);
}

TEST_F(AnimObjectTest, NewObjectsJoinTheEndOfTheirTilesChainUnlessTheyStayOutOfIt) {
    const int32_t a = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    const int32_t b = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    // Created between b and c on the neighbouring tile, it takes a slot but must not turn up in
    // this tile's chain.
    gStructureManager.createAnimObject(1, 251, 250, TEST_DEF, 0);
    const int32_t c = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{a, b, c}));

    AnimObjectDef d = gDefaultAnimObjectDef;
    d.animation = &animation_;
    // In the child field this value is a marker and not a definition number: the object is created
    // as usual but not linked into its tile's chain.
    d.childDef = CHILD_NOT_CHAINED;
    installAnimObjectDef(TEST_CHILD, d);
    const int32_t outside = gStructureManager.createAnimObject(1, 250, 250, TEST_CHILD, 0);
    EXPECT_NE(outside, 0);
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{a, b, c}));
    // It takes the next slot, so being left out of the chain does not stop the object from
    // existing; the tile's head stays 0.
    EXPECT_EQ(gStructureManager.createAnimObject(1, 252, 252, TEST_CHILD, 0), outside + 1);
    EXPECT_EQ(headAt(252, 252), 0);
}

TEST_F(AnimObjectTest, FootprintsMarkTheirTilesAndSkipTilesOffTheMap) {
    // Four pairs, of which the first round uses three: footprintPairs decides how many are read,
    // not the end mark.
    const int32_t footprint[] = {0, 0, 1, 0, 0, 1, -3, 0, FOOTPRINT_END};
    AnimObjectDef d = gDefaultAnimObjectDef;
    d.animation = &animation_;
    d.footprint = footprint;
    d.footprintPairs = 3;
    installAnimObjectDef(TEST_DEF, d);
    gStructureManager.createAnimObject(1, 100, 200, TEST_DEF, 0);
    int32_t marked = 0;
    // Counts over the whole grid and not just the expected tiles, so a mark set in a wrong place
    // is noticed too.
    for (uint32_t f : gMapGrid.tileFlags) marked += (f & TILE_STRUCTURE_SOLID) != 0;
    EXPECT_EQ(marked, 3);
    for (auto [x, y] : {std::pair{100, 200}, {101, 200}, {100, 201}}) EXPECT_EQ(flagsAt(x, y), TILE_STRUCTURE_SOLID);

    // At the map's left corner (0, 249) the tile three to the left is off the
    // diamond; the other three are marked.
    d.footprintPairs = 4;
    installAnimObjectDef(TEST_DEF, d);
    // Wipes the marks of the first object, which would otherwise be counted again below.
    gMapGrid.reset();
    ASSERT_NE(gStructureManager.createAnimObject(1, 0, 249, TEST_DEF, 0), 0);
    marked = 0;
    for (uint32_t f : gMapGrid.tileFlags) marked += (f & TILE_STRUCTURE_SOLID) != 0;
    EXPECT_EQ(marked, 3);
}

// The first pass just turns a new object live; animation and counters start with the second. An
// object therefore keeps its first frame through the pass that follows its creation.
TEST_F(AnimObjectTest, TheTickPassLeavesNewObjectsAloneForOnePass) {
    const int32_t slot = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    AnimObject& o = gStructureManager.animObjects[slot];
    o.tickCounters[0] = 5;
    o.tickCounters[1] = 6;
    gStructureManager.tickAnimObjects();
    EXPECT_EQ(o.state, OBJECT_LIVE);
    EXPECT_EQ(o.sprite.frame, 0) << "not ticked on the pass after its creation";
    EXPECT_EQ(o.tickCounters[0], 5);
    // The bound is one past the last slot visited, so currentAnimObject ends at 2999.
    EXPECT_EQ(gStructureManager.animObjectBound, 3000u);

    gStructureManager.tickAnimObjects();
    EXPECT_EQ(o.sprite.frame, 1);
    // Each ticking pass moves the counters to their previous copies and zeroes them: 5 and 6 are
    // seen for one pass, and the next overwrites them with 0.
    EXPECT_EQ(o.previousTickCounters[0], 5);
    EXPECT_EQ(o.previousTickCounters[1], 6);
    EXPECT_EQ(o.tickCounters[0], 0);
    EXPECT_EQ(o.tickCounters[1], 0);
    gStructureManager.tickAnimObjects();
    EXPECT_EQ(o.sprite.frame, 2);
    EXPECT_EQ(o.previousTickCounters[0], 0);
    EXPECT_EQ(gStructureManager.currentAnimObject, 2999);
}

TEST_F(AnimObjectTest, RelinkingObjectsTakeAnEmptyChainBack) {
    AnimObjectDef d = gDefaultAnimObjectDef;
    d.animation = &animation_;
    d.relinkEachTick = 1;
    installAnimObjectDef(TEST_DEF, d);
    const int32_t slot = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    const int32_t cell = MapView::tileToSlot(250, 250);
    // Empties the chain behind the object's back and leaves it a stale link, 55, that the
    // relinking has to clear as well.
    gMapGrid.animObjectHead[cell] = 0;
    gStructureManager.animObjects[slot].nextInTile = 55;
    gStructureManager.tickAnimObjects();
    EXPECT_EQ(gMapGrid.animObjectHead[cell], 0) << "a new object waits for the next pass";
    gStructureManager.tickAnimObjects();
    EXPECT_EQ(gMapGrid.animObjectHead[cell], slot);
    EXPECT_EQ(gStructureManager.animObjects[slot].nextInTile, 0);
    // The head now names another slot. Taking it over would cut off whatever hangs on that chain,
    // so the object stays unlinked.
    gMapGrid.animObjectHead[cell] = 9;
    gStructureManager.tickAnimObjects();
    EXPECT_EQ(gMapGrid.animObjectHead[cell], 9) << "a chain that holds something is left alone";
}

TEST_F(AnimObjectTest, FreeingTakesTheChildOnlyWhileItsSerialMatchesAndLeavesTheChainWhole) {
    AnimObjectDef child = gDefaultAnimObjectDef;
    child.animation = &animation_;
    installAnimObjectDef(TEST_CHILD, child);
    AnimObjectDef parent = child;
    parent.childDef = TEST_CHILD;
    installAnimObjectDef(TEST_PARENT, parent);

    const int32_t p = gStructureManager.createAnimObject(1, 250, 250, TEST_PARENT, 0);
    // The child is made during its parent's creation and takes the next slot. The parent notes
    // slot and serial together, because a slot number alone does not tell whether it still holds
    // the same object.
    const int32_t c = gStructureManager.animObjects[p].childSlot;
    ASSERT_EQ(c, p + 1);
    EXPECT_EQ(gStructureManager.animObjects[p].childSerial, gStructureManager.animObjects[c].serial);
    const int32_t after = gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    // The child joins the same tile's chain directly after its parent, so a later object comes
    // behind both.
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{p, c, after}));

    // The child goes and its slot is taken by another object.
    gStructureManager.animObjects[c].free();
    // The freed record sat in the middle, so the parent's link has to be moved on to the object
    // after it.
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{p, after}));
    const int32_t reused = gStructureManager.createAnimObject(1, 251, 250, TEST_DEF, 0);
    // The premise of the next step: the parent's childSlot now names a record that belongs to
    // something else.
    ASSERT_EQ(reused, c);

    // The noted serial no longer matches, so the free stops at the parent and the object on (251,
    // 250) keeps its place in its chain.
    gStructureManager.animObjects[p].free();
    EXPECT_EQ(gStructureManager.animObjects[p].state, OBJECT_FREE);
    EXPECT_EQ(gStructureManager.animObjects[reused].state, OBJECT_NEW) << "the reused slot is another object";
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{after}));
    EXPECT_EQ(chainAt(251, 250), (std::vector<int32_t>{reused}));

    // With the serial still matching, the child goes with its parent.
    const int32_t p2 = gStructureManager.createAnimObject(1, 260, 260, TEST_PARENT, 0);
    const int32_t c2 = gStructureManager.animObjects[p2].childSlot;
    ASSERT_NE(c2, 0);
    gStructureManager.animObjects[p2].free();
    EXPECT_EQ(gStructureManager.animObjects[c2].state, OBJECT_FREE);
    EXPECT_EQ(headAt(260, 260), 0);

    // Two records that name each other as children both go, once.
    const int32_t x = gStructureManager.createAnimObject(1, 270, 270, TEST_DEF, 0);
    const int32_t y = gStructureManager.createAnimObject(1, 270, 270, TEST_DEF, 0);
    AnimObject& ox = gStructureManager.animObjects[x];
    AnimObject& oy = gStructureManager.animObjects[y];
    // Slots and serials match in both directions, so freeing x leads to y and from y back to x.
    // The call must still come to an end, with both records free and the tile's chain empty.
    ox.childSlot = static_cast<int16_t>(y);
    ox.childSerial = oy.serial;
    oy.childSlot = static_cast<int16_t>(x);
    oy.childSerial = ox.serial;
    ox.free();
    EXPECT_EQ(ox.state, OBJECT_FREE);
    EXPECT_EQ(oy.state, OBJECT_FREE);
    EXPECT_EQ(headAt(270, 270), 0);
}

TEST_F(AnimObjectTest, TheLastUsableSlotIsTakenAndThenCreationFails) {
    // Setting the state alone is enough to make a slot count as taken. Slots 1 to 2998 are filled,
    // which leaves 2999 as the last one.
    for (int32_t s = 1; s <= 2998; ++s) gStructureManager.animObjects[s].state = OBJECT_LIVE;
    EXPECT_EQ(gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0), 2999);
    // 0 is the answer for a full table, and the failed attempt leaves the tile's chain as it was.
    EXPECT_EQ(gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0), 0);
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{2999}));

    // A parent created in the last slot is left without a child.
    AnimObjectDef parent = gDefaultAnimObjectDef;
    parent.animation = &animation_;
    parent.childDef = TEST_DEF;
    installAnimObjectDef(TEST_PARENT, parent);
    // Frees the one slot again; the parent takes it and finds none left for its child. The parent
    // is still created, with childSlot 0 for no child.
    gStructureManager.animObjects[2999].free();
    EXPECT_EQ(gStructureManager.createAnimObject(1, 250, 250, TEST_PARENT, 0), 2999);
    EXPECT_EQ(gStructureManager.animObjects[2999].childSlot, 0);
}

TEST_F(AnimObjectTest, AfterLoadKindsAreCheckedAndChainsRepaired) {
    const int32_t a = gStructureManager.createAnimObject(1, 250, 250, ANIM_OBJECT_LIGHTS, 0);
    const int32_t b = gStructureManager.createAnimObject(1, 250, 250, ANIM_OBJECT_LIGHTS, 0);
    const int32_t c = gStructureManager.createAnimObject(1, 250, 250, ANIM_OBJECT_DOOR, 0);
    const int32_t bad78 = gStructureManager.createAnimObject(1, 251, 250, ANIM_OBJECT_DOOR, 0);
    const int32_t bad0 = gStructureManager.createAnimObject(1, 252, 250, ANIM_OBJECT_DOOR, 0);
    const int32_t off = gStructureManager.createAnimObject(1, 253, 250, ANIM_OBJECT_DOOR, 0);
    const int32_t stray = gStructureManager.createAnimObject(1, 254, 250, ANIM_OBJECT_DOOR, 0);
    // One pass makes the new records live before the damage is done.
    gStructureManager.tickAnimObjects();

    // What a hostile or damaged file may hold: null kinds, a tile off the
    // map, a loop in a chain, a head past the slots, a head naming a free
    // record, definition pointers and actions from another build.
    AnimObject* r = gStructureManager.animObjects;
    // Each of these three gets one flaw that makes the record useless, so it is to be dropped
    // rather than mended.
    r[bad78].kind = 78;
    r[bad0].kind = 0;
    r[off].tileX = 600;
    // Closes the chain a, b, c into a ring, which a walk without a limit would never leave.
    r[c].nextInTile = static_cast<int16_t>(a);
    // The definition has far fewer actions, so the sprite cannot keep this number.
    r[a].sprite.action = 40;
    for (int32_t s : {a, b, c}) {
        r[s].definition = nullptr;
        r[s].sprite.definition = nullptr;
    }
    // Slot 2999 holds a free record, so this link leads to nothing, although the number itself is
    // within range.
    r[stray].nextInTile = 2999;
    // Lies past the last slot and must not be used as an index. The head of 2500 below is within
    // range but names a free record; both have to end as 0.
    gMapGrid.animObjectHead[MapView::tileToSlot(255, 250)] = 3100;
    gMapGrid.animObjectHead[MapView::tileToSlot(256, 250)] = 2500;

    gStructureManager.rebindAnimObjectDefs();

    for (int32_t s : {bad78, bad0, off}) EXPECT_EQ(r[s].state, OBJECT_FREE) << s;
    // The link from c back to a is cut and the order of the three is kept, so a repair does not
    // reshuffle a tile.
    EXPECT_EQ(chainAt(250, 250), (std::vector<int32_t>{a, b, c})) << "the loop back to the head is cut";
    EXPECT_EQ(r[c].nextInTile, 0);
    EXPECT_EQ(r[stray].nextInTile, 0);
    EXPECT_EQ(headAt(251, 250), 0) << "the head of a dropped record is cleared";
    EXPECT_EQ(headAt(255, 250), 0);
    EXPECT_EQ(headAt(256, 250), 0);
    EXPECT_EQ(r[a].objectDef(), animObjectDef(ANIM_OBJECT_LIGHTS));
    EXPECT_EQ(r[c].objectDef(), animObjectDef(ANIM_OBJECT_DOOR));
    EXPECT_EQ(r[c].sprite.definition, animationDef(ANIM_SAMPLE_DOOR));
    // The record itself is kept; its sprite goes back to action 0.
    EXPECT_EQ(r[a].sprite.action, 0) << "an action the definition lacks starts over";

    // The repaired records tick and free like any others.
    for (int32_t i = 0; i < 50; ++i) gStructureManager.tickAnimObjects();
    // Goes over each slot from 1 up, free ones included, so freeing a free record has to be
    // harmless. A head that is not 0 afterwards would name a record that is gone.
    for (int32_t s = 1; s < ANIM_OBJECT_SLOTS; ++s) r[s].free();
    for (uint16_t head : gMapGrid.animObjectHead) ASSERT_EQ(head, 0);
}

// A file written while the solar plant's panel and a dome's walls had the
// numbers the bridge's air and medical consoles have now: each part comes
// back as its structure's part list names it, and a record of no structure
// keeps its number.
TEST_F(AnimObjectTest, AfterLoadAStructuresPartsTakeTheNumbersOfItsPartList) {
    constexpr int32_t SOLAR_PLANT = 6, SMALL_DOME = 123;
    const int32_t plant = gStructureManager.createStructure(1, 240, 250, 0, SOLAR_PLANT, 3, 0, 0);
    const int32_t dome = gStructureManager.createStructure(1, 250, 240, 0, SMALL_DOME, 5, 0, 0);
    ASSERT_NE(plant, 0);
    ASSERT_NE(dome, 0);
    // Carries the number the panel is about to be given but belongs to no structure, so it shows
    // that the number alone does not cause the change.
    const int32_t loose = gStructureManager.createAnimObject(1, 230, 230, ANIM_OBJECT_PART_AIR_CONSOLE, 0);
    AnimObject* r = gStructureManager.animObjects;
    const int32_t panel = gStructureManager.records[plant].partIndex[0];
    const int32_t wall = gStructureManager.records[dome].partIndex[1];
    // Makes sure that part 0 of the plant and part 1 of the dome are the pieces meant before their
    // numbers are overwritten.
    ASSERT_EQ(r[panel].kind, ANIM_OBJECT_PART_PANEL);
    ASSERT_EQ(r[wall].kind, ANIM_OBJECT_PART_WALL);
    // Both copies of the number are changed, as both would come from the file, and both have to be
    // put right again.
    r[panel].kind = r[panel].kindCopy = ANIM_OBJECT_PART_AIR_CONSOLE;
    r[wall].kind = r[wall].kindCopy = ANIM_OBJECT_PART_MEDICAL_CONSOLE;
    // Without its definition, a record must get one from the rebind, and it has to fit the
    // corrected number.
    for (int32_t s : {panel, wall, loose}) r[s].definition = nullptr;

    gStructureManager.rebindAnimObjectDefs();

    EXPECT_EQ(r[panel].kind, ANIM_OBJECT_PART_PANEL);
    EXPECT_EQ(r[panel].kindCopy, ANIM_OBJECT_PART_PANEL);
    EXPECT_EQ(r[panel].objectDef(), animObjectDef(ANIM_OBJECT_PART_PANEL));
    EXPECT_EQ(r[wall].kind, ANIM_OBJECT_PART_WALL);
    EXPECT_EQ(r[wall].objectDef(), animObjectDef(ANIM_OBJECT_PART_WALL));
    // No part list speaks for this record, so its number stands and is merely bound to the
    // definition again.
    EXPECT_EQ(r[loose].kind, ANIM_OBJECT_PART_AIR_CONSOLE);
    EXPECT_EQ(r[loose].objectDef(), animObjectDef(ANIM_OBJECT_PART_AIR_CONSOLE));
}

TEST_F(AnimObjectTest, RebindKeepsTheSpritesState) {
    const int32_t slot = gStructureManager.createAnimObject(1, 250, 250, ANIM_OBJECT_LIGHTS, 0);
    // The first pass just makes the object live, so nine passes give eight ticks and move the
    // sprite on from its starting state.
    for (int32_t i = 0; i < 9; ++i) gStructureManager.tickAnimObjects();
    AnimObject& o = gStructureManager.animObjects[slot];
    // A copy and not a reference, since the rebind works on the record itself.
    const AnimatedSprite before = o.sprite;
    o.definition = nullptr;
    o.sprite.definition = nullptr;
    // Must restore the two pointers without starting the animation again; otherwise objects would
    // jump back to their first frame after a load.
    gStructureManager.rebindAnimObjectDefs();
    EXPECT_EQ(o.sprite.action, before.action);
    EXPECT_EQ(o.sprite.frame, before.frame);
    EXPECT_EQ(o.sprite.tickCount, before.tickCount);
    EXPECT_EQ(o.sprite.image, before.image);
    EXPECT_EQ(o.sprite.spriteSet, SET_SAMPLE_LIGHTS);
    EXPECT_EQ(o.state, OBJECT_LIVE);
}

TEST_F(AnimObjectTest, ClearingEmptiesEveryHeader) {
    gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0);
    gStructureManager.createAnimObject(1, 250, 251, TEST_DEF, 0);
    gStructureManager.clearAnimObjects();
    // Visits the whole array, slot 0 included, and stops at the first record that is not empty.
    for (const AnimObject& o : gStructureManager.animObjects) {
        ASSERT_EQ(o.state, OBJECT_FREE);
        ASSERT_EQ(o.serial, 0u);
        ASSERT_EQ(o.sprite.definition, nullptr);
    }
    // With the table empty, slots are handed out from 1 again.
    EXPECT_EQ(gStructureManager.createAnimObject(1, 250, 250, TEST_DEF, 0), 1);
}

}  // namespace
