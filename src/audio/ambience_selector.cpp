// The ambience selector of channels 1 and 2, run by every flush. Its inputs
// are the ten ambience counters that game events would raise; each frame
// takes a snapshot of them and chooses what the two channels play.
#include <algorithm>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "platform/clock.h"

namespace {

constexpr int32_t MS_PER_STEP = 16;
constexpr int32_t MAX_STEPS_PER_FRAME = 20;
// A fade moves the level by 2 per step, so going from 1 to 100 takes 50 steps, about 800 ms.
constexpr int32_t FADE_STEP_SCALE = 2;
constexpr int32_t LEVEL_FULL = 100;
constexpr int32_t LEVEL_QUIET = 1;
constexpr PlayFlags AMBIENCE_LOOPS = 50;
// Channel 2 waits this long before the second ambience, channel 1 before
// anything but state 6 (state 4 after half of it).
constexpr int32_t CHANNEL2_IDLE_STEPS = 900;
constexpr int32_t CHANNEL1_IDLE_STEPS = 300;
constexpr int32_t CHANNEL1_IDLE_STEPS_STATE4 = 150;
constexpr int32_t STATE_CUE = 6;  // the looping cue of channel 1, list 4

bool isCandidate(int32_t index) { return index >= 0 && index <= 6; }

// Steps a fade by one frame; false once a fade-out has reached the bottom.
bool stepFade(int32_t* fade, int32_t* level, int32_t steps) {
    if (*fade == FADE_IN) {
        *level = std::min(*level + FADE_STEP_SCALE * steps, LEVEL_FULL);
        if (*level >= LEVEL_FULL) *fade = FADE_NONE;
    } else if (*fade == FADE_OUT) {
        *level = std::max(*level - FADE_STEP_SCALE * steps, LEVEL_QUIET);
        // The fade mark stays at FADE_OUT here; the caller must stop the channel and reset its
        // state and fade.
        if (*level <= LEVEL_QUIET) return false;
    }
    return true;
}

}  // namespace

// Does nothing while the channel is still playing or the list has no file at its cursor. It does
// not report this, and startChannel1State records the new state either way.
void SoundEffectManager::advanceChannel1List(int32_t list) {
    if (list < 0 || list >= AMBIENCE_LISTS || gSoundSystem.isPlaying(1)) return;
    AmbienceList& a = ambienceLists[list];
    int32_t at = std::clamp(a.cursor, 0, AMBIENCE_LIST_FILES - 1);
    if (a.files[at] == nullptr) return;
    // Remembered as the full volume, from which the fades compute their share.
    ambience.channel1Volume = a.volumes[at];
    gSoundSystem.setChannel1PlayVolume(a.volumes[at]);
    PlayFlags flags = (list == 4 || list == 7) ? AMBIENCE_LOOPS : (PLAY_UNINTERRUPTIBLE | 1);
    gSoundSystem.play(1, a.files[at], flags);
    // Lists with a count of 0 (all of them as built) stay on their first file.
    a.cursor = at + 1 >= a.count ? 0 : at + 1;
}

void SoundEffectManager::advanceChannel2List(int32_t list) {
    if (list < 0 || list >= AMBIENCE_LISTS || gSoundSystem.isPlaying(2)) return;
    AmbienceList& a = ambienceLists[list];
    int32_t at = std::clamp(a.cursor, 0, AMBIENCE_LIST_FILES - 1);
    if (a.files[at] == nullptr) return;
    ambience.channel2Volume = a.volumes[at];
    gSoundSystem.setChannel2PlayVolume(a.volumes[at]);
    gSoundSystem.play(2, a.files[at], list == 5 ? AMBIENCE_LOOPS : 1);
    // With a count of 3 the cursor runs 0, 1, 2 and back to 0.
    a.cursor = at + 1 >= a.count ? 0 : at + 1;
}

