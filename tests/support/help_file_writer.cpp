/*
 * Builds help files and pictures as byte vectors in memory, and writes them to disk only in the
 * last function. Text is turned from UTF-8 into 16-bit units, and each unit is appended low byte
 * first. A help file gets one byte-order mark, then sections whose tags are put around each page's
 * mark-up. The kit's pages go through the same path and are stored beside the picture they load,
 * with one constant naming the picture both in the mark-up and on disk.
 */
#include "support/help_file_writer.h"

#include <filesystem>
#include <fstream>

#include "support/game_folders.h"

namespace support {

namespace {

// Low byte first: the mark 0xFEFF comes out as FF FE.
void putUnit(std::vector<uint8_t>& out, uint16_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

void putUnits(std::vector<uint8_t>& out, const std::string& utf8) {
    for (uint16_t unit : utf16Units(utf8)) putUnit(out, unit);
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    return writeHostFile(path.string(), bytes);
}

}  // namespace

std::vector<uint16_t> utf16Units(const std::string& utf8) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<uint8_t>(utf8[i]);
        uint32_t code = byte;
        size_t extra = 0;
        // The lead byte tells how many bytes follow. The tests run from the highest threshold
        // down, because a byte of 0xE0 or more would also pass the 0xC0 test. For C3 A9 the lead
        // gives 3 with one byte to follow, and 3 << 6 | 0x29 is 0xE9.
        if (byte >= 0xF0) {
            code = byte & 0x07;
            extra = 3;
        } else if (byte >= 0xE0) {
            code = byte & 0x0F;
            extra = 2;
        } else if (byte >= 0xC0) {
            code = byte & 0x1F;
            extra = 1;
        }
        ++i;
        // The size test ends a sequence cut off by the end of the text, which then yields a unit
        // from the bits read so far.
        for (size_t k = 0; k < extra && i < utf8.size(); ++k, ++i) code = code << 6 | (utf8[i] & 0x3F);
        units.push_back(static_cast<uint16_t>(code));
    }
    return units;
}

std::vector<uint8_t> utf16File(const std::string& utf8) {
    std::vector<uint8_t> out;
    putUnit(out, 0xFEFF);
    putUnits(out, utf8);
    return out;
}

std::vector<uint8_t> helpFile(const std::vector<HelpPageSource>& pages) {
    std::vector<uint8_t> out;
    putUnit(out, 0xFEFF);
    for (const HelpPageSource& page : pages) {
        putUnits(out, "<section " + page.name + ">\r\n");
        putUnits(out, page.markup);
        putUnits(out, "\r\n<\\section>\r\n");
    }
    return out;
}

// The written bytes are already UTF-16, so they are copied without conversion. Their own two-byte
// mark is dropped because the file already starts with one; a page of two bytes or fewer gives an
// empty section.
std::vector<uint8_t> helpFileFromWrittenPage(const std::string& name, const std::vector<uint8_t>& written) {
    std::vector<uint8_t> out;
    putUnit(out, 0xFEFF);
    putUnits(out, "<section " + name + ">\r\n");
    // The written page after its byte-order mark.
    if (written.size() > 2) out.insert(out.end(), written.begin() + 2, written.end());
    putUnits(out, "<\\section>\r\n");
    return out;
}

// Layout: width and height as 32-bit little-endian values, the count of blank lines, the rows of
// runs, then the end byte. A 96 pixel row is three runs of 32 with control bytes 0x5F, 0x5F and
// 0x7F, each followed by the colour, nine bytes in all.
std::vector<uint8_t> solidPicture(uint32_t width, uint32_t height, uint16_t colour555) {
    std::vector<uint8_t> out;
    for (uint32_t value : {width, height}) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
    }
    out.push_back(0);  // no blank lines above the picture
    for (uint32_t row = 0; row < height; ++row) {
        // The run loop would write nothing for a row without pixels, so the line is ended by a
        // byte of its own.
        if (width == 0) {
            out.push_back(0xFF);
            continue;
        }
        // Fill runs of up to 32 pixels; the last one ends the line.
        for (uint32_t done = 0; done < width;) {
            // The length is stored less one in the low five bits, hence the limit of 32. A width
            // of 40 gives 0x5F for 32 pixels and 0x67 for the last 8.
            uint32_t run = width - done < 32 ? width - done : 32;
            bool last = done + run == width;
            out.push_back(static_cast<uint8_t>(0x40 | (last ? 0x20 : 0) | (run - 1)));
            putUnit(out, colour555);
            done += run;
        }
    }
    out.push_back(0xFE);
    return out;
}

// The mark-up varies on purpose of coverage only in form: link names stand with and without
// quotes, and the picture tag with and without a comma. Page names in links must match the names
// of the entries here.
std::vector<HelpPageSource> kitHelpPages() {
    std::string picture = KIT_HELP_PICTURE;
    std::string paragraph = "\r\n<newparagraph>\r\n";
    std::string controls;
    for (int i = 1; i <= 24; ++i) {
        controls += "Control note " + std::to_string(i) +
                    ": the settlement keeps running while you read, so pause it with P before a long look at "
                    "the pages." +
                    paragraph;
    }
    return {
        {"help_main.hlp",
         "<header><loadpic \"" + picture + "\"><\\header>\r\n<body>"
         "<centre><font 15>Settlement guide<\\centre>" + paragraph +
             "<font 17><pic 0, left>Welcome to the colony. These pages explain how the settlement lives and how "
             "to run it." + paragraph +
             "<link colony.hlp>The colony and its people<\\link>" + paragraph +
             "<link building.hlp>Building structures<\\link>" + paragraph +
             "<link \"controls.hlp\">Controls<\\link><\\body>"},
        {"colony.hlp",
         "<body><font 16>The colony<font 17>" + paragraph +
             "Colonists need air, food and rest. <colour 5>Watch their moods.<colour 1>" + paragraph +
             "<include tips.hlp>" + paragraph + "<link help_main.hlp>Back to the guide<\\link><\\body>"},
        {"building.hlp",
         "<header><loadpic \"" + picture + "\"><\\header><body><font 16>Building<font 17>" + paragraph +
             "<pic 0 right>Pick a structure from the build bar, then click the map where it should stand. "
             "Structures need power and a corridor to the rest of the settlement." +
             paragraph + "<link help_main.hlp>Back to the guide<\\link><\\body>"},
        {"controls.hlp", "<body><font 16>Controls<font 17>" + paragraph + controls +
                             "<link help_main.hlp>Back to the guide<\\link><\\body>"},
        {"tips.hlp", "<body><linkcolour 8>Tip: the <link controls.hlp>controls page<\\link> lists every key.<\\body>"},
        // The game menu's help button opens this page.
        {"table_of_contents.hlp",
         "<body><centre><font 15>Contents<\\centre>" + paragraph + "<font 17>" +
             "<link help_main.hlp>Settlement guide<\\link>" + paragraph +
             "<link colony.hlp>The colony and its people<\\link>" + paragraph +
             "<link building.hlp>Building structures<\\link>" + paragraph +
             "<link controls.hlp>Controls<\\link><\\body>"},
    };
}

// The picture is not tried when the help file fails, and a failed picture leaves the help file in
// place. The colour 0x2A4A is red 10, green 18, blue 10.
bool writeHelpDataFiles(const std::string& root) {
    std::filesystem::path base(root);
    return writeFile(base / "help" / "nembrel_help.hlp", helpFile(kitHelpPages())) &&
           writeFile(base / "gfx" / KIT_HELP_PICTURE, solidPicture(96, 64, 0x2A4A));
}

}  // namespace support
