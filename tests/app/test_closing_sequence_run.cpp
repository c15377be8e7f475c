#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "content/sprite_set_names.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "support/closing_sequence_files.h"
#include "support/game_reset.h"
#include "support/sound_writers.h"
#include "support/temp_dir.h"
#include "ui/sequence.h"
#include "ui/sequence_state.h"

namespace {

// What the frames of a run saw.
struct Watch {
    int framesIn26 = 0;
    int narrationStarts = 0;
    bool narrationPlaying = false;
    int videosOpen = 0;
    std::vector<int16_t> mix = std::vector<int16_t>(2 * 4096);

    static void observe(void* context, const char* step) {
        if (std::string(step) != "frame") return;
        auto* self = static_cast<Watch*>(context);
        if (gGameMode.state == SEQUENCE_STATE) ++self->framesIn26;
        self->videosOpen = 0;
        for (int32_t channel = 0; channel < 3; ++channel) self->videosOpen += gVideoPlayer.isOpen(channel) ? 1 : 0;
        bool playing = gSoundSystem.isPlaying(3);
        if (playing && !self->narrationPlaying) ++self->narrationStarts;
        self->narrationPlaying = playing;
        // The sound goes nowhere; taking it from the mixer lets it end.
        gSoundSystem.mixer().render(self->mix.data(), self->mix.size() / 2);
    }
};

TEST(ClosingSequenceRun, TheProgramStartsOnTheClosingSequenceAndPlaysItsFirstPage) {
    support::resetGame();
    support::TempDir data;
    support::TempDir user;
    ASSERT_TRUE(support::writeClosingSequenceFiles(data.path()));
    ASSERT_TRUE(support::writeSoundDataFiles(data.path()));
    CommandLine commandLine;
    commandLine.dataRoot = data.path();
    commandLine.userRoot = user.path();
    commandLine.closingSequence = true;
    platform::FakeClock clock;
    clock.msStepPerRead = 1;
    // The run installs this clock; the guard puts the system clock back
    // before the fake one goes, or the next test would read a dead clock.
    platform::ScopedClock restoreClock(clock.source());
    platform::ScriptedEventSource events;
    // After the start-up load's look for one event per sprite set.
    events.addClose(STARTUP_SET_COUNT + 1500);
    platform::RecordingDisplayBackend display;
    Watch watch;
    app::setTraceObserver(Watch::observe, &watch);

    GamePlatform gamePlatform{events.source(), clock.source(), display.backend()};
    ASSERT_EQ(runGame(gamePlatform, commandLine), 0);
    app::setTraceObserver(nullptr, nullptr);

    EXPECT_GT(watch.framesIn26, 1000);
    // The first page's two narrations and three characters' lines were
    // heard, one after the other, and the page waits for the arrow.
    EXPECT_EQ(watch.narrationStarts, 5);
    EXPECT_EQ(gSequence.pageCount, 0);
    ASSERT_LT(gSequence.commandIndex, gSequence.commandCount);
    EXPECT_EQ(gSequence.commands[gSequence.commandIndex].code, SEQ_WAIT_HOTSPOT_CLICK);
    // The three characters' clips played on channels 0-2 and were held.
    EXPECT_EQ(watch.videosOpen, 3);
    support::resetGame();
}

}  // namespace
