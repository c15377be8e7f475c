#pragma once
// Colonists on open ground with air in their base, for the tests of the
// colonist behaviour and its job stack.
#include "people_fixture.h"
#include "session/game_session.h"
#include "gfx/anim_object.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/tile_flags.h"

namespace support {

class ColonistTest : public PeopleTest {
protected:
    static constexpr int32_t X = 250;
    static constexpr int32_t Y = 250;

    void SetUp() override {
        PeopleTest::SetUp();
        world().walkableSquare(X - 40, Y - 40, 81);
        for (int32_t p = 1; p <= 2; ++p) {
            gGameSession.players[p].airReserve = 1000;
            gGameSession.players[p].powerReserve = 1000;
        }
    }
    // A live peep of the kind standing on (x, y), in a middling mood.
    PeepRecord& colonist(int32_t kind = 1, int32_t x = X, int32_t y = Y, int32_t owner = 1) {
        const int32_t s = SmallWorld::placePeep(kind, x, y, owner);
        EXPECT_NE(s, 0);
        PeepRecord& p = peep(s);
        p.state = PEEP_LIVE;
        p.happiness = 5000;
        return p;
    }
    // A structure record of the type at (x, y) in the slot, its centre set.
    StructureRecord& structure(int32_t slot, int32_t type, int32_t x, int32_t y, int32_t owner = 1) {
        world().putStructure(slot, type, owner, x, y);
        StructureRecord& s = gStructureManager.records[slot];
        const int32_t footprint = s.def() != nullptr ? s.def()->footprint : 1;
        s.centreX = static_cast<uint16_t>(x + footprint / 2);
        s.centreY = static_cast<uint16_t>(y + footprint / 2);
        s.operating = 1;
        return s;
    }
    // The structure's footprint becomes a floor peeps walk on.
    static void openFootprint(const StructureRecord& s) {
        const int32_t footprint = s.def()->footprint;
        for (int32_t dy = 0; dy < footprint; ++dy) {
            for (int32_t dx = 0; dx < footprint; ++dx) {
                uint32_t& flags = SmallWorld::flags(s.tileX + dx, s.tileY + dy);
                flags = (flags & ~TILE_STRUCTURE_SOLID) | TILE_STRUCTURE_FLOOR;
            }
        }
    }
    // The bridge can be worked at its three stations: its places live and
    // player 1's power plants running short of a full reserve.
    static void readyBridge(StructureRecord& b) {
        const int32_t first = b.def()->userPartFirst;
        for (int32_t k = 0; k < 3; ++k) {
            AnimObject& o = gStructureManager.animObjects[100 + k];
            o.serial = 0x900u + static_cast<uint32_t>(k);
            b.partIndex[first + k] = static_cast<uint16_t>(100 + k);
            b.partSerial[first + k] = o.serial;
        }
        PlayerRecord& p = gGameSession.players[b.owner];
        p.powerStationEnabled = 1;
        p.runningPlantCount = 1;
        p.powerReserve = 1000;
        p.airSupplyFactor = 1;
        p.airNominal = 360000;
    }
    static void target(PeepRecord& p, int32_t slot) {
        p.targetIndex = static_cast<int16_t>(slot);
        p.targetSerial = gStructureManager.records[slot].serial;
    }
    static void jobAt(PeepRecord& p, int32_t slot) {
        p.jobTarget = static_cast<int16_t>(slot);
        p.jobTargetSerial = gStructureManager.records[slot].serial;
    }
};

}  // namespace support
