// The optional configuration file "VantorOrbwick.cfg": colours, fonts, the save-game folder and
// the pixel scale.
#pragma once

// Reads the configuration that locateProgramFiles found (app/places.h) once, at start-up,
// between the two halves of the palette. A missing file is silent.
void loadConfiguration();
// The same for any file name (tests).
void loadConfigurationFrom(const char* fileName);

// The Scale key: every frame pixel shown as a block of 1 to 4 window pixels, or 0 for "auto"
// (the largest factor that leaves 640 x 480 frame pixels on the screen). 1 unless configured.
extern int ConfiguredScale;
