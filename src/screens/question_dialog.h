#pragma once
// The yes-or-no question dialog (11) and what each answer does.
#include <cstdint>

class ScreenLayout;

void handleQuestionDialogButton(int32_t id);
void drawQuestionDialog(int32_t x, int32_t y, int32_t w, int32_t h);
ScreenLayout* questionDialogLayout();
