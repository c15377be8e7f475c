#pragma once
// A started sound system on the null device, fed by a timer the test fires,
// over a data folder of generated sound files and a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "support/game_reset.h"
#include "support/sound_writers.h"
#include "support/temp_dir.h"

namespace soundtest {

// Output frames in one 20 ms game frame and in one stream-timer period.
constexpr size_t FRAME_OUTPUT = 882;
constexpr size_t TIMER_OUTPUT = 2205;

inline int peak(const std::vector<int16_t>& out, int side, size_t fromFrame = 0, size_t toFrame = SIZE_MAX) {
    int best = 0;
    size_t frames = std::min(out.size() / 2, toFrame);
    for (size_t f = fromFrame; f < frames; ++f) best = std::max(best, std::abs(out[2 * f + static_cast<size_t>(side)]));
    return best;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        platform::setDataRoot(data.path());
        gSoundSystem.installTimer(timer.service());
        gSoundSystem.startup();
        ASSERT_EQ(gSoundSystem.started, 1);
        // Full scale, so levels in the output are the files' own.
        for (int32_t& master : gSoundSystem.masterVolume) master = 127;
        gSoundSystem.effectSampleMaster = 127;
    }
    void TearDown() override {
        support::resetGame();
        platform::setDataRoot(".");
    }

    // Writes a data file named as the game names it.
    void put(std::string gamePath, const std::vector<uint8_t>& bytes) {
        std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
        ASSERT_TRUE(data.write(gamePath, bytes));
    }
    void putWav(const std::string& gamePath, const std::vector<int16_t>& mono44k) {
        put(gamePath, support::wavPcm16(mono44k, 1, 44100));
    }

    std::vector<int16_t> render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        gSoundSystem.mixer().render(out.data(), frames);
        return out;
    }

    // Game frames of 20 ms: the clock moves, the music updates, the output
    // plays and the stream timer runs every 50 ms of it.
    std::vector<int16_t> runFrames(int frames) {
        std::vector<int16_t> all;
        for (int i = 0; i < frames; ++i) {
            clock.ms += 20;
            gSoundSystem.updateMusic();
            std::vector<int16_t> out = render(FRAME_OUTPUT);
            all.insert(all.end(), out.begin(), out.end());
            outputFrames += FRAME_OUTPUT;
            while (outputFrames >= TIMER_OUTPUT) {
                outputFrames -= TIMER_OUTPUT;
                timer.fire();
            }
            gSoundSystem.restoreDuckedMusic();
        }
        return all;
    }

    platform::FakeClock clock;
    platform::ScopedClock scopedClock{clock.source()};
    platform::ManualTimer timer;
    support::TempDir data;
    size_t outputFrames = 0;
};

}  // namespace soundtest
