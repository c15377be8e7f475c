#pragma once
// Writers of the game's sound files: WAV (PCM and IMA ADPCM) and the music
// ".raw" stream, for tests, fuzz seeds, benchmarks and the data kit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Interleaved frames of a sine tone (every channel alike).
std::vector<int16_t> toneFrames(size_t frames, int channels, int rate, double hz, int amplitude);
// Interleaved frames holding one constant value.
std::vector<int16_t> constantFrames(size_t frames, int channels, int16_t value);

std::vector<uint8_t> wavPcm16(const std::vector<int16_t>& samples, int channels, int rate);
std::vector<uint8_t> wavPcm8(const std::vector<uint8_t>& samples, int channels, int rate);

// IMA ADPCM blocks of blockBytes; the last block is completed by repeating
// the last frame.
std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t>& samples, int channels, size_t blockBytes);
std::vector<uint8_t> wavImaAdpcm(const std::vector<int16_t>& samples, int channels, int rate, size_t blockBytes);

// A music file from 22,050 Hz stereo frames, in whole 1024-byte blocks.
std::vector<uint8_t> rawMusic(const std::vector<int16_t>& stereoFrames);
// A music file of a tone lasting about `seconds`.
std::vector<uint8_t> rawMusicTone(double seconds, double hz, int amplitude);

// The sound files a small data tree needs below root: the music tracks of
// the title, the closing sequence and the game, and the four play-time
// reminders. False when a file cannot be written.
bool writeSoundDataFiles(const std::string& root);

}  // namespace support
