/*
 * Builds a service table whose functions record what a sequence asks for and answer from plain
 * fields that the test can set. Each lambda captures nothing and finds its FakeSequenceServices
 * through the context pointer, so the fake must stay at its address while the table is in use.
 * Sound and video state is held per channel, while pictures are numbered by their place in the
 * width and height lists. Wrapped text can also leave a real pixel in a display surface.
 */
#include "sequence_fakes.h"

#include "app/display.h"

namespace seqtest {

namespace {

FakeSequenceServices& self(void* context) { return *static_cast<FakeSequenceServices*>(context); }

// The per-channel arrays have nine entries, so 0 to 8 are valid. Calls check this before indexing;
// a sound played on channel 9 is still recorded but marks nothing as playing.
bool validChannel(int32_t channel) { return channel >= 0 && channel < 9; }

void paintMark(int32_t target, int32_t x, int32_t y, uint16_t mark) {
    if (mark == 0) return;
    Surface16 surface = target == SEQ_TARGET_BACK_BUFFER ? gDisplay.backBufferSurface() : gDisplay.displaySurface();
    // Back-buffer positions start at the surface's second row.
    if (target == SEQ_TARGET_BACK_BUFFER) ++y;
    // The check comes after the row shift: on the back buffer y = -1 lands in row 0 and is
    // painted, while y = height - 1 falls off the end and is dropped.
    if (surface.pixels == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
    surface.pixels[static_cast<size_t>(y) * static_cast<size_t>(surface.pitchPixels) + static_cast<size_t>(x)] = mark;
}

}  // namespace

SequenceServices FakeSequenceServices::services() {
    SequenceServices s;
    s.context = this;
    s.playSound = [](void* c, int32_t channel, const char* name, uint32_t flags) {
        self(c).sounds.push_back({channel, name, flags});
        if (validChannel(channel)) self(c).playing[channel] = true;
    };
    s.setPlayVolume = [](void* c, int32_t channel, int32_t percent) {
        if (validChannel(channel)) self(c).playVolume[channel] = percent;
    };
    s.stopSound = [](void* c, int32_t channel) {
        self(c).stoppedChannels.push_back(channel);
        if (validChannel(channel)) self(c).playing[channel] = false;
    };
    s.isSoundPlaying = [](void* c, int32_t channel) { return validChannel(channel) && self(c).playing[channel]; };
    s.setMusicTrack = [](void* c, int32_t track) {
        self(c).selectedTracks.push_back(track);
        self(c).musicTrack = track;
    };
    s.currentMusicTrack = [](void* c) { return self(c).musicTrack; };
    s.fadeOutMusic = [](void* c) { ++self(c).musicFadeOuts; };
    // Sets the current track just as setMusicTrack does, but records to chosenMusic, so a test can
    // tell which of the two calls was made.
    s.chooseMusic = [](void* c, int32_t track, int32_t percent) {
        self(c).chosenMusic.emplace_back(track, percent);
        self(c).musicTrack = track;
    };
    s.volumeForFile = [](void* c, const char* name) {
        return std::string(name) == "NARRATIVE_VOLUME" ? self(c).narrativeVolume : 100;
    };
    s.openVideo = [](void* c, int32_t channel, const char* name, int32_t endMode, int32_t x, int32_t y,
                     int32_t pass) {
        self(c).videos.push_back({channel, name, endMode, x, y, pass});
        // The attempt is already recorded when an invalid channel makes the open fail.
        if (!validChannel(channel)) return false;
        self(c).open[channel] = true;
        self(c).finished[channel] = false;
        return true;
    };
    s.closeVideo = [](void* c, int32_t channel) {
        self(c).closedChannels.push_back(channel);
        if (validChannel(channel)) self(c).open[channel] = false;
    };
    s.isVideoOpen = [](void* c, int32_t channel) { return validChannel(channel) && self(c).open[channel]; };
    s.isVideoFinished = [](void* c, int32_t channel) { return validChannel(channel) && self(c).finished[channel]; };
    s.updateVideos = [](void* c, int32_t pass) { self(c).videoPasses.push_back(pass); };
    // With the size lists empty, the next picture loaded gets number 0 again. The missing names
    // stay as the test set them.
    s.emptyPicturePool = [](void* c) {
        ++self(c).poolEmptied;
        self(c).loadedPictures.clear();
        self(c).widths.clear();
        self(c).heights.clear();
    };
    s.loadPicture = [](void* c, const char* name) {
        FakeSequenceServices& fake = self(c);
        if (fake.missingPictures.count(name) != 0) return -1;
        // The list length is the next free number. A missing name returned -1 above and uses up
        // none; loading a name again gives it a new number, and loadedPictures keeps the latest.
        int32_t number = static_cast<int32_t>(fake.widths.size());
        fake.widths.push_back(fake.defaultWidth);
        fake.heights.push_back(fake.defaultHeight);
        fake.loadedPictures[name] = number;
        return number;
    };
    s.pictureWidth = [](void* c, int32_t picture) {
        const FakeSequenceServices& fake = self(c);
        return picture >= 0 && picture < static_cast<int32_t>(fake.widths.size()) ? fake.widths[picture] : 0;
    };
    s.pictureHeight = [](void* c, int32_t picture) {
        const FakeSequenceServices& fake = self(c);
        return picture >= 0 && picture < static_cast<int32_t>(fake.heights.size()) ? fake.heights[picture] : 0;
    };
    s.drawPicture = [](void* c, int32_t picture, int32_t x, int32_t y, int32_t level, bool clipped) {
        self(c).pictures.push_back({picture, x, y, level, clipped});
    };
    s.textString = [](void* c, int32_t section, int32_t n) {
        const FakeSequenceServices& fake = self(c);
        auto it = fake.strings.find({section, n});
        // The returned pointer refers to the string inside the map, so it holds until that entry
        // is changed or removed.
        return it == fake.strings.end() ? "" : it->second.c_str();
    };
    s.drawString = [](void* c, int32_t target, const char* text, int32_t x, int32_t y, int32_t align, uint32_t rgb,
                      int32_t font, int32_t level) { self(c).texts.push_back({target, text, x, y, align, rgb, font, level}); };
    s.drawWrappedText = [](void* c, int32_t target, const char* text, int32_t x, int32_t y, int32_t, uint32_t rgb,
                           int32_t font, int32_t level) {
        FakeSequenceServices& fake = self(c);
        // The alignment argument is dropped and -1 stored, which marks the record as wrapped text.
        fake.texts.push_back({target, text, x, y, -1, rgb, font, level});
        paintMark(target, x, y, fake.textMark);
        return fake.wrappedHeight;
    };
    s.shadeBox = [](void* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
        self(c).shades.push_back({x1, y1, x2, y2, level});
    };
    return s;
}

void FakeSequenceServices::setPictureSize(int32_t picture, int32_t width, int32_t height) {
    if (picture < 0) return;
    // Growing the lists also moves the next load number: setting picture 2 in an empty pool makes
    // three entries, the first two with default sizes, and the next load returns 3. To size a
    // picture by name, load it first and take its number from pictureNumber.
    if (static_cast<size_t>(picture) >= widths.size()) {
        widths.resize(static_cast<size_t>(picture) + 1, defaultWidth);
        heights.resize(static_cast<size_t>(picture) + 1, defaultHeight);
    }
    widths[static_cast<size_t>(picture)] = width;
    heights[static_cast<size_t>(picture)] = height;
}

int32_t FakeSequenceServices::pictureNumber(const std::string& name) const {
    auto it = loadedPictures.find(name);
    return it == loadedPictures.end() ? -1 : it->second;
}

// Forgets one round of drawing, video passes included. Sounds, opened videos, channel states and
// the picture pool stay, so a test can check the next frame's draws alone.
void FakeSequenceServices::clearDraws() {
    pictures.clear();
    texts.clear();
    shades.clear();
    videoPasses.clear();
}

}  // namespace seqtest
