/*
 * Builds a bitmap file in memory from 16-bit pixels, and writes files by way of a temporary beside
 * the target. ReplacingFile expects open, then writes, then commit; a failed write is remembered
 * in failed_, which makes later writes and the commit fail too.
 */
#include "app/screen_capture.h"

#include <cstdio>

#include "platform/bytes.h"

std::vector<uint8_t> buildScreenCapture(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchPixels,
                                        uint32_t pixelFormat) {
    if (pixels == nullptr || width <= 0 || height <= 0 || pitchPixels < width) return {};
    uint32_t pixelBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3;
    platform::ByteWriter out;
    out.bytes("BM", 2);
    // A 640 x 480 screen has 921600 pixel bytes, so the file size given here is 921654.
    out.u32(pixelBytes + 54);
    out.u32(0);
    out.u32(54);
    out.u32(40);
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(24);
    out.u32(0);
    out.u32(pixelBytes);
    out.zeros(16);
    // Any format other than 0x555 is unpacked as 5-6-5, where green has six bits and shifts up by
    // 2 instead of 3.
    bool is555 = pixelFormat == 0x555;
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint16_t* row = pixels + static_cast<int64_t>(y) * pitchPixels;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t r = is555 ? ((p >> 10) & 0x1F) << 3 : ((p >> 11) & 0x1F) << 3;
            uint32_t g = is555 ? ((p >> 5) & 0x1F) << 3 : ((p >> 5) & 0x3F) << 2;
            uint32_t b = (p & 0x1F) << 3;
            out.u8(static_cast<uint8_t>(b));
            out.u8(static_cast<uint8_t>(g));
            out.u8(static_cast<uint8_t>(r));
        }
    }
    return std::move(out.buffer());
}

ReplacingFile::~ReplacingFile() {
    // file_ is still set only when commit has not run; commit clears it, so the file is never
    // closed twice.
    if (file_ != nullptr) {
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
}

bool ReplacingFile::open(const std::string& path) {
    if (file_ != nullptr) return false;
    path_ = path;
    temporary_ = path + ".tmp";
    file_ = std::fopen(temporary_.c_str(), "wb");
    failed_ = file_ == nullptr;
    return file_ != nullptr;
}

bool ReplacingFile::write(const std::vector<uint8_t>& bytes) {
    if (file_ == nullptr || failed_) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    return !failed_;
}

bool ReplacingFile::commit() {
    if (file_ == nullptr) return false;
    bool ok = !failed_ && std::fflush(file_) == 0;
    // fclose stands first so that it runs even after a failure. Its result counts because buffered
    // data may only fail to reach the disk here, before the rename.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok && std::rename(temporary_.c_str(), path_.c_str()) == 0) return true;
    std::remove(temporary_.c_str());
    return false;
}
