/*
 * Runs the sound channels and the pool of effect samples on one mixer. A channel request goes
 * through startChannel, which stops what the channel held, checks that sound may be heard, then
 * hands over to the music feed or opens a stream and starts it. Effects go another way: a file is
 * decoded into a numbered image, the number is bound to a free sample, given volume and pan, and
 * started; asking whether it still plays frees the sample once it has ended. Playing needs a
 * successful startup first. Channel 0 is shared with the stream timer, hence the mutex around its
 * state.
 */
#include "audio/sound_system.h"

#include <algorithm>
#include <cstring>

#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_files.h"
#include "audio/video_player.h"
#include "platform/raw_music.h"
#include "platform/wav_reader.h"

SoundSystem gSoundSystem;

namespace {

using platform::VoiceStatus;

constexpr float PAN_CENTRE = 0.5f;

bool windowTakesSound() { return gDisplay.active != 0 && gDisplay.restorePending == 0; }

// Out-of-range pans are clamped to the ends. 64 gives 64 / 127, about 0.504, so no whole number
// hits PAN_CENTRE exactly.
float panFraction(int32_t pan) { return static_cast<float>(std::clamp(pan, 0, 127)) / 127.0f; }

}  // namespace

float soundGain(int32_t master, int32_t percent) {
    // Wide arithmetic: a damaged configuration must not overflow.
    int64_t scaled = static_cast<int64_t>(master) * percent / 100;
    // The division by 100 above drops the fraction: master 85 at 50 percent is 4250 / 100 = 42, a
    // gain of about 0.33. Master 100 at 100 percent gives about 0.79.
    float gain = static_cast<float>(scaled) / 127.0f;
    return std::clamp(gain, 0.0f, 1.0f);
}

SoundSystem::~SoundSystem() {
    // At exit other globals may already be gone: only stop our own threads.
    if (started == 0) return;
    if (timerId >= 0) timer_.stop(timer_.context, timerId);
    if (device_.close != nullptr) device_.close(device_.context);
    platform::setPullStreamMixer(nullptr);
}

void SoundSystem::startup() {
    if (started != 0) return;
    if (device_.open == nullptr ||
        !device_.open(device_.context, platform::MIX_RATE, platform::MIX_CHANNELS, platform::AudioMixer::renderCallback,
                      &mixer_)) {
        started = 0;  // the game runs silent
        return;
    }
    started = 1;
    platform::setPullStreamMixer(&mixer_);
    gVideoPlayer.attachSoundSystem();

    for (int32_t& open : channelOpen) open = 0;
    for (int32_t h = 0; h < EFFECT_SAMPLES; ++h) {
        effectSample[h] = mixer_.allocateSample();
        slotOfSample[h] = 0;
    }
    // Image numbers start at 1 because 0 in slotOfSample marks a free sample. In the other
    // direction an unbound slot holds -1.
    fileImageCount = 1;
    for (int32_t& sample : sampleOfSlot) sample = -1;

    musicLevel = 100;
    fadeState = FADE_NONE;
    musicSample = mixer_.allocateSample();
    musicBufferSize = MUSIC_BUFFER_MIN_BYTES;
    for (std::vector<uint8_t>& buffer : musicBuffer) buffer.assign(musicBufferSize, 0);
    musicFile = nullptr;
    nextMusicFile = nullptr;
    musicStopped = 1;
    // -1 differs from every valid track, so the first track choice is never taken for the one
    // already selected.
    selectedTrack = -1;
    currentTrack = 0;

    // Started last, since the callback uses the mixer, the buffers and the file pointers set up
    // above. An id of -1 means there is no timer to stop.
    timerId = timer_.start != nullptr ? timer_.start(timer_.context, STREAM_TIMER_PERIOD_MS, serviceStreamThunk, this)
                                      : -1;
}

