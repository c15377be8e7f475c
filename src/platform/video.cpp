/*
 * Plays a video through FFmpeg: packets are demuxed, pictures decoded on demand and converted to
 * 16-bit pixels, and sound met on the way is resampled into a ring that readSound() empties.
 * Playback goes through frameDue(), decodeFrame(), copyFrame() and nextFrame(), where nextFrame()
 * moves just the number and decodeFrame() does the reading. Decoding runs forward, so going back
 * means reading again from the start. The working data sits in Video::State, built by openWith()
 * and dropped whole by close(). The ring has a lock, and the volume and the sound's pause flag are
 * atomic.
 */
#include "platform/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/audio_stream.h"
#include "platform/clock.h"

namespace platform {

namespace {

constexpr int IO_BUFFER_SIZE = 32768;
// Packets read while waiting for one frame before the stream counts as broken.
constexpr int MAX_PACKETS_PER_FRAME = 1 << 16;
// 1 << 22 is 4194304. It bounds the count a container states as well as countFrames(), and keeps
// frame numbers well inside int32_t.
constexpr int64_t MAX_FRAMES = 1 << 22;
// Preloading reads the whole file; nothing the game ships comes near this.
constexpr int64_t MAX_PRELOAD_BYTES = int64_t{1} << 30;
// Sound decoded ahead of the mixer; beyond this the oldest is dropped.
constexpr int32_t MAX_QUEUED_SOUND_SECONDS = 4;
// A video that falls this many frames behind its schedule (a stall, a
// breakpoint) starts a new schedule instead of racing to catch up.
constexpr int32_t MAX_FRAMES_BEHIND = 4;
// Blocks with a rate outside these two bounds are dropped by queueSound(), which also keeps its
// division away from zero.
constexpr int32_t MIN_SOUND_RATE = 1000;
constexpr int32_t MAX_SOUND_RATE = 384000;
constexpr int32_t DEFAULT_FRAMES_PER_SECOND = 15;
constexpr int32_t MAX_FRAMES_PER_SECOND = 240;

void quietFfmpegLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// The bytes the demuxer reads: an open file, or a copy in memory.
struct Source {
    // In memory mode file is null and position is the read offset; in file mode the stdio stream
    // keeps the offset and position stays 0.
    FILE* file = nullptr;
    int64_t fileSize = 0;
    std::vector<uint8_t> bytes;
    bool inMemory = false;
    size_t position = 0;

    ~Source() {
        if (file != nullptr) std::fclose(file);
    }
    int64_t size() const { return inMemory ? static_cast<int64_t>(bytes.size()) : fileSize; }
};

int readSource(void* opaque, uint8_t* buffer, int size) {
    auto* source = static_cast<Source*>(opaque);
    if (size <= 0) return 0;
    if (source->inMemory) {
        size_t left = source->bytes.size() - source->position;
        size_t n = std::min(left, static_cast<size_t>(size));
        // FFmpeg expects an error code at the end of the data, not a count of 0.
        if (n == 0) return AVERROR_EOF;
        std::memcpy(buffer, source->bytes.data() + source->position, n);
        source->position += n;
        return static_cast<int>(n);
    }
    size_t n = std::fread(buffer, 1, static_cast<size_t>(size), source->file);
    if (n == 0) return AVERROR_EOF;
    return static_cast<int>(n);
}

int64_t seekSource(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<Source*>(opaque);
    int64_t size = source->size();
    // A question about the total size, which must leave the read position alone.
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR:
        base = source->inMemory ? static_cast<int64_t>(source->position) : static_cast<int64_t>(ftello(source->file));
        break;
    case SEEK_END: base = size; break;
    default: return AVERROR(EINVAL);
    }
    // Bounding offset by the size first keeps base + offset from overflowing. In 1000 bytes,
    // SEEK_END with -100 gives 900. A target equal to the size is allowed; the next read then
    // reports the end.
    if (offset > size || offset < -size) return AVERROR(EINVAL);
    int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    if (source->inMemory) {
        source->position = static_cast<size_t>(target);
    } else if (fseeko(source->file, static_cast<off_t>(target), SEEK_SET) != 0) {
        return AVERROR(EIO);
    }
    return target;
}

// Demuxers that would open further files or URLs named inside the file
// (playlists, references) are not given the chance: a video is one file.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

bool sizeAllowed(int w, int h) { return w > 0 && h > 0 && w <= VIDEO_MAX_SIDE && h <= VIDEO_MAX_SIDE; }

// Keeps the top five bits of each channel and leaves bit 15 clear, which copyFrame() uses as its
// opaque mark. 255, 128, 8 gives 31 << 10 | 16 << 5 | 1 = 0x7E01.
uint16_t pack555(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
// Green has six bits here, so 255, 128, 8 gives 31 << 11 | 32 << 5 | 1 = 0xFC01.
uint16_t pack565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

AVCodecContext* openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) return nullptr;
    // One thread: frames come out in order with no extra delay, and the
    // game's videos are small enough to decode well within a frame.
    context->thread_count = 1;
    // A failure at either step frees the context, so the caller gets null or an opened decoder
    // that it then owns.
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

// Everything one open video owns. The destructor has to cope with a half-built State, because
// open() and openWith() drop it at whatever step failed.
struct Video::State {
    Source source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* soundCodec = nullptr;
    // -1 stands for no stream. Packet indexes start at 0, so a missing sound stream matches no
    // packet.
    int videoStream = -1;
    int soundStream = -1;
    enum AVCodecID videoCodecId = AV_CODEC_ID_NONE;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;     // the last frame that decoded
    AVFrame* incoming = nullptr;  // the decoder's output until it succeeds
    AVFrame* soundFrame = nullptr;

    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int32_t current = 0;  // the frame the player is on
    int32_t position = 0;  // frames the decoder has given since the file's start
    int32_t shown = 0;     // number of the frame held in `frame`; 0 none
    bool demuxEnded = false;
    bool skipSound = false;
    bool keepAlpha = false;

