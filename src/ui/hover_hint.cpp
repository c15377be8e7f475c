/*
 * Keeps a single hint line, decides which request may occupy it, times it out and draws it at the
 * current control. Requests arrive through show, which takes a text directly or looks it up by key
 * in a table built from the build menu. The tick ends hints by clearing the kind, and draw reads
 * that same state, so a hint without a timeout has to be requested again between ticks to stay up.
 */
#include "ui/hover_hint.h"

#include <algorithm>
#include <array>

#include "app/game_mode.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/build_menu_table.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

HoverHint gHoverHint;

namespace {

constexpr int32_t BUILDING_NAME_SECTION = 249;
constexpr int32_t HINT_FONT = 18;
constexpr int32_t WRAPPED_HINT_FONT = 17;
constexpr uint32_t HINT_COLOUR = rgbWord(251, 238, 184);
constexpr uint32_t WRAPPED_HINT_COLOUR = rgbWord(177, 230, 108);
constexpr uint32_t SHADOW_COLOUR = rgbWord(0, 0, 0);

// Row 0 is empty; the building rows follow in the order of their structure
// types, each naming its type's string and its build item. The rest of the
// table's rows are empty until the complete list of building hints is known.
std::array<HintRow, HINT_TABLE_ROWS> buildHintTable() {
    std::array<HintRow, HINT_TABLE_ROWS> table{};
    std::array<const BuildMenuRow*, BUILD_MENU_ROW_COUNT> buildings{};
    size_t n = 0;
    for (const BuildMenuRow* row = BUILD_MENU_ROWS; row->section != -1; ++row) {
        // Rows without a positive key get no hint row.
        if (row->key > 0) buildings[n++] = row;
    }
    // Row numbers follow from this order, so the sort is stable: build rows that share a type keep
    // their menu order.
    std::stable_sort(buildings.begin(), buildings.begin() + static_cast<long>(n),
                     [](const BuildMenuRow* a, const BuildMenuRow* b) { return a->type < b->type; });
    // Writing starts at row 1 to keep row 0 empty, and building rows beyond the table's size are
    // dropped.
    for (size_t i = 0; i < n && i + 1 < table.size(); ++i) {
        table[i + 1] = HintRow{HINT_ROW_BUILDING, BUILDING_NAME_SECTION, buildings[i]->type, buildings[i]->key};
    }
    return table;
}

const std::array<HintRow, HINT_TABLE_ROWS>& hintTable() {
    // Built on the first call and shared by later ones, so the sort runs once.
    static const std::array<HintRow, HINT_TABLE_ROWS> table = buildHintTable();
    return table;
}

int32_t localCredits() {
    const PlayerRecord* player = gGameSession.player(gMultiplayerManager.localPlayer);
    return player != nullptr ? player->credits : 0;
}

}  // namespace

bool findHintRow(int32_t number, HintRow* out) {
    // A number out of range leaves the output untouched; an empty row within range still counts as
    // found.
    if (number < 0 || number >= HINT_TABLE_ROWS) return false;
    *out = hintTable()[static_cast<size_t>(number)];
    return true;
}

void HoverHint::show(int32_t hintKind, int32_t a, int32_t b, int32_t hintKey, int32_t hintPriority,
                     int32_t timeoutMs) {
    // Clearing takes effect whatever the priority and, unlike an ending in tick, does not set
    // justEnded.
    if (hintKind == HINT_NONE) {
        kind = HINT_NONE;
        return;
    }
    // A showing hint yields to an equal or higher priority; a refused request changes nothing, not
    // even the timeout.
    if (kind != HINT_NONE && hintPriority < priority) return;

    int32_t section = textSection;
    int32_t string = textString;
    // With a at -1 the text comes from the table by key and b is ignored. When no row matches, the
    // previous section and string stay in use.
    if (a == -1) {
        int32_t tableKind = hintKind == HINT_BUILDING ? HINT_ROW_BUILDING : 0;
        for (const HintRow& row : hintTable()) {
            if (row.kind == tableKind && row.key == hintKey) {
                section = row.section;
                string = row.string;
                break;
            }
        }
    } else {
        section = a;
        string = b;
    }
    // The age counts from the last change of what the hint says.
    if (kind == HINT_NONE || section != textSection || string != textString || hintKey != key) age = 0;

    kind = hintKind;
    textSection = section;
    textString = string;
    key = hintKey;
    priority = hintPriority;
    // A timeout of -1 is stored as 0, which tick treats as a hint lasting until the second tick
    // after this call.
    if (timeoutMs == -1) {
        timeout = 0;
    } else {
        timeout = timeoutMs;
        startTime = platform::nowMs();
    }
}