void SoundSystem::shutdown() {
    if (started == 0) return;
    gVideoPlayer.closeAll();
    // The music buffers are freed further down without the mutex, so the timer has to be finished
    // before that.
    if (timerId >= 0) {
        timer_.stop(timer_.context, timerId);  // returns after a running callback
        timerId = -1;
    }
    for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
        // Without its flags a protected sound is ordinary, so the stop that follows closes it even
        // in mid-play.
        setChannelFlags(ch, 0);
        stop(ch);
    }
    for (int32_t h = 0; h < EFFECT_SAMPLES; ++h) {
        mixer_.endSample(effectSample[h]);
        mixer_.releaseSample(effectSample[h]);
        effectSample[h] = 0;
        slotOfSample[h] = 0;
    }
    for (int32_t i = 1; i < EFFECT_IMAGES; ++i) {
        fileImage[i].reset();
        fileImageSize[i] = 0;
    }
    for (std::vector<uint8_t>& buffer : musicBuffer) std::vector<uint8_t>().swap(buffer);
    mixer_.releaseSample(musicSample);
    musicSample = 0;
    if (device_.close != nullptr) device_.close(device_.context);
    platform::setPullStreamMixer(nullptr);
    mixer_.reset();
    // Cleared only at the end, because stop returns at once when started is 0 and would leave
    // streams and files open.
    started = 0;
}

void SoundSystem::reset() {
    shutdown();
    // This replaces only the base part, so the members of SoundSystem itself are put back one by
    // one below. shutdown has to come first, or the handles and file pointers still in use would
    // be overwritten.
    static_cast<SoundSystemState&>(*this) = SoundSystemState{};
    // musicGeneration begins again at 1, so 0 here matches no music and nothing counts as run dry.
    musicEndedGeneration_.store(0);
    device_ = platform::nullAudioDevice();
    timer_ = platform::threadTimerService();
    mixer_.reset();
}

void SoundSystem::setChannelFlags(int32_t channel, PlayFlags flags) {
    if (channel == 0) {
        // The stream timer reads channel 0's loop count while it refills.
        std::lock_guard<std::mutex> lock(musicMutex_);
        channelFlags[0] = flags;
    } else {
        channelFlags[channel] = flags;
    }
}

bool SoundSystem::channelStreamPlaying(int32_t channel) const {
    return mixer_.streamStatus(channelStream[channel]) == VoiceStatus::Playing;
}

// Protection lasts only while the stream really plays; the flag alone, left over from a finished
// sound, does not count. The shortcut plays ask this before they write playVolume, so a refused
// request does not alter the level stored for the protected sound.
bool SoundSystem::holdsProtectedSound(int32_t channel) const {
    return channel >= 1 && channel < SOUND_CHANNELS && channelOpen[channel] != 0 &&
           (channelFlags[channel] & PLAY_UNINTERRUPTIBLE) != 0 && channelStreamPlaying(channel);
}

void SoundSystem::play(int32_t channel, const char* path, PlayFlags flags) {
    startChannel(channel, path, flags, PAN_CENTRE);
}

void SoundSystem::openStream(int32_t channel, const char* path, PlayFlags flags, int32_t pan) {
    if (channel < 1) return;
    startChannel(channel, path, flags, panFraction(pan));
}

