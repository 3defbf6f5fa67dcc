#include "galaxy/sector.h"

uint8_t galaxyVariant = 1;
