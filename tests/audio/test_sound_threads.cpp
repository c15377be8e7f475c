// The music feed with real threads: the stream timer refills on its own
// thread while an output thread pulls the mix faster than real time and the
// main thread starts, stops, pauses and queues. Built with ThreadSanitizer
// in scripts/test.sh, where any data race fails the run.
#include <atomic>
#include <chrono>
#include <thread>

#include "sound_fixture.h"

namespace {

using namespace std::chrono_literals;

// An output that pulls 20 ms of sound every millisecond.
struct FastOutput {
    std::atomic<bool> running{false};
    std::atomic<long> frames{0};
    std::atomic<int> lastPeak{0};
    std::thread thread;
    platform::AudioRenderFn render = nullptr;
    void* context = nullptr;

    static bool open(void* self, int32_t, int32_t, platform::AudioRenderFn render, void* context) {
        auto* out = static_cast<FastOutput*>(self);
        out->render = render;
        out->context = context;
        out->running = true;
        out->thread = std::thread([out] {
            std::vector<int16_t> buffer(2 * 882);
            while (out->running.load()) {
                out->render(out->context, buffer.data(), 882);
                out->frames += 882;
                int best = 0;
                for (int16_t v : buffer) best = std::max(best, std::abs(static_cast<int>(v)));
                out->lastPeak = best;
                std::this_thread::sleep_for(1ms);
            }
        });
        return true;
    }
    static void close(void* self) {
        auto* out = static_cast<FastOutput*>(self);
        out->running = false;
        if (out->thread.joinable()) out->thread.join();
    }
    platform::AudioDevice device() { return platform::AudioDevice{this, open, close}; }
};

class SoundThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        platform::setDataRoot(data.path());
        ASSERT_TRUE(data.write("fx/music/nb_tune_01.raw", support::rawMusicTone(3.0, 441.0, 10000)));
        ASSERT_TRUE(data.write("fx/music/nb_tune_02.raw", support::rawMusicTone(1.0, 882.0, 10000)));
        ASSERT_TRUE(data.write("fx/voice.wav", support::wavPcm16(support::constantFrames(4410, 1, 0), 1, 44100)));
        gSoundSystem.installAudioDevice(output.device());
        gSoundSystem.installTimer(platform::threadTimerService());
        gSoundSystem.startup();
        ASSERT_EQ(gSoundSystem.started, 1);
    }
    void TearDown() override {
        support::resetGame();
        platform::setDataRoot(".");
    }
    FastOutput output;
    support::TempDir data;
};

TEST_F(SoundThreadsTest, TimerThreadKeepsALoopingTrackFed) {
    gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
    // Six seconds of sound sit in the two buffers at the start; twelve
    // seconds of output need the timer's refills. The output runs at many
    // times real time, but on a loaded machine it may take longer.
    auto end = std::chrono::steady_clock::now() + 15000ms;
    while (std::chrono::steady_clock::now() < end && output.frames.load() <= 12L * 44100) {
        gSoundSystem.updateMusic();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GT(output.frames.load(), 12L * 44100);
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
    EXPECT_GT(output.lastPeak.load(), 5000);
}

TEST_F(SoundThreadsTest, MainThreadChangesWhileTheTimerRefills) {
    auto end = std::chrono::steady_clock::now() + 1500ms;
    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        switch (round++ % 6) {
        case 0: gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw"); break;
        case 1: gSoundSystem.queueMusicFile("fx\\music\\nb_tune_02.raw"); break;
        case 2: gSoundSystem.pauseAll(); break;
        case 3: gSoundSystem.resumeAll(); break;
        case 4: gSoundSystem.playVoiceOnChannel3("fx\\voice.wav", PLAY_DUCK_MUSIC | 1); break;
        default: gSoundSystem.startMusicFileOnce("fx\\music\\nb_tune_02.raw"); break;
        }
        gSoundSystem.updateMusic();
        gSoundSystem.restoreDuckedMusic();
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round % 40));
        if (round % 7 == 0) gSoundSystem.stop(0);
    }
    gSoundSystem.shutdown();
    EXPECT_EQ(gSoundSystem.started, 0);
    EXPECT_FALSE(output.running.load());
    EXPECT_GT(round, 20);
}

}  // namespace