void SoundSystem::startChannel(int32_t channel, const char* path, PlayFlags flags, float pan) {
    if (started == 0 || channel < 0 || channel >= SOUND_CHANNELS || path == nullptr) return;
    // Overwriting the old flags removes PLAY_UNINTERRUPTIBLE, which lets the stop below end a
    // protected sound.
    if ((flags & PLAY_REPLACE) != 0) setChannelFlags(channel, 1);
    // This comes before the checks, so a request that is then dropped has still silenced the
    // channel. If a protected stream survives the stop, channelOpen stays set and the test below
    // gives up the new sound.
    stop(channel);
    // A play while the window is away is dropped, not put off.
    if (soundOn == 0 || !windowTakesSound() || channelOpen[channel] != 0) return;
    if (channel == 0) {
        startMusicStream(path, flags);
        return;
    }
    std::string host = soundFileHostPath(path);
    if (host.empty()) return;
    platform::WavError error = platform::WavError::None;
    platform::AudioHandle stream = mixer_.openStream(host.c_str(), &error);
    if (stream == 0) {
        if (error != platform::WavError::None) {
            std::fprintf(stderr, "nembrel: sound file %s refused: %s\n", path, platform::wavErrorText(error));
        }
        return;
    }
    channelStream[channel] = stream;
    channelOpen[channel] = 1;
    channelFlags[channel] = flags;

    // playVolume[0] keeps the full level, so restoreDuckedMusic can return to it; only
    // currentVolume[0] records the halved one. The halving drops fractions: 75 becomes 37.
    if ((flags & PLAY_DUCK_MUSIC) != 0 && channelOpen[0] != 0) {
        mixer_.setSampleVolumePan(musicSample, soundGain(masterVolume[0], playVolume[0] / 2), PAN_CENTRE);
        currentVolume[0] = playVolume[0] / 2;
        musicDucked = 1;
    }
    // A replacing or protected sound plays once whatever count it was given, so a protected one
    // cannot loop for ever beyond the reach of stop. For the others the low 16 bits count, with 0
    // as endless.
    int32_t loops = (flags & (PLAY_REPLACE | PLAY_UNINTERRUPTIBLE)) != 0 ? 1 : static_cast<int32_t>(flags & PLAY_LOOP_MASK);
    // Gain, pan and loop count are set before the start, so the stream is not heard with other
    // settings first.
    mixer_.setStreamVolumePan(stream, soundGain(masterVolume[channel], playVolume[channel]), pan);
    currentVolume[channel] = playVolume[channel];
    mixer_.setStreamLoopCount(stream, loops);
    mixer_.startStream(stream);
}

void SoundSystem::stop(int32_t channel) {
    if (started == 0 || channel < 0 || channel >= SOUND_CHANNELS) return;
    // The music knows no protection: it is closed whatever its flags say.
    if (channel == 0) {
        stopMusicChannel();
        return;
    }
    if (channelOpen[channel] == 0) return;
    // A protected stream that has run out falls through and is closed like any other.
    if ((channelFlags[channel] & PLAY_UNINTERRUPTIBLE) != 0 && channelStreamPlaying(channel)) return;
    mixer_.closeStream(channelStream[channel]);
    channelOpen[channel] = 0;
    channelStream[channel] = 0;
}

bool SoundSystem::isPlaying(int32_t channel) const {
    if (started == 0 || channel < 0 || channel >= SOUND_CHANNELS || channelOpen[channel] == 0) return false;
    if (channel == 0) return mixer_.sampleStatus(musicSample) == VoiceStatus::Playing;
    return channelStreamPlaying(channel);
}

void SoundSystem::setChannelVolume(int32_t channel, int32_t percent) {
    if (started == 0 || channel < 0 || channel >= SOUND_CHANNELS || channelOpen[channel] == 0) return;
    float gain = soundGain(masterVolume[channel], percent);
    if (channel == 0) mixer_.setSampleVolumePan(musicSample, gain, PAN_CENTRE);
    else mixer_.setStreamVolumePan(channelStream[channel], gain, PAN_CENTRE);
    currentVolume[channel] = percent;
}

void SoundSystem::setMasterVolume(int32_t channel, int32_t master) {
    if (channel == -1) {
        // Stored before the started check, so a level set while there is no device still applies
        // to effects later.
        effectSampleMaster = master;
        if (started == 0) return;
        for (int32_t h = 1; h < EFFECT_SAMPLES; ++h) {
            mixer_.setSampleVolumePan(effectSample[h], soundGain(master, sampleVolume[h]), PAN_CENTRE);
        }
        return;
    }
    if (channel < 0 || channel >= SOUND_CHANNELS) return;
    masterVolume[channel] = master;
    // Uses currentVolume rather than playVolume, so music that is ducked or in mid-fade keeps its
    // relative level under the new master.
    if (channelOpen[channel] != 0) setChannelVolume(channel, currentVolume[channel]);
}

void SoundSystem::setPlayVolume(int32_t channel, int32_t percent) {
    // Only stores the percent. A stream already running keeps its gain; the next start on the
    // channel reads the new value.
    if (channel >= 0 && channel < SOUND_CHANNELS) playVolume[channel] = percent;
}