    int32_t rateNum = DEFAULT_FRAMES_PER_SECOND;
    int32_t rateDen = 1;
    // A millisecond reading of nowMs() in 32 bits, which can wrap; times are therefore compared
    // through their signed difference.
    uint32_t scheduleStart = 0;
    int64_t scheduled = 0;  // frames whose time was taken since scheduleStart
    bool isPaused = false;
    uint32_t pausedAt = 0;

    // Conversion of the decoded frame, kept until the next frame.
    SwsContext* scaler = nullptr;
    std::vector<uint16_t> converted;
    std::vector<uint8_t> opacity;  // per pixel, only when the alpha plane is kept
    std::vector<uint8_t> scratch;  // the converter's output rows
    // Together with convertedFormat this is the key of the cached picture. 0 matches no frame,
    // since shown counts from 1.
    int32_t convertedFrame = 0;
    int32_t convertedWidth = 0;
    int32_t convertedHeight = 0;
    uint32_t convertedFormat = 0;
    bool convertedOk = false;

    // Sound, resampled to the mixer's rate; the ring is shared with the
    // mixer's thread.
    SwrContext* resampler = nullptr;
    AVChannelLayout resamplerLayout{};
    int resamplerFormat = -1;
    int resamplerRate = 0;
    std::vector<int16_t> resampled;
    int32_t outRate = 44100;
    mutable std::mutex soundLock;
    std::vector<int16_t> ring;  // stereo frames
    // ringStart and ringCount count stereo frames, not samples; the sample index is twice the
    // frame index.
    size_t ringStart = 0;
    size_t ringCount = 0;
    // Atomic, because pullSound() reads both flags before it takes soundLock.
    std::atomic<int32_t> volume{VIDEO_FULL_VOLUME};
    std::atomic<bool> soundPaused{false};

