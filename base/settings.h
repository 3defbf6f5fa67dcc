// The configured values that several rooms read: the three outline fonts and the save-game
// folder. The configuration file fills them once at start-up; the fonts correct them when a font
// fails to open.
#pragma once

#include <cstdint>

// A font is loaded exactly when its file name is not empty.
struct FontSetting {
    char fileName[256];
    int32_t size; // TextFont and BigFont: whole pixels; PlainFont: 1/64 pixel
};
extern FontSetting TextFont;  // default size 18
extern FontSetting PlainFont; // default size 768 (12.0)
extern FontSetting BigFont;   // default size 48

// Sets the three settings to their defaults (no file, default sizes).
void resetFontSettings();

// The save-game folder named by the configuration; empty when not set.
extern char SaveGameDirectory[261];

// Where the configuration was found, ending in "/": relative paths in it are taken from there.
// Empty for the current folder (or no configuration).
extern char ConfigurationFolder[1024];
// The survey database's file: "gps2data.txt" of the configuration's folder, or the installed one.
extern char SurveyFileName[1024];