void SoundSystem::stopChannels3To8() {
    for (int32_t ch = 3; ch <= 8; ++ch) stop(ch);
}

void SoundSystem::restoreDuckedMusic() {
    if (started == 0) return;
    // The music stays halved while any ducking sound still plays, on any
    // channel; only when the last one has ended does it come back.
    for (int32_t ch = 1; ch < SOUND_CHANNELS; ++ch) {
        // All three tests are needed: flags outlive their sound, and an open channel may hold a
        // stream that has run out.
        if ((channelFlags[ch] & PLAY_DUCK_MUSIC) != 0 && channelOpen[ch] != 0 && channelStreamPlaying(ch)) return;
    }
    for (int32_t ch = 1; ch < SOUND_CHANNELS; ++ch) channelFlags[ch] &= ~PLAY_DUCK_MUSIC;
    if (musicDucked == 0) return;
    musicDucked = 0;
    // A running fade sets the volume itself every frame.
    if (fadeState != FADE_NONE) return;
    mixer_.setSampleVolumePan(musicSample, soundGain(masterVolume[0], playVolume[0]), PAN_CENTRE);
    currentVolume[0] = playVolume[0];
}

void SoundSystem::playOnce(int32_t channel, const char* path) {
    if (started == 0 || channel < 0 || channel >= SOUND_CHANNELS || holdsProtectedSound(channel)) return;
    playVolume[channel] = 100;
    play(channel, path, 1);
}

void SoundSystem::playOnceAtVolume(int32_t channel, const char* path, int32_t percent, int32_t pan) {
    if (started == 0 || channel < 1 || channel >= SOUND_CHANNELS || holdsProtectedSound(channel)) return;
    playVolume[channel] = percent;
    openStream(channel, path, 1, pan);
}

void SoundSystem::playOnChannel7(const char* path) { playOnce(7, path); }

void SoundSystem::playOnChannel1Protected(const char* path) {
    if (started == 0) return;
    playVolume[1] = gSoundEffectManager.volumeForFile(path);
    play(1, path, PLAY_UNINTERRUPTIBLE | 1);
}

void SoundSystem::playOnChannel2(const char* path) { playOnChannel2WithFlags(path, 1); }

void SoundSystem::playOnChannel1(const char* path, PlayFlags flags) {
    if (started == 0) return;
    playVolume[1] = gSoundEffectManager.volumeForFile(path);
    play(1, path, flags);
}

void SoundSystem::playOnChannel2WithFlags(const char* path, PlayFlags flags) {
    if (started == 0) return;
    playVolume[2] = gSoundEffectManager.volumeForFile(path);
    play(2, path, flags);
}

int32_t SoundSystem::playVoiceOnChannel3(const char* path, PlayFlags flags) {
    if (started == 0) return 0;
    int32_t volume = gSoundEffectManager.volumeForFile(path);
    playVolume[3] = volume;
    playVolume[4] = volume;
    play(3, path, flags);
    lastVoiceChannel = 3;
    return channelOpen[3] != 0 ? 1 : 0;
}

void SoundSystem::playOnNextVoiceChannel(const char* path) {
    if (started == 0 || holdsProtectedSound(3) || gGameMode.modeWord == 4) return;
    // Runs 3, 4, 5, 6 and back to 3. The start value 0 lies outside the range and so also gives 3.
    voiceRotation = voiceRotation >= 3 && voiceRotation < 6 ? voiceRotation + 1 : 3;
    int32_t channel = voiceRotation;
    playVolume[3] = 100;
    playVolume[4] = 100;
    if (channelOpen[channel] != 0) stop(channel);
    play(channel, path, 1);
    lastVoiceChannel = channel;
}

// Effect samples ----------------------------------------------------------

