/*
 * Sets up a small started game with fixed values before each test and gives the tests a way to see
 * what the interface asked for. Interface code puts chores into the multiplayer manager's ring;
 * issued() decodes those that wait there, and runTick() carries out the due ones and advances the
 * tick. The state is held in global objects, so SetUp resets the game before it writes its own
 * values.
 */
#include "screen_world.h"

#include <algorithm>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/chore_table.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "world/map_view.h"

void ScreenWorld::SetUpTestSuite() { buildDefinitions(); }

void ScreenWorld::SetUp() {
    support::resetGame();
    clock.ms = 10000;
    clockGuard.emplace(clock.source());
    world.emplace(support::SmallWorld::StartedMap{});
    world->seeAll();
    gGameMode.state = 14;
    gGameMode.subState = 0;
    gGameMode.gameRunning = 1;
    gGameMode.gameTick = 100;
    gGameMode.paused = 0;
    gGameSession.players[1].credits = 100000;
}

std::vector<IssuedChore> ScreenWorld::issued() {
    const MultiplayerManager& m = gMultiplayerManager;
    std::vector<const ChoreSlot*> queued;
    for (const ChoreSlot& s : m.ring)
        if (s.state >= 1 && s.state <= 9) queued.push_back(&s);
    // A slot's place in the ring need not follow the order of issue, so the sequence number
    // decides.
    std::sort(queued.begin(), queued.end(), [](const ChoreSlot* a, const ChoreSlot* b) { return a->sequence < b->sequence; });
    std::vector<IssuedChore> out;
    for (const ChoreSlot* s : queued) {
        IssuedChore c;
        c.type = s->type;
        const ChoreRow& row = choreRow(s->type);
        int32_t offset = 0;
        for (int32_t f = 0; f < row.fieldCount; ++f) {
            const ChoreField& field = row.fields[f];
            // Raw byte fields have no request word, but their length must still move the offset or
            // each later field would be read from the wrong place.
            if (field.word == CHORE_FIELD_BYTES) {
                offset += field.length > 0 ? field.length : 0;
                continue;
            }
            // Parameters are packed with the low byte first.
            uint32_t w = 0;
            for (int32_t b = 0; b < field.width; ++b)
                w |= static_cast<uint32_t>(s->parameters[offset + b]) << (8 * b);
            // Extends the sign of a narrow field: the two bytes FE FF read as 0xFFFE, have bit 15
            // set and become 0xFFFFFFFE, which is -2. A field of width 4 is left out because it is
            // already complete and a shift by 32 bits is undefined.
            if (field.isSigned != 0 && field.width < 4 && (w & (1u << (8 * field.width - 1))) != 0)
                w |= ~0u << (8 * field.width);
            c.words[static_cast<size_t>(field.word)] = w;
            offset += field.width;
        }
        out.push_back(c);
    }
    return out;
}

std::vector<IssuedChore> ScreenWorld::issuedOfType(int32_t type) {
    std::vector<IssuedChore> all = issued();
    std::erase_if(all, [type](const IssuedChore& c) { return c.type != type; });
    return all;
}

void ScreenWorld::runTick() {
    // Runs before the tick moves on, so the chores see the tick they are due at.
    gMultiplayerManager.runDueChores();
    ++gGameMode.gameTick;
}

void ScreenWorld::quietMouse() {
    MouseInput& mouse = gMouseInput;
    mouse.leftPressed = 0;
    mouse.leftReleased = 0;
    mouse.leftDown = 0;
    mouse.rightPressed = 0;
    mouse.rightDown = 0;
    mouse.wheel = WHEEL_NOT_TURNED;
}

void ScreenWorld::pointAtTile(int32_t x, int32_t y) {
    MapView& view = gMapView;
    view.overMap = 1;
    view.hoverSlot = MapView::tileToSlot(x, y);
    view.anchorSlot = view.hoverSlot;
    view.tileX = x;
    view.tileY = y;
}
