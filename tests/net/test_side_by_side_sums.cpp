// Sums taken four at a time equal each sum taken alone, whatever the
// lengths, masks and number of buffers.
#include <gtest/gtest.h>

#include <vector>

#include "app/geometry.h"
#include "net/side_by_side_sums.h"

namespace {

// The byte pattern adds i >> 5 to i * 131, so it does not repeat every 256 bytes: byte i + 256 is
// 8 more than byte i. A sum that reads from a wrong offset therefore meets different data.
TEST(SideBySideSums, EachSumEqualsTheSumTakenAlone) {
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 5));
    struct Row {
        const char* what;
        std::vector<SumSource> sources;
    };
    // Sources start at odd offsets, and 241 bytes leave one byte after 60 whole words. A null
    // pointer and a length of 0 or -8 must also give what the single sum gives for them.
    const Row rows[] = {
        {"four of one length", {{data.data(), 1320}, {data.data() + 7, 1320}, {data.data() + 99, 1320}, {data.data() + 3, 1320}}},
        {"lengths apart, a partial word", {{data.data(), 3564}, {data.data() + 1, 1716}, {data.data() + 2, 3}, {data.data() + 5, 241}}},
        {"the 3-bit array's mask", {{data.data(), 3920, 0x07070707u}, {data.data() + 4, 3920}, {data.data() + 8, 240, 0x07070707u}, {data.data(), 60}}},
        {"nothing to sum", {{nullptr, 400}, {data.data(), 0}, {data.data(), -8}, {data.data(), 4}}},
        {"fewer than four", {{data.data(), 672}, {data.data() + 13, 224}}},
    };
    for (const Row& row : rows) {
        uint32_t sums[SIDE_BY_SIDE_SUMS] = {};
        sumSideBySide(row.sources.data(), static_cast<int32_t>(row.sources.size()), sums);
        for (size_t i = 0; i < row.sources.size(); ++i) {
            const SumSource& s = row.sources[i];
            // The expected value comes from the one-buffer function, so the test fixes the
            // agreement of the two and no particular sum.
            EXPECT_EQ(sums[i], Geometry::checksumWordsMasked(s.bytes, s.data, s.mask)) << row.what << " " << i;
        }
    }
}

}  // namespace