int32_t SoundSystem::loadFileToMemory(const char* path) {
    // fileImageCount is the next number to hand out, so 1 to 699 can be used and the call after
    // that returns -1. It is 0 until startup has set it.
    if (started == 0 || fileImageCount < 1 || fileImageCount >= EFFECT_IMAGES) return -1;
    std::vector<uint8_t> bytes;
    if (!readSoundFile(path, EFFECT_FILE_MAX_BYTES, bytes) || bytes.empty()) return -1;
    platform::WavError error = platform::WavError::None;
    std::shared_ptr<const platform::PcmClip> clip = platform::decodeWav(bytes.data(), bytes.size(), &error);
    if (clip == nullptr) {
        std::fprintf(stderr, "nembrel: sound file %s refused: %s\n", path, platform::wavErrorText(error));
        return -1;
    }
    // The number is taken only after decoding has worked, so a refused file uses none up.
    int32_t index = fileImageCount++;
    fileImage[index] = std::move(clip);
    // This is the size of the file as read, not of the decoded clip.
    fileImageSize[index] = bytes.size();
    return index;
}

void SoundSystem::bindEffectSlot(int32_t slot) {
    // A slot that already has a sample keeps it; binding twice does not take a second one.
    if (started == 0 || slot < 1 || slot >= EFFECT_IMAGES || sampleOfSlot[slot] != -1) return;
    // Counted before the new binding: with three samples in use this reads 3 while the fourth is
    // being taken.
    boundSampleCount = 0;
    for (int32_t h = 1; h < EFFECT_SAMPLES; ++h) boundSampleCount += slotOfSample[h] != 0 ? 1 : 0;
    // Takes the lowest free sample and links both tables. With all 31 in use the slot stays at -1,
    // and the volume, start and end calls for it do nothing.
    for (int32_t h = 1; h < EFFECT_SAMPLES; ++h) {
        if (slotOfSample[h] == 0) {
            slotOfSample[h] = slot;
            sampleOfSlot[slot] = h;
            return;
        }
    }
}

void SoundSystem::setEffectSlotVolumePan(int32_t slot, int32_t percent, int32_t pan) {
    if (started == 0 || slot < 1 || slot >= EFFECT_IMAGES || sampleOfSlot[slot] < 1) return;
    int32_t h = sampleOfSlot[slot];
    // Kept so that setMasterVolume can work out the gain again when the effect master changes.
    sampleVolume[h] = percent;
    mixer_.setSampleVolumePan(effectSample[h], soundGain(effectSampleMaster, percent), panFraction(pan));
    mixer_.setSampleLoopCount(effectSample[h], 1);
}

void SoundSystem::startEffectSlot(int32_t slot) {
    if (started == 0 || soundOn == 0 || slot < 1 || slot >= EFFECT_IMAGES || sampleOfSlot[slot] < 1) return;
    int32_t h = sampleOfSlot[slot];
    // Samples are passed from slot to slot, so the clip has to be set at each start.
    mixer_.setSampleClip(effectSample[h], fileImage[slot]);
    mixer_.startSample(effectSample[h]);
}

bool SoundSystem::isEffectSlotPlaying(int32_t slot) {
    if (started == 0 || slot < 1 || slot >= EFFECT_IMAGES || sampleOfSlot[slot] < 1) return false;
    int32_t h = sampleOfSlot[slot];
    VoiceStatus status = mixer_.sampleStatus(effectSample[h]);
    // A sample held by pauseAll keeps its slot, so resumeAll finds it.
    if (status == VoiceStatus::Playing || (status == VoiceStatus::Stopped && samplePaused[h] != 0)) return true;
    // Asking has an effect: a sound that has ended gives up its sample here, and its slot must be
    // bound again before it can start once more.
    slotOfSample[h] = 0;
    sampleOfSlot[slot] = -1;
    return false;
}

void SoundSystem::endEffectSlot(int32_t slot) {
    if (started == 0 || soundOn == 0 || slot < 1 || slot >= EFFECT_IMAGES || sampleOfSlot[slot] < 1) return;
    // The binding stays in place; isEffectSlotPlaying or endAndUnbindEffects releases it.
    mixer_.endSample(effectSample[sampleOfSlot[slot]]);
}

