#pragma once
// Our software mixer: sample handles that play a decoded clip or a fed
// ADPCM sample through two buffers, and streams opened from files, all mixed
// to 44.1 kHz stereo 16-bit. The output device pulls render(); tests call it
// themselves. Every operation is safe from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_stream.h"
#include "platform/wav_reader.h"

namespace platform {

constexpr int32_t MIX_RATE = 44100;
constexpr int32_t MIX_CHANNELS = 2;
constexpr int32_t MIXER_VOICES = 64;

// 1-64; 0 is no handle.
using AudioHandle = int32_t;

enum class VoiceStatus : int32_t {
    Free = 0,  // not a handle in use
    Done,      // ready, finished, or never started
    Playing,
    Stopped,   // paused; resumes where it stopped
};

// A sample fed block by block instead of from a whole clip.
struct FeedFormat {
    int32_t channels = 2;
    size_t adpcmBlockBytes = 1024;
    int32_t rate = 22050;
};

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Sample handles.
    AudioHandle allocateSample();
    void releaseSample(AudioHandle handle);
    // Back to a silent handle: no clip, volume 1, centre pan, one loop.
    void initSample(AudioHandle handle);
    // A WAV image; false (and the handle left without a clip) when refused.
    bool setSampleFile(AudioHandle handle, const uint8_t* image, size_t size);
    void setSampleClip(AudioHandle handle, std::shared_ptr<const PcmClip> clip);
    void setSampleFeed(AudioHandle handle, const FeedFormat& format);
    void setSamplePlaybackRate(AudioHandle handle, int32_t rate);
    // volume 0-1, pan 0 (left) to 1 (right), 0.5 the centre.
    void setSampleVolumePan(AudioHandle handle, float volume, float pan);
    // How often the clip plays; 0 plays it endlessly.
    void setSampleLoopCount(AudioHandle handle, int32_t count);
    void startSample(AudioHandle handle);
    void stopSample(AudioHandle handle);
    void resumeSample(AudioHandle handle);
    void endSample(AudioHandle handle);
    VoiceStatus sampleStatus(AudioHandle handle) const;
    // A fed sample's buffer (0 or 1) that may be loaded, or -1 when both
    // still hold sound.
    int32_t sampleBufferReady(AudioHandle handle) const;
    // Decodes ADPCM blocks into a free buffer; a fed sample that had run
    // dry starts playing again. A short last block is treated as zero-filled.
    bool loadSampleBuffer(AudioHandle handle, int32_t buffer, const uint8_t* data, size_t bytes);

    // Streams: a WAV file decoded when opened. 0 when it cannot be read or
    // is refused (the reason in *error, None for a file that cannot be read).
    AudioHandle openStream(const char* hostPath, WavError* error = nullptr);
    AudioHandle openStreamClip(std::shared_ptr<const PcmClip> clip);
    void closeStream(AudioHandle handle);
    void setStreamVolumePan(AudioHandle handle, float volume, float pan) { setSampleVolumePan(handle, volume, pan); }
    void setStreamLoopCount(AudioHandle handle, int32_t count) { setSampleLoopCount(handle, count); }
    void startStream(AudioHandle handle) { startSample(handle); }
    void pauseStream(AudioHandle handle, bool pause);
    VoiceStatus streamStatus(AudioHandle handle) const { return sampleStatus(handle); }

    // A producer that hands over ready stereo frames at the mixer's rate,
    // from the output's thread; closed with closeStream, after which it is
    // not called again.
    AudioHandle openPullStream(AudioPullFunction pull, void* context);

    // Mixes every playing voice into frames of interleaved stereo output.
    void render(int16_t* out, size_t frames);
    static void renderCallback(void* mixer, int16_t* out, size_t frames);

    // Releases every handle.
    void reset();
    int32_t handlesInUse() const;

private:
    enum class Kind : uint8_t { Free, Sample, Stream, Pull };

    struct FeedBuffer {
        std::vector<int16_t> pcm;
        size_t frames = 0;
        bool full = false;
        uint64_t order = 0;  // load order: the older full buffer plays first
    };

    struct Voice {
        Kind kind = Kind::Free;
        VoiceStatus status = VoiceStatus::Done;
        std::shared_ptr<const PcmClip> clip;
        bool fed = false;
        FeedFormat feed;
        FeedBuffer buffers[2];
        int32_t currentBuffer = -1;
        uint64_t loads = 0;
        uint64_t position = 0;  // 32.32 frames into the clip or buffer
        int32_t rate = 0;       // 0: the clip's own
        float volume = 1.0f;
        float pan = 0.5f;
        float gainLeft = 1.0f;
        float gainRight = 1.0f;
        int32_t loopCount = 1;
        int32_t loopsDone = 0;
        AudioPullFunction pull = nullptr;
        void* pullContext = nullptr;
    };

    Voice* voice(AudioHandle handle);
    const Voice* voice(AudioHandle handle) const;
    AudioHandle take(Kind kind);
    static void updateGains(Voice& v);
    static int32_t nextFullBuffer(const Voice& v, int32_t except);
    static void mixVoice(Voice& v, float* acc, size_t frames);
    static void mixPull(Voice& v, float* acc, size_t frames);

    mutable std::mutex mutex_;
    Voice voices_[MIXER_VOICES];
};

// The mixer behind openPullStream; nullptr while no output runs.
void setPullStreamMixer(AudioMixer* mixer);

}  // namespace platform
