#pragma once
// Writers of the help file "nembrel_help.hlp" (UTF-16 pages in named
// sections of tag mark-up) and of the plain pictures its pages show, for
// tests, fuzz seeds and the data kit.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// UTF-16 units of UTF-8 text (characters above U+FFFF are not needed).
std::vector<uint16_t> utf16Units(const std::string& utf8);
// UTF-16 little-endian bytes with the byte-order mark.
std::vector<uint8_t> utf16File(const std::string& utf8);

struct HelpPageSource {
    std::string name;    // the section's page name, "help_main.hlp"
    std::string markup;  // UTF-8 mark-up of the page: "<header>...<body>..."
};

// A help file holding each page in its section, the section tag on a line
// of its own and the page ended by "<\section>".
std::vector<uint8_t> helpFile(const std::vector<HelpPageSource>& pages);
// A help file from a page file the editor wrote (UTF-16 with its
// byte-order mark), put into a section of the given name.
std::vector<uint8_t> helpFileFromWrittenPage(const std::string& name, const std::vector<uint8_t>& written);

// A ".tgx" picture filled with one 5-5-5 colour.
std::vector<uint8_t> solidPicture(uint32_t width, uint32_t height, uint16_t colour555);

// The help pages of the data kit: a main page with a picture and links to
// pages about the colony, building and the controls (a long page), which
// link back, and a page of tips that the colony page includes.
std::vector<HelpPageSource> kitHelpPages();
constexpr const char* KIT_HELP_PICTURE = "help_kit_picture.tgx";
// Writes "help/nembrel_help.hlp" and the picture "gfx/help_kit_picture.tgx"
// below root; false when a file cannot be written.
bool writeHelpDataFiles(const std::string& root);

}  // namespace support
