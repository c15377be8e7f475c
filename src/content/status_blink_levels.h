#pragma once
// The blinking status icon of the colonist panel: its translucency level
// (0 solid, 32 and above not drawn) at each game tick modulo 90. Levels of
// our own: shown, fading out, gone, fading in, shown.
#include <cstdint>

constexpr int32_t STATUS_BLINK_PERIOD = 90;
constexpr int32_t STATUS_BLINK_HIDDEN = 32;

int32_t statusBlinkLevel(uint32_t gameTick);