    ~State() {
        // The demuxer goes first, as it points to io, and io is released after it. The source
        // member outlives this whole body.
        closeDemuxer();
        avcodec_free_context(&videoCodec);
        avcodec_free_context(&soundCodec);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_frame_free(&incoming);
        av_frame_free(&soundFrame);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        // FFmpeg may have replaced the buffer given to it in openDemuxer(), so the one io holds
        // now is freed. avio_context_free() does not free it.
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    void closeDemuxer() {
        // AVFMT_FLAG_CUSTOM_IO keeps this from closing io, which the next openDemuxer() uses
        // again.
        if (format != nullptr) avformat_close_input(&format);
    }

    bool openDemuxer(bool findStreamInfo) {
        closeDemuxer();
        // The first call builds io; later ones come from rewind() and move it back to byte 0.
        // Should that seek fail, format stays null, which countFrames() and receiveVideoFrame()
        // check for.
        if (io == nullptr) {
            auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_SIZE));
            if (buffer == nullptr) return false;
            io = avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, &source, readSource, nullptr, seekSource);
            if (io == nullptr) {
                av_free(buffer);
                return false;
            }
        } else if (avio_seek(io, 0, SEEK_SET) < 0) {
            return false;
        }
        format = avformat_alloc_context();
        if (format == nullptr) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->io_open = refuseNestedOpen;
        if (avformat_open_input(&format, "", nullptr, nullptr) < 0) {
            format = nullptr;  // freed by the failed open
            return false;
        }
        // Probing reads ahead to fill in sizes and rates. rewind() leaves it out and relies on
        // what the first open found.
        if (findStreamInfo && avformat_find_stream_info(format, nullptr) < 0) return false;
        demuxEnded = false;
        return true;
    }

    bool chooseStreams(uint32_t flags) {
        videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) return false;
        const AVStream* video = format->streams[videoStream];
        // A cover picture inside a sound file is not a video.
        if (video->disposition & AV_DISPOSITION_ATTACHED_PIC) return false;
        if (!sizeAllowed(video->codecpar->width, video->codecpar->height)) return false;
        width = video->codecpar->width;
        height = video->codecpar->height;
        videoCodecId = video->codecpar->codec_id;
        videoCodec = openDecoder(video);
        if (videoCodec == nullptr) return false;

        // The average rate is preferred, then the stream's base rate, then 15. Comparing products
        // holds the result between 1 and 240 frames a second: 30000/1001 stays, 1000/1 becomes
        // 240/1 and 1/2 becomes 1/1. Both parts end up positive, so dueTime() can divide by
        // rateNum.
        AVRational rate = video->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) rate = video->r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) rate = AVRational{DEFAULT_FRAMES_PER_SECOND, 1};
        if (static_cast<int64_t>(rate.num) > static_cast<int64_t>(rate.den) * MAX_FRAMES_PER_SECOND) {
            rate = AVRational{MAX_FRAMES_PER_SECOND, 1};
        } else if (rate.num < rate.den) {
            rate = AVRational{1, 1};
        }
        rateNum = rate.num;
        rateDen = rate.den;

        if ((flags & VIDEO_NO_SOUND) == 0) {
            soundStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
            if (soundStream >= 0) {
                soundCodec = openDecoder(format->streams[soundStream]);
                // Sound without a usable decoder does not fail the open; the video plays silent.
                if (soundCodec == nullptr) soundStream = -1;
            }
        }
        return true;
    }

    // Reads the file again from its start: the only way back that gives
    // frame 1 next for every container and codec.
    bool rewind() {
        if (!openDemuxer(false)) return false;
        // The kept index is used on a freshly opened demuxer, so it is checked against the codec
        // that the open decoder was made for.
        if (videoStream >= static_cast<int>(format->nb_streams) ||
            format->streams[videoStream]->codecpar->codec_id != videoCodecId) {
            return false;
        }
        // The decoders outlive the demuxer. Flushing drops what they hold from the old position
        // and lets one that was told of the end take packets again.
        avcodec_flush_buffers(videoCodec);
        if (soundCodec != nullptr) avcodec_flush_buffers(soundCodec);
        // shown is left alone, because frame still holds the old picture; the two numbers differ
        // until the next frame decodes.
        position = 0;
        return true;
    }

    int64_t countFrames() {
        int64_t count = 0;
        if (format == nullptr) return 0;
        // Takes one packet as one frame, without decoding. The demuxer is used up afterwards, so
        // openWith() rewinds.
        while (count < MAX_FRAMES && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == videoStream) ++count;
            av_packet_unref(packet);
        }
        return count;
    }

    bool receiveVideoFrame() {
        if (format == nullptr) return false;  // a rewind that failed
        for (int packets = 0; packets < MAX_PACKETS_PER_FRAME;) {
            // The decoder is asked first and fed when it answers EAGAIN, so frames it already
            // holds come out before more is read. Another error, or EAGAIN after the end was
            // signalled, means there is no frame.
            int r = avcodec_receive_frame(videoCodec, incoming);
            if (r == 0) {
                // Replaced after success and not before, so a failed decode leaves the last good
                // picture for copyFrame().
                av_frame_unref(frame);
                av_frame_move_ref(frame, incoming);
                shown = ++position;
                if (position == frameCount) drainSound();
                return true;
            }
            if (r != AVERROR(EAGAIN) || demuxEnded) return false;
            if (av_read_frame(format, packet) < 0) {
                demuxEnded = true;
                // A null packet tells the decoder to give out the frames it still holds; the next
                // rounds of the loop collect them.
                avcodec_send_packet(videoCodec, nullptr);
                continue;
            }
            ++packets;
            if (packet->stream_index == videoStream) {
                // A damaged packet is dropped; the decoder goes on with the next.
                avcodec_send_packet(videoCodec, packet);
            } else if (packet->stream_index == soundStream) {
                decodeSound(packet);
            }
            av_packet_unref(packet);
        }
        return false;
    }

    // With the last frame out, the sound that follows it in the file is
    // read too, so that a held video's sound plays to its end and a loop
    // has no gap.
    void drainSound() {
        // During a seek skipSound is set, and the rest of the file stays unread.
        if (soundCodec == nullptr || demuxEnded || skipSound) return;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == soundStream) decodeSound(packet);
            av_packet_unref(packet);
        }
        demuxEnded = true;
        avcodec_send_packet(soundCodec, nullptr);
        while (avcodec_receive_frame(soundCodec, soundFrame) == 0) {
            queueSound(soundFrame);
            av_frame_unref(soundFrame);
        }
    }

    bool advanceTo(int32_t number) {
        // The picture is reused if it is also the decoder's latest, since shown can name an older
        // frame after a rewind. At position 5, a request for 7 decodes two more frames, while one
        // for 3 rewinds and decodes three.
        if (number == shown && shown == position) return true;
        if (number <= position && !rewind()) return false;
        while (position < number) {
            if (!receiveVideoFrame()) return false;
        }
        return true;
    }

    // After a frame would not decode: a file that ends before the frames it
    // announced is as long as what decoded; otherwise (it can no longer be
    // read) the frame that is there stays current.
    void settleAfterFailure() {
        // With 100 frames announced, 90 decoded and current at 91, frameCount becomes 90 and
        // current goes back to 90. A null format means that a rewind failed, which says nothing
        // about the length.
        if (position > 0 && position < current && format != nullptr) frameCount = position;
        if (shown > 0) current = std::min(shown, frameCount);
        current = std::clamp(current, 1, std::max(frameCount, 1));
    }

    void decodeSound(const AVPacket* soundPacket) {
        if (avcodec_send_packet(soundCodec, soundPacket) < 0) return;
        while (avcodec_receive_frame(soundCodec, soundFrame) == 0) {
            // Packets passed in a seek are still decoded, so that the codec's state follows the
            // file, but their samples are thrown away.
            if (!skipSound) queueSound(soundFrame);
            av_frame_unref(soundFrame);
        }
    }

    bool prepareResampler(const AVFrame* in) {
        AVChannelLayout layout{};
        // A layout that names no speakers or fails the check is replaced by the default one for
        // its channel count.
        if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&in->ch_layout) == 0) {
            av_channel_layout_default(&layout, in->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&layout, &in->ch_layout) < 0) {
            return false;
        }
        bool same = resampler != nullptr && resamplerFormat == in->format && resamplerRate == in->sample_rate &&
                    av_channel_layout_compare(&layout, &resamplerLayout) == 0;
        if (same) {
            av_channel_layout_uninit(&layout);
            return true;
        }
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        // This hands the layout over to the State, which releases it on the next change of format
        // or in its destructor. The local copy must not be released after this.
        resamplerLayout = layout;
        resamplerFormat = in->format;
        resamplerRate = in->sample_rate;
        // Mono stays mono through the resampler and is doubled afterwards,
        // so it is heard at its own level on both sides (a mono-to-stereo
        // remix would take it 3 dB down).
        AVChannelLayout out{};
        av_channel_layout_default(&out, resamplerLayout.nb_channels == 1 ? 1 : 2);
        if (swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, outRate, &resamplerLayout,
                                static_cast<AVSampleFormat>(in->format), in->sample_rate, 0, nullptr) < 0) {
            return false;
        }
        if (swr_init(resampler) < 0) {
            // Left null, so that the next block builds a new resampler instead of using one that
            // was not initialised.
            swr_free(&resampler);
            return false;
        }
        return true;
    }

    void queueSound(const AVFrame* in) {
        if (in->nb_samples <= 0 || in->sample_rate < MIN_SOUND_RATE || in->sample_rate > MAX_SOUND_RATE ||
            in->ch_layout.nb_channels < 1 || in->ch_layout.nb_channels > 16) {
            return;
        }
        // A block longer than all the sound we keep is damage, not sound.
        int64_t length = static_cast<int64_t>(in->nb_samples) * outRate / in->sample_rate;
        // Both sides count frames at the output rate: 1024 samples at 22050 Hz become 2048 at
        // 44100, against a ring of 4 * 44100 = 176400.
        if (length > static_cast<int64_t>(ring.size() / 2)) return;
        if (!prepareResampler(in)) return;
        int room = swr_get_out_samples(resampler, in->nb_samples);
        if (room <= 0) return;
        // Two samples for each frame even for mono, which is widened in place below.
        resampled.resize(static_cast<size_t>(room) * 2);
        auto* out = reinterpret_cast<uint8_t*>(resampled.data());
        // extended_data, unlike data, also reaches the planes of planar sound with more than eight
        // channels.
        int got = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(in->extended_data), in->nb_samples);
        if (got <= 0) return;
        if (resamplerLayout.nb_channels == 1) {
            // Runs from the back so that no sample is overwritten before it is read. Of three
            // samples, the last goes to 5 and 4, the middle one to 3 and 2, the first to 1 and 0.
            for (int i = got - 1; i >= 0; --i) {
                resampled[static_cast<size_t>(i) * 2 + 1] = resampled[static_cast<size_t>(i)];
                resampled[static_cast<size_t>(i) * 2] = resampled[static_cast<size_t>(i)];
            }
        }
        pushSound(resampled.data(), static_cast<size_t>(got));
    }

    void pushSound(const int16_t* stereo, size_t frames) {
        std::lock_guard<std::mutex> lock(soundLock);
        size_t capacity = ring.size() / 2;
        if (capacity == 0) return;
        for (size_t i = 0; i < frames; ++i) {
            if (ringCount == capacity) {  // drop the oldest
                ringStart = (ringStart + 1) % capacity;
                --ringCount;
            }
            // With capacity 4, start 3 and count 2 the next slot is 5 % 4 = 1. A full ring has
            // given up a frame by now, so the slot is free.
            size_t at = (ringStart + ringCount) % capacity;
            ring[at * 2] = stereo[i * 2];
            ring[at * 2 + 1] = stereo[i * 2 + 1];
            ++ringCount;
        }
    }

    void clearSound() {
        std::lock_guard<std::mutex> lock(soundLock);
        ringStart = 0;
        ringCount = 0;
    }

    size_t pullSound(int16_t* out, size_t frames) {
        if (soundPaused.load()) return 0;
        int32_t gain = volume.load();
        std::lock_guard<std::mutex> lock(soundLock);
        size_t capacity = ring.size() / 2;
        // The result can be shorter than asked, down to nothing, and the return value says how
        // much of out was written. With an empty ring n is 0 and the modulo by capacity is not
        // reached.
        size_t n = std::min(frames, ringCount);
        for (size_t i = 0; i < n; ++i) {
            size_t at = (ringStart + i) % capacity;
            for (int c = 0; c < 2; ++c) {
                // Multiplied in 32 bits before dividing. VIDEO_FULL_VOLUME gives the sample back
                // unchanged, and setVolume() allows no higher gain, so the result fits int16_t.
                out[i * 2 + c] = static_cast<int16_t>((static_cast<int32_t>(ring[at * 2 + c]) * gain) / VIDEO_FULL_VOLUME);
            }
        }
        if (n > 0) {
            ringStart = (ringStart + n) % capacity;
            ringCount -= n;
        }
        return n;
    }

    // Rounded up, so that no frame is shown before its time.
    uint32_t dueTime() const {
        // Counted from the schedule's start and not from the last frame, so that rounding does not
        // add up. At 15 frames a second, 1 scheduled frame gives 1014 / 15 = 67 ms and 3 give 3014
        // / 15 = 200 ms.
        int64_t offset = (scheduled * 1000 * rateDen + rateNum - 1) / rateNum;
        return scheduleStart + static_cast<uint32_t>(offset);
    }

    void takeFrameTime() {
        uint32_t now = nowMs();
        ++scheduled;
        int64_t interval = int64_t{1000} * rateDen / rateNum;
        // scheduled has already moved on, so dueTime() is that of the following frame. At 15
        // frames a second interval is 66, and being more than 264 ms past that time restarts the
        // schedule, with the following frame due one interval from now.
        if (static_cast<int32_t>(now - dueTime()) > MAX_FRAMES_BEHIND * interval) {
            scheduleStart = now;
            scheduled = 1;
        }
    }

    // Converts the decoded frame into `converted` (and `opacity`) in 5-5-5
    // or 5-6-5; kept until another frame or format is asked for.
    bool convert(uint32_t pixelFormat) {
        if (shown == 0) return false;
        // A failed conversion is remembered too, through convertedOk, and is not tried again on
        // the next copy of the same frame.
        if (convertedFrame == shown && convertedFormat == pixelFormat) return convertedOk;
        convertedFrame = shown;
        convertedFormat = pixelFormat;
        convertedOk = false;
        int w = frame->width;
        int h = frame->height;
        // A stream can change size on the way, so the frame's own size counts here, not the width
        // and height found at opening.
        if (!sizeAllowed(w, h)) return false;
        auto source = static_cast<AVPixelFormat>(frame->format);
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
        if (descriptor == nullptr) return false;
        bool withAlpha = keepAlpha && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
        // Kept alpha goes through 32-bit BGRA, as neither 16-bit format has room for it. The loop
        // below then packs the colours and splits the alpha off.
        AVPixelFormat target = withAlpha ? AV_PIX_FMT_BGRA
                                         : (pixelFormat == VIDEO_PIXELS_565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE);
        // Returns the same scaler while sizes and formats stay the same, and otherwise frees it
        // and makes another, so the old pointer must not be used after this.
        scaler = sws_getCachedContext(scaler, w, h, source, w, h, target, SWS_POINT, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return false;
        if (frame->color_range == AVCOL_RANGE_JPEG && (descriptor->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
            int* inverse = nullptr;
            int* table = nullptr;
            int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
            if (sws_getColorspaceDetails(scaler, &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                         &saturation) >= 0) {
                // The 1 marks the source as full range. Read as limited range, its darkest and
                // brightest values would be clipped.
                sws_setColorspaceDetails(scaler, inverse, 1, table, dstRange, brightness, contrast, saturation);
            }
        }
        // Rows padded so that the converter's wide stores stay inside.
        int bytesPerPixel = withAlpha ? 4 : 2;
        // Rounds up to a multiple of 64: a row of 100 pixels at 2 bytes gives (200 + 63) & ~63 =
        // 256. The 64 bytes added to total give the last row some slack too.
        int lineSize = (w * bytesPerPixel + 63) & ~63;
        uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
        int lineSizes[4] = {lineSize, 0, 0, 0};
        size_t total = static_cast<size_t>(lineSize) * static_cast<size_t>(h) + 64;
        std::vector<uint8_t>& raw = scratch;
        raw.resize(total);
        planes[0] = raw.data();
        if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, lineSizes) != h) return false;

        size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        converted.resize(pixels);
        if (withAlpha) {
            opacity.resize(pixels);
            for (int yy = 0; yy < h; ++yy) {
                const uint8_t* in = raw.data() + static_cast<size_t>(yy) * static_cast<size_t>(lineSize);
                uint16_t* out = converted.data() + static_cast<size_t>(yy) * static_cast<size_t>(w);
                uint8_t* alpha = opacity.data() + static_cast<size_t>(yy) * static_cast<size_t>(w);
                for (int xx = 0; xx < w; ++xx, in += 4) {
                    out[xx] = pixelFormat == VIDEO_PIXELS_565 ? pack565(in[2], in[1], in[0]) : pack555(in[2], in[1], in[0]);
                    alpha[xx] = in[3];
                }
            }
        } else {
            // copyFrame() takes an empty opacity to mean that the whole picture is opaque.
            opacity.clear();
            for (int yy = 0; yy < h; ++yy) {
                std::memcpy(converted.data() + static_cast<size_t>(yy) * static_cast<size_t>(w),
                            raw.data() + static_cast<size_t>(yy) * static_cast<size_t>(lineSize),
                            static_cast<size_t>(w) * 2);
            }
        }
        convertedWidth = w;
        convertedHeight = h;
        convertedOk = true;
        return true;
    }
};

