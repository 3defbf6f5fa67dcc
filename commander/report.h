// The commander status report: a letter built from the loaded save game.
#pragma once

#include "base/pagetext.h"

#include <cstddef>
#include <cstdint>

void buildCommanderReport(PageText& out);
void formatGameDate(uint32_t dayCount, char* out, size_t size);

struct EquipmentRow {
    const char* name;
    uint8_t category; // 0 fitted equipment (code = bit), 2 gun, 5 missile
    uint8_t code;
};
extern const EquipmentRow EquipmentTable[66];
extern const char* const CommodityNames[33];
