#pragma once
// The code the code console reveals, digit by digit, while it is used.
#include <cstdint>

constexpr int32_t CODE_CONSOLE_DIGITS = 7;
constexpr int32_t CODE_CONSOLE_CODE[CODE_CONSOLE_DIGITS] = {3, 1, 4, 0, 8, 6, 2};
