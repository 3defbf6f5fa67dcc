/*
 * Holds the three font settings with their defaults, which resetFontSettings restores, and the
 * save, configuration and survey-file paths.
 */
#include "base/settings.h"

FontSetting TextFont = {"", 18};
FontSetting PlainFont = {"", 768};
FontSetting BigFont = {"", 48};

void resetFontSettings() {
    TextFont = FontSetting{"", 18};
    PlainFont = FontSetting{"", 768};
    BigFont = FontSetting{"", 48};
}

char SaveGameDirectory[261];
char ConfigurationFolder[1024];
char SurveyFileName[1024] = "gps2data.txt";
