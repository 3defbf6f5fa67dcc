// The fixed tables of the body generator.
#include "galaxy/bodygen.h"

// Indexed by BodyClass value, so each enum constant in galaxy/bodies.h names its own entry: 0 is
// the pair node, 1 the asteroid, 17 the brown dwarf, 18 to 31 the star classes, and 32 to 35 the
// starports and the surface city.
const char* const BodyClassLabels[36] = {
    "Binary system",
    "Asteroidal body",
    "Small barren sphere of rock",
    "Barren rocky planetoid",
    "Rocky planet with a thin atmosphere",
    "Highly volcanic world",
    "World with ammonia weather system and corrosive atmosphere",
    "World with methane weather system and corrosive atmosphere",
    "World with water weather system and corrosive atmosphere",
    "Small sustained terraformed world",
    "World with indigenous life and oxygen atmosphere",
    "Terraformed world with introduced life",
    "Rocky world with a thick corrosive atmosphere",
    "Small gas giant",
    "Medium gas giant",
    "Large gas giant",
    "Very large gas giant",
    "Brown dwarf substellar object",
    "Type 'M' flare star",
    "Faint type 'M' red star",
    "Type 'M' red star",
    "Type 'K' orange star",
    "Type 'G' yellow star",
    "Type 'F' white star",
    "Type 'A' hot white star",
    "White dwarf star",
    "Red giant star",
    "Bright giant star",
    "Type 'B' hot blue star",
    "Supergiant star",
    "Blue supergiant star",
    "Contact binary star",
    "Orbital trading post",
    "Orbital station",
    "Orbital city",
    "City",
};

// Masses at the top of the unsigned range are codes for the giant classes, not real masses.
const MassClass MassClassTable[MassClassCount] = {
    {1, 0, 0, 0, 0, 0, NoPostStep},
    {5, 0, 1, 0, 117, 32768, AsteroidStep},
    {12, 0, 2, 0, 119, 8192, SmallRockStep},
    {50, 0, 3, 0, 120, 263, PlanetoidStep},
    {200, 0, 4, 3, 121, 151, ThinAtmosphereStep},
    {1800, 0, 10, 5, 126, 126, EarthLikeStep},
    {20000, 0, 13, 5, 135, 5888, NoPostStep},
    {100000, 0, 14, 10, 134, 5200, NoPostStep},
    {800000, 1, 15, 15, 134, 1920, NoPostStep},
    {2000000, 2, 16, 200, 136, 1920, NoPostStep},
    {17000000, 63, 17, 1273, 137, 640, NoPostStep},
    {18000000, 698, 18, 3273, 138, 336, NoPostStep},
    {100000000, 698, 20, 3273, 138, 160, NoPostStep},
    {150000000, 3573, 21, 4273, 140, 256, NoPostStep},
    {170000000, 826, 25, 10273, 148, 48, NoPostStep},
    {175000000, 71400, 26, 4273, 139, 1280, GiantCollapseStep},
    {350000000, 9310, 22, 5973, 141, 48, QuarterCollapseStep},
    {450000000, 22080, 23, 7273, 142, 48, HalfCollapseStep},
    {0xFFFFFFEF, 40320, 24, 9273, 143, 48, HalfCollapseStep},
    {0xFFFFFFF1, 276000, 27, 8273, 145, 48, NoPostStep},
    {0xFFFFFFF2, 428800, 28, 20273, 144, 48, NoPostStep},
    {0xFFFFFFFE, 1102500, 29, 3773, 146, 48, NoPostStep},
    {0xFFFFFFFF, 2337500, 30, 13273, 147, 48, NoPostStep},
    {0, 2337500, 31, 13273, 147, 48, NoPostStep},
};

// By star type; the 17th entry is only the upper neighbour of type 15.
const uint32_t StarTypeMass[17] = {
    17800000,   35000000,   50000000,   100000000,  175000000,  350000000,
    450000000,  150000000,  170000000,  0xFFFFFFF0, 0xFFFFFFF1, 0xFFFFFFFD,
    0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF, 0,          0,
};

