/*
 * Each thread's own galaxy variant, 1 until that thread sets it.
 */
#include "galaxy/sector.h"

thread_local uint8_t galaxyVariant = 1;
