#pragma once
// The state checksums of this machine as they stand, and which categories
// and item words differ between two of them: what the checks and repairs
// tests compare before and after a change.
#include <cstdint>
#include <vector>

#include "net/multiplayer_manager.h"
#include "net/state_checksums.h"

namespace net_test {

struct Sums {
    std::vector<uint32_t> categories = std::vector<uint32_t>(CHECKSUM_CATEGORIES);
    std::vector<uint32_t> items = std::vector<uint32_t>(ITEM_SUM_WORDS);
};

inline Sums takeSums() {
    Sums s;
    computeCategorySums(s.categories.data(), s.items.data());
    return s;
}

inline std::vector<int32_t> changedCategories(const Sums& a, const Sums& b) {
    std::vector<int32_t> out;
    for (int32_t c = 0; c < CHECKSUM_CATEGORIES; ++c)
        if (a.categories[static_cast<size_t>(c)] != b.categories[static_cast<size_t>(c)]) out.push_back(c);
    return out;
}

inline std::vector<int32_t> changedItems(const Sums& a, const Sums& b) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < ITEM_SUM_WORDS; ++i)
        if (a.items[static_cast<size_t>(i)] != b.items[static_cast<size_t>(i)]) out.push_back(i);
    return out;
}

}  // namespace net_test
