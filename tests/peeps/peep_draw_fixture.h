#pragma once
// A world view ready for peeps and robots to be drawn: the world draw's
// fixture with a body set of known anchor and size, a robot body and part
// set with attachment points, glyph recording for the texts over peeps,
// and the draw list read back entry by entry.
#include <optional>
#include <string>
#include <vector>

#include "gfx/animation_def.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "platform/bytes.h"
#include "support/sprite_recorder.h"
#include "support/text_table_writer.h"
#include "world/world_draw_fixture.h"

namespace peepdraw {

constexpr int32_t BODY_SET = 196;  // a labelled colonist set
constexpr int32_t LABEL_HIGHER_SET = 195;
constexpr int32_t BODY_W = 40;
constexpr int32_t BODY_H = 80;
constexpr int32_t BODY_ORIGIN_X = 20;
constexpr int32_t BODY_ORIGIN_Y = 60;
constexpr int32_t ROBOT_BODY_SET = 700;
constexpr int32_t ROBOT_PART_SET = 701;
constexpr int32_t PART_ORIGIN_X = 2;
constexpr int32_t PART_ORIGIN_Y = 3;
constexpr int32_t TEXT_FONT = 19;
constexpr int32_t TEXT_BASE = SET_FONT_PLAIN * 1000 - 1;

// One glyph run: consecutive glyphs on one line in one colour.
struct TextRun {
    int32_t x = 0;
    int32_t y = 0;
    uint16_t colour = 0;
    std::string text;
};

inline std::vector<TextRun> textRuns(const support::SpriteRecorder& r) {
    std::vector<TextRun> runs;
    for (const support::SpriteCall& c : r.calls) {
        if (c.kind != support::SpriteCallKind::Glyph) continue;
        const int32_t glyph = c.image - TEXT_BASE;
        const char ch = glyph >= 1 && glyph <= 95 ? static_cast<char>(glyph + 32) : '?';
        if (runs.empty() || runs.back().y != c.y || runs.back().colour != c.colour || c.x < runs.back().x) {
            runs.push_back(TextRun{c.x, c.y, c.colour, std::string(1, ch)});
        } else {
            runs.back().text.push_back(ch);
        }
    }
    return runs;
}

// A string table where string n of sections 49 and 231 reads "<section>:<n>".
inline std::vector<uint8_t> namedStrings() {
    constexpr int32_t SECTIONS[] = {49, 231};
    return support::buildNamedTextTable(SECTIONS, 80);
}

// Every people record as its saved image.
inline std::vector<uint8_t> peopleImage() {
    platform::ByteWriter out;
    for (const PeepRecord& p : gPeepManager.peeps) p.writeImageTo(out);
    for (const RobotRecord& r : gPeepManager.robots) r.writeImageTo(out);
    return out.buffer();
}

class PeepDrawTest : public worlddraw::WorldDrawTest {
protected:
    void SetUp() override {
        WorldDrawTest::SetUp();
        support::Gm2Set body = worlddraw::solidSet(4, BODY_W, BODY_H, [](int32_t k) { return support::rgb555(k, 20, 5); });
        body.originX = BODY_ORIGIN_X;
        body.originY = BODY_ORIGIN_Y;
        load(BODY_SET, body, 0);
        load(LABEL_HIGHER_SET, body, 0);
        loadRobotSets();
        glyphs.emplace();
        gTextDrawer.glyphsPerSize = 200;
        gTextDrawer.setUpFonts();
        for (int32_t f : {18, TEXT_FONT})
            gTextDrawer.setFontRecord(&gTextDrawer.fonts[f], SET_FONT_PLAIN, 0, 1, 12, 16, 0, 5);
        const std::vector<uint8_t> table = namedStrings();
        ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
        log.perform = false;
        gMapView.clearDrawList();
        gDrawState.drawRow = ROW;
    }

    // Robot sets with points: the body's image 1 has point 0 (layer +20,
    // dx 7, dy 9) and point 1 (layer 15, dx -4, dy 2); every part image has
    // point 0 (layer 1, dx 1, dy 1).
    void loadRobotSets() {
        support::Gm2Set b;
        b.kind = 2;
        b.pointsPerImage = 2;
        b.images.push_back(support::gm2StreamImage(2, 30, 20, std::vector<int32_t>(600, 5)));
        b.points = {20, 7, 9, 15, -4, 2};
        b.originX = 15;
        b.originY = 18;
        load(ROBOT_BODY_SET, b, 0);
        support::Gm2Set p;
        p.kind = 2;
        p.pointsPerImage = 1;
        for (int32_t k = 0; k < 32; ++k) {
            p.images.push_back(support::gm2StreamImage(2, 6, 6, std::vector<int32_t>(36, 7)));
            p.points.insert(p.points.end(), {1, 1, 1});
        }
        p.originX = PART_ORIGIN_X;
        p.originY = PART_ORIGIN_Y;
        load(ROBOT_PART_SET, p, 0);
    }

    // A live colonist of kind 1 on tile (250, 250) wearing the body set.
    PeepRecord& colonist() {
        const int32_t slot = support::SmallWorld::placePeep(1, 250, 250);
        EXPECT_NE(slot, 0);
        PeepRecord& p = gPeepManager.peeps[slot];
        p.sprite.definition = &peepAnimation;
        p.sprite.action = 0;
        p.sprite.spriteSet = BODY_SET;
        p.sprite.image = 2;
        p.sprite.mirrored = 0;
        p.sprite.alphaSet = 0;
        p.definition = &peepKind;
        p.subTileOffsetX = 5;
        p.subTileOffsetY = 2;
        p.fadeLevel = 0;
        return p;
    }

    // The entries queued since the last clear.
    static std::vector<DrawListEntry> queued() {
        std::vector<DrawListEntry> out;
        for (int32_t i = 1; i < gMapView.drawCount; ++i) out.push_back(gMapView.drawEntries[i]);
        return out;
    }
    static std::vector<DrawListEntry> queuedOfKind(int32_t kind) {
        std::vector<DrawListEntry> out;
        for (const DrawListEntry& e : queued())
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    static constexpr int32_t PEN_X = 400;
    static constexpr int32_t PEN_Y = 300;
    static constexpr int32_t LIFT = 8;
    static constexpr int32_t ROW = 40;
    static inline AnimationDef peepAnimation = [] {
        AnimationDef d{};
        d.capacity = 10;
        d.actions[0].userBytesA[0] = 3;
        d.actions[0].userBytesA[1] = -4;
        return d;
    }();
    static inline PeepKindDef peepKind = [] {
        PeepKindDef d;
        d.shadowSize = 2;
        return d;
    }();
    worlddraw::SpriteLog log;
    std::optional<support::SpriteRecorder> glyphs;
};

}  // namespace peepdraw
