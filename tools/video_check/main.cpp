// nembrel_video_check FILE...: opens each file as the game would, decodes
// every frame, copies it as the player stages it and drains its sound.
// Exits with 1 when any file cannot be played to its end.
#include <cstdio>
#include <vector>

#include "platform/video.h"

namespace {

// Plays each named file from start to end without showing it and prints one line of findings per
// file. check opens a video, then for each announced frame decodes it, copies it into a 16-bit
// surface, empties the sound queue and steps on, in that order. A failed decode ends the loop
// early, but the line is still printed with the counts reached. main joins the results into the
// exit code.
bool check(const char* path) {
    platform::Video video;
    if (!video.open(path, platform::VIDEO_ALPHA)) {
        std::printf("%s: cannot be opened as a video\n", path);
        return false;
    }
    int32_t announced = video.frameCount();
    std::vector<uint16_t> surface(static_cast<size_t>(video.width()) * static_cast<size_t>(video.height()));
    std::vector<int16_t> sound(2 * 4096);
    size_t soundFrames = 0;
    int32_t decoded = 0;
    bool whole = true;
    for (int32_t n = 1; n <= announced; ++n) {
        if (!video.decodeFrame()) {
            whole = false;
            break;
        }
        ++decoded;
        // The pitch is in bytes, two for each pixel: a film 640 wide has rows of 1280.
        video.copyFrame(surface.data(), video.width() * 2, video.width(), video.height(), 0, 0,
                        platform::VIDEO_PIXELS_1555);
        while (size_t got = video.readSound(sound.data(), 4096)) soundFrames += got;
        video.nextFrame();
    }
    // 88200 sound frames at 44100 Hz print as 2.00 s; a rate of 0 prints 0.0 instead of dividing
    // by it.
    std::printf("%s: %d x %d, %d frames at %d/%d per second, %s%s; %d frames decoded, %.2f s of sound at %d Hz%s\n",
                path, video.width(), video.height(), announced, video.frameRateNumerator(),
                video.frameRateDenominator(), video.hasSound() ? "with sound" : "silent",
                video.hasAlpha() ? ", alpha plane" : "", decoded,
                video.soundRate() > 0 ? static_cast<double>(soundFrames) / video.soundRate() : 0.0, video.soundRate(),
                whole ? "" : " (ends early)");
    return whole;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nembrel_video_check FILE...\n");
        std::fprintf(stderr, "\".bik\" films readable by this FFmpeg: %s\n", platform::videoDecodersForBinkAvailable() ? "yes" : "no");
        return 2;
    }
    bool ok = true;
    // check stands left of && so that it runs for every file, even after one has failed.
    for (int i = 1; i < argc; ++i) ok = check(argv[i]) && ok;
    return ok ? 0 : 1;
}
