#pragma once
// The report dialogs over the game: the history graphs (404-407), the
// objectives (408) and the tourism rating (409). Each of 404-408 has an OK
// button that returns to the bridge.
#include <cstdint>

class ScreenLayout;

void drawReportGraph404(int32_t x, int32_t y, int32_t w, int32_t h);
void drawReportGraph405(int32_t x, int32_t y, int32_t w, int32_t h);
void drawReportGraph406(int32_t x, int32_t y, int32_t w, int32_t h);
void drawReportGraph407(int32_t x, int32_t y, int32_t w, int32_t h);
void drawObjectivesReport(int32_t x, int32_t y, int32_t w, int32_t h);
void drawTourismReport(int32_t x, int32_t y, int32_t w, int32_t h);
// Button 1 of 404-408: the objectives collected again, the trend arrows
// reset and the bridge reopened.
void onReportOk(int32_t id);
ScreenLayout* reportLayout();
