// The per-type set-up of a new structure: the robots, peeps and flies
// that come with it, its first droid requests, the start actions of its
// parts and a few words of its own. A unit that cannot be created leaves
// the rest of its row undone; the structure stays, without it.
#include "gfx/animated_sprite.h"
#include "structures/structure_manager.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Part 0's action, or another part's (a part that was not created is left).
void setPartProperty(StructureManager& m, const StructureRecord& r, int32_t k, int32_t property, int32_t value) {
    if (AnimObject* o = m.validPart(r, k)) o->sprite.setProperty(property, value);
}

// n requests for goods g at priority p with step s, each followed by a
// re-sort of the owner's requests without ageing.
void requestGoods(const StructureRecord& r, int32_t goods, int32_t count, int32_t priority, int32_t step) {
    for (int32_t i = 0; i < count; ++i) units::addSortedDroidRequest(r, goods, priority, step);
}

constexpr int32_t CLUSTER_BOMB = 86;

}  // namespace

void StructureManager::setUpType(int32_t slot, StructureAppearance appearance) {
    StructureRecord& r = records[slot];
    const int32_t x = r.tileX;
    const int32_t y = r.tileY;
    const int32_t z = r.height;
    const int32_t cx = 8 * r.centreX;  // the centre tile in pixels
    const int32_t cy = 8 * r.centreY;
    switch (r.type()) {
    case 2:
    case 15: {
        // The robot stands below the extractor's centre, at the height its
        // tile gives; that tile is its home. The slot is remembered for the
        // annex whatever happens to the robot.
        const int32_t px = cx;
        const int32_t py = cy + (r.type() == 2 ? 40 : 144);
        const int32_t tx = px / 8;
        const int32_t ty = py / 8;
        const int32_t height = isDiamondTile(tx, ty) ? gMapGrid.getStandingHeight(MapView::tileToSlot(tx, ty)) : 8;
        units::createRobotUnit(r, r.type() == 2 ? 41 : 46, px, py, height, tx, ty);
        lastExtractor = slot;
        break;
    }
    case 16:
    case 17: {
        lastExtractor = 0;
        const int32_t tx = x + 4;
        const int32_t ty = y + 10;
        const int32_t robot = units::createRobotUnit(r, r.type() == 16 ? 49 : 50, 8 * tx, 8 * ty, 8, tx, ty);
        if (robot != 0) units::setMiningRobotAtHome(robot, r.type() == 17);
        break;
    }
    case 103: {
        // The annex placed with an extractor takes over its robot as home.
        const StructureRecord* extractor = structureAt(lastExtractor);
        if (extractor != nullptr && isLiveState(extractor->state) && extractor->unitIndex != 0)
            units::rehomeRobot(extractor->unitIndex, extractor->unitSerial, r);
        break;
    }
    case 4: r.oxygenPlantWord = 0; break;
    case 6: setPartProperty(*this, r, 0, PROP_ACTION, 3); break;
    case 7:
        requestGoods(r, 8, 1, 1000, 2);
        requestGoods(r, 8, 1, 100, 1);
        r.plantFuel = 0;
        setPartProperty(*this, r, 0, PROP_ACTION, 3);
        break;
    case 11:
    case 12: {
        const int32_t fly = units::createCraft(r, 5, 8 * x + 4, 8 * y + 4, z + 8);
        if (fly != 0) r.addCraftToQueue(fly);
        break;
    }
    case 13: {
        const int32_t fly = units::createCraft(r, 72, 8 * x + 20, 8 * y + 20, 20);
        if (fly != 0) units::setBikeAtPost(fly);
        break;
    }
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: requestGoods(r, 3, 1, 1000, 2); break;
    case 26: requestGoods(r, 4, 1, 100, 1); break;
    case 27: {
        const int32_t peep = units::createPeepUnit(r, 44, 8 * (x + 4), 8 * (y + 7), 8, x + 4, y + 7);
        if (peep != 0) units::setScavengerInside(peep);
        break;
    }
    case 30: {
        const int32_t fly = units::createCraft(r, 22, 8 * x, 8 * y - 8, z + 90);
        if (fly != 0) units::setFlySprite(fly, PROP_FACING, 68);
        break;
    }
    case 31:
        if (units::createCraft(r, 60, 8 * x, 8 * y - 2, z + 78) != 0) setPartProperty(*this, r, 0, PROP_HOLD, 0);
        break;
    case 32:
        requestGoods(r, 19, 5, 100, 1);
        requestGoods(r, 8, 1, 100, 1);
        break;
    case 40: {
        const int32_t fly = units::createCraft(r, 8, 8 * x, 8 * y, z + 159);
        if (fly == 0) break;
        units::setFlySprite(fly, PROP_FACING, 4);
        units::setFlySprite(fly, PROP_ACTION, 4);
        setPartProperty(*this, r, 0, PROP_ACTION, 3);
        break;
    }
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49: r.eateryWord = 0; break;
    case 52:
        r.bayNumber = nextBayNumber(slot);
        requestGoods(r, 17, 1, 100, 1);
        break;
    case 68: setPartProperty(*this, r, 0, PROP_ACTION, 1); break;
    case 69: setPartProperty(*this, r, 0, PROP_ACTION, 2); break;
    case 73:
    case 115: golfPassFlag = 1; break;
    case 74:
        setPartProperty(*this, r, 1, PROP_ACTION, r.placementArg);
        r.placementArg = 15;
        break;
    case 75:
    case 76:
    case 77: {
        const int32_t kind = r.type() == 75 ? 56 : r.type() == 76 ? 58 : 55;
        const int32_t peep = units::createPeepUnit(r, kind, 8 * (x + 1), 8 * (y + 1), 8, x + 1, y + 1);
        if (peep != 0) units::setTrooperOnGuard(peep);
        break;
    }
    case 78:
        // Three hover mines; a mine that cannot be created ends the row.
        for (int32_t n = 0; n < 3; ++n) {
            const int32_t fly = units::createFly(r.owner, 39, cx, cy, 178);
            if (fly == 0) break;
            units::setHoverMine(fly, r, n);
        }
        break;
    case 79: {
        const int32_t fly = units::createFly(r.owner, 43, cx, cy, 248);
        if (fly == 0) break;
        r.unitIndex = static_cast<uint16_t>(fly);
        r.unitSerial = units::flySerial(fly);
        units::setFlyHomeStructure(fly, r);
        break;
    }
    case 87:
        requestGoods(r, 19, 1, 10, 1);
        requestGoods(r, 7, 20, 10, 1);
        break;
    case 97:
        // The light's part starts with its hold word clear.
        if (AnimObject* o = validPart(r, 0)) o->holdCounter = 0;
        break;
    case 98:
    case 106: r.airlockState = 1; break;
    case 100: {
        const int32_t fly = units::createFly(r.owner, 30, 8 * x + 80, 8 * y + 64, z + 5);
        if (fly != 0) units::setFlySubState(fly, 100);
        break;
    }
    case 104: {
        const int32_t fly = units::createCraft(r, 12, 8 * x + 24, 8 * y, z + 157);
        if (fly == 0) break;
        units::setFlySprite(fly, PROP_ACTION, 3);
        units::setFlySprite(fly, PROP_FACING, 68);
        break;
    }
    case 108: units::addAirReserve(r.owner, 30000); break;
    case 113: {
        // A weapon cell asks for its first unit of supply; placed with a
        // cluster bomb through a plain request, otherwise posted.
        r.cellDelay = 400;
        const StructureRecord* main = structureAt(gMapGrid.lastStructureCreated);
        if (main != nullptr && main != &r && isLiveState(main->state) && main->type() == CLUSTER_BOMB)
            requestGoods(r, 7, 1, 100, 1);
        else
            units::postDroidRequest(r, 7, 100, 1, 0);
        break;
    }
    case 126: {
        const int32_t peep = units::createPeepUnit(r, 66, 8 * (x + 1), 8 * (y + 1), 8, x + 1, y + 1);
        if (peep != 0) units::setCleanerAtPost(peep);
        break;
    }
    case 129:
        r.sprite.setProperty(PROP_ACTION, r.placementArg);
        r.placementArg = 15;
        break;
    case 130:
    case 132:
    case 136:
    case 140:
        setPartProperty(*this, r, 0, PROP_ACTION, appearance.action);
        setPartProperty(*this, r, 0, PROP_FRAME, appearance.frame);
        break;
    case 131:
    case 133:
    case 134:
    case 135:
    case 137:
    case 138:
    case 139:
    case 141: setPartProperty(*this, r, 0, PROP_FRAME, appearance.frame); break;
    case 142:
    case 144: r.owner = 0; break;
    case 150:
        setPartProperty(*this, r, 0, PROP_ACTION, r.placementArg);
        r.placementArg = 15;
        break;
    default: break;
    }
}
