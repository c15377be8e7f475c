#pragma once
// The squad panel (dialog 454): the selected commando, soldier or dog bot,
// the squad's stance and which of its units follow orders; and the
// structure order panel (dialog 212), which gives a structure a target
// tile or clears it. Both issue chores; nothing here writes a record.
#include <cstdint>

class ScreenLayout;

enum SquadPanelControl : int32_t {
    SQUAD_STANCE_0 = 1,
    SQUAD_STANCE_1 = 2,
    SQUAD_SLOT_FIRST = 10,
    SQUAD_SLOT_LAST = 21,
    SQUAD_CLOSE = 51,
};

enum OrderPanelControl : int32_t {
    ORDER_CHOOSE_TARGET = 12,
    ORDER_CLEAR_TARGET = 13,
};

constexpr int32_t SQUAD_PORTRAIT_CHANNEL = 5;

// The local player's squad units in the order of the squad list, up to 12;
// their count.
int32_t localSquadUnits(int32_t out[12]);

void drawSquadPanel(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSquadControl(int32_t id);
void handleSquadPanelButton(int32_t id);

void drawOrderPanel(int32_t x, int32_t y, int32_t w, int32_t h);
void drawOrderControl(int32_t id);
void handleOrderPanelButton(int32_t id);
// The caption string (section 239) of the choose-target button by the
// panel structure's type.
int32_t orderTargetCaption(int32_t type);

ScreenLayout* squadPanelLayout();
ScreenLayout* orderPanelLayout();
