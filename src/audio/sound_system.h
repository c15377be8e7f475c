#pragma once
// Sound: the nine channels, the effect samples and the music feed, over our
// own mixer. Channel 0 is the music, fed from its file through two buffers
// by the stream timer; channels 1-8 are streams (1-2 ambience, 3-6 voice
// lines, 7 advisor, 8 mission, tutorial and sequence speech).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_device.h"
#include "platform/audio_mixer.h"
#include "platform/timer.h"

// The flags word of a play request.
using PlayFlags = uint32_t;
constexpr PlayFlags PLAY_LOOP_MASK = 0xFFFFu;         // times played; 0 endless
constexpr PlayFlags PLAY_DUCK_MUSIC = 1u << 29;       // music at half volume meanwhile
constexpr PlayFlags PLAY_REPLACE = 1u << 30;          // may cut a protected sound
constexpr PlayFlags PLAY_UNINTERRUPTIBLE = 1u << 31;  // a stop leaves it playing

constexpr int32_t SOUND_CHANNELS = 9;
constexpr int32_t EFFECT_SAMPLES = 32;  // entry 0 is never bound
constexpr int32_t EFFECT_IMAGES = 700;  // entry 0 is never used
constexpr size_t MUSIC_BUFFER_MIN_BYTES = 65536;
constexpr uint32_t STREAM_TIMER_PERIOD_MS = 50;
// An effect file larger than this is refused rather than read.
constexpr size_t EFFECT_FILE_MAX_BYTES = 16u * 1024 * 1024;

// Fade states of the music.
constexpr int32_t FADE_NONE = 0;
constexpr int32_t FADE_IN = 1;
constexpr int32_t FADE_OUT = 2;

// Gain handed to the mixer for a master volume and a percent: master x
// percent / 100 / 127, kept within silence and full scale whatever the
// configuration says.
float soundGain(int32_t master, int32_t percent);

// The in-game music cycle, stored in saved games.
struct MusicCycleRecord {
    int32_t mode = 0;  // 5 fades out when a saved game is read
    int32_t randomOffset = 0;
    int32_t unused2 = 0;
    int32_t unused3 = 0;
    int32_t unused4 = 0;
    int32_t randomCount = 0;
    int32_t unused6 = 0;
    int32_t unused7 = 0;
};
static_assert(sizeof(MusicCycleRecord) == 32);

// Everything reset() puts back to its start values.
struct SoundSystemState {
    int32_t soundOn = 1;
    int32_t started = 0;
    platform::AudioHandle channelStream[SOUND_CHANNELS] = {};
    int32_t channelOpen[SOUND_CHANNELS] = {};
    PlayFlags channelFlags[SOUND_CHANNELS] = {};
    int32_t playVolume[SOUND_CHANNELS] = {};
    int32_t currentVolume[SOUND_CHANNELS] = {};
    // Per-channel master volumes (127 with 100 % is full scale).
    int32_t masterVolume[SOUND_CHANNELS] = {100, 85, 85, 60, 60, 60, 60, 60, 60};

    // Music (channel 0).
    char musicFileName[200] = {};
    int32_t musicLevel = 100;
    int32_t musicFileVolume = 0;
    int32_t fadeState = FADE_NONE;
    uint32_t fadeStart = 0;
    int32_t channelPaused[SOUND_CHANNELS] = {};
    platform::AudioHandle musicSample = 0;
    std::FILE* musicFile = nullptr;
    std::FILE* nextMusicFile = nullptr;
    std::vector<uint8_t> musicBuffer[2];
    size_t musicBufferSize = 0;
    int32_t musicStopped = 1;
    // Bumped at every start of channel 0, so a late "ran dry" from the
    // stream timer cannot stop the track that followed.
    uint32_t musicGeneration = 1;
    // The music was halved for a ducking sound and is not yet restored.
    int32_t musicDucked = 0;

    // Effect samples and the in-memory images of the effect files.
    platform::AudioHandle effectSample[EFFECT_SAMPLES] = {};
    int32_t slotOfSample[EFFECT_SAMPLES] = {};
    int32_t sampleOfSlot[EFFECT_IMAGES] = {};
    std::shared_ptr<const platform::PcmClip> fileImage[EFFECT_IMAGES];
    size_t fileImageSize[EFFECT_IMAGES] = {};
    int32_t fileImageCount = 0;
    int32_t effectSampleMaster = 85;
    int32_t sampleVolume[EFFECT_SAMPLES] = {};
    int32_t samplePaused[EFFECT_SAMPLES] = {};
    int32_t boundSampleCount = 0;

    // Track selection.
    int32_t currentTrack = 0;
    int32_t selectedTrack = 0;
    int32_t trackVolume = 0;
    int32_t fadeInRequested = 0;

    MusicCycleRecord musicCycle;
    // The ambience last chosen; -1 makes the next choice start afresh.
    int32_t lastAmbience = -1;

