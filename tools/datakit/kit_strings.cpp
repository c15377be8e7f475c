#include "kit_strings.h"

#include <vector>

namespace datakit {

namespace {

// The reference points into the section's vector, so use it before another call grows that
// section. n must not be negative: the cast would make it huge.
std::string& kitString(support::TextSections& sections, int32_t section, int32_t n) {
    std::vector<std::string>& strings = sections[section];
    while (strings.size() <= static_cast<size_t>(n))
        strings.push_back("Text " + std::to_string(section) + "." + std::to_string(strings.size()));
    return strings[static_cast<size_t>(n)];
}

}  // namespace

void putKitString(support::TextSections& sections, int32_t section, int32_t n, const std::string& text) {
    kitString(sections, section, n) = text;
}

void putKitStringIfUnnamed(support::TextSections& sections, int32_t section, int32_t n, const std::string& text) {
    std::string& s = kitString(sections, section, n);
    // A string just created by the growth passes this test too.
    if (isKitStandIn(s)) s = text;
}

// Searching from position 0 matches the prefix only; the numbers after it are not checked.
bool isKitStandIn(const std::string& s) { return s.rfind("Text ", 0) == 0; }

namespace {

void put(support::TextSections& sections, int32_t section, int32_t n, const char* text, KitPut how) {
    if (how == KitPut::OnlyStandIns) putKitStringIfUnnamed(sections, section, n, text);
    else putKitString(sections, section, n, text);
}

}  // namespace

void putKitTexts(support::TextSections& sections, std::span<const KitText> texts, KitPut how) {
    for (const KitText& t : texts) put(sections, t.section, t.string, t.english, how);
}

void putKitNames(support::TextSections& sections, int32_t section, int32_t first, std::span<const char* const> names,
                 KitPut how) {
    for (size_t n = 0; n < names.size(); ++n) put(sections, section, first + static_cast<int32_t>(n), names[n], how);
}

}  // namespace datakit