Video::Video() = default;
Video::~Video() { close(); }

bool Video::open(const std::string& path, uint32_t flags) {
    // Closing first means that a failed open leaves no video at all, not the previous one.
    close();
    struct stat info {};
    // Checked before fopen(), because opening a pipe could block; folders and devices are refused
    // as well.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    auto state = std::make_unique<State>();
    Source& source = state->source;
    source.file = std::fopen(path.c_str(), "rb");
    if (source.file == nullptr) return false;
    source.fileSize = static_cast<int64_t>(info.st_size);
    if (flags & VIDEO_PRELOAD) {
        if (source.fileSize > MAX_PRELOAD_BYTES) return false;
        source.bytes.resize(static_cast<size_t>(source.fileSize));
        if (!source.bytes.empty() && std::fread(source.bytes.data(), 1, source.bytes.size(), source.file) != source.bytes.size()) {
            return false;
        }
        std::fclose(source.file);
        source.file = nullptr;
        source.inMemory = true;
    }
    return openWith(std::move(state), flags);
}

bool Video::openMemory(const uint8_t* data, size_t size, uint32_t flags) {
    close();
    auto state = std::make_unique<State>();
    // The bytes are copied, so the caller need not keep data after the call.
    if (size > 0 && data != nullptr) state->source.bytes.assign(data, data + size);
    state->source.inMemory = true;
    return openWith(std::move(state), flags);
}

