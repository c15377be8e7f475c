/*
 * Builds WAV and raw music data in memory and writes a small set of such files below a root. A WAV
 * is put together in a fixed order: RIFF header with a zero size, format chunk, data chunk, then
 * the size patch, which needs the finished length. Compressed sound comes from one IMA ADPCM
 * encoder; the WAV form wraps its blocks in chunks, while the music form is the bare blocks with
 * no header.
 */
#include "support/sound_writers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/bytes.h"
#include "platform/ima_adpcm.h"
#include "platform/raw_music.h"
#include "support/game_folders.h"

namespace support {

namespace {

void riffHeader(platform::ByteWriter& w) {
    w.bytes("RIFF", 4);
    w.u32(0);  // patched at the end
    w.bytes("WAVE", 4);
}

// Must run last: the RIFF size leaves out its own 8 bytes of tag and size. Four data bytes in a
// PCM file give 48 bytes in all and a patched size of 40.
void finishRiff(platform::ByteWriter& w) { w.patchU32(4, static_cast<uint32_t>(w.size() - 8)); }

// RIFF chunks start on even offsets, so an odd payload gets a zero byte after it. The chunk's own
// size leaves that byte out; the RIFF size includes it.
void dataChunk(platform::ByteWriter& w, const void* data, size_t bytes) {
    w.bytes("data", 4);
    w.u32(static_cast<uint32_t>(bytes));
    w.bytes(data, bytes);
    if ((bytes & 1) != 0) w.u8(0);
}

// Bit 8 holds the sign; bits 4, 2 and 1 stand for a whole, half and quarter step, taken greedily
// from the difference. With a step of 16 and a difference of -20 the nibble is 8 + 4 + 1 = 13.
uint8_t encodeNibble(platform::ImaAdpcmState& state, int32_t sample) {
    int32_t diff = sample - state.predictor;
    uint8_t nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    int32_t step = platform::imaAdpcmStepSize(state.stepIndex);
    if (diff >= step) {
        nibble |= 4;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step) {
        nibble |= 2;
        diff -= step;
    }
    step >>= 1;
    if (diff >= step) nibble |= 1;
    // The state moves on by the nibble's expanded value, not by the true sample, so the next
    // difference also corrects this one's rounding error.
    platform::imaAdpcmExpand(state, nibble);
    return nibble;
}

}  // namespace

// The amplitude must fit 16 bits, since the rounded value is narrowed without clamping.
std::vector<int16_t> toneFrames(size_t frames, int channels, int rate, double hz, int amplitude) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2.0 * pi * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
            static_cast<int16_t>(std::lround(v));
    }
    return out;
}

std::vector<int16_t> constantFrames(size_t frames, int channels, int16_t value) {
    return std::vector<int16_t>(frames * static_cast<size_t>(channels), value);
}

std::vector<uint8_t> wavPcm16(const std::vector<int16_t>& samples, int channels, int rate) {
    platform::ByteWriter w;
    riffHeader(w);
    w.bytes("fmt ", 4);
    w.u32(16);
    w.u16(1);
    w.u16(static_cast<uint16_t>(channels));
    w.u32(static_cast<uint32_t>(rate));
    w.u32(static_cast<uint32_t>(rate * channels * 2));
    w.u16(static_cast<uint16_t>(channels * 2));
    w.u16(16);
    platform::ByteWriter data;
    for (int16_t s : samples) data.i16(s);
    dataChunk(w, data.buffer().data(), data.size());
    finishRiff(w);
    return w.buffer();
}

// One byte per sample, so the block alignment is just the channel count. WAV holds 8-bit samples
// unsigned, with silence at 128.
std::vector<uint8_t> wavPcm8(const std::vector<uint8_t>& samples, int channels, int rate) {
    platform::ByteWriter w;
    riffHeader(w);
    w.bytes("fmt ", 4);
    w.u32(16);
    w.u16(1);
    w.u16(static_cast<uint16_t>(channels));
    w.u32(static_cast<uint32_t>(rate));
    w.u32(static_cast<uint32_t>(rate * channels));
    w.u16(static_cast<uint16_t>(channels));
    w.u16(8);
    dataChunk(w, samples.data(), samples.size());
    finishRiff(w);
    return w.buffer();
}

