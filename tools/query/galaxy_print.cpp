/*
 * Writes one body record as a single tab-separated line, with the words in hexadecimal through
 * word and the name through escapeText, so no byte can break the line.
 */
#include "tools/query/galaxy_print.h"

#include "tools/query/query.h"

#include <cstdio>

void printBodyRecord(int32_t i, const Body& b) {
    std::printf("%d\t%s\t%s\t%u\t%u\t%u\t%s\t%u\t%s\t%u\t%u\t%d\t%u\t%u\t%u\t%u\t%u\t%u\t%s\n", i,
                word(b.mass).c_str(), word(b.seed).c_str(), b.parent, b.bodyClass, b.model,
                word(b.orbitRadius).c_str(), b.phase, word(b.period).c_str(), b.luminosity,
                b.eccentricity, b.inclination, b.temperature, b.spinFlags, b.depthFlags,
                b.retrograde, b.detailA, b.detailB, escapeText(b.name).c_str());
}