// Takes over the prepared State and finishes it. state_ is set in the last step, so an earlier
// return destroys the State and leaves the Video closed.
bool Video::openWith(std::unique_ptr<State> state, uint32_t flags) {
    quietFfmpegLogs();
    State& s = *state;
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    s.incoming = av_frame_alloc();
    s.soundFrame = av_frame_alloc();
    if (s.packet == nullptr || s.frame == nullptr || s.incoming == nullptr || s.soundFrame == nullptr) return false;
    if (!s.openDemuxer(true) || !s.chooseStreams(flags)) return false;

    int64_t stated = s.format->streams[s.videoStream]->nb_frames;
    // When the container gives no usable count, the packets are counted, which uses up the demuxer
    // and makes the rewind necessary.
    if (stated <= 0 || stated > MAX_FRAMES) {
        stated = s.countFrames();
        if (!s.rewind()) return false;
    }
    if (stated <= 0) return false;
    s.frameCount = static_cast<int32_t>(stated);

    if (s.soundCodec != nullptr) {
        int32_t rate = mixerRate();
        s.outRate = rate > 0 ? rate : 44100;
        // At 44100 Hz this is 44100 * 4 * 2 = 352800 samples. The ring must have its size before
        // the first receiveVideoFrame(), which already queues sound that lies ahead of the first
        // picture.
        s.ring.assign(static_cast<size_t>(s.outRate) * MAX_QUEUED_SOUND_SECONDS * 2, 0);
    }
    // The first frame must decode, or the file is not a video we can show.
    if (!s.receiveVideoFrame()) return false;
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(s.frame->format));
    // Decided from a decoded frame, whose pixel format is what convert() will meet. Without an
    // alpha plane VIDEO_ALPHA has no effect.
    s.keepAlpha = (flags & VIDEO_ALPHA) != 0 && descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    s.current = 1;
    s.scheduleStart = nowMs();
    // With nothing scheduled dueTime() equals scheduleStart, so frame 1 is due at once.
    s.scheduled = 0;
    state_ = std::move(state);
    return true;
}

