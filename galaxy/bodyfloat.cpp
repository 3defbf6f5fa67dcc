// The body number format's operations, with its own rounding (nothing is renormalised unless an
// operation says so).
#include "galaxy/bodyfloat.h"

namespace {

// The exponent is the signed upper half, sign-extended, so negative exponents compare and subtract
// correctly.
int32_t exponentOf(BodyFloat f) {
    return static_cast<int16_t>(f >> 16);
}
int32_t mantissaOf(BodyFloat f) {
    return static_cast<int16_t>(f & 0xFFFF);
}
// Masking the mantissa keeps a negative mantissa's sign bits out of the exponent half.
BodyFloat makeFloat(int32_t exponent, int32_t mantissa) {
    return (static_cast<uint32_t>(exponent) << 16) | (static_cast<uint32_t>(mantissa) & 0xFFFF);
}

// Binary search that keeps low² ≤ v < high²; a high of 65536 covers every v below 2^32. Being
// constexpr, it lets SqrtTable be built at compile time.
constexpr uint16_t floorSqrt(uint64_t v) {
    uint64_t low = 0, high = 65536;
    while (high - low > 1) {
        uint64_t mid = (low + high) / 2;
        if (mid * mid <= v)
            low = mid;
        else
            high = mid;
    }
    return static_cast<uint16_t>(low);
}

// Square root of a 32-bit value through the table, at the precision the format keeps.
uint32_t tableSqrt(uint32_t v) {
    // Each branch drops the table index shift by an even number 2k and shifts the result right by
    // k, so the index stays within 2048 while the result stays sqrt(v). Example: v = 2^20 takes
    // the 2^18 branch, index 512, SqrtTable[512] = 32768, and 32768 >> 5 = 1024.
    if (v >= 1u << 30) return SqrtTable[v >> 21];
    if (v >= 1u << 28) return SqrtTable[v >> 19] >> 1;
    if (v >= 1u << 26) return SqrtTable[v >> 17] >> 2;
    if (v >= 1u << 22) return SqrtTable[v >> 15] >> 3;
    if (v >= 1u << 18) return SqrtTable[v >> 11] >> 5;
    if (v >= 1u << 14) return SqrtTable[v >> 7] >> 7;
    if (v >= 1024) return SqrtTable[v >> 3] >> 9;
    return SqrtTable[2 * v] >> 11;
}

} // namespace

// The nested macros expand to 2048 floorSqrt calls in order, 1024 from each of the two
// SQRT_ROW1024 uses.
#define SQRT_ROW1(i) floorSqrt(static_cast<uint64_t>(i) << 21)
#define SQRT_ROW4(i) SQRT_ROW1(i), SQRT_ROW1(i + 1), SQRT_ROW1(i + 2), SQRT_ROW1(i + 3)
#define SQRT_ROW16(i) SQRT_ROW4(i), SQRT_ROW4(i + 4), SQRT_ROW4(i + 8), SQRT_ROW4(i + 12)
#define SQRT_ROW64(i) SQRT_ROW16(i), SQRT_ROW16(i + 16), SQRT_ROW16(i + 32), SQRT_ROW16(i + 48)
#define SQRT_ROW256(i) SQRT_ROW64(i), SQRT_ROW64(i + 64), SQRT_ROW64(i + 128), SQRT_ROW64(i + 192)
#define SQRT_ROW1024(i)                                                                            \
    SQRT_ROW256(i), SQRT_ROW256(i + 256), SQRT_ROW256(i + 512), SQRT_ROW256(i + 768)

const uint16_t SqrtTable[2048] = {SQRT_ROW1024(0), SQRT_ROW1024(1024)};

