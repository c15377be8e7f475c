// The page writer: the code stream back as mark-up that the compiler reads
// to the same stream (once the page stands in a section of the help file).
#include <cstdio>

#include "app/file_service.h"
#include "gfx/unicode_converter.h"
#include "platform/files.h"
#include "ui/help_viewer.h"

namespace {

class MarkupWriter {
public:
    MarkupWriter() { unit(0xFEFF); }

    void unit(uint16_t u) {
        bytes_.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(u >> 8));
    }
    void text(const char* s) {
        for (; *s != '\0'; ++s) unit(gUnicodeConverter.byteToWideChar(static_cast<uint8_t>(*s)));
    }
    // A name inside quotes: a quote in it would end them, so none is written.
    void quoted(const char* name) {
        unit('"');
        for (; *name != '\0'; ++name) {
            if (*name != '"') unit(gUnicodeConverter.byteToWideChar(static_cast<uint8_t>(*name)));
        }
        unit('"');
    }
    void number(const char* format, int32_t value) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, format, value);
        text(buffer);
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};


}  // namespace

std::vector<uint8_t> HelpViewer::writePageMarkup() const {
    MarkupWriter out;
    out.text("<HEADER>\n");
    for (int32_t slot = 0; slot < pictures.count; ++slot) {
        out.text("<LOADPIC=");
        out.quoted(pictures.at(slot));
        out.text(">\n");
    }
    out.text("<\\HEADER>\n<BODY>\n");

    int32_t count = unitCount < HELP_STREAM_UNITS ? unitCount : HELP_STREAM_UNITS;
    for (int32_t i = 0; i < count && stream[i] != HELP_END;) {
        uint16_t unit = stream[i];
        int32_t length = helpCodeLength(unit);
        if (i + length > count) break;
        const uint16_t* e = &stream[i];
        switch (unit) {
        case HELP_PICTURE:
            out.number("<PIC %d,", e[1]);
            out.text(helpAlignmentWord(e[2]));
            break;
        case HELP_FONT: out.number("<FONT %d>", e[1]); break;
        case HELP_COLOUR: out.number("<COLOUR=%d>", e[1]); break;
        case HELP_LINK_COLOUR: out.number("<LINKCOLOUR=%d>", e[1]); break;
        case HELP_STRING: out.number("<STRING %d>", e[1]); break;
        case HELP_LINK:
        case HELP_INCLUDE:
            out.text(unit == HELP_LINK ? "<LINK " : "<INCLUDE ");
            out.quoted(pageName(e[1]));
            out.text(">");
            break;
        case HELP_SOUND:
            // The sound by its file name, as the compiler reads it.
            out.text("<SOUND ");
            out.quoted(sounds.at(e[1]));
            out.text(">");
            break;
        case HELP_LINK_END: out.text("<\\LINK>"); break;
        case HELP_PARAGRAPH: out.text("\n<NEWPARAGRAPH>\n"); break;
        case HELP_CENTRE_ON: out.text("<CENTRE>"); break;
        case HELP_CENTRE_OFF: out.text("<\\CENTRE>"); break;
        case HELP_TAB: out.unit(HELP_TAB); break;
        default:
            // Text as it stands; no other unit below 32 goes into the mark-up.
            if (unit >= 32) out.unit(unit);
            break;
        }
        i += length;
    }
    out.text("\n<\\BODY>\n");
    return out.take();
}

bool HelpViewer::savePage(const char* fileName) const {
    // The page goes into the help folder itself, under a plain file name.
    if (fileName == nullptr || !platform::isSafeName(fileName)) return false;
    if (gFileService.buildPath(FOLDER_HELP, fileName) == 0) return false;
    std::vector<uint8_t> bytes = writePageMarkup();
    return gFileService.writeCurrentFile(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;
}
