#pragma once
// The ballistic formulas of the arc flights, in single precision as the
// flights use them.
#include <cstdint>

// The lower launch angle (degrees) at which a launch speed carries a fly
// over a ground line of L steps to a height difference: 45 when the target
// is out of reach at that speed or L is 0.
int32_t launchAngleForSpeed(int32_t speed, int32_t lineLength, int32_t heightDifference);
// The launch speed for a launch angle over L steps; 0 when no real speed
// reaches the target (or none that fits the speed word).
int32_t launchSpeedForAngle(int32_t angle, int32_t lineLength, int32_t heightDifference);
// Which of the nine pitches of a sprite shows an angle: 0 steeply down,
// 4 level, 8 steeply up.
int32_t pitchBandOf(int32_t angle);