// Rises steadily from 0 to 65534 over its 256 entries; zoneCurve reads it only for inputs below
// 16384, whose top bits (v >> 6) give exactly the indices 0 to 255.
const uint16_t ZoneCurve[256] = {
    0,     10,    41,    94,    167,   261,   376,   512,   668,   845,   1041,  1258,  1494,
    1750,  2026,  2320,  2633,  2965,  3315,  3682,  4068,  4470,  4889,  5325,  5777,  6244,
    6727,  7224,  7735,  8261,  8800,  9352,  9916,  10492, 11080, 11678, 12288, 12907, 13535,
    14173, 14819, 15473, 16134, 16802, 17477, 18157, 18843, 19534, 20229, 20927, 21629, 22334,
    23041, 23750, 24460, 25171, 25883, 26594, 27305, 28015, 28724, 29431, 30135, 30837, 31536,
    32231, 32923, 33611, 34294, 34972, 35645, 36313, 36975, 37631, 38280, 38923, 39559, 40188,
    40810, 41424, 42031, 42629, 43220, 43802, 44376, 44941, 45497, 46045, 46584, 47114, 47635,
    48146, 48649, 49142, 49626, 50100, 50566, 51021, 51468, 51905, 52333, 52751, 53160, 53560,
    53951, 54332, 54705, 55068, 55422, 55768, 56105, 56433, 56752, 57063, 57366, 57660, 57946,
    58224, 58495, 58757, 59012, 59259, 59498, 59731, 59956, 60174, 60386, 60590, 60788, 60980,
    61165, 61344, 61517, 61684, 61845, 62001, 62151, 62296, 62435, 62570, 62700, 62824, 62945,
    63060, 63172, 63279, 63381, 63480, 63575, 63666, 63754, 63837, 63918, 63995, 64069, 64140,
    64208, 64273, 64335, 64394, 64451, 64505, 64557, 64607, 64654, 64700, 64743, 64784, 64823,
    64861, 64896, 64930, 64963, 64994, 65023, 65051, 65077, 65102, 65126, 65149, 65171, 65191,
    65211, 65229, 65247, 65263, 65279, 65294, 65308, 65321, 65334, 65346, 65357, 65368, 65378,
    65387, 65396, 65405, 65413, 65420, 65428, 65434, 65441, 65447, 65452, 65457, 65462, 65467,
    65472, 65476, 65480, 65483, 65487, 65490, 65493, 65496, 65498, 65501, 65503, 65505, 65507,
    65509, 65511, 65513, 65514, 65516, 65517, 65518, 65520, 65521, 65522, 65523, 65524, 65525,
    65525, 65526, 65527, 65527, 65528, 65529, 65529, 65530, 65530, 65530, 65531, 65531, 65531,
    65532, 65532, 65532, 65533, 65533, 65533, 65533, 65533, 65534,
};

// Linear scan of the first 23 rows for the first upper bound above the mass, so each row covers
// the masses from the previous bound up to, but not including, its own. Example: mass 1500 is not
// below 1, 5, 12, 50 or 200 but is below 1800, giving row 5 (class 10); mass 0 gives row 0. The
// last row's bound of 0 is never tested: only a mass of 0xFFFFFFFF gets past row 22 and falls
// through to row 23, the contact binary.
int massClassRow(uint32_t mass) {
    for (int k = 0; k < MassClassCount - 1; k++)
        if (mass < MassClassTable[k].upperBound) return k;
    return MassClassCount - 1;
}

// The cutoff stands in for a 257th entry: from 16384 on, the result is 65535, one above the
// table's last value. Example: v = 640 reads entry 10, giving 1041.
uint32_t zoneCurve(uint32_t v) {
    return v >= 16384 ? 65535 : ZoneCurve[v >> 6];
}
