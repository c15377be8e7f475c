#pragma once
// The goods a cargo droid shows under it while it carries them: an image of
// sprite set 403 and its offset from the droid's own image, by goods kind.
// Our own rows: the crates of the settlement's goods in a few looks.
#include <cstdint>

struct DroidGoodsImage {
    int16_t image;
    int16_t offsetX;
    int16_t offsetY;
};

constexpr int32_t DROID_GOODS_SET = 403;
constexpr int32_t DROID_GOODS_IMAGE_COUNT = 35;  // goods kinds 0-34

// The row of a goods kind, or null outside the table.
const DroidGoodsImage* droidGoodsImage(int32_t goodsKind);
