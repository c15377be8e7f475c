#include "app/trig.h"

#include <cstdint>
#include <cstring>
#include <limits>

// Everything is carried in pairs of doubles (a value and the small rest of
// it) where one rounding would cost accuracy, and rounded once at the end.
namespace trig {
namespace {

struct Pair {
    double hi;
    double lo;
};

// a + b exactly as hi + lo.
Pair twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b|.
Pair quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly as hi + lo, by splitting both into halves of 26 bits.
Pair twoProduct(double a, double b) {
    constexpr double SPLIT = 134217729.0;  // 2^27 + 1
    const double p = a * b;
    const double ca = SPLIT * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = SPLIT * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// Above this the halves of twoProduct would overflow.
constexpr double PRODUCT_LIMIT = 0x1p+900;

bool isNan(double x) { return x != x; }
bool isInf(double x) { return x - x != x - x && !isNan(x); }
double magnitude(double x) { return x < 0 ? -x : x; }

// pi/2 in three pieces of 33 bits and a rest: n times each piece is exact
// for n below 2^20.
constexpr double PIO2_1 = 0x1.921fb544p+0;
constexpr double PIO2_2 = 0x1.0b4611a6p-34;
constexpr double PIO2_3 = 0x1.3198a2ep-69;
constexpr double PIO2_3T = 0x1.b839a252049c1p-104;
constexpr double INV_PIO2 = 0x1.45f306dc9c883p-1;
constexpr double PIO4 = 0x1.921fb54442d18p-1;
constexpr double PI_HI = 0x1.921fb54442d18p+1;
constexpr double PI_LO = 0x1.1a62633145c07p-53;
constexpr double PIO2_HI = 0x1.921fb54442d18p+0;
constexpr double PIO2_LO = 0x1.1a62633145c07p-54;
constexpr double THREE_PIO4 = 0x1.2d97c7f3321d2p+1;

// The nearest whole number, ties to even, for |t| below 2^51.
double nearestWhole(double t) {
    constexpr double SHIFT = 0x1.8p+52;
    return t < 0 ? -((-t + SHIFT) - SHIFT) : (t + SHIFT) - SHIFT;
}

// x = n pi/2 + r with |r| about pi/4 at most; n modulo 4 is returned.
int32_t reduce(double x, Pair* r) {
    if (magnitude(x) <= PIO4) {
        *r = {x, 0.0};
        return 0;
    }
    const double n = nearestWhole(x * INV_PIO2);
    const double a = x - n * PIO2_1;
    Pair s = twoSum(a, -(n * PIO2_2));
    s.lo -= n * PIO2_3;
    s.lo -= n * PIO2_3T;
    *r = quickTwoSum(s.hi, s.lo);
    // n is whole and far below 2^53; its two lowest bits are the quadrant.
    const double quarter = n - 4.0 * nearestWhole(n * 0.25);
    const int32_t q = static_cast<int32_t>(quarter);
    return q & 3;
}

// 1/(2k+1)! and 1/(2k)! with alternating signs, k = 1, 2, ...
constexpr double SIN_TERMS[] = {
    -1.0 / 6.0,
    1.0 / 120.0,
    -1.0 / 5040.0,
    1.0 / 362880.0,
    -1.0 / 39916800.0,
    1.0 / 6227020800.0,
    -1.0 / 1307674368000.0,
    1.0 / 355687428096000.0,
    -1.0 / 121645100408832000.0,
};
constexpr double COS_TERMS[] = {
    1.0 / 24.0,
    -1.0 / 720.0,
    1.0 / 40320.0,
    -1.0 / 3628800.0,
    1.0 / 479001600.0,
    -1.0 / 87178291200.0,
    1.0 / 20922789888000.0,
    -1.0 / 6402373705728000.0,
    1.0 / 2432902008176640000.0,
};

template <size_t N>
double series(const double (&terms)[N], double z) {
    double p = terms[N - 1];
    for (size_t i = N - 1; i > 0; --i) p = terms[i - 1] + z * p;
    return p;
}

// sin and cos of r (|r| <= about pi/4) as pairs.
Pair sinOfReduced(Pair r) {
    const double z = r.hi * r.hi;
    const double rest = r.lo * (1.0 - 0.5 * z) + r.hi * z * series(SIN_TERMS, z);
    return quickTwoSum(r.hi, rest);
}

Pair cosOfReduced(Pair r) {
    const Pair z = twoProduct(r.hi, r.hi);
    const double half = 0.5 * z.hi;
    const double w = 1.0 - half;
    const double rest = (((1.0 - w) - half) - 0.5 * z.lo) + (z.hi * z.hi * series(COS_TERMS, z.hi) - r.hi * r.lo);
    return quickTwoSum(w, rest);
}

Pair negate(Pair p) { return {-p.hi, -p.lo}; }

// n / d for pairs, to about twice double's precision.
Pair divide(Pair n, Pair d) {
    const double q = n.hi / d.hi;
    const Pair p = twoProduct(q, d.hi);
    const double rest = (((n.hi - p.hi) - p.lo) + n.lo - q * d.lo) / d.hi;
    return quickTwoSum(q, rest);
}

// 1/(2k+1) with alternating signs, k = 1, 2, ...
constexpr double ATAN_TERMS[] = {
    -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,  -1.0 / 11.0, 1.0 / 13.0,
    -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0, -1.0 / 23.0,
};

// atan of a small u (|u| <= tan(pi/24)) as a pair.
Pair atanOfSmall(Pair u) {
    const double z = u.hi * u.hi;
    const double rest = u.lo * (1.0 - z) + u.hi * z * series(ATAN_TERMS, z);
    return quickTwoSum(u.hi, rest);
}

// The breaks between the bands of k pi/12, the band's angle and tan of it.
constexpr double BAND_LIMIT[6] = {0x1.0d9fd31c98bf9p-3, 0x1.a827999fcef32p-2, 0x1.88df153d6a676p-1,
                                  0x1.4da02d93ab9e6p+0, 0x1.3504f333f9de6p+1, 0x1.e620d5dba72b5p+2};
constexpr Pair BAND_ANGLE[6] = {
    {0.0, 0.0},
    {0x1.0c152382d7366p-2, -0x1.ee6913347c2a6p-56},
    {0x1.0c152382d7366p-1, -0x1.ee6913347c2a6p-55},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    {0x1.0c152382d7366p+0, -0x1.ee6913347c2a6p-54},
    {0x1.4f1a6c638d03fp+0, -0x1.a80d60066cd3ep-56},
};
constexpr Pair BAND_TAN[6] = {
    {0.0, 0.0},
    {0x1.126145e9ecd56p-2, 0x1.89b517a51f0e9p-57},
    {0x1.279a74590331cp-1, 0x1.34863e0792bedp-55},
    {1.0, 0.0},
    {0x1.bb67ae8584caap+0, 0x1.cec95d0b5c1e3p-54},
    {0x1.ddb3d742c2655p+1, 0x1.cec95d0b5c1e3p-54},
};

// atan of x >= 0 given as a pair (x.hi may be infinite).
Pair atanOfPositive(Pair x) {
    if (isInf(x.hi)) return {PIO2_HI, PIO2_LO};
    int32_t band = 0;
    while (band < 6 && x.hi >= BAND_LIMIT[band]) ++band;
    if (band == 0) return atanOfSmall(x);
    if (band == 6) {
        // pi/2 - atan(1/x).
        const Pair inverse = x.hi < PRODUCT_LIMIT ? divide({1.0, 0.0}, x) : Pair{1.0 / x.hi, 0.0};
        const Pair a = atanOfSmall(negate(inverse));
        const Pair s = twoSum(PIO2_HI, a.hi);
        return quickTwoSum(s.hi, s.lo + PIO2_LO + a.lo);
    }
    // atan(x) = k pi/12 + atan((x - t) / (1 + x t)) with t = tan(k pi/12).
    const Pair t = BAND_TAN[band];
    const Pair d = twoSum(x.hi, -t.hi);
    const Pair numerator = quickTwoSum(d.hi, d.lo + (x.lo - t.lo));
    const Pair xt = twoProduct(x.hi, t.hi);
    const Pair one = twoSum(1.0, xt.hi);
    const Pair denominator = quickTwoSum(one.hi, one.lo + xt.lo + x.hi * t.lo + x.lo * t.hi);
    const Pair a = atanOfSmall(divide(numerator, denominator));
    const Pair base = BAND_ANGLE[band];
    const Pair s = twoSum(base.hi, a.hi);
    return quickTwoSum(s.hi, s.lo + base.lo + a.lo);
}

double rounded(Pair p) { return p.hi + p.lo; }

double quietNan() { return std::numeric_limits<double>::quiet_NaN(); }

bool signBit(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 63) != 0;
}

double withSign(double magnitudeValue, bool negative) { return negative ? -magnitudeValue : magnitudeValue; }

}  // namespace

double sin(double x) {
    if (isNan(x) || isInf(x)) return quietNan();
    // Tiny arguments are their own sine (and keep the sign of zero).
    if (magnitude(x) < 0x1p-27) return x;
    Pair r;
    switch (reduce(x, &r)) {
    case 0: return rounded(sinOfReduced(r));
    case 1: return rounded(cosOfReduced(r));
    case 2: return rounded(negate(sinOfReduced(r)));
    default: return rounded(negate(cosOfReduced(r)));
    }
}

double cos(double x) {
    if (isNan(x) || isInf(x)) return quietNan();
    if (magnitude(x) < 0x1p-27) return 1.0;
    Pair r;
    switch (reduce(x, &r)) {
    case 0: return rounded(cosOfReduced(r));
    case 1: return rounded(negate(sinOfReduced(r)));
    case 2: return rounded(negate(cosOfReduced(r)));
    default: return rounded(sinOfReduced(r));
    }
}

double tan(double x) {
    if (isNan(x) || isInf(x)) return quietNan();
    if (magnitude(x) < 0x1p-27) return x;
    Pair r;
    const int32_t quadrant = reduce(x, &r);
    const Pair s = sinOfReduced(r);
    const Pair c = cosOfReduced(r);
    // Odd quadrants: tan(r + pi/2) = -cos(r) / sin(r).
    if ((quadrant & 1) == 0) return rounded(divide(s, c));
    return rounded(negate(divide(c, s)));
}

double atan(double x) {
    if (isNan(x)) return x;
    if (magnitude(x) < 0x1p-27) return x;
    const bool negative = x < 0;
    return withSign(rounded(atanOfPositive({magnitude(x), 0.0})), negative);
}

double atan2(double y, double x) {
    if (isNan(x) || isNan(y)) return quietNan();
    const bool yNegative = signBit(y);
    const bool xNegative = signBit(x);
    if (y == 0.0) return withSign(xNegative ? PI_HI : 0.0, yNegative);
    if (x == 0.0) return withSign(PIO2_HI, yNegative);
    const double ay = magnitude(y);
    const double ax = magnitude(x);
    if (isInf(ax)) {
        if (isInf(ay)) return withSign(xNegative ? THREE_PIO4 : PIO4, yNegative);
        return withSign(xNegative ? PI_HI : 0.0, yNegative);
    }
    if (isInf(ay)) return withSign(PIO2_HI, yNegative);
    // The quotient as a pair where its rest can be formed exactly.
    Pair q{ay / ax, 0.0};
    if (ax < PRODUCT_LIMIT && q.hi < PRODUCT_LIMIT && q.hi > 0x1p-900) {
        const Pair p = twoProduct(q.hi, ax);
        q = quickTwoSum(q.hi, ((ay - p.hi) - p.lo) / ax);
    }
    Pair a = atanOfPositive(q);
    if (xNegative) {
        // pi - a.
        const Pair s = twoSum(PI_HI, -a.hi);
        a = quickTwoSum(s.hi, s.lo + PI_LO - a.lo);
    }
    return withSign(rounded(a), yNegative);
}

float sinf(float x) { return static_cast<float>(sin(static_cast<double>(x))); }
float cosf(float x) { return static_cast<float>(cos(static_cast<double>(x))); }
float tanf(float x) { return static_cast<float>(tan(static_cast<double>(x))); }
float atanf(float x) { return static_cast<float>(atan(static_cast<double>(x))); }
float atan2f(float y, float x) { return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x))); }

}  // namespace trig
