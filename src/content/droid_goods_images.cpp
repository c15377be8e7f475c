/*
 * Finds the crate image and its offset for a goods kind; the kind is the row index, so kind 0
 * gives image 1 and kind 34 image 35.
 */
#include "content/droid_goods_images.h"

namespace {

// Food, minerals and the made goods hang at three depths below the droid.
constexpr DroidGoodsImage ROWS[DROID_GOODS_IMAGE_COUNT] = {
    {1, 0, 14},  {2, 0, 14},  {3, 0, 14},  {4, 0, 14},  {5, 0, 14},  {6, 0, 14},  {7, 0, 14},
    {8, 0, 16},  {9, 0, 16},  {10, 0, 16}, {11, 0, 16}, {12, 0, 16}, {13, 0, 16}, {14, 0, 16},
    {15, 1, 18}, {16, 1, 18}, {17, 1, 18}, {18, 1, 18}, {19, 1, 18}, {20, 1, 18}, {21, 1, 18},
    {22, 0, 14}, {23, 0, 14}, {24, 0, 14}, {25, 0, 14}, {26, 0, 14}, {27, 0, 14}, {28, 0, 14},
    {29, 0, 16}, {30, 0, 16}, {31, 0, 16}, {32, 0, 16}, {33, 0, 16}, {34, 0, 16}, {35, 0, 16},
};

}  // namespace

const DroidGoodsImage* droidGoodsImage(int32_t goodsKind) {
    if (goodsKind < 0 || goodsKind >= DROID_GOODS_IMAGE_COUNT) return nullptr;
    // Points into the constant table, so the caller must not free it.
    return &ROWS[goodsKind];
}