void SoundEffectManager::runAmbienceSelector() {
    AmbienceSelector& a = ambience;
    uint32_t now = platform::nowMs();
    // Unsigned subtraction stays right when the millisecond clock wraps.
    uint32_t elapsed = now == a.previousTime ? 1 : now - a.previousTime;
    a.previousTime = now;
    // 50 ms give 3 steps. A stall of 1000 ms would give 62 and is cut to 20, so a fade does not
    // jump after a long frame.
    int32_t steps = static_cast<int32_t>(std::min<uint32_t>(elapsed / MS_PER_STEP, MAX_STEPS_PER_FRAME));

    if (!gGameMode.isInGame()) {
        // Outside a game both channels are silenced and forgotten. The time was already stored
        // above, so the first frame back in a game does not see the whole absence as elapsed.
        clearAmbienceCounters();
        for (int32_t& value : a.snapshot) value = 0;
        gSoundSystem.stopChannel1();
        a.channel1State = AMBIENCE_NONE;
        a.channel1Fade = FADE_NONE;
        gSoundSystem.stopChannel2();
        a.channel2State = AMBIENCE_NONE;
        a.channel2Fade = FADE_NONE;
        return;
    }

    for (int32_t i = 0; i < AMBIENCE_COUNTERS; ++i) {
        // The divisors bring the counters to a common scale: 320 in counter 3 becomes 10, and less
        // than 32 becomes 0. Counter 6 is all or nothing, 100 or 0. The others stop at 99, except
        // that counter 5 above 99 becomes 101 and so outranks even the cue.
        int32_t value = ambienceCounters[i];
        switch (i) {
        case 2: value /= 2; break;
        case 3: value /= 32; break;
        case 4: value /= 4; break;
        case 6: value = value > 1 ? 100 : 0; break;
        case 7: value /= 16; break;
        default: break;
        }
        if (i != 6 && value > 99) value = i == 5 ? 101 : 99;
        a.snapshot[i] = value;
        // Cleared after the copy, so each frame counts afresh.
        ambienceCounters[i] = 0;
    }
    // Channel 2 runs first and therefore sees the cue's state as the previous frame left it.
    runAmbienceChannel2(steps);
    runAmbienceChannel1(steps);
}

void SoundEffectManager::runAmbienceChannel2(int32_t steps) {
    AmbienceSelector& a = ambience;
    bool cueHoldsChannel1 = a.channel1State == STATE_CUE && a.channel1Fade != FADE_OUT;
    int32_t wanted = AMBIENCE_NONE;
    // Counter 7 was divided by 16, so it takes a raw count of at least 176 to pass 10. It has
    // precedence over 8.
    if (a.snapshot[7] > 10 && a.snapshot[6] != 100 && !cueHoldsChannel1) wanted = 7;
    else if (a.snapshot[8] > 10) wanted = 8;

    if (a.channel2State != AMBIENCE_NONE) {
        if (!gSoundSystem.isPlaying(2)) {
            // Ended by itself.
            a.channel2State = AMBIENCE_NONE;
            a.channel2Fade = FADE_NONE;
            a.channel2Idle = 0;
        } else {
            // State 7 fades out as soon as it is no longer wanted; state 8 plays to its end unless
            // 7 wants the channel. Once begun, a fade-out runs to the bottom even if 7 is wanted
            // again.
            bool leave = (a.channel2State == 7 && wanted != 7) || (a.channel2State == 8 && wanted == 7);
            if (leave) a.channel2Fade = FADE_OUT;
            if (a.channel2Fade != FADE_NONE) {
                if (!stepFade(&a.channel2Fade, &a.channel2Level, steps)) {
                    gSoundSystem.stopChannel2();
                    a.channel2State = AMBIENCE_NONE;
                    a.channel2Fade = FADE_NONE;
                    a.channel2Idle = 0;
                    return;
                }
                gSoundSystem.setChannel2Volume(a.channel2Volume * a.channel2Level / 100);
            }
            return;
        }
    }

    if (wanted == 7) {
        // Must come before the volume is set below, because it stores the channel2Volume that the
        // fade scales.
        advanceChannel2List(5);
        a.channel2State = 7;
        a.channel2Fade = FADE_IN;
        a.channel2Level = LEVEL_QUIET;
        a.channel2Idle = 0;
        gSoundSystem.setChannel2Volume(a.channel2Volume * a.channel2Level / 100);
    } else if (wanted == 8 && a.channel2Idle >= CHANNEL2_IDLE_STEPS) {
        advanceChannel2List(6);
        a.channel2State = 8;
        a.channel2Fade = FADE_NONE;
        a.channel2Level = LEVEL_FULL;
        a.channel2Idle = 0;
    } else {
        // Idle time grows only while the channel is free and nothing starts. The 900 steps are
        // 14.4 seconds.
        a.channel2Idle = std::min(a.channel2Idle + steps, CHANNEL2_IDLE_STEPS);
    }
}

