// The trade and system information page of one system, as text.
#pragma once

#include "base/pagetext.h"
#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <cstddef>
#include <cstdint>

// The system distances are measured from: its id (NoTradeCentre: none) and its position in
// 1/128 sector. Only -1 means none: a star with index 32 or more has an id that reads negative.
constexpr int32_t NoTradeCentre = -1;
struct TradeCentre {
    int32_t id;
    int32_t x, y, z;
};

// Writes nothing for a star that does not exist.
void tradeScreenText(SystemId id, const TradeCentre& centre, PageText& out);
// The trade centre at star `id`, its position from the star's record as the pages read it.
// False when there is no such star.
bool tradeCentreAt(SystemId id, TradeCentre* out);

// The page's trade status and trading tips for system `id` with economy row `row`, against the
// trade centre `centreId` (NoTradeCentre: none) with its own row.
void appendTradeSections(PageText& out, SystemId id, const EconomyRow& row, int32_t centreId,
                         const EconomyRow& centreRow);

// Distance between two positions in 1/128 sector (z the height byte), in 1/100 light year.
int32_t tradeDistance(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1);

extern const char* const StarTypeNames[16];
// The notice for a system whose generation gave up, from "WARNING:" on (the planet page's header).
extern const char UnexploredWarning[];
// Appends v / unit as "whole.fraction" with `digits` fraction digits; a negative amount keeps
// its minus sign when its whole part is 0.
void appendDecimal(PageText& out, int32_t v, int32_t unit, int digits);
// The same into a buffer of `room` bytes.
void formatDecimal(char* out, size_t room, int32_t v, int32_t unit, int digits);
extern const char* const MultiplicityPrefixes[8];
