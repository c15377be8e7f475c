#include "kit_strings.h"

#include <vector>

namespace datakit {

namespace {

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
    if (isKitStandIn(s)) s = text;
}

bool isKitStandIn(const std::string& s) { return s.rfind("Text ", 0) == 0; }

}  // namespace datakit
