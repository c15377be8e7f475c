#pragma once
// The chance, 0-120, that a character accepts an outing of a kind from
// another (compared with a draw of 0-100, so 101 and above always accept).
#include <cstdint>

constexpr int32_t OUTING_CAST_IDS = 20;  // the named characters 1-20
constexpr int32_t OUTING_KINDS = 8;

// 0 for a cast id outside 1-20 or a kind outside 0-7.
int32_t outingAcceptanceChance(int32_t proposerCast, int32_t inviteeCast, int32_t outingKind);
