#pragma once
// Placing the kit's English strings in its text table. A string nobody has
// written stands as "Text S.N", so a screen shows where its texts come from
// and the text checker finds it.
#include <cstdint>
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

}  // namespace datakit
