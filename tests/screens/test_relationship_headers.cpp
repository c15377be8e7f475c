// The relationships page's headers in the data kit: the page writes
// "Friends" and "Enemies" on them, so the plates carry no words of their
// own to show under the page's (a player read "Friends" over "FAMILY").
#include <gtest/gtest.h>

#include "data_kit.h"
#include "support/sprite_set_writer.h"

namespace {

TEST(RelationshipHeaders, TheKitsHeaderPlatesAreBlankAndAlike) {
    support::Gm2Set set;
    ASSERT_TRUE(datakit::writeScreenSet(345, &set));
    ASSERT_EQ(set.images.size(), 3u);
    for (size_t k = 1; k < set.images.size(); ++k) {
        EXPECT_EQ(set.images[k].width, set.images[0].width) << k;
        EXPECT_EQ(set.images[k].height, set.images[0].height) << k;
        EXPECT_EQ(set.images[k].data, set.images[0].data) << "header " << k + 1 << " carries words of its own";
    }
}

}  // namespace
