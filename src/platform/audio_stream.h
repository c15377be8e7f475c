#pragma once
// Streams the mixer pulls from: a producer (a playing video) hands over
// 16-bit interleaved stereo at the mixer's rate from the mixer's thread.
#include <cstddef>
#include <cstdint>

namespace platform {

// Fills up to `frames` stereo frames and returns how many it filled; the
// rest of the mixer's buffer is silence.
using AudioPullFunction = size_t (*)(void* context, int16_t* stereo, size_t frames);

// Adds a stream; -1 when no mixer is running (the producer stays silent).
int32_t openPullStream(AudioPullFunction pull, void* context);
// Removes it; the pull function is not called again once this returns.
void closePullStream(int32_t stream);
// Sample rate of the mixer's output.
int32_t mixerRate();

}  // namespace platform
