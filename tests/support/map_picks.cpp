/*
 * Each finder takes the screen point of a tile as its centre, then gives `scan` a grid of offsets
 * and a test of the view's current pick. `scan` posts a pointer move, runs a frame and only then
 * asks the test, so the pick answers for the new position. On success the pointer is left resting
 * on the point returned.
 */
#include "support/map_picks.h"

#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_view.h"

namespace support {

namespace {

struct Grid {
    int32_t left, right;   // dx from left to right
    int32_t dyFrom, dyTo;  // dy from one to the other
    int32_t step;
};

// A point under a dialog the windows show: the click goes to the dialog.
bool underADialog(int32_t x, int32_t y) {
    for (const DialogWindow* w : {&gSideDialogWindow, &gMainDialogWindow}) {
        const DialogDef& d = w->shown;
        if (w->shownId >= 0 && x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) return true;
    }
    return false;
}

// The first point of the grid around (cx, cy) clear of the dialogs at
// which the pick holds, row by row.
template <typename Picked>
bool scan(HeadlessGame& game, int32_t cx, int32_t cy, const Grid& g, Picked picked, int32_t* sx, int32_t* sy) {
    // The sign follows the order of the two bounds, so a grid can be searched upwards: from 8 to
    // -48 in steps of 4 tries 15 rows, the lowest on the screen first.
    const int32_t dyStep = g.dyTo >= g.dyFrom ? g.step : -g.step;
    for (int32_t dy = g.dyFrom; dyStep > 0 ? dy <= g.dyTo : dy >= g.dyTo; dy += dyStep) {
        for (int32_t dx = g.left; dx <= g.right; dx += g.step) {
            if (underADialog(cx + dx, cy + dy)) continue;
            HeadlessGame::post(platform::EventKind::MouseMove, cx + dx, cy + dy);
            game.frames(1);
            if (!picked()) continue;
            *sx = cx + dx;
            *sy = cy + dy;
            return true;
        }
    }
    return false;
}

}  // namespace

// Without a definition from the record or its type, the footprint counts as one tile. Half the
// footprint leads to the centre: 3 adds 1 to each coordinate. At most 17 x 17 points are tried, a
// frame each.
bool structurePoint(HeadlessGame& game, int32_t structure, int32_t* sx, int32_t* sy) {
    const StructureRecord& r = gStructureManager.records[structure];
    const StructureTypeDef* def = r.def() != nullptr ? r.def() : structureTypeDef(r.type());
    const int32_t footprint = def != nullptr ? def->footprint : 1;
    int32_t cx = 0, cy = 0;
    if (!screenPointOfTile(r.tileX + footprint / 2, r.tileY + footprint / 2, &cx, &cy)) return false;
    game.frames(1);
    return scan(
        game, cx, cy, Grid{-64, 64, -64, 64, 8}, [structure] { return gMapView.clickStructure == structure; }, sx, sy);
}

bool structurePartPoint(HeadlessGame& game, int32_t structure, int32_t k, int32_t* sx, int32_t* sy) {
    if (k < 0 || k >= STRUCTURE_PARTS) return false;
    const int32_t part = gStructureManager.records[structure].partIndex[k];
    const AnimObject* o = gStructureManager.animObject(part);
    int32_t cx = 0, cy = 0;
    if (o == nullptr || !screenPointOfTile(o->tileX, o->tileY, &cx, &cy)) return false;
    game.frames(1);
    // The frame may have scrolled the view, so the point is looked up again without moving the
    // view.
    if (!pointInView(o->tileX, o->tileY, &cx, &cy)) return false;
    // Both picks must agree, so a part drawn where a click would go to another structure is passed
    // over.
    return scan(
        game, cx, cy, Grid{-24, 24, 8, -48, 4},
        [structure, part] { return gMapView.pickedAnimObject == part && gMapView.clickStructure == structure; }, sx,
        sy);
}

// An empty slot fails before the view is moved. The grid holds 5 x 11 points, so a search takes at
// most 55 frames after the first.
bool peepPoint(HeadlessGame& game, int32_t peep, int32_t* sx, int32_t* sy) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    int32_t tx = 0, ty = 0;
    if (p == nullptr || !screenPointOfTile(p->tileX, p->tileY, &tx, &ty)) return false;
    game.frames(1);
    if (!pointInView(p->tileX, p->tileY, &tx, &ty)) return false;
    return scan(
        game, tx, ty, Grid{-8, 8, 0, -40, 4}, [peep] { return gMapView.pickedPeep == peep; }, sx, sy);
}

}  // namespace support
