/*
 * Encodes a generated clip in memory with the FFmpeg libraries and returns the container's bytes,
 * or saves them to a path. Pictures come from testVideoColour, and the 555 and 565 functions
 * derive from the same source, so a test can compute the pixel it expects at a given frame and
 * position. Writer opens the streams, writes the header, then alternates each picture with the
 * stretch of tone that belongs to it, drains the encoders and writes the trailer. A failure at any
 * of these steps ends in an empty byte vector.
 */
#include "support/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <fstream>

namespace support {

namespace {

// A seekable in-memory file for the muxer.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // Where the next write goes. It may lie past the end after a seek; the next write then grows
    // the vector and the gap reads as zeros.
    size_t position = 0;
};

// Overwrites in place when the muxer has seeked back, for example to fill in a size, and grows the
// file only when the write passes its end.
int writeMemory(void* opaque, uint8_t* buffer, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    size_t end = file->position + static_cast<size_t>(size);
    if (end > file->bytes.size()) file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, buffer, static_cast<size_t>(size));
    file->position = end;
    return size;
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(opaque);
    // This request asks for the file's size and must leave the position alone.
    if (whence & AVSEEK_SIZE) return static_cast<int64_t>(file->bytes.size());
    // The force bit may be combined with the origin and would defeat the comparisons below.
    whence &= ~AVSEEK_FORCE;
    int64_t base = whence == SEEK_CUR ? static_cast<int64_t>(file->position)
                   : whence == SEEK_END ? static_cast<int64_t>(file->bytes.size())
                                        : 0;
    int64_t target = base + offset;
    // A target before the start is refused with the position unchanged.
    if (target < 0) return -1;
    file->position = static_cast<size_t>(target);
    return target;
}

// Makes one clip per object: write() fills the members without releasing earlier ones. They all
// start out null, so the destructor can clean up after a failure at any step.
class Writer {
public:
    explicit Writer(const TestVideo& clip) : wanted_(clip) {}
    ~Writer() {
        avcodec_free_context(&video_);
        avcodec_free_context(&sound_);
        av_frame_free(&picture_);
        av_frame_free(&samples_);
        av_packet_free(&packet_);
        sws_freeContext(toYuv_);
        if (format_ != nullptr) avformat_free_context(format_);
        // The buffer is taken from the context, since the library may have replaced the one it was
        // given. Neither avformat_free_context nor avio_context_free releases it.
        if (io_ != nullptr) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    bool write(std::vector<uint8_t>& out) {
        if (avformat_alloc_output_context2(&format_, nullptr, wanted_.container.c_str(), nullptr) < 0) return false;
        auto* buffer = static_cast<unsigned char*>(av_malloc(65536));
        // The 1 makes the context writable, and &file_ comes back as the opaque pointer of the two
        // callbacks.
        io_ = avio_alloc_context(buffer, 65536, 1, &file_, nullptr, writeMemory, seekMemory);
        if (io_ == nullptr) return false;
        format_->pb = io_;
        packet_ = av_packet_alloc();
        // Both streams have to be in place before the header is written. A soundRate of 0 or less
        // leaves sound_ null, which the later steps take as "no sound".
        if (!openVideo() || (wanted_.soundRate > 0 && !openSound())) return false;
        if (avformat_write_header(format_, nullptr) < 0) return false;

        int64_t soundWritten = 0;
        for (int32_t n = 1; n <= wanted_.frames; ++n) {
            if (!fillPicture(n) || !encode(video_, picture_, videoStream_)) return false;
            if (sound_ != nullptr) {
                // Computed from the start of the clip, not per frame, so that rounding does not
                // add up. At 22050 Hz and 12 frames a second the first frame gets 1837 samples and
                // the second 1838, together exactly 3675.
                int64_t until = static_cast<int64_t>(n) * wanted_.soundRate / wanted_.framesPerSecond;
                if (!writeTone(soundWritten, until)) return false;
                soundWritten = until;
            }
        }
        // A null frame makes the encoder hand out the packets it still holds back. This has to
        // happen before the trailer closes the file.
        if (!encode(video_, nullptr, videoStream_)) return false;
        if (sound_ != nullptr && !encode(sound_, nullptr, soundStream_)) return false;
        if (av_write_trailer(format_) < 0) return false;
        // Pushes what is still in the I/O buffer into file_ before its bytes are moved out.
        avio_flush(io_);
        out = std::move(file_.bytes);
        return true;
    }

private:
    AVPixelFormat codedFormat() const {
        if (wanted_.yuv) return AV_PIX_FMT_YUV420P;
        // Both formats are defined on native 32-bit words, so the 0xAARRGGBB values can be stored
        // as they are on either byte order.
        return wanted_.alpha ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_0RGB32;
    }

    bool openVideo() {
        const AVCodec* codec = avcodec_find_encoder_by_name(wanted_.codec.c_str());
        if (codec == nullptr) return false;
        AVStream* stream = avformat_new_stream(format_, nullptr);
        video_ = avcodec_alloc_context3(codec);
        if (stream == nullptr || video_ == nullptr) return false;
        video_->width = wanted_.width;
        video_->height = wanted_.height;
        video_->pix_fmt = codedFormat();
        video_->time_base = AVRational{1, wanted_.framesPerSecond};
        video_->framerate = AVRational{wanted_.framesPerSecond, 1};
        video_->gop_size = 12;
        video_->thread_count = 1;
        // Some containers keep the codec's headers in the file header. The encoder must know
        // before it is opened.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video_, codec, nullptr) < 0) return false;
        // Copied after opening, because the encoder may set up its extra data only then.
        if (avcodec_parameters_from_context(stream->codecpar, video_) < 0) return false;
        // Only a proposal: the muxer may pick another time base when it writes the header, so
        // encode() rescales.
        stream->time_base = video_->time_base;
        stream->avg_frame_rate = video_->framerate;
        videoStream_ = stream->index;
        picture_ = av_frame_alloc();
        if (picture_ == nullptr) return false;
        picture_->format = video_->pix_fmt;
        picture_->width = wanted_.width;
        picture_->height = wanted_.height;
        return av_frame_get_buffer(picture_, 0) >= 0;
    }

    bool openSound() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (codec == nullptr) return false;
        AVStream* stream = avformat_new_stream(format_, nullptr);
        sound_ = avcodec_alloc_context3(codec);
        if (stream == nullptr || sound_ == nullptr) return false;
        sound_->sample_fmt = AV_SAMPLE_FMT_S16;
        sound_->sample_rate = wanted_.soundRate;
        av_channel_layout_default(&sound_->ch_layout, wanted_.soundChannels);
        sound_->time_base = AVRational{1, wanted_.soundRate};
        if (avcodec_open2(sound_, codec, nullptr) < 0) return false;
        if (avcodec_parameters_from_context(stream->codecpar, sound_) < 0) return false;
        stream->time_base = sound_->time_base;
        soundStream_ = stream->index;
        samples_ = av_frame_alloc();
        // Left without a buffer here, since the number of samples varies from frame to frame;
        // writeTone allocates it.
        return samples_ != nullptr;
    }

