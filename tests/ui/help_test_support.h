#pragma once
// A help-page test bench: a data folder for the help file and its
// pictures, fonts of fixed widths and heights, and recorded glyph draws.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/help_file_writer.h"
#include "support/temp_dir.h"
#include "ui/help_viewer.h"

namespace helptest {

// Fixed metrics: every character of a font is as wide as its width.
struct FakeFont {
    int32_t width;
    int32_t height;
};
FakeFont fakeFont(int32_t font);

struct DrawnChar {
    uint16_t character;
    int32_t x;
    int32_t y;
    uint32_t colour;
    int32_t underline;
    // The text target and the clip rectangle while it was drawn.
    int32_t target;
    int32_t clip[4];
};

class Bench {
public:
    Bench();
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // The help file of these pages in the data folder.
    void writeHelp(const std::vector<support::HelpPageSource>& pages) const;
    // A help file of exactly this text after its byte-order mark.
    void writeRawHelp(const std::string& utf8) const;
    // A picture file of the data folder, and the size the pool reports for
    // the page picture of a slot.
    void addPictureFile(const std::string& name) const;
    void setSlotSize(int32_t slot, int32_t width, int32_t height);

    // Compiles a page by name as the current page (window mode as set).
    std::vector<uint16_t> compile(const std::string& name);
    // Loads a page into an open viewer (a panel unless said otherwise) with
    // a page area of this size at (100, 50).
    void load(const std::string& name, int32_t pageWidth = 400, int32_t pageHeight = 300,
              int32_t mode = HELP_MODE_PANEL);

    const std::string& dataPath() const { return data_.path(); }
    const std::string& userPath() const { return user_.path(); }
    std::vector<uint8_t> readUserFile(const std::string& relative) const { return user_.read(relative); }
    bool userFileExists(const std::string& relative) const { return user_.exists(relative); }
    void writeDataFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;

    std::vector<DrawnChar> drawn;
    std::map<int32_t, std::pair<int32_t, int32_t>> pictureSizes;

private:
    support::TempDir data_;
    support::TempDir user_;
    std::string savedData_;
    std::string savedUser_;
};

// The stream units of text (ASCII or UTF-8).
std::vector<uint16_t> text(const std::string& utf8);
// Concatenation of unit lists.
std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts);
// The code stream of the viewer, up to its unit count.
std::vector<uint16_t> streamOf(const HelpViewer& viewer);
// The characters drawn, as text.
std::string drawnText(const std::vector<DrawnChar>& drawn);

}  // namespace helptest
