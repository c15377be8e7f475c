// One frame of the game screen's interface work at 1280 x 1024, without the
// world view's own draw: the four map handlers in a build mode holding a
// 6 x 6 item over the map, the chrome, the credits and the clock, a roster
// of 40 colonists and the minimap control. Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "bench_arguments.h"
#include "bench_display.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screens/in_game_interface.h"
#include "screens/in_game_screens.h"
#include "screens/map_clicks.h"
#include "session/game_session.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_view.h"

namespace {

constexpr int32_t ROSTER = 40;
constexpr int32_t FOOTPRINT = 6;

// The first build item the placement handler takes whose footprint is 6.
int32_t sixBySixItem() {
    for (int32_t item = 350; item < 550; ++item) {
        if (!isPlacementItem(item)) continue;
        const StructureTypeDef* d = structureDefForItemId(item);
        if (d != nullptr && d->tag1013Flag != 0 && d->footprint == FOOTPRINT) return item;
    }
    return 0;
}

void setUpGameScreen() {
    support::resetGame();
    buildDefinitions();
    static support::SmallWorld world(support::SmallWorld::StartedMap{});
    world.seeAll();
    useBenchDisplay();
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    gGameSession.players[1].credits = 123456;
    gPeepManager.characterTemplates[0].words[TEMPLATE_PARAM_CAST_INDEX] = 4;
    PlayerRecord& p = gGameSession.players[1];
    for (int32_t i = 0; i < ROSTER; ++i) {
        const int32_t s = support::SmallWorld::placePeep(1, 200 + i, 260);
        p.roster[i] = static_cast<int16_t>(s);
        p.rosterSerials[i] = s != 0 ? gPeepManager.peepInSlot(s)->serial : 0;
    }
    const int32_t item = sixBySixItem();
    if (item == 0) std::fprintf(stderr, "no 6 x 6 build item is defined\n");
    gInGameInterface.commandMode = item;
    MapView& view = gMapView;
    view.overMap = 1;
    view.hoverSlot = MapView::tileToSlot(250, 250);
    view.anchorSlot = view.hoverSlot;
    view.tileX = 250;
    view.tileY = 250;
    gMouseInput.x = 640;
    gMouseInput.y = 400;
}

void BM_GameScreenFrame(benchmark::State& state) {
    setUpGameScreen();
    for (auto _ : state) {
        handleGameMapClick(0);
        handleCorridorDrag(0);
        handlePlacementClick(0);
        handleDeleteClick(0);
        updateGameScreen();
        drawMinimapControl(MINIMAP_CONTROL_ID);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