    bool fillPicture(int32_t n) {
        // The encoder may still hold a reference to the last picture. This gives the frame its own
        // buffer in that case, so the pixels can be overwritten.
        if (av_frame_make_writable(picture_) < 0) return false;
        // Frames count from 1 but time stamps from 0, in units of one frame.
        picture_->pts = n - 1;
        if (!wanted_.yuv) {
            for (int32_t y = 0; y < wanted_.height; ++y) {
                // Rows are stepped by linesize, which may be larger than width * 4 because of
                // alignment.
                auto* row = reinterpret_cast<uint32_t*>(picture_->data[0] + static_cast<ptrdiff_t>(y) * picture_->linesize[0]);
                for (int32_t x = 0; x < wanted_.width; ++x) row[x] = testVideoColour(wanted_, n, x, y);
            }
            return true;
        }
        std::vector<uint32_t> rgb(static_cast<size_t>(wanted_.width) * static_cast<size_t>(wanted_.height));
        for (int32_t y = 0; y < wanted_.height; ++y)
            for (int32_t x = 0; x < wanted_.width; ++x)
                rgb[static_cast<size_t>(y) * static_cast<size_t>(wanted_.width) + static_cast<size_t>(x)] =
                    testVideoColour(wanted_, n, x, y);
        // The converter is kept in the member and reused while the size and formats stay the same.
        toYuv_ = sws_getCachedContext(toYuv_, wanted_.width, wanted_.height, AV_PIX_FMT_RGB32, wanted_.width, wanted_.height,
                                      AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        if (toYuv_ == nullptr) return false;
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(rgb.data())};
        int lines[1] = {wanted_.width * 4};
        return sws_scale(toYuv_, planes, lines, 0, wanted_.height, picture_->data, picture_->linesize) == wanted_.height;
    }