    int32_t lastVoiceChannel = 0;
    int32_t voiceRotation = 0;
    int32_t timerId = -1;
};

class SoundSystem : public SoundSystemState {
public:
    SoundSystem() = default;
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Where the sound goes and what drives the music feed; set before startup.
    void installAudioDevice(const platform::AudioDevice& device) { device_ = device; }
    void installTimer(const platform::TimerService& timer) { timer_ = timer; }
    platform::AudioMixer& mixer() { return mixer_; }

    void startup();
    void shutdown();
    // Shuts down and puts every field back; the null device and the thread
    // timer are installed again.
    void reset();

    // Channels.
    void play(int32_t channel, const char* path, PlayFlags flags);
    void openStream(int32_t channel, const char* path, PlayFlags flags, int32_t pan);
    void stop(int32_t channel);
    bool isPlaying(int32_t channel) const;
    void setChannelVolume(int32_t channel, int32_t percent);
    // Channel -1 is the effect samples.
    void setMasterVolume(int32_t channel, int32_t master);
    void setPlayVolume(int32_t channel, int32_t percent);
    void setChannel1PlayVolume(int32_t percent) { setPlayVolume(1, percent); }
    void setChannel2PlayVolume(int32_t percent) { setPlayVolume(2, percent); }
    void setChannel1Volume(int32_t percent) { setChannelVolume(1, percent); }
    void setChannel2Volume(int32_t percent) { setChannelVolume(2, percent); }
    void setMusicChannelVolume(int32_t percent) { setChannelVolume(0, percent); }
    void stopChannel1() { stop(1); }
    void stopChannel2() { stop(2); }
    void stopChannels3To8();
    // Each frame: the music comes back once no ducking sound plays.
    void restoreDuckedMusic();

    // Shortcut plays.
    void playOnce(int32_t channel, const char* path);
    void playOnceAtVolume(int32_t channel, const char* path, int32_t percent, int32_t pan);
    void playOnChannel7(const char* path);
    void playOnChannel1Protected(const char* path);
    void playOnChannel2(const char* path);
    void playOnChannel1(const char* path, PlayFlags flags);
    void playOnChannel2WithFlags(const char* path, PlayFlags flags);
    // Plays a speech file on channel 3; returns 1 when the channel plays it.
    int32_t playVoiceOnChannel3(const char* path, PlayFlags flags);
    void playOnNextVoiceChannel(const char* path);

    // Effect samples, for the effect scheduler. An image index is a slot.
    int32_t loadFileToMemory(const char* path);
    void bindEffectSlot(int32_t slot);
    void setEffectSlotVolumePan(int32_t slot, int32_t percent, int32_t pan);
    void startEffectSlot(int32_t slot);
    bool isEffectSlotPlaying(int32_t slot);
    void endEffectSlot(int32_t slot);

    void pauseAll();
    void resumeAll();
    void stopForDeactivation();
    void disable();
    void enable();
    void stopEffects();

    // Music.
    void setMusicTrack(int32_t track);
    void chooseMusic(int32_t situationTrack, int32_t percent);
    void fadeOutMusic();
    void requestFadeIn() { fadeInRequested = 1; }
    void stopMusic();
    void updateMusic();
    void startMusicFile(const char* path);
    void startMusicFileOnce(const char* path);
    void startMusicTrack(const char* path, int32_t percent);
    void startMusicTrackOnce(const char* path, int32_t percent);
    void playMusicFileWithFlags(const char* path, PlayFlags flags);
    void queueMusicFile(const char* path);
    // The stream timer's callback: refills the free music buffer.
    void serviceStream();
    void refillMusicBuffer();

private:
    static void serviceStreamThunk(void* self) { static_cast<SoundSystem*>(self)->serviceStream(); }
    void startChannel(int32_t channel, const char* path, PlayFlags flags, float pan);
    void startMusicStream(const char* path, PlayFlags flags);
    void stopMusicChannel();
    void refillLocked();
    void setChannelFlags(int32_t channel, PlayFlags flags);
    bool holdsProtectedSound(int32_t channel) const;
    bool channelStreamPlaying(int32_t channel) const;
    void endAndUnbindEffects();
    void startMusicWithVolumes(const char* path, int32_t startVolume, int32_t targetVolume, PlayFlags flags);

    platform::AudioMixer mixer_;
    platform::AudioDevice device_ = platform::nullAudioDevice();
    platform::TimerService timer_ = platform::threadTimerService();
    // Guards channel 0's files, buffers, open and pause marks and flags
    // between the main thread and the stream timer.
    mutable std::mutex musicMutex_;
    // The music generation whose sample the stream timer found run dry; the
    // main thread stops it at its next music update.
    std::atomic<uint32_t> musicEndedGeneration_{0};
};

extern SoundSystem gSoundSystem;

// Restarts the in-game music cycle (mission start, saved-game load).
void startInGameMusicCycle();
