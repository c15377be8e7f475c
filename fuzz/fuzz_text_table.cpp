// The text table reader on any bytes: every string of every section stays
// inside the table and ends, and laying the strings out in lines always
// finishes.
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "support/text_table_writer.h"

namespace {

// Aborting makes libFuzzer report a broken rule as a crash, and unlike assert it still works in
// builds with NDEBUG.
void check(bool condition) {
    if (!condition) std::abort();
}

// Glyphs 7 pixels wide, drawn nowhere.
void useFixedWidthGlyphs() {
    // The glyph metrics and fonts live in globals, so one set-up serves every input of the
    // process.
    static bool done = false;
    if (done) return;
    SpriteEntryPoints e;
    e.firstImageNumber = [](void*, int32_t set) { return set * 1000; };
    e.imageWidth = [](void*, int32_t) { return 7; };
    installSpriteEntryPoints(e);
    gTextDrawer.glyphsPerSize = 200;
    gTextDrawer.setUpFonts();
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    useFixedWidthGlyphs();
    const bool loaded = gTextTable.loadFromBytes(data, size);
    // Size alone decides: a table at least as long as the header must load whatever its bytes, and
    // a shorter one must be refused.
    check(loaded == (size >= TEXT_HEADER_BYTES));
    // The table is a global that outlives each input, so a refused load has to clear the flag an
    // earlier one set.
    check(gTextTable.loaded == (loaded ? 1 : 0));
    check(gTextTable.language == LANGUAGE_ENGLISH || gTextTable.language == LANGUAGE_AMERICAN ||
          gTextTable.language == LANGUAGE_OTHER);
    check(gTextTable.glyphPage == 0 || gTextTable.glyphPage == 1);
    check(gTextTable.characterCount() <= TEXT_CHARACTERS);
    // Both loops start at -1 and the sections run one past the last, so bad numbers, and a refused
    // table, must still give a non-null string.
    for (int32_t section = -1; section <= TEXT_SECTION_COUNT; ++section) {
        for (int32_t n = -1; n < 4; ++n) {
            const char* s = gTextTable.getString(section, n);
            check(s != nullptr);
            // Reading a little of each string is enough for the sanitizers to
            // see one that is not inside the table.
            check(strnlen(s, 80) <= 80);
        }
    }
    for (int32_t section = 0; section < 8; ++section) {
        const char* s = gTextTable.getString(section, 0);
        // The buffer lives for one pass only, which is why lineOutput is set back to null below.
        char line[40] = "";
        gTextDrawer.lineOutput = line;
        gTextDrawer.lineOutputCapacity = sizeof line;
        gTextDrawer.lineOutputIndex = section % 3;
        for (int32_t mode : {WRAP_HEIGHT, WRAP_WIDTH, WRAP_LINES, WRAP_COPY_LINE}) {
            gTextDrawer.characterWrap = section & 1;
            // The fifth argument grows from 20, less than three 7-pixel glyphs, to 230 for section
            // 7.
            check(gTextDrawer.layoutWrappedText(gTextDrawer.font(17), s, 0, 0, 20 + 30 * section, 0, 0, mode) >= 0);
        }
        // A length below 40 proves the terminator lies inside the buffer.
        check(strnlen(line, sizeof line) < sizeof line);
        gTextDrawer.lineOutput = nullptr;
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back(support::buildTextTable({{0, {"Zero", "One two three four five six"}},
                                             {1, {"", "after an empty string"}},
                                             {2, {"averyveryverylongwordthatmustbehyphenatedsomewhere here"}},
                                             {6, {"english"}},
                                             {7, {"Caf\u00E9 \u2019quoted\u2019 \u4E2D"}}}));
    // Section 6 comes before section 3 here.
    seeds.push_back(support::buildTextTable({{6, {"polish"}}, {3, {"A", "B", "C"}}}));
    FuzzInput cut = seeds[0];
    // Seven bytes past the header are enough to load, but the strings are cut short.
    cut.resize(TEXT_HEADER_BYTES + 7);
    seeds.push_back(cut);
    seeds.push_back(FuzzInput(seeds[0].begin(), seeds[0].begin() + 600));
}
