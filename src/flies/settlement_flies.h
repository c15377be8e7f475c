#pragma once
// What the settlement's own flies share: the type numbers, the working
// words each keeps in the record's type words (from word 26 on, one table
// per type; types never share a record, so the same word means different
// things to different types), and the helpers of the fly draw that decide
// presentation only.
#include <cstdint>

#include "flies/fly_record.h"

namespace settlement_flies {

enum : int32_t {
    TYPE_SMOKE_PUFF = 17,
    TYPE_PALLET = 28,
    TYPE_CONTAINER = 30,
    TYPE_CARGO_SHIP = 34,
    TYPE_CARRIED_GOODS = 35,
    TYPE_LIFTED_GOODS = 36,
    TYPE_FORCE_FIELD_BEAM = 38,
    TYPE_GOLF_MARKER = 61,
    TYPE_GOLF_BALL = 62,
    TYPE_CLUB_SWING = 64,
    TYPE_GOLF_KART = 65,
    TYPE_RING = 67,
    TYPE_INVASION_MARKER = 68,
    TYPE_BEACON = 69,
    TYPE_BIKE = 72,
    TYPE_MOVE_HERE = 74,
    TYPE_LITTER = 75,
    TYPE_BORDER_POST = 76,
    TYPE_LITTER_STEAM = 77,
    TYPE_NUMBERED_BEACON = 78,
    TYPE_AMBULANCE = 79,
};

// Working words (indices into FlyRecord::typeWords).
//
//   type  word   width  name
//   28    26     i16    chosen warehouse (structure slot), 0 none
//   28    27-28  u32    its serial
//   28    29     i16    the chosen slot 0-3 of that warehouse
//   35,36 26     i16    the goods kind shown
//   72    26     i16    the rider's activity before the ride
//   72    27     i16    rider flag: 1 while the rider image shows
//   76    26     i16    the colour countdown
//
// Besides these: the bike's rider is words 20-22 and its image word 25,
// the carried goods' creature the parent words 6-8, the ring's radius
// word 23, the ages of 64, 65 and 79 word 16. The marker number of 68, 69
// and 78 is the record's parameter, the beacon step its trail copy level
// word, the golfer (62, 64, 65), the struck structure (61) and the
// marked structure (74) its home.
enum SettlementWord : int32_t {
    WORD_PALLET_WAREHOUSE = FLY_WORD_FIRST_FREE,
    WORD_PALLET_WAREHOUSE_SERIAL = FLY_WORD_FIRST_FREE + 1,
    WORD_PALLET_WAREHOUSE_SLOT = FLY_WORD_FIRST_FREE + 3,
    WORD_GOODS_KIND = FLY_WORD_FIRST_FREE,
    WORD_BIKE_SAVED_ACTIVITY = FLY_WORD_FIRST_FREE,
    WORD_BIKE_RIDER_FLAG = FLY_WORD_FIRST_FREE + 1,
    WORD_POST_COUNTDOWN = FLY_WORD_FIRST_FREE,
};

// The map editing state, in which markers and beacons show their editor
// look and do nothing else.
constexpr int32_t GAME_STATE_MAP_EDITING = 12;

// The fade the fly draw gives a move-here marker that marks a structure's
// target: shown (0) only while this machine's interface has that structure
// selected with the structure panel open, else 32; the record keeps 32.
// While it shows, the light line from the structure to the target is
// added. View state only.
int32_t moveHereDrawFade(const FlyRecord& f);

}  // namespace settlement_flies