void Video::close() { state_.reset(); }
bool Video::isOpen() const { return state_ != nullptr; }
int32_t Video::width() const { return state_ ? state_->width : 0; }
int32_t Video::height() const { return state_ ? state_->height : 0; }
int32_t Video::frameCount() const { return state_ ? state_->frameCount : 0; }
int32_t Video::frameNumber() const { return state_ ? state_->current : 0; }
int32_t Video::frameRateNumerator() const { return state_ ? state_->rateNum : 0; }
// 1 while closed, so that a rate worked out from the two parts is 0 and not a division by zero.
int32_t Video::frameRateDenominator() const { return state_ ? state_->rateDen : 1; }
bool Video::hasSound() const { return state_ && state_->soundCodec != nullptr; }
bool Video::hasAlpha() const { return state_ && state_->keepAlpha; }

bool Video::frameDue() const {
    if (!state_ || state_->isPaused) return false;
    // The signed difference stays right across a wrap of the counter while the two times are less
    // than about 24 days apart.
    return static_cast<int32_t>(nowMs() - state_->dueTime()) >= 0;
}

bool Video::decodeFrame() {
    if (!state_) return false;
    State& s = *state_;
    // The time is taken even when decoding then fails, so a damaged spot does not upset the pace.
    s.takeFrameTime();
    if (s.advanceTo(s.current)) return true;
    s.settleAfterFailure();
    return false;
}

