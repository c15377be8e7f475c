#pragma once
// The dialogs that act on the picked colonist and a remembered structure:
// training (412) and courses (413) over the training list, the current
// course (414), the lodging (415), and the trade page's drawing (420).
#include <cstdint>

class ScreenLayout;

constexpr int32_t DIALOG_LODGING = 415;
constexpr int32_t DIALOG_TRADE_PAGE = 420;
constexpr int32_t TRAINING_ROWS_VISIBLE = 14;
constexpr int32_t PHRASE_TOO_LITTLE_MONEY = 242;
constexpr int32_t PHRASE_OTHER_COURSE = 299;

void drawTrainingDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawCourseDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawTrainingRow(int32_t row);
void selectTrainingRow(int32_t row);
// The arrows -1 and -2 move the first row by one, within 0 .. count - 14
// (never below 0).
void scrollTrainingList(int32_t id);
int32_t lastTrainingListRow();
void drawTrainingScrollBar(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging);
// Whether button 84 of the dialog shown would act.
bool trainingOrderEnabled(int32_t dialog);
void drawTrainingButton(int32_t id);
void handleTrainingButtons(int32_t id);
void drawCurrentCourseDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void handleCurrentCourseButtons(int32_t id);
void drawCourseButton(int32_t id);
void drawLodgingDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawLodgingButton(int32_t id);
void drawTradePage(int32_t x, int32_t y, int32_t w, int32_t h);

ScreenLayout* trainingDialogLayout();
ScreenLayout* courseDialogLayout();
ScreenLayout* currentCourseLayout();
ScreenLayout* lodgingLayout();
