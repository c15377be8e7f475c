// The page compiler: reads one page of the help file, with its includes,
// into the code stream.
#include <cstring>

#include "gfx/gfx_manager.h"
#include "gfx/unicode_converter.h"
#include "ui/help_viewer.h"

namespace {

constexpr uint16_t LINE_FEED = 0x0A;
constexpr uint16_t CARRIAGE_RETURN = 0x0D;
constexpr int32_t INCLUDE_LEVELS = 4;  // the page and three nested includes
constexpr int32_t LOADPICS_PER_FILE = 100;

// A UTF-16 token as an 8-bit name; false when it is too long for a name.
bool tokenName(const HelpToken& token, char (&name)[HELP_NAME_BYTES]) {
    if (token.length >= HELP_NAME_BYTES) {
        name[0] = '\0';
        return false;
    }
    gUnicodeConverter.toMultiByteN(name, token.units, token.length);
    return true;
}

struct Level {
    HelpFileCursor file;
    int32_t page = -1;
    int32_t pictureCount = 0;
    int16_t pictureSlots[LOADPICS_PER_FILE] = {};
};

// The state of one compile: the include stack and the stream being written.
class Compiler {
public:
    explicit Compiler(HelpViewer& viewer) : v_(viewer) {}

    void run(const HelpFileCursor& page, int32_t pageId) {
        levels_[0] = Level{};
        levels_[0].file = page;
        levels_[0].page = pageId;
        level_ = 0;
        while (level_ >= 0) {
            if (stop_ || !readUnit()) endOfFile();
        }
    }

private:
    // One unit or one tag of the current file; false when the file ends.
    bool readUnit() {
        uint16_t unit = levels_[level_].file.next();
        switch (unit) {
        case HELP_FILE_END: return false;
        case LINE_FEED:
        case CARRIAGE_RETURN: return true;
        case '<': return readTag();
        case 0x2019: unit = 0x60; break;
        case 0x201C:
        case 0x201D: unit = 0x22; break;
        default: break;
        }
        // Control units other than the tab would stand in the stream as
        // element codes that no tag wrote; the text keeps none.
        if (body_ && (unit >= 32 || unit == HELP_TAB)) emit({unit});
        return true;
    }

    bool token(HelpToken* t) { return readHelpTag(levels_[level_].file, t); }

    bool readTag() {
        HelpToken word;
        if (!token(&word)) return false;
        if (word.is("header")) header_ = true;
        else if (word.is("\\header")) header_ = false;
        else if (word.is("body")) body_ = true;
        else if (word.is("\\body")) body_ = false;
        else if (word.is("\\section")) return false;
        else if (word.is("loadpic")) return header_ && loadPicture();
        else if (word.is("pic")) return body_ && picture();
        else if (word.is("font")) return body_ && numbered(HELP_FONT, isHelpFont);
        else if (word.is("colour")) return body_ && numbered(HELP_COLOUR, isHelpColour);
        else if (word.is("linkcolour")) return body_ && numbered(HELP_LINK_COLOUR, isHelpColour);
        else if (word.is("link")) return body_ && link();
        else if (word.is("\\link")) return body_ && emit({HELP_LINK_END});
        else if (word.is("newparagraph")) return body_ && emit({HELP_PARAGRAPH});
        else if (word.is("centre")) return body_ && emit({HELP_CENTRE_ON});
        else if (word.is("\\centre")) return body_ && emit({HELP_CENTRE_OFF});
        else if (word.is("sound")) return body_ && sound();
        else if (word.is("include")) return body_ && include();
        else if (word.is("string")) return body_ && substitution();
        // Any other word is dropped; what follows it is read as text.
        return true;
    }

    bool loadPicture() {
        HelpToken t;
        if (!token(&t)) return false;
        char name[HELP_NAME_BYTES];
        int32_t slot = -1;
        if (tokenName(t, name) && gGfxManager.pictureFileExists(name) != 0 &&
            !helpNamesEqual(name, "st99_dog_cage.tgx")) {
            slot = v_.registerPicture(name);
        }
        Level& level = levels_[level_];
        // A file's loadpic tags past the hundredth are not counted.
        if (level.pictureCount < LOADPICS_PER_FILE) level.pictureSlots[level.pictureCount++] = static_cast<int16_t>(slot);
        return true;
    }

    bool picture() {
        HelpToken t;
        if (!token(&t)) return false;
        int32_t n = t.number();
        const Level& level = levels_[level_];
        int32_t slot = n >= 0 && n < level.pictureCount ? level.pictureSlots[n] : -1;
        HelpToken alignWord;
        bool haveAlign = token(&alignWord);
        if (slot < 0) return haveAlign;
        // Every picture takes its four units: a word that is not one of the
        // four alignments, or none at all, aligns it left.
        uint16_t align = HELP_ALIGN_LEFT;
        if (haveAlign) {
            if (alignWord.is("centre")) align = HELP_ALIGN_CENTRE;
            else if (alignWord.is("right")) align = HELP_ALIGN_RIGHT;
            else if (alignWord.is("here")) align = HELP_ALIGN_HERE;
        }
        emit({HELP_PICTURE, static_cast<uint16_t>(slot), align, HELP_PICTURE});
        return haveAlign;
    }

    bool numbered(HelpCode code, bool (*valid)(int32_t)) {
        HelpToken t;
        if (!token(&t)) return false;
        int32_t n = t.number();
        // Only fonts and colours that exist are kept.
        if (!valid(n)) return true;
        return emitFramed(code, n);
    }

