#pragma once
// "screen_capture.bmp": the screen as a 24-bit Windows bitmap.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The whole file for a screen of width x height 16-bit pixels (pitch in
// pixels) in a pixel format: a 54-byte header, then the rows from the bottom
// of the screen up, 3 bytes (blue, green, red) per pixel, each channel
// shifted up to 8 bits without filling the low bits.
std::vector<uint8_t> buildScreenCapture(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchPixels,
                                        uint32_t pixelFormat);

// A file written through a temporary one that is renamed over it at the
// end, so that a failed write leaves the old file as it was. A file that is
// not committed is removed.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool open(const std::string& path);
    bool write(const std::vector<uint8_t>& bytes);
    // Closes the temporary file and renames it over the real one.
    bool commit();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
