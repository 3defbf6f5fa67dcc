// The trade and system information page of one system, as text.
#pragma once

#include "galaxy/sector.h"
#include "text/pagetext.h"

#include <cstdint>

// The system distances are measured from: its id (negative: none) and position in 1/128 sector.
struct TradeCentre {
    int32_t id;
    int32_t x, y, z;
};

void tradeScreenText(SystemId id, const TradeCentre& centre, PageText& out);

// Distance between two positions in 1/128 sector (z the height byte), in 1/100 light year.
int32_t tradeDistance(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);

extern const char* const StarTypeNames[16];
extern const char* const MultiplicityPrefixes[8];