    bool writeTone(int64_t from, int64_t until) {
        int count = static_cast<int>(until - from);
        // With more frames than samples per second, some frames have no sample of their own.
        if (count <= 0) return true;
        // Drops the previous buffer and resets the frame's fields, which is why the format, rate
        // and layout are set again each time.
        av_frame_unref(samples_);
        samples_->format = AV_SAMPLE_FMT_S16;
        samples_->sample_rate = wanted_.soundRate;
        samples_->nb_samples = count;
        if (av_channel_layout_copy(&samples_->ch_layout, &sound_->ch_layout) < 0) return false;
        if (av_frame_get_buffer(samples_, 0) < 0) return false;
        auto* out = reinterpret_cast<int16_t*>(samples_->data[0]);
        for (int i = 0; i < count; ++i) {
            // Time runs from the start of the clip, so the wave continues without a jump from one
            // stretch to the next.
            double t = static_cast<double>(from + i) / wanted_.soundRate;
            auto v = static_cast<int16_t>(std::lround(wanted_.toneAmplitude * std::sin(2.0 * M_PI * wanted_.toneHz * t)));
            // The same value goes to each channel, interleaved sample by sample.
            for (int c = 0; c < wanted_.soundChannels; ++c) out[i * wanted_.soundChannels + c] = v;
        }
        samples_->pts = from;
        return encode(sound_, samples_, soundStream_);
    }

    bool encode(AVCodecContext* codec, const AVFrame* frame, int streamIndex) {
        if (avcodec_send_frame(codec, frame) < 0) return false;
        for (;;) {
            int r = avcodec_receive_packet(codec, packet_);
            // The encoder either wants more input or, after a null frame, is fully drained. Both
            // end the loop as a success.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            AVStream* stream = format_->streams[streamIndex];
            // From the codec's units to the stream's: a stamp of 3 at 1/15 second becomes 200 at
            // 1/1000.
            av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
            packet_->stream_index = streamIndex;
            if (av_interleaved_write_frame(format_, packet_) < 0) return false;
        }
    }

    // A reference, so the TestVideo has to outlive the Writer.
    const TestVideo& wanted_;
    MemoryFile file_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* sound_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVFrame* samples_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* toYuv_ = nullptr;
    int videoStream_ = -1;
    int soundStream_ = -1;
};

}  // namespace

// A picture callback replaces the whole pattern, alpha included. Otherwise red follows x, green y
// and blue the frame, each cut to its top five bits: frame 1 gives blue 40, and frame 7 gives 280
// & 0xF8 = 24. Red and green repeat every 32 pixels.
uint32_t testVideoColour(const TestVideo& video, int32_t frame, int32_t x, int32_t y) {
    if (video.picture != nullptr) return video.picture(frame, x, y, video);
    uint32_t r = static_cast<uint32_t>(x * 8) & 0xF8;
    uint32_t g = static_cast<uint32_t>(y * 8) & 0xF8;
    uint32_t b = static_cast<uint32_t>(frame * 40) & 0xF8;
    uint32_t a = 0xFF;
    // A checkerboard of 4 x 4 squares that swaps its clear and opaque squares with every frame.
    if (video.alpha && ((x / 4 + y / 4 + frame) & 1) != 0) a = 0;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint16_t testVideoPixel555(const TestVideo& video, int32_t frame, int32_t x, int32_t y) {
    uint32_t c = testVideoColour(video, frame, x, y);
    // Frame 1 at x 1, y 2 has the channels 8, 16 and 40, which pack to 1024 + 64 + 5 = 1093. Alpha
    // is dropped.
    return static_cast<uint16_t>((((c >> 16) & 0xF8) << 7) | (((c >> 8) & 0xF8) << 2) | ((c & 0xF8) >> 3));
}

uint16_t testVideoPixel565(const TestVideo& video, int32_t frame, int32_t x, int32_t y) {
    uint32_t c = testVideoColour(video, frame, x, y);
    // Green keeps six bits here, so red moves up by one: the same pixel gives 2048 + 128 + 5 =
    // 2181.
    return static_cast<uint16_t>((((c >> 16) & 0xF8) << 8) | (((c >> 8) & 0xFC) << 3) | ((c & 0xF8) >> 3));
}

std::vector<uint8_t> makeTestVideo(const TestVideo& video) {
    std::vector<uint8_t> bytes;
    // This level applies to the whole process and is not put back afterwards.
    av_log_set_level(AV_LOG_QUIET);
    Writer writer(video);
    if (!writer.write(bytes)) bytes.clear();
    return bytes;
}

bool writeTestVideo(const std::string& path, const TestVideo& video) {
    std::vector<uint8_t> bytes = makeTestVideo(video);
    // Checked before the file is opened, so a failed encode neither creates nor truncates it.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace support
