#pragma once
// What the chores of a player's trades and meetings do to the session's
// records, at their due tick on every machine.
#include <cstdint>

// A purchase (mode 1), an order without payment (3, a mission's gift) or a
// sale (0) of goods of a kind for a player; any other mode does nothing.
void tradeGoodsForPlayer(int32_t mode, int32_t player, int32_t kind, int32_t quantity);

// The meeting two colonists were sent to, paid by the first one's owner:
// both grow fonder of each other.
void chargeMeetingFee(int32_t first, uint32_t firstSerial, int32_t second, uint32_t secondSerial);
