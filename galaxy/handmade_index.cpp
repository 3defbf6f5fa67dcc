// Which systems have hand-made body lists, and where each list starts in the store.
#include "galaxy/handmade.h"

const HandMadeIndexEntry HandMadeIndex[12] = {
    {0x02A49718, 0},   // home sector, star 0
    {0x06A49718, 56},  // home sector, star 1
    {0x0EA47716, 75},  // (-2,-1), star 3
    {0x02A4B717, 87},  // (-1,1), star 0
    {0x02A49719, 68},  // (1,0), star 0
    {0x06A4D718, 98},  // (0,2), star 1
    {0x06A49717, 119}, // (-1,0), star 1
    {0x02A3D715, 127}, // (-3,-6), star 0
    {0x06A3D715, 131}, // (-3,-6), star 1
    {0x0EA3D715, 135}, // (-3,-6), star 3
    {0x02A3D716, 139}, // (-2,-6), star 0
    {0, 0},
};
