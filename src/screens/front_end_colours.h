#pragma once
// Text colours of the front-end screens (the text drawer's colour words).
#include <cstdint>

constexpr uint32_t FRONT_END_WHITE = 0xFFFFFF;
// The label of a button that does nothing now, and a closed mission's row.
constexpr uint32_t FRONT_END_GREY = 0xA0A0A0;
constexpr uint32_t FRONT_END_GREEN = 0x6CE66F;
constexpr uint32_t FRONT_END_SEA_GREEN = 0x6CE6B1;
// A completed mission's row.
constexpr uint32_t FRONT_END_COMPLETED = 0x1EF0DF;
// A mission row under the mouse.
constexpr uint32_t FRONT_END_HOVERED = 0x76EA6F;
constexpr uint32_t FRONT_END_BLACK = 0x000000;
