/*
 * Turns clips, fed ADPCM buffers and pull functions into one stereo output. A handle is a voice's
 * index plus one; control calls change that voice, while render adds each playing voice to a float
 * accumulator, chunk by chunk, and converts the sum to 16 bits. One mutex guards all voices and is
 * held for a whole render, so files are read and sound is decoded without it. A clip has to be set
 * and then started, a feed starts itself when a buffer is loaded, and a pull stream plays from the
 * moment it is opened.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/ima_adpcm.h"
#include "platform/wav_reader.h"

namespace platform {

namespace {

// Frames mixed per pass; the accumulator lives on the stack.
constexpr size_t CHUNK_FRAMES = 512;
// Stream files larger than this are refused rather than read.
constexpr long MAX_STREAM_FILE_BYTES = 64L * 1024 * 1024;

// Source frames to advance per output frame, in 32.32 fixed point: 22050 Hz gives 0x80000000, half
// a frame, so each source frame spans two output frames.
uint64_t stepFor(int32_t rate) { return (static_cast<uint64_t>(rate) << 32) / static_cast<uint64_t>(MIX_RATE); }

// Linear interpolation with a 15-bit fraction, so the product stays in 32 bits.
inline int32_t lerp(int32_t a, int32_t b, uint64_t position) {
    // Takes the top 15 of the 32 fraction bits. The widest difference, 65535 times 32767, is
    // 2147385345 and still fits a signed 32-bit integer.
    int32_t frac = static_cast<int32_t>((position >> 17) & 0x7FFF);
    return a + (((b - a) * frac) >> 15);
}

// Mixes source frames from position until maxFrames are made or the source
// ends. `after` is the frame that follows the last one (the next loop or
// buffer, or the last frame repeated). Returns the frames made.
template <int CH>
size_t mixSpan(const int16_t* src, size_t srcFrames, const int16_t* after, uint64_t& position, uint64_t step,
               float gainLeft, float gainRight, float* acc, size_t maxFrames) {
    // srcFrames must be at least 1, or srcFrames - 1 wraps around. Samples are added to acc, not
    // stored, so voices pile up in it.
    size_t n = 0;
    const uint64_t end = static_cast<uint64_t>(srcFrames) << 32;
    const uint64_t inner = static_cast<uint64_t>(srcFrames - 1) << 32;
    uint64_t pos = position;
    // Stops before the last source frame, because each step here also reads the frame after the
    // current one.
    while (n < maxFrames && pos < inner) {
        size_t i = static_cast<size_t>(pos >> 32);
        const int16_t* f = src + i * CH;
        if constexpr (CH == 1) {
            float s = static_cast<float>(lerp(f[0], f[1], pos));
            acc[2 * n] += s * gainLeft;
            acc[2 * n + 1] += s * gainRight;
        } else {
            acc[2 * n] += static_cast<float>(lerp(f[0], f[2], pos)) * gainLeft;
            acc[2 * n + 1] += static_cast<float>(lerp(f[1], f[3], pos)) * gainRight;
        }
        pos += step;
        ++n;
    }
    const int16_t* last = src + (srcFrames - 1) * CH;
    // Within the last frame the right-hand neighbour comes from after, which joins loops and
    // consecutive buffers without a jump.
    while (n < maxFrames && pos < end) {
        if constexpr (CH == 1) {
            float s = static_cast<float>(lerp(last[0], after[0], pos));
            acc[2 * n] += s * gainLeft;
            acc[2 * n + 1] += s * gainRight;
        } else {
            acc[2 * n] += static_cast<float>(lerp(last[0], after[0], pos)) * gainLeft;
            acc[2 * n + 1] += static_cast<float>(lerp(last[1], after[1], pos)) * gainRight;
        }
        pos += step;
        ++n;
    }
    // May lie past the end by part of a step; mixVoice carries that excess into the next loop or
    // buffer.
    position = pos;
    return n;
}

// Clamps before converting, since a float outside the int16_t range has no defined conversion,
// then rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
inline int16_t toSample(float x) {
    x = std::clamp(x, -32768.0f, 32767.0f);
    return static_cast<int16_t>(x >= 0.0f ? x + 0.5f : x - 0.5f);
}

}  // namespace

// Maps handles 1-64 to slots 0-63 and gives null for one out of range or not in use. The caller
// must hold mutex_, and the pointer is good only while it does.
AudioMixer::Voice* AudioMixer::voice(AudioHandle handle) {
    if (handle < 1 || handle > MIXER_VOICES) return nullptr;
    Voice& v = voices_[handle - 1];
    return v.kind == Kind::Free ? nullptr : &v;
}

const AudioMixer::Voice* AudioMixer::voice(AudioHandle handle) const {
    if (handle < 1 || handle > MIXER_VOICES) return nullptr;
    const Voice& v = voices_[handle - 1];
    return v.kind == Kind::Free ? nullptr : &v;
}

// Claims the lowest free slot with every field back at its default, or returns 0 when all are
// taken. Released numbers are handed out again. The caller must hold mutex_.
AudioHandle AudioMixer::take(Kind kind) {
    for (int32_t i = 0; i < MIXER_VOICES; ++i) {
        if (voices_[i].kind == Kind::Free) {
            voices_[i] = Voice{};
            voices_[i].kind = kind;
            return i + 1;
        }
    }
    return 0;
}

void AudioMixer::updateGains(Voice& v) {
    // Balance, not constant power: the centre leaves both sides at full
    // volume and each end silences the other side.
    v.gainLeft = v.volume * std::min(1.0f, 2.0f * (1.0f - v.pan));
    // At pan 0.25 the left factor is min(1, 1.5) = 1 and the right one 0.5. Must be called after
    // every change of volume or pan, as mixing reads only the gains.
    v.gainRight = v.volume * std::min(1.0f, 2.0f * v.pan);
}

// Picks the full buffer loaded earliest, skipping the index in except; -1 skips none. Returns -1
// when nothing is waiting.
int32_t AudioMixer::nextFullBuffer(const Voice& v, int32_t except) {
    int32_t best = -1;
    for (int32_t b = 0; b < 2; ++b) {
        if (b == except || !v.buffers[b].full) continue;
        if (best < 0 || v.buffers[b].order < v.buffers[best].order) best = b;
    }
    return best;
}

AudioHandle AudioMixer::allocateSample() {
    std::lock_guard<std::mutex> lock(mutex_);
    return take(Kind::Sample);
}

void AudioMixer::releaseSample(AudioHandle handle) {
    Voice old;  // freed after the lock is given back
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    old = std::move(*v);
    *v = Voice{};
}

void AudioMixer::initSample(AudioHandle handle) {
    // Locals are destroyed in reverse order, so declaring this before the lock frees the old
    // samples after the unlock and render does not wait for it.
    Voice old;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    Kind kind = v->kind;
    old = std::move(*v);
    *v = Voice{};
    v->kind = kind;
}

bool AudioMixer::setSampleFile(AudioHandle handle, const uint8_t* image, size_t size) {
    std::shared_ptr<const PcmClip> clip = decodeWav(image, size);
    // A refused image arrives here as null, which also removes the clip the handle had before.
    setSampleClip(handle, clip);
    return clip != nullptr;
}

void AudioMixer::setSampleClip(AudioHandle handle, std::shared_ptr<const PcmClip> clip) {
    // An empty clip counts as none, so mixVoice can rely on at least one frame.
    if (clip != nullptr && clip->frames() == 0) clip = nullptr;
    Voice old;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    old.clip = std::move(v->clip);
    v->clip = std::move(clip);
    for (int b = 0; b < 2; ++b) {
        old.buffers[b] = std::move(v->buffers[b]);
        v->buffers[b] = FeedBuffer{};
    }
    v->fed = false;
    v->status = VoiceStatus::Done;
    v->position = 0;
    // Returns to the clip's own rate, so a different playback rate has to be set after the clip.
    // Volume, pan and loop count are kept.
    v->rate = 0;
    v->loopsDone = 0;
}

// Switches the handle to feeding and drops its clip and any loaded buffers. It stays Done until
// loadSampleBuffer supplies sound.
void AudioMixer::setSampleFeed(AudioHandle handle, const FeedFormat& format) {
    Voice old;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    old.clip = std::move(v->clip);
    v->clip = nullptr;
    for (int b = 0; b < 2; ++b) {
        old.buffers[b] = std::move(v->buffers[b]);
        v->buffers[b] = FeedBuffer{};
    }
    v->fed = true;
    v->feed = format;
    v->rate = format.rate;
    v->currentBuffer = -1;
    v->position = 0;
    v->status = VoiceStatus::Done;
}

void AudioMixer::setSamplePlaybackRate(AudioHandle handle, int32_t rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    // Caps the step at 8 source frames per output frame. A rate of 0 means the clip's own rate, or
    // MIX_RATE for a fed sample.
    if (v != nullptr) v->rate = std::clamp(rate, 0, 8 * MIX_RATE);
}

void AudioMixer::setSampleVolumePan(AudioHandle handle, float volume, float pan) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    // NaN fails both comparisons and ends up silent.
    v->volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    v->pan = pan >= 0.0f ? std::min(pan, 1.0f) : 0.0f;
    updateGains(*v);
}

void AudioMixer::setSampleLoopCount(AudioHandle handle, int32_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    // Negative counts become 0 and so play endlessly.
    if (v != nullptr) v->loopCount = std::max(count, 0);
}

void AudioMixer::startSample(AudioHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    if (v->fed) {
        // A fed sample goes on from its current position instead of rewinding, and stays as it is
        // when no buffer holds sound.
        if (nextFullBuffer(*v, -1) >= 0 || v->currentBuffer >= 0) v->status = VoiceStatus::Playing;
        return;
    }
    if (v->clip == nullptr) return;
    v->position = 0;
    v->loopsDone = 0;
    v->status = VoiceStatus::Playing;
}

void AudioMixer::stopSample(AudioHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    // Only a playing voice can be paused, so a finished one is not turned into one that
    // resumeSample would revive.
    if (v != nullptr && v->status == VoiceStatus::Playing) v->status = VoiceStatus::Stopped;
}

void AudioMixer::resumeSample(AudioHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v != nullptr && v->status == VoiceStatus::Stopped) v->status = VoiceStatus::Playing;
}

void AudioMixer::endSample(AudioHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    if (v == nullptr) return;
    v->status = VoiceStatus::Done;
    v->position = 0;
    v->loopsDone = 0;
    v->currentBuffer = -1;
    // Discards queued sound by marking the buffers free; their memory stays for the next load to
    // replace.
    for (FeedBuffer& b : v->buffers) b.full = false;
}

VoiceStatus AudioMixer::sampleStatus(AudioHandle handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = voice(handle);
    return v == nullptr ? VoiceStatus::Free : v->status;
}

// A buffer being played still counts as full until its last frame is used, so it is not offered
// here. Handles that are not fed also give -1.
int32_t AudioMixer::sampleBufferReady(AudioHandle handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = voice(handle);
    if (v == nullptr || !v->fed) return -1;
    for (int32_t b = 0; b < 2; ++b) {
        if (!v->buffers[b].full) return b;
    }
    return -1;
}

bool AudioMixer::loadSampleBuffer(AudioHandle handle, int32_t buffer, const uint8_t* data, size_t bytes) {
    if (buffer < 0 || buffer > 1 || data == nullptr || bytes == 0) return false;
    FeedFormat format;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Voice* v = voice(handle);
        if (v == nullptr || !v->fed || v->buffers[buffer].full) return false;
        format = v->feed;
    }
    // Decoding happens outside the lock so the output never waits for it.
    std::vector<int16_t> pcm;
    // Rounds up to whole blocks: with 1024-byte blocks, 1500 bytes become 2048, the last 548 of
    // them zeros.
    size_t whole = (bytes + format.adpcmBlockBytes - 1) / format.adpcmBlockBytes * format.adpcmBlockBytes;
    std::vector<uint8_t> padded;
    const uint8_t* src = data;
    if (whole != bytes) {
        padded.assign(whole, 0);
        std::copy(data, data + bytes, padded.begin());
        src = padded.data();
    }
    if (!decodeImaAdpcm(src, whole, format.channels, format.adpcmBlockBytes, pcm) || pcm.empty()) return false;

    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = voice(handle);
    // Everything is checked again because the handle may have been released, set up anew or loaded
    // by another thread during decoding.
    if (v == nullptr || !v->fed || v->feed.channels != format.channels || v->buffers[buffer].full) return false;
    FeedBuffer& b = v->buffers[buffer];
    std::swap(b.pcm, pcm);  // the old samples go with the local, after the lock
    b.frames = b.pcm.size() / static_cast<size_t>(format.channels);
    b.full = true;
    // A count that only grows lets nextFullBuffer play buffers in load order, whichever index was
    // filled first.
    b.order = ++v->loads;
    // The first load therefore starts the sample without startSample, while a paused one stays
    // paused until resumed.
    if (v->status == VoiceStatus::Done) v->status = VoiceStatus::Playing;
    return true;
}

AudioHandle AudioMixer::openStream(const char* hostPath, WavError* error) {
    if (error != nullptr) *error = WavError::None;
    if (hostPath == nullptr) return 0;
    std::FILE* f = std::fopen(hostPath, "rb");
    if (f == nullptr) return 0;
    std::vector<uint8_t> bytes;
    bool readOk = std::fseek(f, 0, SEEK_END) == 0;
    long size = readOk ? std::ftell(f) : -1;
    // Rejects empty and oversized files before any memory is reserved for them.
    if (size > 0 && size <= MAX_STREAM_FILE_BYTES && std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<size_t>(size));
        readOk = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } else {
        readOk = false;
    }
    std::fclose(f);
    if (!readOk) return 0;
    std::shared_ptr<const PcmClip> clip = decodeWav(bytes.data(), bytes.size(), error);
    if (clip == nullptr) return 0;
    return openStreamClip(std::move(clip));
}

// The new stream is Done and silent until startStream. Gives 0 for a null or empty clip, or when
// no voice is free.
AudioHandle AudioMixer::openStreamClip(std::shared_ptr<const PcmClip> clip) {
    if (clip == nullptr || clip->frames() == 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    AudioHandle h = take(Kind::Stream);
    if (h != 0) voices_[h - 1].clip = std::move(clip);
    return h;
}

// render holds the mutex while it calls a pull function, so this waits for a call in progress;
// afterwards the producer's context is no longer used.
void AudioMixer::closeStream(AudioHandle handle) { releaseSample(handle); }

// The pull function runs with mutex_ held, and that mutex is not recursive, so it must not call
// back into this mixer.
AudioHandle AudioMixer::openPullStream(AudioPullFunction pull, void* context) {
    if (pull == nullptr) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    AudioHandle h = take(Kind::Pull);
    if (h != 0) {
        Voice& v = voices_[h - 1];
        v.pull = pull;
        v.pullContext = context;
        v.status = VoiceStatus::Playing;
    }
    return h;
}

void AudioMixer::mixPull(Voice& v, float* acc, size_t frames) {
    int16_t buffer[CHUNK_FRAMES * 2];
    // frames is at most CHUNK_FRAMES, which fits the buffer. A count above the request is cut
    // down; a short one leaves the rest silent and the voice playing.
    size_t got = std::min(v.pull(v.pullContext, buffer, frames), frames);
    for (size_t i = 0; i < got; ++i) {
        acc[2 * i] += static_cast<float>(buffer[2 * i]) * v.gainLeft;
        acc[2 * i + 1] += static_cast<float>(buffer[2 * i + 1]) * v.gainRight;
    }
}

void AudioMixer::pauseStream(AudioHandle handle, bool pause) {
    // Unpausing acts only on a paused stream; one that was never started or has finished stays
    // silent.
    if (pause) stopSample(handle);
    else resumeSample(handle);
}

// Each pass mixes one stretch of a clip or buffer, and the loop goes on until the chunk is full or
// the voice stops playing. Several short loops or buffers can thus fall within one chunk.
void AudioMixer::mixVoice(Voice& v, float* acc, size_t frames) {
    size_t done = 0;
    while (done < frames && v.status == VoiceStatus::Playing) {
        const int16_t* src = nullptr;
        size_t srcFrames = 0;
        int32_t channels = 0;
        int16_t after[2] = {0, 0};
        int32_t rate = v.rate;
        bool another = false;
        if (v.fed) {
            if (v.currentBuffer < 0) v.currentBuffer = nextFullBuffer(v, -1);
            // Only the status changes, so the sample stays set up and the next load starts it
            // again from the beginning of that buffer.
            if (v.currentBuffer < 0) {  // ran dry
                v.status = VoiceStatus::Done;
                v.position = 0;
                break;
            }
            const FeedBuffer& b = v.buffers[v.currentBuffer];
            src = b.pcm.data();
            srcFrames = b.frames;
            channels = v.feed.channels;
            int32_t next = nextFullBuffer(v, v.currentBuffer);
            if (next >= 0) {
                another = true;
                after[0] = v.buffers[next].pcm[0];
                after[1] = v.buffers[next].pcm[static_cast<size_t>(channels) - 1];
            }
        } else {
            src = v.clip->samples.data();
            srcFrames = v.clip->frames();
            channels = v.clip->channels;
            if (rate == 0) rate = v.clip->rate;
            // With loopCount 3, another holds while loopsDone is 0 or 1 and fails at 2, giving
            // three plays.
            another = v.loopCount == 0 || v.loopsDone + 1 < v.loopCount;
            if (another) {
                after[0] = src[0];
                after[1] = src[channels - 1];
            }
        }
        // With nothing to follow, the last frame is its own neighbour and the end holds its level
        // instead of sliding towards zero.
        if (!another) {
            const int16_t* last = src + (srcFrames - 1) * static_cast<size_t>(channels);
            after[0] = last[0];
            after[1] = last[channels - 1];
        }
        uint64_t step = stepFor(rate > 0 ? rate : MIX_RATE);
        if (channels == 1) {
            done += mixSpan<1>(src, srcFrames, after, v.position, step, v.gainLeft, v.gainRight, acc + 2 * done,
                               frames - done);
        } else {
            done += mixSpan<2>(src, srcFrames, after, v.position, step, v.gainLeft, v.gainRight, acc + 2 * done,
                               frames - done);
        }
        const uint64_t end = static_cast<uint64_t>(srcFrames) << 32;
        // Source frames are left, so the chunk is full and the loop condition ends the work.
        if (v.position < end) continue;
        // Keeps the excess so timing does not drift: with 100 frames and a step of 1.5, the
        // position reaches 100.5 and the next round starts at 0.5.
        v.position -= end;
        if (v.fed) {
            // Only now may the buffer be loaded again; until here its full flag kept
            // loadSampleBuffer from replacing samples in use.
            v.buffers[v.currentBuffer].full = false;
            v.currentBuffer = -1;
        } else if (!another) {
            v.status = VoiceStatus::Done;
            v.position = 0;
            v.loopsDone = 0;
        } else {
            ++v.loopsDone;
        }
    }
}

// Fills all of out, with zeros where nothing plays. Voices keep their positions between chunks and
// calls, so the sound runs on unbroken.
void AudioMixer::render(int16_t* out, size_t frames) {
    float acc[CHUNK_FRAMES * 2];
    std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        size_t n = std::min(frames, CHUNK_FRAMES);
        std::fill(acc, acc + 2 * n, 0.0f);
        for (Voice& v : voices_) {
            if (v.kind == Kind::Free || v.status != VoiceStatus::Playing) continue;
            if (v.kind == Kind::Pull) mixPull(v, acc, n);
            else mixVoice(v, acc, n);
        }
        // Clamping waits until all voices are summed, so loud voices that cancel each other out
        // are not clipped on the way.
        for (size_t i = 0; i < 2 * n; ++i) out[i] = toSample(acc[i]);
        out += 2 * n;
        frames -= n;
    }
}

// Has the AudioRenderFn signature, and its context must be the AudioMixer itself.
void AudioMixer::renderCallback(void* mixer, int16_t* out, size_t frames) {
    static_cast<AudioMixer*>(mixer)->render(out, frames);
}

void AudioMixer::reset() {
    // Holds the old voices on the heap and, being declared before the lock, frees them after it is
    // released.
    std::vector<Voice> old(MIXER_VOICES);
    std::lock_guard<std::mutex> lock(mutex_);
    for (int32_t i = 0; i < MIXER_VOICES; ++i) {
        old[static_cast<size_t>(i)] = std::move(voices_[i]);
        voices_[i] = Voice{};
    }
}

int32_t AudioMixer::handlesInUse() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int32_t n = 0;
    for (const Voice& v : voices_) n += v.kind != Kind::Free ? 1 : 0;
    return n;
}

}  // namespace platform
