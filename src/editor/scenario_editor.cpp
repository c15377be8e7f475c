#include "editor/scenario_editor.h"

#include "gfx/draw2d.h"
#include "ui/screen_layout.h"

ScenarioEditor gScenarioEditor;

void drawEditorScrollBar(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t) {
    // A bar never shows as hovered: its knob is the only thing to point at.
    gCurrentControl.state &= ~1;
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(14, c.x, c.y, c.width, c.height);
    const int32_t length = (thumbLength + 11) / 12 * 12;
    gDraw2D.drawPanelFrameDefault(15, c.x, c.y + thumbOffset, c.width, length);
}