// Channels must be 1 or 2, as there are two states. No frames, or a block size that holds none,
// gives an empty result.
std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t>& samples, int channels, size_t blockBytes) {
    size_t ch = static_cast<size_t>(channels);
    size_t perBlock = platform::imaAdpcmFramesPerBlock(blockBytes, channels);
    size_t frames = samples.size() / ch;
    std::vector<uint8_t> out;
    if (perBlock == 0 || frames == 0) return out;
    auto frameAt = [&](size_t f, size_t c) { return samples[std::min(f, frames - 1) * ch + c]; };
    platform::ImaAdpcmState state[2];
    for (size_t start = 0; start < frames; start += perBlock) {
        for (size_t c = 0; c < ch; ++c) {
            int16_t first = frameAt(start, c);
            // Each block header stores its first frame exactly, which clears the error built up so
            // far. The step index carries over from the block before.
            state[c].predictor = first;
            out.push_back(static_cast<uint8_t>(first & 0xFF));
            out.push_back(static_cast<uint8_t>((first >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>(state[c].stepIndex));
            out.push_back(0);
        }
        size_t groups = (perBlock - 1) / 8;
        for (size_t g = 0; g < groups; ++g) {
            for (size_t c = 0; c < ch; ++c) {
                for (size_t b = 0; b < 4; ++b) {
                    // Each channel gets 4 bytes, or 8 frames, in turn, the earlier frame in the
                    // low nibble. Group 1, byte 2 holds frames start + 13 and start + 14.
                    size_t f = start + 1 + g * 8 + 2 * b;
                    uint8_t lo = encodeNibble(state[c], frameAt(f, c));
                    uint8_t hi = encodeNibble(state[c], frameAt(f + 1, c));
                    out.push_back(static_cast<uint8_t>(lo | (hi << 4)));
                }
            }
        }
    }
    return out;
}

std::vector<uint8_t> wavImaAdpcm(const std::vector<int16_t>& samples, int channels, int rate, size_t blockBytes) {
    std::vector<uint8_t> blocks = encodeImaAdpcm(samples, channels, blockBytes);
    size_t perBlock = platform::imaAdpcmFramesPerBlock(blockBytes, channels);
    platform::ByteWriter w;
    riffHeader(w);
    w.bytes("fmt ", 4);
    // The format chunk is 20 bytes here: the usual 16, a count of 2 extra bytes, and the frames
    // per block.
    w.u32(20);
    w.u16(0x11);
    w.u16(static_cast<uint16_t>(channels));
    w.u32(static_cast<uint32_t>(rate));
    w.u32(static_cast<uint32_t>(perBlock == 0 ? 0 : static_cast<size_t>(rate) * blockBytes / perBlock));
    w.u16(static_cast<uint16_t>(blockBytes));
    w.u16(4);
    w.u16(2);
    w.u16(static_cast<uint16_t>(perBlock));
    dataChunk(w, blocks.data(), blocks.size());
    finishRiff(w);
    return w.buffer();
}

std::vector<uint8_t> rawMusic(const std::vector<int16_t>& stereoFrames) {
    return encodeImaAdpcm(stereoFrames, platform::RAW_MUSIC_CHANNELS, platform::RAW_MUSIC_BLOCK_BYTES);
}

std::vector<uint8_t> rawMusicTone(double seconds, double hz, int amplitude) {
    size_t frames = static_cast<size_t>(seconds * platform::RAW_MUSIC_RATE);
    return rawMusic(toneFrames(frames, 2, platform::RAW_MUSIC_RATE, hz, amplitude));
}

namespace {

bool writeFile(const std::string& root, const std::string& relative, const std::vector<uint8_t>& bytes) {
    return writeTreeFile(root, relative, bytes);
}

}  // namespace

bool writeSoundDataFiles(const std::string& root) {
    struct Music {
        const char* file;
        double seconds;
        double hz;
    };
    // A different pitch per track, so a listener hears the switch.
    const Music music[] = {
        {"fx/music/nb_tune_01.raw", 4.0, 220.0},
        {"fx/music/nb_theme02.raw", 3.0, 330.0},
        {"fx/music/nb_tune_02.raw", 4.0, 262.0},
    };
    bool ok = true;
    // The write stands before "&& ok" so that one failure does not skip the files after it.
    for (const Music& m : music) ok = writeFile(root, m.file, rawMusicTone(m.seconds, m.hz, 6000)) && ok;
    const char* reminders[] = {"General_message13.wav", "General_message14.wav", "General_message15.wav",
                               "General_message16.wav"};
    double hz = 500.0;
    for (const char* name : reminders) {
        std::vector<uint8_t> wav = wavPcm16(toneFrames(11025, 1, 22050, hz, 8000), 1, 22050);
        ok = writeFile(root, std::string("fx/speech/") + name, wav) && ok;
        hz += 100.0;
    }
    return ok;
}

}  // namespace support
