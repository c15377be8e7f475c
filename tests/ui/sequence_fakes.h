#pragma once
// Recording stand-ins for what a sequence plays and draws: sound and video
// channels that the test switches on and off, a picture pool that numbers
// the pictures it has in load order, and draw calls kept as records.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/sequence_services.h"

namespace seqtest {

struct PictureDraw {
    int32_t picture;
    int32_t x;
    int32_t y;
    int32_t level;  // -1 opaque
    bool clipped;
};

struct TextDraw {
    int32_t target;
    std::string text;
    int32_t x;
    int32_t y;
    int32_t align;  // -1 for a wrapped text
    uint32_t rgb;
    int32_t font;
    int32_t level;
};

struct Shade {
    int32_t x1, y1, x2, y2, level;
};

struct SoundPlay {
    int32_t channel;
    std::string name;
    uint32_t flags;
};

struct VideoOpen {
    int32_t channel;
    std::string name;
    int32_t endMode;
    int32_t x;
    int32_t y;
    int32_t pass;
};

class FakeSequenceServices {
public:
    // Sound: a played channel plays until the test silences it.
    bool playing[9] = {};
    int32_t playVolume[9] = {};
    std::vector<SoundPlay> sounds;
    std::vector<int32_t> stoppedChannels;
    int32_t musicTrack = 0;
    std::vector<int32_t> selectedTracks;
    int32_t musicFadeOuts = 0;
    std::vector<std::pair<int32_t, int32_t>> chosenMusic;  // track, percent
    int32_t narrativeVolume = 90;

    // Video: an opened channel is open and not finished until the test says.
    bool open[9] = {};
    bool finished[9] = {};
    std::vector<VideoOpen> videos;
    std::vector<int32_t> closedChannels;
    std::vector<int32_t> videoPasses;

    // Pictures: every name gets the next number unless it is missing.
    std::set<std::string> missingPictures;
    std::map<std::string, int32_t> loadedPictures;
    std::vector<int32_t> widths;
    std::vector<int32_t> heights;
    int32_t poolEmptied = 0;
    int32_t defaultWidth = 40;
    int32_t defaultHeight = 30;

    // Text and drawing.
    std::map<std::pair<int32_t, int32_t>, std::string> strings;
    int32_t wrappedHeight = 20;
    // A wrapped text paints this pixel value at its position, into the
    // display's surface of its target, so copies of it can be followed.
    uint16_t textMark = 0;
    std::vector<PictureDraw> pictures;
    std::vector<TextDraw> texts;
    std::vector<Shade> shades;

    SequenceServices services();
    // Gives the picture of a name its size.
    void setPictureSize(int32_t picture, int32_t width, int32_t height);
    int32_t pictureNumber(const std::string& name) const;
    void clearDraws();
};

}  // namespace seqtest
