/*
 * Turns the bytes of a RIFF WAVE file into 16-bit samples in two stages. parseWav walks the
 * chunks, finds the format and the sound data, checks them against each other and fills a WavInfo.
 * Its data pointer still points into the caller's bytes, so these must outlive it. decodeWav runs
 * parseWav first, then converts the samples into a clip that owns its memory. Nothing is kept
 * between calls, and *info is left alone when a file is refused.
 */
#include "platform/wav_reader.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/ima_adpcm.h"

namespace platform {

namespace {

constexpr uint16_t FORMAT_PCM = 0x0001;
constexpr uint16_t FORMAT_IMA_ADPCM = 0x0011;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

bool isTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    bool seen = false;
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint16_t samplesPerBlock = 0;  // ADPCM only; 0 when not given
};

// Expects a reader over the chunk's body alone, so that size() is the chunk's length and unread
// bytes at its end do no harm. An extensible format leaves here with its sub-format's tag, so
// parseWav has just PCM and ADPCM to tell apart.
WavError readFormat(ByteReader& chunk, Format* f) {
    if (chunk.size() < 16) return WavError::BadFormat;
    f->tag = chunk.u16();
    f->channels = chunk.u16();
    f->rate = chunk.u32();
    chunk.u32();  // bytes per second: derived, not trusted
    f->blockAlign = chunk.u16();
    f->bits = chunk.u16();
    if (chunk.remaining() >= 2) {
        uint16_t extra = chunk.u16();
        // When the count is missing, samplesPerBlock stays 0 and parseWav skips its comparison.
        if (f->tag == FORMAT_IMA_ADPCM && extra >= 2 && chunk.remaining() >= 2) f->samplesPerBlock = chunk.u16();
        if (f->tag == FORMAT_EXTENSIBLE) {
            if (extra < 22 || chunk.remaining() < 22) return WavError::BadFormat;
            chunk.u16();  // valid bits
            chunk.u32();  // speaker mask
            f->tag = chunk.u16();  // the sub-format GUID starts with the plain tag
        }
    }
    f->seen = chunk.ok();
    return f->seen ? WavError::None : WavError::BadFormat;
}

}  // namespace

const char* wavErrorText(WavError error) {
    switch (error) {
    case WavError::None: return "no error";
    case WavError::NotRiffWave: return "not a RIFF WAVE file";
    case WavError::Truncated: return "a chunk runs past the end of the file";
    case WavError::NoFormat: return "no format chunk";
    case WavError::NoData: return "no sound data";
    case WavError::UnsupportedFormat: return "unsupported sound format";
    case WavError::BadFormat: return "inconsistent sound format";
    case WavError::TooLong: return "sound too long";
    }
    // Reached by a value that is none of the enumerators; the switch has no default.
    return "unknown error";
}

WavError parseWav(const uint8_t* bytes, size_t size, WavInfo* info) {
    ByteReader r(bytes, size);
    if (size < 12 || !isTag(bytes, "RIFF") || !isTag(bytes + 8, "WAVE")) return WavError::NotRiffWave;
    r.seek(12);
    Format format;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    // The format and the data may come in either order. The walk ends once both are found, so
    // whatever follows them is not looked at, and fewer than 8 bytes cannot hold another chunk's
    // header.
    while (r.remaining() >= 8 && !(format.seen && data != nullptr)) {
        const uint8_t* id = r.view(4);
        uint32_t chunkSize = r.u32();
        if (!r.has(chunkSize)) return WavError::Truncated;
        const uint8_t* body = r.view(chunkSize);
        if (isTag(id, "fmt ")) {
            ByteReader chunk(body, chunkSize);
            WavError e = readFormat(chunk, &format);
            if (e != WavError::None) return e;
        } else if (isTag(id, "data") && data == nullptr) {
            data = body;
            dataBytes = chunkSize;
        }
        // Chunks are padded to an even size; a file may end without the pad.
        if ((chunkSize & 1) != 0 && r.remaining() > 0) r.skip(1);
    }
    if (!format.seen) return WavError::NoFormat;
    if (data == nullptr) return WavError::NoData;

    WavInfo out;
    if (format.channels < 1 || format.channels > 2) return WavError::UnsupportedFormat;
    if (format.rate < 1000 || format.rate > 192000) return WavError::UnsupportedFormat;
    out.channels = format.channels;
    out.rate = static_cast<int32_t>(format.rate);
    out.data = data;
    out.dataBytes = dataBytes;
    if (format.tag == FORMAT_PCM) {
        if (format.bits == 8) out.encoding = WavEncoding::Pcm8;
        else if (format.bits == 16) out.encoding = WavEncoding::Pcm16;
        else return WavError::UnsupportedFormat;
        // 16-bit stereo gives 2 * 2 = 4 bytes per frame, and blockAlign must say the same. Bytes
        // short of a whole frame are dropped below: 10 bytes make 2 frames.
        out.blockBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
        if (format.blockAlign != out.blockBytes) return WavError::BadFormat;
        out.frames = dataBytes / out.blockBytes;
    } else if (format.tag == FORMAT_IMA_ADPCM) {
        if (format.bits != 4) return WavError::UnsupportedFormat;
        out.encoding = WavEncoding::ImaAdpcm;
        out.blockBytes = format.blockAlign;
        size_t perBlock = imaAdpcmFramesPerBlock(out.blockBytes, out.channels);
        if (perBlock == 0) return WavError::BadFormat;
        if (format.samplesPerBlock != 0 && format.samplesPerBlock != perBlock) return WavError::BadFormat;
        // The division comes first, so whole blocks are counted before the frames are multiplied
        // up. With 512-byte blocks, 1000 bytes are one block and a part of 488 bytes, which is
        // counted separately.
        out.frames = dataBytes / out.blockBytes * perBlock +
                     imaAdpcmFramesInPart(dataBytes % out.blockBytes, out.blockBytes, out.channels);
    } else {
        return WavError::UnsupportedFormat;
    }
    if (out.frames == 0) return WavError::NoData;
    if (out.frames > WAV_MAX_FRAMES) return WavError::TooLong;
    *info = out;
    return WavError::None;
}

std::shared_ptr<const PcmClip> decodeWav(const uint8_t* bytes, size_t size, WavError* error) {
    WavInfo info;
    WavError e = parseWav(bytes, size, &info);
    if (error != nullptr) *error = e;
    if (e != WavError::None) return nullptr;
    auto clip = std::make_shared<PcmClip>();
    clip->channels = info.channels;
    clip->rate = info.rate;
    size_t count = info.frames * static_cast<size_t>(info.channels);
    switch (info.encoding) {
    case WavEncoding::Pcm8:
        clip->samples.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            clip->samples[i] = static_cast<int16_t>((static_cast<int32_t>(info.data[i]) - 128) * 256);
        }
        break;
    case WavEncoding::Pcm16:
        clip->samples.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // The low byte comes first, whatever the machine's own byte order: bytes 0x00 0x80
            // give 0x8000, which is -32768 as a signed sample.
            clip->samples[i] = static_cast<int16_t>(info.data[2 * i] | (info.data[2 * i + 1] << 8));
        }
        break;
    case WavEncoding::ImaAdpcm:
        clip->samples.reserve(count);
        decodeImaAdpcm(info.data, info.dataBytes, info.channels, info.blockBytes, clip->samples);
        break;
    }
    return clip;
}

}  // namespace platform