void Video::nextFrame() {
    if (!state_) return;
    State& s = *state_;
    // Goes from the last frame to 1; any rewind this needs happens in the next decodeFrame().
    s.current = s.current >= s.frameCount ? 1 : s.current + 1;
}

bool Video::gotoFrame(int32_t frame) {
    if (!state_) return false;
    State& s = *state_;
    frame = std::clamp(frame, 1, s.frameCount);
    // Sound still queued from the old place would otherwise be heard at the new one.
    if (frame != s.current) s.clearSound();
    s.current = frame;
    // Keeps the sound of the frames passed on the way out of the ring. It has to be cleared again
    // after advanceTo(), or playback would go on silent.
    s.skipSound = true;
    bool ok = s.advanceTo(frame);
    s.skipSound = false;
    if (!ok) s.settleAfterFailure();
    return ok;
}

bool Video::copyFrame(uint16_t* pixels, int32_t pitchBytes, int32_t surfaceWidth, int32_t surfaceHeight, int32_t x,
                      int32_t y, uint32_t layout) const {
    if (!state_ || pixels == nullptr || surfaceWidth <= 0 || surfaceHeight <= 0) return false;
    // The pitch is halved below to step in pixels, so it must be even and hold a full row; a
    // negative one fails here too.
    if (pitchBytes < surfaceWidth * 2 || (pitchBytes & 1) != 0) return false;
    uint32_t base = layout & 0xFFFF;
    if (base != VIDEO_PIXELS_555 && base != VIDEO_PIXELS_565 && base != VIDEO_PIXELS_1555) return false;
    State& s = *state_;
    // Fills the cache in State although this method is const, so two threads must not copy at the
    // same time.
    if (!s.convert(base == VIDEO_PIXELS_565 ? VIDEO_PIXELS_565 : VIDEO_PIXELS_555)) return false;

    // fx and fy skip what is cut off at the left and top; dx and dy place the rest. A picture 100
    // wide at x -10 gives fx 10, dx 0 and w 90; at x 300 on a surface 320 wide it gives fx 0, dx
    // 300 and w 20. In 64 bits even the lowest int32_t can be negated.
    int64_t fx = std::max<int64_t>(0, -static_cast<int64_t>(x));
    int64_t fy = std::max<int64_t>(0, -static_cast<int64_t>(y));
    int64_t dx = std::max<int64_t>(0, x);
    int64_t dy = std::max<int64_t>(0, y);
    int64_t w = std::min<int64_t>(s.convertedWidth - fx, surfaceWidth - dx);
    int64_t h = std::min<int64_t>(s.convertedHeight - fy, surfaceHeight - dy);
    if (w <= 0 || h <= 0) return false;

    // Without opacity nothing is transparent, so the wish to skip is dropped and, unless pixels
    // are marked, rows are copied whole.
    bool skip = (layout & VIDEO_COPY_SKIP_TRANSPARENT) != 0 && !s.opacity.empty();
    bool marked = base == VIDEO_PIXELS_1555;
    size_t pitch = static_cast<size_t>(pitchBytes) / 2;
    for (int64_t row = 0; row < h; ++row) {
        size_t from = static_cast<size_t>(fy + row) * static_cast<size_t>(s.convertedWidth) + static_cast<size_t>(fx);
        const uint16_t* in = s.converted.data() + from;
        const uint8_t* alpha = s.opacity.empty() ? nullptr : s.opacity.data() + from;
        uint16_t* out = pixels + static_cast<size_t>(dy + row) * pitch + static_cast<size_t>(dx);
        if (!skip && !marked) {
            std::memcpy(out, in, static_cast<size_t>(w) * 2);
            continue;
        }
        if (alpha == nullptr) {  // every pixel opaque: a plain loop the compiler widens
            for (int64_t i = 0; i < w; ++i) out[i] = static_cast<uint16_t>(in[i] | 0x8000);
            continue;
        }
        for (int64_t i = 0; i < w; ++i) {
            // Alpha of 128 and more counts as opaque. Skipped pixels keep what the surface had;
            // unskipped transparent ones in 1555 are written with bit 15 clear.
            bool opaque = alpha == nullptr || alpha[i] >= 128;
            if (!opaque && skip) continue;
            uint16_t p = in[i];
            if (marked) p = static_cast<uint16_t>(opaque ? (p | 0x8000) : (p & 0x7FFF));
            out[i] = p;
        }
    }
    return true;
}