void SoundSystem::endAndUnbindEffects() {
    for (int32_t h = 1; h < EFFECT_SAMPLES; ++h) {
        mixer_.endSample(effectSample[h]);
        slotOfSample[h] = 0;
        // A mark left set would make resumeAll act on this sample under whichever slot is bound to
        // it next.
        samplePaused[h] = 0;
    }
    for (int32_t slot = 1; slot < fileImageCount && slot < EFFECT_IMAGES; ++slot) sampleOfSlot[slot] = -1;
}

// Pausing and groups --------------------------------------------------------

void SoundSystem::pauseAll() {
    if (started == 0) return;
    for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
        bool playing = isPlaying(ch);
        if (ch == 0) {
            std::lock_guard<std::mutex> lock(musicMutex_);
            // Mark and stop share one lock. Otherwise the stream timer could meet a silent sample
            // without a pause mark and report the music as ended.
            channelPaused[0] = playing ? 1 : 0;
            if (playing) mixer_.stopSample(musicSample);
            continue;
        }
        // Only what is playing gets a mark, so resumeAll leaves channels alone that were silent
        // before the pause.
        channelPaused[ch] = playing ? 1 : 0;
        if (playing) mixer_.pauseStream(channelStream[ch], true);
    }
    for (int32_t slot = 1; slot < fileImageCount && slot < EFFECT_IMAGES; ++slot) {
        int32_t h = sampleOfSlot[slot];
        if (h < 1 || mixer_.sampleStatus(effectSample[h]) != VoiceStatus::Playing) continue;
        samplePaused[h] = 1;
        mixer_.stopSample(effectSample[h]);
    }
}

void SoundSystem::resumeAll() {
    if (started == 0) return;
    for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
        if (channelPaused[ch] == 0) continue;
        if (ch == 0) {
            std::lock_guard<std::mutex> lock(musicMutex_);
            // Under one lock for the same reason as in pauseAll: between the two steps the sample
            // is silent but no longer marked as paused.
            channelPaused[0] = 0;
            mixer_.resumeSample(musicSample);
            continue;
        }
        channelPaused[ch] = 0;
        mixer_.pauseStream(channelStream[ch], false);
    }
    for (int32_t slot = 1; slot < fileImageCount && slot < EFFECT_IMAGES; ++slot) {
        int32_t h = sampleOfSlot[slot];
        if (h < 1 || samplePaused[h] == 0) continue;
        samplePaused[h] = 0;
        mixer_.resumeSample(effectSample[h]);
    }
}

void SoundSystem::stopForDeactivation() {
    if (started == 0) return;
    // Channels 1 and 2 are not stopped here. They lose their protection and ducking marks, so a
    // later stop can close them.
    channelFlags[1] = 1;
    channelFlags[2] = 1;
    // Channel 8 is left out, so a protected sound there survives the stop below and plays on.
    for (int32_t ch = 3; ch <= 7; ++ch) channelFlags[ch] &= ~PLAY_UNINTERRUPTIBLE;
    stopChannels3To8();
    endAndUnbindEffects();
}

void SoundSystem::disable() {
    if (started != 0) {
        for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
            // Only the protection bit goes, since stop would otherwise spare the sound. The other
            // bits of channel 0 remain for enable, which restarts the music with them.
            setChannelFlags(ch, channelFlags[ch] & ~PLAY_UNINTERRUPTIBLE);
            stop(ch);
        }
        endAndUnbindEffects();
    }
    soundOn = 0;
}

void SoundSystem::enable() {
    // Must be set before the play, which startChannel drops while soundOn is 0. Only the music
    // comes back, from the beginning of its file; streams and effects cut by disable do not.
    soundOn = 1;
    if (musicFileName[0] != '\0') playMusicFileWithFlags(musicFileName, channelFlags[0]);
}

void SoundSystem::stopEffects() {
    if (started == 0) return;
    // Just channels 3 and 4 lose their protection, so a protected sound on 5 to 8 keeps playing
    // through the stop below.
    channelFlags[3] &= ~PLAY_UNINTERRUPTIBLE;
    channelFlags[4] &= ~PLAY_UNINTERRUPTIBLE;
    stopChannels3To8();
    endAndUnbindEffects();
}
