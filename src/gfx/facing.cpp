/*
 * Converts facing codes by arithmetic on their offset within a range. convertFacing takes the
 * source encoding from facingSourceCodes, subtracts that range's first code, scales by the ratio
 * of direction counts and adds the target's first code. unrotateFacing stays within one encoding
 * and wraps around its range.
 */
#include "gfx/facing.h"

int32_t facingRangeStart(int32_t codes) {
    switch (codes) {
    case 16: return FACING16_FIRST;
    case 32: return FACING32_FIRST;
    case 64: return FACING64_FIRST;
    default: return FACING8_FIRST;
    }
}

int32_t facingSourceCodes(int32_t facing) {
    if (facing < 8) return 8;
    if (facing < 76) return 16;
    if (facing < 122) return 32;
    return 64;
}

int32_t convertFacing(int32_t f, int32_t codes) {
    const int32_t from = facingSourceCodes(f);
    switch (codes) {
    case 8:
        switch (from) {
        case 8: return f;
        // Going coarser drops the remainder, so 62 and 63 both give 1.
        case 16: return (f - 60) / 2;
        case 32: return (f - 90) / 4;
        default: return (f - 130) / 8;
        }
    case 16:
        switch (from) {
        case 8: return 2 * f + 60;
        case 16: return f;
        case 32: return (f - 90) / 2 + 60;
        default: return (f - 130) / 4 + 60;
        }
    case 32:
        switch (from) {
        case 8: return 4 * f + 90;
        // This is 2 * (f - 60) + 90 folded together, so 61 gives 92.
        case 16: return 2 * f - 30;
        case 32: return f;
        default: return (f - 130) / 2 + 90;
        }
    case 64:
        switch (from) {
        case 8: return 8 * f + 130;
        case 16: return 4 * f - 110;
        case 32: return 2 * f - 50;
        default: return f;
        }
    default: return f;
    }
}

int32_t encodingForDirections(int32_t directions) {
    if (directions <= 8) return 8;
    if (directions <= 16) return 16;
    if (directions <= 32) return 32;
    if (directions <= 64) return 64;
    return 0;
}

int32_t unrotateFacing(int32_t f, int32_t codes, MapRotation rotation) {
    const int32_t start = facingRangeStart(codes);
    // The rotation counts eighths of a turn; one eighth is codes / 8 steps.
    return wrapIndex(f - start - rotation * (codes / 8), codes) + start;
}
