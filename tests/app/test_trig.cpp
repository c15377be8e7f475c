/*
 * Holds the trig functions to two standards: close to the standard library, and identical to
 * stored results bit for bit. The sweeps feed many arguments to both sides, turn each pair of
 * results into a distance in representable steps, and keep the largest in a Worst, which is
 * checked once at the end. Special values are compared through isnan, signbit, equality or whole
 * bit patterns instead of a distance. The pinned tables catch a change that the two-step allowance
 * would let through.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/trig.h"

namespace {

// Distance in units of the last place between two doubles (or floats) of
// the same sign, through their ordered bit patterns.
int64_t ulpsApart(double a, double b) {
    // Read as signed integers, negative doubles run backwards. Subtracting them from the minimum
    // turns them round and joins the two halves at zero: -0.0 has the minimum as its bits and maps
    // to 0, like +0.0, and the next double below it maps to -1.
    auto ordered = [](double v) {
        const int64_t bits = std::bit_cast<int64_t>(v);
        return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// The same mapping in 32 bits. Widening before the difference is taken leaves room for the
// distance between any two floats. For example 1.0f and the next float above it give 1.
int64_t ulpsApartF(float a, float b) {
    auto ordered = [](float v) {
        const int32_t bits = std::bit_cast<int32_t>(v);
        return static_cast<int64_t>(bits < 0 ? std::numeric_limits<int32_t>::min() - bits : bits);
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

struct Worst {
    int64_t ulps = 0;
    double at = 0;
    double atY = 0;
    // The strict comparison keeps the first argument that reached the maximum. If every distance
    // is 0, the position stays at 0 and means nothing.
    void note(int64_t u, double x, double y = 0) {
        if (u > ulps) ulps = u, at = x, atY = y;
    }
};

// Arguments of the sine family: a dense band around 0, a wide band in
// irrational steps, and points next to multiples of pi/2 where the reduction
// cancels most.
template <typename F>
void sweepSineFamily(F visit) {
    for (double x = -8.0; x <= 8.0; x += 0.000731) visit(x);
    for (double x = -100000.0; x <= 100000.0; x += 1.618033988749) visit(x);
    for (double x = 1e-12; x < 1.0; x *= 1.0137) visit(x), visit(-x);
    // 997 is odd, so k alternates between even and odd: sine is near zero at the even multiples,
    // cosine at the odd ones. The range reaches about 314,159, beyond the band above.
    for (int32_t k = -200000; k <= 200000; k += 997) {
        const double m = k * 1.5707963267948966;
        visit(m);
        visit(std::nextafter(m, 1e300));
        visit(std::nextafter(m, -1e300));
        visit(m + 1e-9);
    }
}

TEST(Trig, SineCosineAndTangentAreWithinTwoUlpsOfTheLibrary) {
    Worst s, c, t;
    // One sweep feeds all three functions, with a Worst for each so that a failure names the
    // argument that was furthest off.
    sweepSineFamily([&](double x) {
        s.note(ulpsApart(trig::sin(x), std::sin(x)), x);
        c.note(ulpsApart(trig::cos(x), std::cos(x)), x);
        t.note(ulpsApart(trig::tan(x), std::tan(x)), x);
    });
    EXPECT_LE(s.ulps, 2) << "sin at " << s.at;
    EXPECT_LE(c.ulps, 2) << "cos at " << c.at;
    EXPECT_LE(t.ulps, 2) << "tan at " << t.at;
}

TEST(Trig, ArcTangentsAreWithinTwoUlpsOfTheLibrary) {
    Worst a, a2;
    for (double x = -20.0; x <= 20.0; x += 0.000913) a.note(ulpsApart(trig::atan(x), std::atan(x)), x);
    // Takes atan from nearly its argument up to the flat end close to pi/2, which the even steps
    // up to 20 do not reach.
    for (double x = 1e-12; x < 1e15; x *= 1.0071) {
        a.note(ulpsApart(trig::atan(x), std::atan(x)), x);
        a.note(ulpsApart(trig::atan(-x), std::atan(-x)), -x);
    }
    for (double y = -700.0; y <= 700.0; y += 3.7137) {
        // note takes x before y, the other way round from atan2.
        for (double x = -700.0; x <= 700.0; x += 4.1731) a2.note(ulpsApart(trig::atan2(y, x), std::atan2(y, x)), x, y);
    }
    // Whole numbers land exactly on the axes, the diagonals and the origin, which the fractional
    // grid above need not hit. An integer 0 has no sign; negative zeros are tried with the special
    // values.
    for (int32_t y = -40; y <= 40; ++y) {
        for (int32_t x = -40; x <= 40; ++x) a2.note(ulpsApart(trig::atan2(y, x), std::atan2(y, x)), x, y);
    }
    EXPECT_LE(a.ulps, 2) << "atan at " << a.at;
    EXPECT_LE(a2.ulps, 2) << "atan2 at " << a2.atY << ", " << a2.at;
}

TEST(Trig, TheFloatFormsAreWithinTwoUlpsOfTheLibrary) {
    Worst s, c, t, a, a2;
    for (float x = -400.0f; x <= 400.0f; x += 0.0137f) {
        // With a float argument std::sin returns a float, so both sides are rounded to single
        // precision before the distance is taken.
        s.note(ulpsApartF(trig::sinf(x), std::sin(x)), x);
        c.note(ulpsApartF(trig::cosf(x), std::cos(x)), x);
        t.note(ulpsApartF(trig::tanf(x), std::tan(x)), x);
        a.note(ulpsApartF(trig::atanf(x), std::atan(x)), x);
    }
    for (float y = -50.0f; y <= 50.0f; y += 0.731f) {
        for (float x = -50.0f; x <= 50.0f; x += 0.617f) a2.note(ulpsApartF(trig::atan2f(y, x), std::atan2(y, x)), x, y);
    }
    EXPECT_LE(s.ulps, 2) << s.at;
    EXPECT_LE(c.ulps, 2) << c.at;
    EXPECT_LE(t.ulps, 2) << t.at;
    EXPECT_LE(a.ulps, 2) << a.at;
    EXPECT_LE(a2.ulps, 2) << a2.atY << ", " << a2.at;
}

TEST(Trig, ZerosInfinitiesAndNansFollowTheLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN is unequal to everything, itself included, so isnan does the check instead of
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(trig::sin(inf)));
    EXPECT_TRUE(std::isnan(trig::cos(-inf)));
    EXPECT_TRUE(std::isnan(trig::tan(nan)));
    EXPECT_TRUE(std::isnan(trig::atan(nan)));
    EXPECT_TRUE(std::isnan(trig::atan2(nan, 1.0)));
    EXPECT_EQ(trig::atan(inf), std::atan(inf));
    EXPECT_EQ(trig::atan(-inf), std::atan(-inf));
    // -0.0 equals 0.0 in a comparison, so the sign has to be asked for directly.
    EXPECT_TRUE(std::signbit(trig::sin(-0.0)));
    EXPECT_EQ(trig::cos(0.0), 1.0);
    // All 64 pairs are tried. Among them 1e-300 and -1e300 push y/x out of the range of a double
    // in both directions. No entry is a NaN and bits are compared, so the sign of a zero result
    // counts.
    const double specials[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, 1e-300, -1e300};
    for (double y : specials) {
        for (double x : specials) {
            const double ours = trig::atan2(y, x);
            const double theirs = std::atan2(y, x);
            EXPECT_EQ(std::bit_cast<uint64_t>(ours), std::bit_cast<uint64_t>(theirs)) << y << ", " << x;
        }
    }
}

// Results pinned to their bits when this module was written. A compiler,
// flag or library change that alters any of them would put two machines out
// of step; the test command runs this in the optimised and in the sanitizer
// build.
TEST(Trig, ResultsKeepTheirExactBits) {
    struct Case {
        // Inputs are written as hexadecimal floats so that no decimal rounding gets in: 0x1.8p+1
        // is 1.5 times 2, exactly 3.
        double x;
        uint64_t sin, cos, tan, atan;
    };
    const Case cases[] = {
        {0x0p+0, 0x0000000000000000u, 0x3ff0000000000000u, 0x0000000000000000u, 0x0000000000000000u},
        {0x1.12e0be826d695p-30, 0x3e112e0be826d695u, 0x3ff0000000000000u, 0x3e112e0be826d695u, 0x3e112e0be826d695u},
        {0x1.999999999999ap-4, 0x3fb98eaecb8bcb2cu, 0x3fefd712f9a817c1u, 0x3fb9af8877430b80u, 0x3fb983e282e2cc4du},
        {-0x1p-1, 0xbfdeaee8744b05f0u, 0x3fec1528065b7d50u, 0xbfe17b4f5bf3474au, 0xbfddac670561bb4fu},
        {0x1.921fb54442d18p-1, 0x3fe6a09e667f3bccu, 0x3fe6a09e667f3bcdu, 0x3ff0000000000000u, 0x3fe54e04c05d06a0u},
        {0x1p+0, 0x3feaed548f090ceeu, 0x3fe14a280fb5068cu, 0x3ff8eb245cbee3a6u, 0x3fe921fb54442d18u},
        {0x1.921fb54442d18p+0, 0x3ff0000000000000u, 0x3c91a62633145c07u, 0x434d02967c31cdb5u, 0x3ff00fe987ed02ffu},
        {0x1p+1, 0x3fed18f6ead1b446u, 0xbfdaa22657537205u, 0xc0017af62e0950f8u, 0x3ff1b6e192ebbe44u},
        {-0x1.8p+1, 0xbfc210386db6d55bu, 0xbfefae04be85e5d2u, 0x3fc23ef71254b86fu, 0xbff3fc176b7a8560u},
        {0x1.921fb54442d18p+1, 0x3ca1a62633145c07u, 0xbff0000000000000u, 0xbca1a62633145c07u, 0x3ff433b8a322ddd3u},
        {0x1.2d97c7f3321d2p+2, 0xbff0000000000000u, 0xbcaa79394c9e8a0au, 0x4333570efd768923u, 0x3ff5c97d37d98aa4u},
        {0x1.921fb54442d18p+2, 0xbcb1a62633145c07u, 0x3ff0000000000000u, 0xbcb1a62633145c07u, 0x3ff69b8154baf42eu},
        {0x1.4p+3, 0xbfe1689ef5f34f52u, 0xbfead9ac890c6b1fu, 0x3fe4bf5f34be3782u, 0x3ff789bd2c160054u},
        {-0x1.ca5dc1a63c1f8p+5, 0xbfe5bea637d6c450u, 0x3fe77a191fe4ae59u, 0xbfeda38fd0ff1971u, 0xbff8da80155cc28au},
        {0x1.9p+6, 0xbfe03425b78c4db8u, 0x3feb981dbf665fdfu, 0xbfe2ca74d62b5d38u, 0x3ff8f905eb2def22u},
        {0x1.67p+8, 0x3fe837e32fffdc26u, 0x3fe4ea762ee33f88u, 0x3ff286b997d97a77u, 0x3ff916928320000eu},
        {0x1.f44p+9, 0x3fefd948c50a7a0du, 0x3fb8dbff75eb664fu, 0x40247f9f1c1f4871u, 0x3ff91de3470ce120u},
        {-0x1.81cd6c8b43958p+13, 0x3fe687d5890974a5u, 0x3fe6b94c3bbe24b8u, 0x3fefba5836323a4du, 0xbff921a664fe1dc4u},
        {0x1.869f4p+16, 0x3fe6a2b190117259u, 0xbfe69e8b0c33e556u, 0xbff002ef94b8403cu, 0x3ff921f0d7e4413cu},
        {0x1.6e36p+20, 0x3fe05a19f9bf8b6cu, 0xbfeb81b10301dab6u, 0xbfe305ee08fc7a8au, 0x3ff921faa14f3111u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::bit_cast<uint64_t>(trig::sin(c.x)), c.sin) << c.x;
        EXPECT_EQ(std::bit_cast<uint64_t>(trig::cos(c.x)), c.cos) << c.x;
        EXPECT_EQ(std::bit_cast<uint64_t>(trig::tan(c.x)), c.tan) << c.x;
        EXPECT_EQ(std::bit_cast<uint64_t>(trig::atan(c.x)), c.atan) << c.x;
    }
    struct Pair2 {
        double y, x;
        uint64_t bits;
    };
    const Pair2 pairs[] = {
        {0x0p+0, 0x1p+0, 0x0000000000000000u},
        {0x1p+0, 0x1p+0, 0x3fe921fb54442d18u},
        {0x1p+0, -0x1p+0, 0x4002d97c7f3321d2u},
        {-0x1p+0, -0x1p+0, 0xc002d97c7f3321d2u},
        {-0x1p+0, 0x1p+0, 0xbfe921fb54442d18u},
        {0x1.8p+1, 0x1p+2, 0x3fe4978fa3269ee1u},
        {-0x1p+2, 0x1.8p+1, 0xbfedac670561bb4fu},
        {0x1p-1, -0x1p+1, 0x40072c43f4b1650au},
        {0x1.4f8b588e368f1p-17, 0x1p+0, 0x3ee4f8b588e06854u},
        {0x1p+0, 0x1.4f8b588e368f1p-17, 0x3ff921f0d7e968a8u},
        {0x1.9p+6, -0x1p-2, 0x3ff92c38c3821a82u},
        {-0x1.cp+2, -0x1.9p+7, 0xc008da54bc929c92u},
        {0x1p+1, 0x0p+0, 0x3ff921fb54442d18u},
    };
    for (const Pair2& p : pairs) EXPECT_EQ(std::bit_cast<uint64_t>(trig::atan2(p.y, p.x)), p.bits) << p.y << ", " << p.x;
    struct Float1 {
        float x;
        // sinf, cosf and atanf are pinned here; tanf and atan2f have the two-step bound of the
        // sweep above.
        uint32_t sin, cos, atan;
    };
    const Float1 floats[] = {
        {0x0p+0f, 0x00000000u, 0x3f800000u, 0x00000000u},
        {0x1p-2f, 0x3e7d5777u, 0x3f780aa5u, 0x3e7adbb0u},
        {-0x1p+0f, 0xbf576aa4u, 0x3f0a5140u, 0xbf490fdbu},
        {0x1.921fb6p+0f, 0x3f800000u, 0xb33bbd2eu, 0x3f807f4cu},
        {0x1.921fb6p+1f, 0xb3bbbd2eu, 0xbf800000u, 0x3fa19dc5u},
        {0x1.1df46ap-6f, 0x3c8ef859u, 0x3f7ff605u, 0x3c8ef67eu},
        {0x1.68p+5f, 0x3f59d4d0u, 0x3f067b80u, 0x3fc637ccu},
        {0x1.921fb6p+0f, 0x3f800000u, 0xb33bbd2eu, 0x3f807f4cu},
        {0x1.67e666p+8f, 0x3f7b81b8u, 0xbe3f034au, 0x3fc8b4cfu},
        {-0x1.f4p+9f, 0xbf53ae61u, 0x3f0ff813u, 0xbfc8ef16u},
        {0x1p+2f, 0xbf41bdcfu, 0xbf275530u, 0x3fa9b465u},
    };
    for (const Float1& f : floats) {
        // bit_cast compiles only between types of one size, so a result of type double would be
        // rejected here.
        EXPECT_EQ(std::bit_cast<uint32_t>(trig::sinf(f.x)), f.sin) << f.x;
        EXPECT_EQ(std::bit_cast<uint32_t>(trig::cosf(f.x)), f.cos) << f.x;
        EXPECT_EQ(std::bit_cast<uint32_t>(trig::atanf(f.x)), f.atan) << f.x;
    }
}

}  // namespace
