/*
 * Tests sound decoding from the smallest unit upwards. Single IMA ADPCM blocks are compared with
 * fixed samples, then whole streams with the tone they were encoded from. The raw music test takes
 * its expected samples from that same ADPCM decoder, and the WAV tests come last, so when several
 * tests fail the block tests are the ones to look at first. Inputs are built in memory, and the
 * damaged WAV files are good ones with a few bytes changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bytes.h"
#include "platform/ima_adpcm.h"
#include "platform/raw_music.h"
#include "platform/wav_reader.h"
#include "support/sound_writers.h"

namespace {

using platform::WavError;

TEST(ImaAdpcm, DecodesKnownNibblesOfAMonoBlock) {
    // Predictor 0, step index 0, then eight nibbles of 7: each step grows
    // the predictor by the whole quantised difference and the index by 8.
    const uint8_t block[8] = {0, 0, 0, 0, 0x77, 0x77, 0x77, 0x77};
    // The four header bytes carry the first frame and the other four hold two nibbles each: 1 + 8
    // = 9.
    ASSERT_EQ(platform::imaAdpcmFramesPerBlock(8, 1), 9u);
    int16_t out[9] = {};
    platform::decodeImaAdpcmBlock(block, sizeof block, 1, out);
    // A nibble of 7 adds the step, its half, its quarter and its eighth, each rounded down. Step 7
    // gives 7 + 3 + 1 + 0 = 11. The index then moves up by 8 to step 16, which gives 16 + 8 + 4 +
    // 2 = 30 and so 41.
    const int16_t expected[9] = {0, 11, 41, 104, 240, 533, 1164, 2521, 5431};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], expected[i]) << "frame " << i;
}

TEST(ImaAdpcm, StereoBlockTakesFourBytesPerChannelInTurn) {
    // Left: predictor 100 rising by nibbles of 7; right: predictor -100,
    // nibbles of 0 at the smallest step leave it where it is.
    uint8_t block[16] = {100, 0, 0, 0, 0x9C, 0xFF, 0, 0, 0x77, 0x77, 0x77, 0x77, 0, 0, 0, 0};
    ASSERT_EQ(platform::imaAdpcmFramesPerBlock(sizeof block, 2), 9u);
    int16_t out[18] = {};
    platform::decodeImaAdpcmBlock(block, sizeof block, 2, out);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], -100);
    EXPECT_EQ(out[2], 111);
    // The output alternates left and right, so index 16 is the left channel in frame 8: the 5431
    // of the mono test plus the starting 100.
    EXPECT_EQ(out[16], 5531);
    for (int f = 0; f < 9; ++f) EXPECT_EQ(out[2 * f + 1], -100) << "frame " << f;
}

TEST(ImaAdpcm, HostileHeaderAndLargeStepsStayInRange) {
    // A step index of 200 and a predictor at the top with rising nibbles.
    uint8_t block[8] = {0xFF, 0x7F, 200, 0, 0x77, 0x77, 0x77, 0x77};
    int16_t out[9] = {};
    platform::decodeImaAdpcmBlock(block, sizeof block, 1, out);
    for (int16_t v : out) EXPECT_EQ(v, 32767);
    // A nibble of 15 is the sign bit with a magnitude of 7. At the last step, 32767, it falls by
    // 61436: the first takes 32767 to -28669, and the second is held at -32768.
    block[4] = block[5] = block[6] = block[7] = 0xFF;  // falling at the largest steps
    platform::decodeImaAdpcmBlock(block, sizeof block, 1, out);
    EXPECT_EQ(out[8], -32768);
}

TEST(ImaAdpcm, BlockSizesThatCannotHoldTheChannels) {
    struct Case {
        size_t bytes;
        int32_t channels;
        size_t frames;
    };
    // Frames are one from the header plus two for each data byte of a channel. For 1024 bytes in
    // stereo, 1016 bytes remain after the headers, 508 a channel, which makes 1017. A bare header
    // counts as no frames, and so does data that does not fill whole groups of four bytes a
    // channel.
    const Case cases[] = {
        {1024, 2, 1017}, {1024, 1, 2041}, {512, 1, 1017}, {8, 1, 9}, {4, 1, 0},
        {12, 2, 0},  // a stereo group needs eight bytes
        {1023, 1, 0}, {1024, 3, 0}, {0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::imaAdpcmFramesPerBlock(c.bytes, c.channels), c.frames)
            << c.bytes << " bytes, " << c.channels << " channels";
    }
}

TEST(ImaAdpcm, EncoderAndDecoderAgreeOnAToneAndAShortLastBlock) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // 5000 frames are no whole number of blocks for either channel count (1017 frames a block
        // in stereo, 2041 in mono), so the last block is only partly tone.
        std::vector<int16_t> tone = support::toneFrames(5000, channels, 22050, 440.0, 12000);
        std::vector<uint8_t> blocks = support::encodeImaAdpcm(tone, channels, 1024);
        size_t perBlock = platform::imaAdpcmFramesPerBlock(1024, channels);
        ASSERT_EQ(blocks.size() % 1024, 0u);
        std::vector<int16_t> decoded;
        ASSERT_TRUE(platform::decodeImaAdpcm(blocks.data(), blocks.size(), channels, 1024, decoded));
        ASSERT_EQ(decoded.size(), blocks.size() / 1024 * perBlock * static_cast<size_t>(channels));
        // The header frame of every block is exact; after the step size has
        // adapted to the tone (a few dozen frames), the error stays small.
        for (size_t b = 0; b < blocks.size() / 1024; ++b) {
            for (int c = 0; c < channels; ++c) {
                size_t at = b * perBlock * static_cast<size_t>(channels) + static_cast<size_t>(c);
                // The decoded blocks can run on past the end of the tone, where there is no sample
                // to compare with.
                if (at < tone.size()) {
                    EXPECT_EQ(decoded[at], tone[at]);
                }
            }
        }
        int worst = 0;
        // The first 64 frames are left out, since the step starts small and needs time to grow to
        // the slope of the tone.
        for (size_t i = 64 * static_cast<size_t>(channels); i < tone.size(); ++i) {
            worst = std::max(worst, std::abs(tone[i] - decoded[i]));
        }
        EXPECT_LT(worst, 600);  // a few per cent of the amplitude

        // Cut inside the last block: only the frames its bytes hold remain.
        size_t cut = blocks.size() - 1024 + 4 * static_cast<size_t>(channels) + 3 * 4 * static_cast<size_t>(channels);
        std::vector<int16_t> partial;
        ASSERT_TRUE(platform::decodeImaAdpcm(blocks.data(), cut, channels, 1024, partial));
        size_t whole = blocks.size() / 1024 - 1;
        EXPECT_EQ(partial.size() / static_cast<size_t>(channels), whole * perBlock + 1 + 3 * 8);
        // Cutting the data must not alter what comes before the cut, so the shorter result is a
        // prefix of the full one.
        EXPECT_TRUE(std::equal(partial.begin(), partial.end(), decoded.begin()));
    }
}

TEST(RawMusic, ShortLastBlockIsPaddedWithSilenceToAWholeBlock) {
    std::vector<uint8_t> file = support::rawMusicTone(0.2, 330.0, 9000);
    ASSERT_EQ(file.size() % 1024, 0u);
    size_t blocks = file.size() / 1024;
    // 300 bytes leave 292 after the two channel headers, which is no whole number of 8-byte stereo
    // groups.
    file.resize(file.size() - 1024 + 300);
    auto clip = platform::decodeRawMusic(file.data(), file.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->rate, 22050);
    // Unlike the plain ADPCM decoder, which drops the missing frames, raw music keeps the full
    // length of the cut block.
    EXPECT_EQ(clip->frames(), blocks * 1017);

    std::vector<uint8_t> padded = file;
    // Filling the file with zero bytes by hand and decoding it gives the samples that the music
    // decoder has to match.
    padded.resize(blocks * 1024, 0);
    std::vector<int16_t> expected;
    ASSERT_TRUE(platform::decodeImaAdpcm(padded.data(), padded.size(), 2, 1024, expected));
    EXPECT_EQ(clip->samples, expected);
    EXPECT_EQ(platform::decodeRawMusic(file.data(), 0), nullptr);
}

// WAV files -------------------------------------------------------------

std::vector<uint8_t> withChunkBeforeFormat(std::vector<uint8_t> wav, const char* id, size_t bytes) {
    std::vector<uint8_t> chunk(id, id + 4);
    platform::ByteWriter w;
    w.u32(static_cast<uint32_t>(bytes));
    chunk.insert(chunk.end(), w.buffer().begin(), w.buffer().end());
    // The size field holds the true length, but an odd chunk is followed by one filler byte. With
    // 7 bytes, 8 are written, and a reader that steps on by only 7 would miss the format chunk.
    chunk.insert(chunk.end(), bytes + (bytes & 1), 0x5A);
    // Offset 12 is just behind the RIFF id, its size and the WAVE id, where the first chunk
    // begins.
    wav.insert(wav.begin() + 12, chunk.begin(), chunk.end());
    return wav;
}

void putU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WavReader, AcceptsPcmAndAdpcmFiles) {
    const std::vector<int16_t> stereo = {100, -100, 32767, -32768, 0, 1};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t channels;
        int32_t rate;
        std::vector<int16_t> samples;  // empty: check only the frame count
        size_t frames;
    };
    std::vector<Case> cases;
    cases.push_back({"16-bit stereo", support::wavPcm16(stereo, 2, 22050), 2, 22050, stereo, 3});
    cases.push_back({"16-bit mono, odd frame count", support::wavPcm16({7, 8, 9}, 1, 11025), 1, 11025, {7, 8, 9}, 3});
    // 8-bit samples are unsigned around 128: (0 - 128) * 256 = -32768, and 255 gives 127 * 256 =
    // 32512, not the full 32767.
    cases.push_back({"8-bit mono", support::wavPcm8({0, 128, 255}, 1, 8000), 1, 8000, {-32768, 0, 32512}, 3});
    cases.push_back({"a chunk before the format is skipped",
                     withChunkBeforeFormat(support::wavPcm16({5, 6}, 1, 44100), "LIST", 7), 1, 44100, {5, 6}, 2});
    // 3000 frames do not fit two blocks of 1017, so there are three, and the frame count includes
    // what fills up the last.
    cases.push_back({"IMA ADPCM stereo", support::wavImaAdpcm(support::toneFrames(3000, 2, 22050, 200, 5000), 2,
                                                             22050, 1024),
                     2, 22050, {}, 3 * 1017});
    // A mono block of 256 bytes holds 1 + 252 * 2 = 505 frames, and all of them count although the
    // tone has only 100.
    cases.push_back({"IMA ADPCM mono", support::wavImaAdpcm(support::toneFrames(100, 1, 11025, 200, 5000), 1, 11025,
                                                           256),
                     1, 11025, {}, 505});
    std::vector<uint8_t> extensible = support::wavPcm16({1, 2}, 1, 44100);
    {
        // WAVE_FORMAT_EXTENSIBLE whose sub-format is PCM.
        std::vector<uint8_t> fmt = {'f', 'm', 't', ' ', 40, 0, 0, 0, 0xFE, 0xFF, 1, 0, 0x44, 0xAC, 0, 0,
                                    0x88, 0x58, 1, 0, 2, 0, 16, 0, 22, 0, 16, 0, 4, 0, 0, 0, 1, 0};
        // The bytes above end with the sub-format's first word, 1 for PCM; zeros fill the rest of
        // the 40-byte body.
        fmt.resize(8 + 40, 0);
        // The plain format chunk taken out is an 8-byte chunk header with a body of 16 bytes.
        extensible.erase(extensible.begin() + 12, extensible.begin() + 12 + 24);
        extensible.insert(extensible.begin() + 12, fmt.begin(), fmt.end());
        // The new chunk is longer, so the RIFF size, which leaves out its own first 8 bytes, is
        // worked out again.
        putU32(extensible, 4, static_cast<uint32_t>(extensible.size() - 8));
    }
    cases.push_back({"extensible PCM", extensible, 1, 44100, {1, 2}, 2});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as an error, so a successful decode has to set None itself.
        WavError error = WavError::BadFormat;
        auto clip = platform::decodeWav(c.file.data(), c.file.size(), &error);
        ASSERT_EQ(error, WavError::None) << platform::wavErrorText(error);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->rate, c.rate);
        EXPECT_EQ(clip->frames(), c.frames);
        if (!c.samples.empty()) {
            EXPECT_EQ(clip->samples, c.samples);
        }
    }
}

TEST(WavReader, RefusesDamagedAndUnsupportedFiles) {
    const std::vector<uint8_t> good = support::wavPcm16({1, 2, 3, 4}, 2, 22050);
    // Offsets in the writer's layout: "fmt " at 12, its fields from 20,
    // "data" at 36 and its size at 40.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        WavError error;
    };
    std::vector<Case> cases;
    // Every case starts from a new copy of the good file, so one case's change cannot leak into
    // the next.
    auto edit = [&](const char* name, WavError error, auto change) {
        std::vector<uint8_t> f = good;
        change(f);
        cases.push_back({name, f, error});
    };
    cases.push_back({"empty", {}, WavError::NotRiffWave});
    edit("not RIFF", WavError::NotRiffWave, [](auto& f) { f[0] = 'X'; });
    edit("not WAVE", WavError::NotRiffWave, [](auto& f) { f[8] = 'X'; });
    // The four stereo frames' worth of samples is really two: four samples take 8 bytes, so 9 is
    // the smallest size that runs past the end.
    edit("data size beyond the file", WavError::Truncated, [](auto& f) { putU32(f, 40, 9); });
    // Adding this size to an offset in 32 bits would wrap to a small number and seem to fit.
    edit("data size of 4 GB", WavError::Truncated, [](auto& f) { putU32(f, 40, 0xFFFFFFFFu); });
    edit("cut inside the data", WavError::Truncated, [](auto& f) { f.resize(f.size() - 2); });
    edit("format chunk too short", WavError::BadFormat, [](auto& f) { putU32(f, 16, 10); });
    edit("no data chunk", WavError::NoData, [](auto& f) { f[36] = 'x'; });
    edit("no format chunk", WavError::NoFormat, [](auto& f) { f[12] = 'x'; });
    // The block align no longer fits three channels, none or 24 bits either, yet UnsupportedFormat
    // is expected: what the reader can play is judged before the fields are compared with each
    // other.
    edit("three channels", WavError::UnsupportedFormat, [](auto& f) { putU16(f, 22, 3); });
    edit("no channels", WavError::UnsupportedFormat, [](auto& f) { putU16(f, 22, 0); });
    edit("rate 0", WavError::UnsupportedFormat, [](auto& f) { putU32(f, 24, 0); });
    edit("24-bit", WavError::UnsupportedFormat, [](auto& f) { putU16(f, 34, 24); });
    edit("a format of its own", WavError::UnsupportedFormat, [](auto& f) { putU16(f, 20, 0x55); });
    // Two channels of 16 bits take 4 bytes a frame, so an align of 2 contradicts them.
    edit("block align disagrees", WavError::BadFormat, [](auto& f) { putU16(f, 32, 2); });
    edit("no whole frame of data", WavError::NoData, [](auto& f) {
        putU32(f, 40, 3);
        // Three data bytes and a filler byte keep the file complete for its stated size. The
        // refusal then comes from there being less than one 4-byte frame, not from a cut.
        f.resize(44 + 3 + 1);
    });
    std::vector<uint8_t> adpcm = support::wavImaAdpcm(support::toneFrames(2041, 1, 22050, 100, 3000), 1, 22050, 1024);
    {
        std::vector<uint8_t> f = adpcm;
        // After the 4-byte mono header 997 bytes would remain, which is no multiple of 4.
        putU16(f, 32, 1001);  // a block size no block can have
        cases.push_back({"ADPCM block size", f, WavError::BadFormat});
        f = adpcm;
        // A mono block of 1024 bytes holds 2041 frames, so 2000 cannot be right.
        putU16(f, 38, 2000);  // samples per block disagree with the size
        cases.push_back({"ADPCM samples per block", f, WavError::BadFormat});
        f = adpcm;
        putU16(f, 34, 3);
        cases.push_back({"ADPCM of 3 bits", f, WavError::UnsupportedFormat});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as None, so each refusal has to report its own reason as well as return null.
        WavError error = WavError::None;
        EXPECT_EQ(platform::decodeWav(c.file.data(), c.file.size(), &error), nullptr);
        EXPECT_EQ(error, c.error) << platform::wavErrorText(error);
    }
}

}  // namespace
