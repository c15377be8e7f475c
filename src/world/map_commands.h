#pragma once
// The map-editing commands of the command queue, run at their due tick on
// every machine alike: the area wipe (18), the clear and blocking brushes
// (19), the paint brush (21), the area mark (27) and the fog (108). The
// parameters are the command's words, from the peer in a network game: a
// command whose tile lies off the map or whose radius index, mode, kind,
// value or player the operation does not know is dropped (false) and
// changes nothing, on both machines the same.
#include <cstdint>

constexpr int32_t COMMAND_WIPE_AREA = 18;
constexpr int32_t COMMAND_BRUSH = 19;
constexpr int32_t COMMAND_PAINT = 21;
constexpr int32_t COMMAND_AREA_MARK = 27;
constexpr int32_t COMMAND_FOG = 108;

// Brush modes of command 19.
constexpr int32_t BRUSH_MODE_CLEAR = 0;
constexpr int32_t BRUSH_MODE_BLOCKING = 1;

// After a brush or paint stroke the ground within this many steps is redrawn.
constexpr int32_t BRUSH_REBUILD_RADIUS = 9;

namespace map_commands {

// x, y (u16), radius index (u8).
bool wipeArea(int32_t x, int32_t y, int32_t radius);
// x, y (u16), radius index (u8), mode (u8).
bool brush(int32_t x, int32_t y, int32_t radius, int32_t mode);
// For the issuing player: x, y (u16), radius index (u8), kind (u32), value (u8).
bool paint(int32_t player, int32_t x, int32_t y, int32_t radius, uint32_t kind, int32_t value);
// For the issuing player: x, y (u16), value (u16), radius index (u16).
bool areaMark(int32_t player, int32_t x, int32_t y, int32_t value, int32_t radius);
// On the issuing player's fog: x, y (u16), radius index (u8), mode (u16).
bool fog(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t mode);

}  // namespace map_commands
