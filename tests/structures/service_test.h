#pragma once
// The fixture of the service, leisure and unit-post tests: structures of
// player 1 switched on, colonists put on their parts, every sound request
// counted at the structures' tiles, the advisor's queue read back, and the
// owner's droid requests and robot orders counted.
#include <cstdint>
#include <vector>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

class ServiceTest : public StructureTest {
protected:
    void SetUp() override {
        StructureTest::SetUp();
        gGameMode.state = 14;
        gMultiplayerManager.localPlayer = 1;
        for (int32_t t = 1; t < 200; ++t) gSoundEffectManager.typeLists[t] = EffectTypeList{t, 1, 0};
        listen();
    }
    // The view listens beside the structures.
    static void listen() {
        gMapView.referenceX = 252;
        gMapView.referenceY = 252;
    }
    // A fresh world for the next case of a table.
    static void fresh() {
        support::SmallWorld().seeAll();
        listen();
    }

    // A structure of the type for player 1 at (250, 250), switched on.
    int32_t place(int32_t type) {
        const int32_t slot = World::build(type, 1, 250, 250);
        EXPECT_NE(slot, 0) << type;
        if (slot != 0) World::structure(slot).operating = 1;
        return slot;
    }
    // A colonist of player 1 near the structures, standing still.
    PeepRecord& colonist(int32_t kind = 1) {
        const int32_t p = World::placePeep(kind, 245, 245, 1);
        EXPECT_NE(p, 0);
        PeepRecord& r = gPeepManager.peeps[p];
        r.walking = 0;
        return r;
    }
    PeepRecord& seat(int32_t slot, int32_t k) {
        PeepRecord& p = colonist();
        World::setPartOccupants(slot, k, p.slot);
        return p;
    }
    // The structure's worker in the activity.
    PeepRecord& staff(int32_t slot, int32_t activity) {
        PeepRecord& p = colonist();
        StructureRecord& r = World::structure(slot);
        r.workerIndex = static_cast<uint16_t>(p.slot);
        r.workerSerial = p.serial;
        p.activity = static_cast<uint16_t>(activity);
        return p;
    }
    static int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.getProperty(PROP_ACTION); }
    static int32_t facing(int32_t slot, int32_t k) { return World::part(slot, k).sprite.facing; }
    static int32_t frame(int32_t slot, int32_t k) { return World::part(slot, k).sprite.getProperty(PROP_FRAME); }
    // The three digit parts as the numbers they show (0 blank, d + 1 a digit).
    static std::vector<int32_t> digits(int32_t slot, int32_t a, int32_t b, int32_t c) {
        return {action(slot, a), action(slot, b), action(slot, c)};
    }

    static int32_t heard(int32_t type) { return gSoundEffectManager.slots[type].requestCount; }
    static void quiet() {
        for (EffectSlot& s : gSoundEffectManager.slots) s.requestCount = 0;
    }
    static std::vector<int32_t> phrases() {
        std::vector<int32_t> said;
        for (int32_t i = 0; i < gSpeechManager.queueCount; ++i) said.push_back(gSpeechManager.queue[i].phrase[0]);
        return said;
    }
    static int32_t requestsFor(int32_t player, int32_t kind) {
        int32_t n = 0;
        for (const DroidRequest& q : gGameSession.players[player].droidRequests)
            n += q.state != 0 && q.goodsKind == kind ? 1 : 0;
        return n;
    }
    static int32_t ordersOf(int32_t player, int32_t recipe) {
        int32_t n = 0;
        for (const RobotOrder& o : gGameSession.tail.robotOrders[player]) n += o.recipe == recipe ? 1 : 0;
        return n;
    }
};
