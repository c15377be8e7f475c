/*
 * Sets up a help viewer that reads its files from temporary folders and draws through recording
 * functions. The Bench constructor redirects the platform roots and installs graphics callbacks
 * that carry the bench as their context, so glyph draws and picture sizes go through the bench's
 * own containers. Tests write files, then compile or load a page by name and examine the unit
 * stream or the recorded draws. The viewer, the roots and the graphics are global, so the
 * destructor puts them back.
 */
#include "help_test_support.h"

#include <filesystem>
#include <fstream>

#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "ui/help_graphics.h"

namespace helptest {

FakeFont fakeFont(int32_t font) {
    switch (font) {
    case 15: return {12, 30};
    case 16: return {10, 24};
    case 18: return {7, 14};
    case 19: return {6, 12};
    default: return {8, 16};
    }
}

namespace {

int32_t lineHeight(void*, int32_t font) { return fakeFont(font).height; }
// Width depends on the unit count alone: 5 units in font 15 measure 12 * 5 = 60, whatever they
// are.
int32_t textWidth(void*, int32_t font, const uint16_t*, int32_t n) { return fakeFont(font).width * n; }
// Target and clip are copied at the moment of the draw, because both are globals that can change
// before a test looks at the record.
void drawChar(void* context, int32_t, uint16_t character, int32_t x, int32_t y, uint32_t colour, int32_t underline) {
    const GfxManager& g = gGfxManager;
    static_cast<Bench*>(context)->drawn.push_back(
        DrawnChar{character, x, y, colour, underline, gTextDrawer.textTarget, {g.clipX1, g.clipY1, g.clipX2, g.clipY2}});
}
void pictureSize(void* context, int32_t picture, int32_t* w, int32_t* h) {
    const auto& sizes = static_cast<Bench*>(context)->pictureSizes;
    auto found = sizes.find(picture);
    *w = found != sizes.end() ? found->second.first : 0;
    *h = found != sizes.end() ? found->second.second : 0;
}

}  // namespace

Bench::Bench() {
    support::resetGame();
    savedData_ = platform::dataRoot();
    savedUser_ = platform::userRoot();
    platform::setDataRoot(data_.path());
    platform::setUserRoot(user_.path());
    platform::clearDirectoryCache();
    HelpGraphics graphics;
    graphics.context = this;
    graphics.lineHeight = lineHeight;
    graphics.textWidth = textWidth;
    graphics.drawChar = drawChar;
    graphics.pictureSize = pictureSize;
    installHelpGraphics(graphics);
}

// The installed graphics hold a pointer to this bench, so they are replaced first. The roots are
// restored here, before the members data_ and user_ are destroyed.
Bench::~Bench() {
    installHelpGraphics(gameHelpGraphics());
    gHelpViewer.resetAll();
    platform::setDataRoot(savedData_);
    platform::setUserRoot(savedUser_);
    platform::clearDirectoryCache();
}

void Bench::writeHelp(const std::vector<support::HelpPageSource>& pages) const {
    data_.write("help/nembrel_help.hlp", support::helpFile(pages));
    // A directory listing cached before the write would lack the new file.
    platform::clearDirectoryCache();
}

void Bench::writeRawHelp(const std::string& utf8) const {
    data_.write("help/nembrel_help.hlp", support::utf16File(utf8));
    platform::clearDirectoryCache();
}

void Bench::addPictureFile(const std::string& name) const {
    data_.write("gfx/" + name, support::solidPicture(4, 4, 0x1234));
    platform::clearDirectoryCache();
}

void Bench::setSlotSize(int32_t slot, int32_t width, int32_t height) {
    // Slots count downwards from HELP_TOP_PICTURE: slot 0 is that number itself, slot 2 is two
    // below it.
    pictureSizes[HELP_TOP_PICTURE - slot] = {width, height};
}

std::vector<uint16_t> Bench::compile(const std::string& name) {
    gHelpViewer.pictures.clear();
    gHelpViewer.sounds.clear();
    gHelpViewer.currentPage = gHelpViewer.registerHelpFile(name.c_str());
    gHelpViewer.compilePage();
    return streamOf(gHelpViewer);
}

void Bench::writeDataFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    data_.write(relative, bytes);
    platform::clearDirectoryCache();
}

void Bench::load(const std::string& name, int32_t pageWidth, int32_t pageHeight, int32_t mode) {
    HelpViewer& v = gHelpViewer;
    v.windowOpen = 1;
    v.mode = mode;
    v.layoutEnabled = 1;
    v.pageArea = HelpRect{100, 50, pageWidth, pageHeight};
    v.currentPage = v.registerHelpFile(name.c_str());
    v.loadCurrentPage();
}

std::vector<uint16_t> text(const std::string& utf8) { return support::utf16Units(utf8); }

std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint16_t> streamOf(const HelpViewer& viewer) {
    return std::vector<uint16_t>(viewer.stream, viewer.stream + viewer.unitCount);
}

std::string drawnText(const std::vector<DrawnChar>& drawn) {
    std::string out;
    // Units from 128 up become '?', so the text keeps one char per recorded draw, in drawing
    // order.
    for (const DrawnChar& c : drawn) out += c.character < 128 ? static_cast<char>(c.character) : '?';
    return out;
}

}  // namespace helptest