void Video::setVolume(int32_t volume) {
    if (state_) state_->volume.store(std::clamp(volume, 0, VIDEO_FULL_VOLUME));
}

int32_t Video::volume() const { return state_ ? state_->volume.load() : 0; }

void Video::pause(bool paused) {
    if (!state_) return;
    State& s = *state_;
    if (paused == s.isPaused) return;
    uint32_t now = nowMs();
    if (paused) {
        s.pausedAt = now;
    } else {
        // Moves the schedule on by the length of the pause: paused at 5000 and resumed at 8000, it
        // shifts by 3000, so the pause does not count as lateness.
        s.scheduleStart += now - s.pausedAt;
    }
    s.isPaused = paused;
    s.soundPaused.store(paused);
}

bool Video::paused() const { return state_ && state_->isPaused; }

size_t Video::readSound(int16_t* stereo, size_t frames) {
    // The ring has a lock but state_ has none, so open() and close() must not run while another
    // thread is in here.
    if (!state_ || stereo == nullptr || state_->ring.empty()) return 0;
    return state_->pullSound(stereo, frames);
}

int32_t Video::soundRate() const { return state_ ? state_->outRate : 0; }

size_t Video::soundQueued() const {
    if (!state_) return 0;
    std::lock_guard<std::mutex> lock(state_->soundLock);
    return state_->ringCount;
}

bool videoDecodersForBinkAvailable() {
    // Needs the container reader, the picture decoder and at least one of the two sound decoders.
    return av_find_input_format("bink") != nullptr && avcodec_find_decoder(AV_CODEC_ID_BINKVIDEO) != nullptr &&
           (avcodec_find_decoder(AV_CODEC_ID_BINKAUDIO_RDFT) != nullptr ||
            avcodec_find_decoder(AV_CODEC_ID_BINKAUDIO_DCT) != nullptr);
}

}  // namespace platform