void HoverHint::tick() {
    uint32_t now = platform::nowMs();
    if (kind != HINT_NONE) {
        bool ends = false;
        // The first tick turns 0 into -1 and the next one ends the hint, unless show has set the
        // timeout back to 0 in between. A positive timeout ends once more than that many
        // milliseconds have passed; the unsigned difference stays right when the clock wraps.
        if (timeout == 0) timeout = -1;
        else if (timeout == -1) ends = true;
        else ends = now - startTime > static_cast<uint32_t>(timeout);
        if (ends) {
            kind = HINT_NONE;
            justEnded = 1;
        }
    } else if (justEnded > 0) {
        // The mark falls back to 0 on the next tick that finds no hint showing.
        --justEnded;
    }
    // The first tick has no earlier time to measure from, so it only records its own.
    if (ticked != 0) age -= static_cast<int32_t>(now - lastTickTime);
    lastTickTime = now;
    ticked = 1;
}

void HoverHint::draw() {
    if (kind == HINT_NONE) return;
    int32_t x = gCurrentControl.x;
    int32_t y = gCurrentControl.y;
    // These two kinds stay at the control's own coordinates; the others are shifted by the map
    // view's origin and use text target 1, which is put back at the end.
    if (kind != 6 && kind != HINT_WRAPPED_TEXT) {
        x += gMapView.screenOriginX;
        y += gMapView.screenOriginY;
        gTextDrawer.textTarget = 1;
        if (gGameMode.state == 14 && gGameMode.subState == SUBSTATE_ALTERNATIVE) {
            x += 130;
            y -= 2;
        }
    }
    switch (kind) {
    case HINT_TEXT:
        gTextDrawer.drawStringShadowed(gTextDrawer.getString(textSection, textString), x + 100, y, 0, HINT_COLOUR,
                                       SHADOW_COLOUR, HINT_FONT, 0, 0);
        break;
    case HINT_BUILDING: {
        // An item without a structure type shows its name and no cost.
        const StructureTypeDef* def = structureDefForItemId(key);
        int32_t cost = 0;
        if (def != nullptr) {
            cost = def->getCreditCost(gMultiplayerManager.localPlayer);
            // Group-priced types cost their price times the number being placed: 50 for each of 3
            // gives 150.
            if (def->groupPrice != 0) cost *= gInGameInterface.placementCount;
        }
        int32_t at = x + 100;
        gTextDrawer.drawStringShadowed(gTextDrawer.getString(textSection, textString), at, y, 0, HINT_COLOUR,
                                       SHADOW_COLOUR, HINT_FONT, 0, 0);
        // The local player's credits follow the cost in brackets; a cost of 0 leaves the name
        // alone.
        if (cost != 0) {
            gTextDrawer.drawNumberShadowed(cost, at, y, 0, HINT_COLOUR, SHADOW_COLOUR, HINT_FONT, 1, 0);
            gTextDrawer.drawStringShadowed("(", at, y, 0, HINT_COLOUR, SHADOW_COLOUR, HINT_FONT, 1, 0);
            gTextDrawer.drawNumberShadowed(localCredits(), at, y, 0, HINT_COLOUR, SHADOW_COLOUR, HINT_FONT, 1, 0);
            gTextDrawer.drawStringShadowed(")", at, y, 0, HINT_COLOUR, SHADOW_COLOUR, HINT_FONT, 1, 0);
        }
        break;
    }
    case HINT_WRAPPED_TEXT:
        if (gMainDialogWindow.isShowing()) {
            // An open main dialog drops the hint for good instead of hiding it, so it needs a new
            // request to return.
            kind = HINT_NONE;
        } else {
            gTextDrawer.drawTableStringWrappedShadowed(textSection, textString, x, y, gCurrentControl.width,
                                                       WRAPPED_HINT_COLOUR, SHADOW_COLOUR, WRAPPED_HINT_FONT, 0);
        }
        break;
    default:
        break;
    }
    // Both targets are reset for whatever draws next, even when the kind drew nothing.
    gTextDrawer.textTarget = 0;
    gGfxManager.target = TARGET_BACK_BUFFER;
}

void tickHoverHintControl(int32_t) { gHoverHint.tick(); }
