// Opening and playing untrusted video bytes: every container and codec
// FFmpeg reads, with the frame copies cut to a small surface; from memory,
// and from a file through the read and seek callbacks the game's films use.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/video.h"
#include "support/temp_dir.h"
#include "support/video_writer.h"

namespace {

// Twelve steps visit each of the four places three times. The pixel format alternates in step with
// them, so {0, 0} and {20, 12} are copied as 565 with transparent pixels skipped, while {-5, -3}
// and {-100, 4} are copied as 1555.
void play(platform::Video& video) {
    std::vector<uint16_t> surface(24 * 16);
    int16_t sound[2 * 256];
    // Taken as x and y on the 24 by 16 surface, {20, 12} leaves only a 4 by 4 corner, and the
    // negative places begin left of the surface or above it.
    static const int32_t places[][2] = {{0, 0}, {-5, -3}, {20, 12}, {-100, 4}};
    for (int step = 0; step < 12; ++step) {
        // A failed decode ends the loop only when the video is closed too; otherwise the copy and
        // sound calls still run without a new frame.
        if (!video.decodeFrame() && !video.isOpen()) break;
        const int32_t* at = places[step % 4];
        video.copyFrame(surface.data(), 24 * 2, 24, 16, at[0], at[1],
                        step % 2 ? platform::VIDEO_PIXELS_1555 : platform::VIDEO_PIXELS_565 | platform::VIDEO_COPY_SKIP_TRANSPARENT);
        video.readSound(sound, 256);
        video.nextFrame();
    }
    video.gotoFrame(video.frameCount());
    video.gotoFrame(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner block destroys this video before the same bytes are tried again from a file.
        platform::Video video;
        if (video.openMemory(data, size, platform::VIDEO_ALPHA)) play(video);
    }
    // One folder serves the whole process, and each input overwrites the same film.bik in it.
    static const support::TempDir folder;
    const std::string path = folder.path() + "/film.bik";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    // fwrite returns 0 for an item of size 0, so an empty input is counted as written and the
    // empty file is still opened.
    const bool written = size == 0 || std::fwrite(data, size, 1, f) == 1;
    std::fclose(f);
    if (!written) return 0;
    platform::Video video;
    if (video.open(path, 0)) play(video);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    struct Seed {
        const char* container;
        const char* codec;
        bool yuv;
        bool alpha;
        int32_t soundRate;
    };
    static const Seed kinds[] = {
        {"matroska", "ffv1", false, false, 8000}, {"avi", "ffv1", false, true, 0},
        {"nut", "ffv1", true, false, 11025},      {"mov", "rawvideo", false, false, 0},
        {"matroska", "mpeg4", true, false, 8000},
    };
    for (const Seed& kind : kinds) {
        support::TestVideo clip;
        clip.width = 8;
        clip.height = 6;
        clip.frames = 3;
        clip.container = kind.container;
        clip.codec = kind.codec;
        clip.yuv = kind.yuv;
        clip.alpha = kind.alpha;
        clip.soundRate = kind.soundRate;
        clip.toneHz = 500;
        seeds.push_back(support::makeTestVideo(clip));
    }
}
