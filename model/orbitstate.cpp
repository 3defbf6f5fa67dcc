// The orbit view's state, kept between frames and reset by a save-game load.
#include "model/orbitview.h"

int32_t orbitFocus;
int32_t orbitViewCentre[3];
uint32_t dashPattern = 0xF0F0F0F0;
