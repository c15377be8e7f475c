// The controls of the briefing, win and lose screens, on the 800 x 600 area.
#include <array>
#include <cstddef>

#include "session/briefing_screen.h"

namespace {

LayoutControl button(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    return drawnControl(KIND_BUTTON, x, y, w, h, id, briefingButtonHandler, drawBriefingControl);
}

// The empty rectangle and null handler leave this entry with drawing work only. The lambda drops
// the argument that drawn controls are passed, because drawBriefing takes none.
LayoutControl animation() { return drawnControl(KIND_PER_PASS, 0, 0, 0, 0, 0, nullptr, [](int32_t) { drawBriefing(); }); }

// 17 entries: the animation, 2 buttons, 6 portraits, 6 tabs, the difficulty button and the blank
// terminator. The in-game list needs 18, with 8 portraits and no difficulty button. A control
// added below needs a larger size here.
std::array<LayoutControl, 17> gBriefingControls;
std::array<LayoutControl, 18> gBriefingInGameControls;
std::array<LayoutControl, 3> gWinControls;
std::array<LayoutControl, 3> gLoseControls;

}  // namespace

// The pointer carries no length, so a reader has to stop at the blank last entry. The entries are
// blank until fillMissionScreenControls has run.
LayoutControl* briefingControls() { return gBriefingControls.data(); }
LayoutControl* briefingInGameControls() { return gBriefingInGameControls.data(); }
LayoutControl* winScreenControls() { return gWinControls.data(); }
LayoutControl* loseScreenControls() { return gLoseControls.data(); }

void fillMissionScreenControls() {
    std::size_t n = 0;
    gBriefingControls[n++] = animation();
    gBriefingControls[n++] = button(BUTTON_START, 724, 550, 64, 32);
    gBriefingControls[n++] = button(BUTTON_LEAVE, 20, 550, 64, 32);
    // Ids count down from the base as x grows: k = 2 has id PORTRAIT_BASE - 2 at x = 300.
    for (int32_t k = 0; k < 6; ++k) gBriefingControls[n++] = button(PORTRAIT_BASE - k, 100 + 100 * k, 510, 84, 68);
    // The last tab is shorter so that it ends where the difficulty button begins: 82 + 58 * 5 + 48
    // = 420.
    for (int32_t k = 0; k < 6; ++k) gBriefingControls[n++] = button(TAB_BASE - k, 24, 82 + 58 * k, 60, k == 5 ? 48 : 58);
    gBriefingControls[n++] = button(BUTTON_DIFFICULTY, 32, 420, 60, 60);
    gBriefingControls[n] = LayoutControl{};

    n = 0;
    gBriefingInGameControls[n++] = animation();
    gBriefingInGameControls[n++] = button(BUTTON_BACK_TO_GAME, 724, 550, 64, 32);
    gBriefingInGameControls[n++] = button(BUTTON_LEAVE, 20, 550, 64, 32);
    for (int32_t k = 0; k < 8; ++k) gBriefingInGameControls[n++] = button(PORTRAIT_BASE - k, 100 + 80 * k, 510, 71, 68);
    for (int32_t k = 0; k < 6; ++k)
        gBriefingInGameControls[n++] = button(TAB_BASE - k, 24, 82 + 58 * k, 170, k == 5 ? 48 : 58);
    gBriefingInGameControls[n] = LayoutControl{};

    // The 12 x 12 hot spot answers even where the button is hidden.
    gWinControls = {button(BUTTON_NEXT, 724, 550, 64, 32),
                    drawnControl(KIND_BUTTON, 634, 541, 12, 12, BUTTON_NEXT, briefingButtonHandler, nullptr),
                    LayoutControl{}};
    gLoseControls = {button(BUTTON_REPLAY, 724, 550, 64, 32),
                     drawnControl(KIND_BUTTON, 634, 541, 12, 12, BUTTON_REPLAY, briefingButtonHandler, nullptr),
                     LayoutControl{}};
}