    bool link() {
        HelpToken t;
        if (!token(&t)) return false;
        char name[HELP_NAME_BYTES];
        int32_t page = tokenName(t, name) ? v_.registerHelpFile(name) : -1;
        // A target that cannot be named links nowhere, rather than to -1,
        // which would close the window.
        if (page < 0) return true;
        return emitFramed(HELP_LINK, page);
    }

    bool sound() {
        HelpToken t;
        if (!token(&t)) return false;
        char name[HELP_NAME_BYTES];
        int32_t slot = tokenName(t, name) ? v_.registerSound(name) : -1;
        if (slot < 0) return true;
        return emitFramed(HELP_SOUND, slot);
    }

    bool include() {
        HelpToken t;
        if (!token(&t)) return false;
        char name[HELP_NAME_BYTES];
        int32_t page = tokenName(t, name) ? v_.registerHelpFile(name) : -1;
        if (page < 0) return true;
        if (v_.editSwitch != 0) return emitFramed(HELP_INCLUDE, page);
        // A fifth level, or a page that is already being read, is not
        // opened: the page would include itself for ever.
        if (level_ + 1 >= INCLUDE_LEVELS) return true;
        for (int32_t i = 0; i <= level_; ++i) {
            if (levels_[i].page == page) return true;
        }
        HelpFileCursor file;
        if (!v_.openSection(name, &file)) return true;
        ++level_;
        levels_[level_] = Level{};
        levels_[level_].file = file;
        levels_[level_].page = page;
        // The included page needs its own body tag.
        header_ = false;
        body_ = false;
        return true;
    }

    bool substitution() {
        HelpToken t;
        if (!token(&t)) return false;
        int32_t n = t.number();
        if (n < 0 || n >= HELP_SUBSTITUTIONS) return true;
        if (v_.mode == HELP_MODE_FULL_SCREEN) return emitFramed(HELP_STRING, n);
        const uint16_t* text = v_.substitutions[n];
        if (text == nullptr) return true;
        for (int32_t i = 0; text[i] != 0 && !stop_; ++i) {
            if (text[i] == LINE_FEED) emit({HELP_PARAGRAPH});
            else if (text[i] >= 32) emit({text[i]});
        }
        return true;
    }

    void endOfFile() {
        levels_[level_].file.toEnd();
        --level_;
        body_ = true;
        header_ = false;
        if (level_ >= 0 && !stop_) emit({HELP_INCLUDE_END});
        if (stop_) level_ = -1;
    }

    bool emitFramed(HelpCode code, int32_t value) {
        return emit({code, static_cast<uint16_t>(value), code});
    }

    // Writes whole elements only; one that does not fit ends the page.
    bool emit(std::initializer_list<uint16_t> units) {
        int32_t n = static_cast<int32_t>(units.size());
        if (v_.unitCount + n > HELP_STREAM_MAX_USED) {
            stop_ = true;
            return false;
        }
        for (uint16_t unit : units) v_.stream[v_.unitCount++] = unit;
        return true;
    }

    HelpViewer& v_;
    Level levels_[INCLUDE_LEVELS];
    int32_t level_ = 0;
    bool header_ = false;
    bool body_ = false;
    bool stop_ = false;
};

}  // namespace

bool HelpViewer::openSection(const char* name, HelpFileCursor* cursor) {
    sectionFound = 0;
    if (!holdingHelpFile_ && !loadHelpFile(&helpFile_)) return false;
    uint16_t wanted[HELP_NAME_BYTES];
    int32_t length = static_cast<int32_t>(strnlen(name, HELP_NAME_BYTES - 1));
    gUnicodeConverter.toWideN(wanted, name, length);

    HelpFileCursor file(helpFile_);
    HelpToken token;
    for (;;) {
        uint16_t unit = file.next();
        if (unit == HELP_FILE_END) break;
        if (unit != '<') continue;
        if (!readHelpTag(file, &token)) break;
        if (!token.is("section")) continue;
        if (!readHelpTag(file, &token)) break;
        if (!helpTokenEqualsName(token, wanted, length)) continue;
        // The rest of the section tag's line is skipped.
        for (;;) {
            uint16_t rest = file.next();
            if (rest == HELP_FILE_END) {
                *cursor = file;
                return true;
            }
            if (rest == '>' || rest == 0x0A || rest == 0x0D) break;
        }
        sectionFound = 1;
        *cursor = file;
        return true;
    }
    file.toEnd();
    *cursor = file;
    return true;
}

void HelpViewer::compilePage() {
    std::vector<uint8_t> file;
    if (!loadHelpFile(&file)) file.clear();
    compilePageFrom(std::move(file));
}

void HelpViewer::compilePageFrom(std::vector<uint8_t> file) {
    std::memset(stream, 0, sizeof stream);
    unitCount = 0;
    sectionFound = 0;
    if (currentPage < 0 || currentPage >= pageNames.count || file.empty()) return;
    // One reading of the help file serves the page and all its includes.
    helpFile_ = std::move(file);
    holdingHelpFile_ = true;
    HelpFileCursor page;
    if (openSection(pageName(currentPage), &page)) {
        int32_t found = sectionFound;
        Compiler(*this).run(page, currentPage);
        sectionFound = found;
    }
    holdingHelpFile_ = false;
    helpFile_.clear();
    helpFile_.shrink_to_fit();
}
