#pragma once
// The words of the droid and repair requests and the session's own helpers
// for their lists, shared by the request files of the session.
#include <cstdint>

class GameSession;
struct PlayerRecord;

// DroidRequest and RepairRequest states.
constexpr uint16_t REQUEST_FREE = 0;
constexpr uint16_t REQUEST_OPEN = 2;
// DroidRequest directions: the structure wants goods, has goods to give,
// or the request is cancelled and goes at the next sort.
constexpr uint16_t DIRECTION_DELIVERY = 0;
constexpr uint16_t DIRECTION_COLLECTION = 1;
constexpr uint16_t DIRECTION_CANCELLED = 65535;
// RepairRequest target kinds.
constexpr uint16_t REPAIR_TARGET_STRUCTURE = 0;
constexpr uint16_t REPAIR_TARGET_ROBOT = 1;
// An unused entry of a request list.
constexpr uint16_t LIST_EMPTY = 65535;
// The compound goods kind that stands for whatever the owner has to spare.
constexpr int16_t GOODS_ANY_SURPLUS = 52;

// The list entries in use as the count gives them, held inside the list.
int32_t droidRequestsInList(const PlayerRecord& p);
int32_t repairRequestsInList(const PlayerRecord& p);

// The sorts themselves, without the trace the public calls leave.
void orderDroidRequests(GameSession& g, int32_t player, bool ageing);
void orderRepairRequests(GameSession& g, int32_t player);
