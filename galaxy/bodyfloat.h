// BodyFloat: the 32-bit soft floating-point format of body masses, orbit radii and periods.
// The upper 16 bits are a signed exponent e, the lower 16 bits a signed mantissa m; the value is
// m x 2^(e - 15). The operations keep the format's own rounding exactly, since generated
// periods, temperatures and printed values depend on it.
#pragma once

#include <cstdint>

typedef uint32_t BodyFloat;

namespace bf {

BodyFloat fromInt(uint32_t v);
uint32_t toInt(BodyFloat f);                  // used by the screens
uint32_t toIntWide(BodyFloat f);              // used for temperatures
BodyFloat multiply(BodyFloat a, BodyFloat b); // not renormalised
BodyFloat divide(BodyFloat a, BodyFloat b);
BodyFloat add(BodyFloat a, BodyFloat b); // non-negative values only
BodyFloat sqrt(BodyFloat f);
// v x k / 65536 for a 16-bit k. The orbit filler passes a wider factor as a 32-bit pattern: the
// same formula, modulo 2^32.
uint32_t scale(uint32_t v, uint32_t k);

// Adds to the exponent (the offsets 63 for masses, 25 for radii).
inline BodyFloat addExponent(BodyFloat f, int32_t n) {
    return f + (static_cast<uint32_t>(n) << 16);
}

} // namespace bf

// floor(sqrt(i x 2^21)) for i = 0..2047.
extern const uint16_t SqrtTable[2048];
