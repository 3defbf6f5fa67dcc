// The optional configuration file "VantorOrbwick.cfg": colours, fonts and the save-game folder.
#pragma once

// Reads the file from the current directory once, at start-up, between the two halves of the
// palette. A missing file is silent.
void loadConfiguration();
// The same for any file name (tests).
void loadConfigurationFrom(const char* fileName);
