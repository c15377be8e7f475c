#pragma once
// Placing the kit's English strings in its text table. A string nobody has
// written stands as "Text S.N", so a screen shows where its texts come from
// and the text checker finds it.
#include <cstdint>
#include <span>
#include <string>

#include "support/text_table_writer.h"

namespace datakit {

// Puts text as string n of the section, the strings before it that are not
// there yet standing as "Text S.N".
void putKitString(support::TextSections& sections, int32_t section, int32_t n, const std::string& text);

// The same, but only where the string is still a stand-in, so a screen's
// own kit file keeps its words.
void putKitStringIfUnnamed(support::TextSections& sections, int32_t section, int32_t n, const std::string& text);

bool isKitStandIn(const std::string& s);

// A string of ours: where it stands and its words.
struct KitText {
    int32_t section;
    int32_t string;
    const char* english;
};

enum class KitPut { Always, OnlyStandIns };

// Each text put as putKitString puts it, or as putKitStringIfUnnamed does.
void putKitTexts(support::TextSections& sections, std::span<const KitText> texts, KitPut how = KitPut::Always);
// Names as strings first, first + 1, ... of the section.
void putKitNames(support::TextSections& sections, int32_t section, int32_t first, std::span<const char* const> names,
                 KitPut how = KitPut::Always);

}  // namespace datakit