namespace bf {

// A nonzero input is shifted until its top bit reaches bit 31, and its top 15 bits become the
// mantissa (16384 to 32767); lower bits are dropped. Example: 5 has 29 leading zeros, 5 << 29 >>
// 17 = 20480, exponent 3, and 20480 × 2^(3−15) = 5. Zero gets a zero mantissa.
BodyFloat fromInt(uint32_t v) {
    if (v == 0) return 0xFFF90000;
    int32_t n = __builtin_clz(v);
    return makeFloat(32 - n, static_cast<int32_t>((v << n) >> 17));
}

// Exponents of -1 and below give a shift of 16 or more and return 0. Example: exponent 3, mantissa
// 20480 gives 20480 >> 12 = 5.
uint32_t toInt(BodyFloat f) {
    int32_t e = exponentOf(f);
    uint32_t m = f & 0xFFFF;
    if (e < 16) return 15 - e >= 16 ? 0 : m >> (15 - e);
    if ((f >> 16) > 32) return 0xFFFFFFFF;
    return m << (e - 15);
}

// Shifting the mantissa up first keeps its low bits through the right shift. The exponent is read
// unsigned, so any exponent outside 0 to 31, negative ones included, returns 0x80000000 for a
// nonzero mantissa.
uint32_t toIntWide(BodyFloat f) {
    uint32_t e = f >> 16;
    uint32_t m = f & 0xFFFF;
    if (e < 32) return (m << 16) >> (31 - e);
    return m == 0 ? 0 : 0x80000000;
}

// Adding the upper halves adds the exponents. Two mantissas of 16384 give 8192, below the
// normalised range; the result is left that way.
BodyFloat multiply(BodyFloat a, BodyFloat b) {
    int32_t product = (mantissaOf(a) * mantissaOf(b)) >> 15;
    return (a & 0xFFFF0000) + (b & 0xFFFF0000) + static_cast<uint32_t>(product);
}

// With normalised mantissas the quotient ma × 16384 / mb lies between 8192 and 32767. A quotient
// below 16384 is doubled; otherwise the exponent rises by one, so both cases keep the value at
// ma/mb × 2^(ea−eb). Example: 5 / 5 gives 16384, exponent 1, which is 1.
BodyFloat divide(BodyFloat a, BodyFloat b) {
    int32_t mb = mantissaOf(b);
    if (mb == 0) return 0x7FFF007F;
    int32_t exponent = static_cast<int16_t>(exponentOf(a) - exponentOf(b));
    int32_t mantissa = static_cast<int16_t>(mantissaOf(a) * 16384 / mb);
    if (mantissa > -16384 && mantissa < 16384)
        mantissa *= 2;
    else
        exponent += 1;
    return makeFloat(exponent, mantissa);
}

// The larger exponent is the base; on a tie, b is the base. The other mantissa is shifted right
// and truncated. A carry past 32767 halves the sum, and a small sum is shifted back up to at least
// 16384. Example: 5 + 5 gives 40960, which becomes 20480 with exponent 4, that is 10.
BodyFloat add(BodyFloat a, BodyFloat b) {
    uint32_t ea = a >> 16, eb = b >> 16;
    BodyFloat base = ea > eb ? a : b, other = ea > eb ? b : a;
    uint32_t difference = (base >> 16) - (other >> 16);
    if (difference > 31) return base;
    int32_t exponent = static_cast<int32_t>(base >> 16);
    uint32_t sum = (base & 0xFFFF) + ((other & 0xFFFF) >> difference);
    if (sum > 32767) {
        sum >>= 1;
        exponent += 1;
    } else if (sum != 0) {
        while (sum <= 16383) {
            sum <<= 1;
            exponent -= 1;
        }
    }
    return makeFloat(exponent, static_cast<int32_t>(sum));
}

// Example: 4 is mantissa 16384, exponent 3. The odd exponent gives 2, tableSqrt(2^30) is 32768,
// and 32768 >> 1 = 16384, which is 2. For an even exponent, v is doubled to make up for the
// half-step.
BodyFloat sqrt(BodyFloat f) {
    int32_t e = exponentOf(f);
    uint32_t v = (f & 0xFFFF) << 16;
    int32_t exponent;
    if (e & 1) {
        exponent = (e >> 1) + 1;
    } else {
        exponent = e >> 1;
        v <<= 1;
    }
    return makeFloat(exponent, static_cast<int32_t>(tableSqrt(v) >> 1));
}

// Splitting v into halves avoids a 64-bit product. Example: v = 0x30000, k = 32768 gives 3 × 32768
// = 98304.
uint32_t scale(uint32_t v, uint32_t k) {
    return (v >> 16) * k + (((v & 0xFFFF) * k) >> 16);
}

} // namespace bf