// First finishes or advances what is playing, then counts idle time, then ranks the counters and
// starts, fades or keeps a state. Only the cue can be faded out for another choice; other sounds
// return early until they end.
void SoundEffectManager::runAmbienceChannel1(int32_t steps) {
    AmbienceSelector& a = ambience;
    bool fadeOutEnded = false;
    if (a.channel1State == STATE_CUE && a.channel1Fade != FADE_NONE) {
        if (!stepFade(&a.channel1Fade, &a.channel1Level, steps)) {
            gSoundSystem.stopChannel1();
            a.channel1State = AMBIENCE_NONE;
            a.channel1Fade = FADE_NONE;
            fadeOutEnded = true;
        } else {
            gSoundSystem.setChannel1Volume(a.channel1Volume * a.channel1Level / 100);
        }
    } else if (a.channel1State != AMBIENCE_NONE) {
        bool playing = gSoundSystem.isPlaying(1);
        // Any other sound is left alone until it ends.
        if (playing && a.channel1State != STATE_CUE) return;
        if (!playing) {
            if (a.channel1State != STATE_CUE) a.channel1Idle = 0;
            a.channel1State = AMBIENCE_NONE;
        }
    }
    // The idle time counts from the end of the last ambient sound; the cue
    // does not stop it, so a choice held back by a fade can follow it.
    a.channel1Idle = std::min(a.channel1Idle + steps, CHANNEL1_IDLE_STEPS);

    // The cue's counter has dropped to 0: it fades out with no follower. A fade-out already
    // running keeps the follower it has.
    if (a.channel1State == STATE_CUE && a.snapshot[STATE_CUE] == 0) {
        if (a.channel1Fade != FADE_OUT) {
            a.channel1Fade = FADE_OUT;
            a.channel1Follower = AMBIENCE_NONE;
        }
        return;
    }

    // Candidates: counters 0-6 that are not 0, higher values first, equal
    // values in index order.
    int32_t order[7];
    int32_t count = 0;
    for (int32_t i = 0; i <= 6; ++i) {
        if (a.snapshot[i] != 0) order[count++] = i;
    }
    if (count == 0) return;
    std::stable_sort(order, order + count, [&](int32_t x, int32_t y) { return a.snapshot[x] > a.snapshot[y]; });
    int32_t top = order[0];
    int32_t topValue = a.snapshot[top];
    if (top != STATE_CUE) {
        int32_t follower = a.channel1Follower;
        // The range test comes first because the follower is used as an index. It must still be
        // counted and lie within 40 of the highest: against 90, a follower at 50 fits and one at
        // 49 does not.
        bool followerFits = isCandidate(follower) && a.snapshot[follower] > 0 && topValue - a.snapshot[follower] <= 40;
        if (fadeOutEnded && followerFits) {
            top = follower;
        } else {
            // Each candidate within 20 of the highest gets a coin toss, and the last one to win is
            // taken. With 90, 85 and 80 the third is chosen half the time, the other two a quarter
            // each. A cue ranked first skips the toss.
            for (int32_t k = 1; k < count; ++k) {
                if (topValue - a.snapshot[order[k]] > 20) continue;
                if ((gPresentationRandom.next() & 1u) != 0) top = order[k];
            }
        }
    }
    if (fadeOutEnded) a.channel1Follower = AMBIENCE_NONE;
    if (top == a.channel1State) return;

    if (a.channel1State == STATE_CUE) {
        // The cue fades out first; the new choice follows it.
        a.channel1Fade = FADE_OUT;
        // Kept until the fade-out ends, when the test above prefers it to a new toss.
        a.channel1Follower = top;
        return;
    }
    // The cue starts at once. State 4 waits 150 steps, 2.4 seconds, and the others 300, 4.8
    // seconds.
    bool mayStart = top == STATE_CUE || a.channel1Idle >= CHANNEL1_IDLE_STEPS ||
                    (top == 4 && a.channel1Idle >= CHANNEL1_IDLE_STEPS_STATE4);
    if (!mayStart) return;
    startChannel1State(top);
}

void SoundEffectManager::startChannel1State(int32_t state) {
    AmbienceSelector& a = ambience;
    switch (state) {
    case 2:
    case 3: advanceChannel1List(2); break;
    case 4:
        advanceChannel1List(a.channel1Alternate);
        // Flips between 0 and 1, so successive starts of state 4 take lists 0 and 1 in turn.
        a.channel1Alternate ^= 1;
        break;
    case STATE_CUE:
        advanceChannel1List(4);
        a.channel1Fade = FADE_IN;
        a.channel1Level = LEVEL_QUIET;
        // Needs the channel1Volume stored by advanceChannel1List, so the order matters.
        gSoundSystem.setChannel1Volume(a.channel1Volume * a.channel1Level / 100);
        break;
    default: return;  // 0, 1 and 5 start nothing
    }
    a.channel1State = state;
    // The cue leaves the idle time running, so a follower need not wait afresh.
    if (state != STATE_CUE) a.channel1Idle = 0;
}
