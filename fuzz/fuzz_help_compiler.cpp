// The help page compiler on any help file, then the layout, the editor's
// keys and the writer on what it made: nothing reads or writes outside its
// table, the stream holds only whole elements that name what exists, and a
// written page compiles back to the same stream.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/files.h"
#include "support/help_file_writer.h"
#include "ui/help_graphics.h"
#include "ui/help_viewer.h"
#include "ui/text_entry.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

int32_t lineHeight(void*, int32_t font) { return font * 2 - 18; }
int32_t textWidth(void*, int32_t font, const uint16_t* text, int32_t n) {
    int32_t width = 0;
    for (int32_t i = 0; i < n; ++i) width += (text[i] % 7) + font - 10;
    return width;
}
void drawChar(void*, int32_t, uint16_t, int32_t, int32_t, uint32_t, int32_t) {}
void pictureSize(void*, int32_t picture, int32_t* w, int32_t* h) {
    *w = picture * 37 % 700;
    *h = picture * 53 % 400;
}

void setUp() {
    static bool done = false;
    if (done) return;
    // No picture file exists there, so every "loadpic" is refused.
    platform::setUserRoot("/proc/nembrel-fuzz-none");
    platform::setDataRoot("/proc/nembrel-fuzz-none");
    HelpGraphics graphics;
    graphics.lineHeight = lineHeight;
    graphics.textWidth = textWidth;
    graphics.drawChar = drawChar;
    graphics.pictureSize = pictureSize;
    installHelpGraphics(graphics);
    done = true;
}

// Every element whole and naming what exists.
void checkStream(const HelpViewer& v) {
    check(v.unitCount >= 0 && v.unitCount <= HELP_STREAM_MAX_USED);
    for (int32_t i = v.unitCount; i < HELP_STREAM_UNITS; ++i) check(v.stream[i] == 0);
    int32_t i = 0;
    while (i < v.unitCount) {
        const uint16_t* e = &v.stream[i];
        int32_t length = helpCodeLength(e[0]);
        check(i + length <= v.unitCount);
        if (length > 1) check(e[length - 1] == e[0]);
        switch (e[0]) {
        case HELP_END: check(false); break;
        case HELP_PICTURE: check(e[1] < v.pictures.count && e[2] <= HELP_ALIGN_HERE); break;
        case HELP_FONT: check(isHelpFont(e[1])); break;
        case HELP_COLOUR:
        case HELP_LINK_COLOUR: check(isHelpColour(e[1])); break;
        case HELP_LINK:
        case HELP_INCLUDE: check(e[1] < v.pageNames.count); break;
        case HELP_SOUND: check(e[1] < v.sounds.count); break;
        case HELP_STRING: check(e[1] < HELP_SUBSTITUTIONS); break;
        default: check(e[0] >= 32 || e[0] == HELP_TAB || (e[0] >= 5 && e[0] <= 8) || e[0] == HELP_INCLUDE_END); break;
        }
        i += length;
    }
}

// Compiles the first section's page, "fuzz.hlp", from the file's bytes.
void compile(HelpViewer& v, std::vector<uint8_t> file) {
    v.pictures.clear();
    v.sounds.clear();
    v.currentPage = v.registerHelpFile("fuzz.hlp");
    v.compilePageFrom(std::move(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    HelpViewer& v = gHelpViewer;
    v.resetAll();
    v.editSwitch = 1;
    v.windowOpen = 1;
    v.layoutEnabled = 1;
    v.pageArea = HelpRect{0, 0, 60 + static_cast<int32_t>(size % 600), 300};
    compile(v, std::vector<uint8_t>(data, data + size));
    checkStream(v);
    check(v.pageNames.count <= HELP_PAGE_NAMES);

    v.prepareLayout();
    check(v.placementCount <= HELP_PLACEMENTS);
    check(v.contentHeight >= 0 && v.contentHeight <= HELP_ROWS);
    v.symbolView = static_cast<int32_t>(size & 1);
    v.layoutPage(1);
    check(v.hoveredPosition >= -1 && v.hoveredPosition < v.unitCount);

    // The written page, put into a section, compiles to the same stream.
    std::vector<uint16_t> compiled(v.stream, v.stream + v.unitCount);
    std::vector<uint8_t> written = v.writePageMarkup();
    for (size_t i = 2; i + 1 < written.size(); i += 2) {
        uint16_t unit = static_cast<uint16_t>(written[i] | written[i + 1] << 8);
        check(unit >= 32 || unit == HELP_TAB || unit == 0x0A);
    }
    compile(v, support::helpFileFromWrittenPage("fuzz.hlp", written));
    check(std::vector<uint16_t>(v.stream, v.stream + v.unitCount) == compiled);

    // Editing keys from the input's first bytes.
    for (size_t k = 0; k < size && k < 12; ++k) {
        v.handleKey(data[k] % 2 == 0 ? EDIT_CODE_FIRST + data[k] % 12 : data[k]);
        if (data[k] % 5 == 0) v.handleEditorControl(1 + data[k] % 36);
        check(v.caret >= 0 && v.caret <= v.unitCount);
    }
    checkStream(v);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    std::vector<support::HelpPageSource> pages = support::kitHelpPages();
    pages.insert(pages.begin(), {"fuzz.hlp", pages[0].markup + "<include colony.hlp><sound a.wav><string 3>"});
    seeds.push_back(support::helpFile(pages));
    seeds.push_back(support::helpFile({{"fuzz.hlp", "<body><pic 0 here><font 15>T<\\centre>\tx<link \"q r\">y"}}));
    seeds.push_back(support::helpFile({{"fuzz.hlp", "<body><include fuzz.hlp><centre>" + std::string(300, 'w')}}));
    seeds.push_back(support::utf16File("<section fuzz.hlp"));
}
