// The folders a long random run of the program works in: a program folder with its
// configuration, ship model and survey data, a save-game folder of good and damaged save files,
// an empty save-game folder, and files to drop on the window that are not ship models.
#pragma once

#include "support/savefile_writer.h"

#include <string>
#include <vector>

// How the program is configured when it starts.
enum SoakConfiguration {
    SavesBitmapFonts = 0, // the save folder, the built-in font
    SavesOutlineFonts,    // the save folder and the three outline fonts
    EmptySaveFolder,      // a save folder without files
    MissingSaveFolder,    // a save folder that does not exist (an error box at start-up)
    NoConfiguration,      // no configuration file at all
    ConfigurationCount
};

struct SoakWorld {
    TempFolder program; // the current directory while the program runs
    TempFolder saves;
    TempFolder emptySaves;
    TempFolder drops;
    std::vector<std::string> droppedPaths; // text, empty, missing, a folder, binary, a real model
    int saveFiles = 0;                     // files in the save folder (a subfolder besides)

    // Writes everything; `sourceDir` holds run/ with the ship model and the survey data.
    // False when a file could not be made.
    bool build(const std::string& sourceDir);
    // Writes the configuration file of the program folder for the next start.
    void configure(SoakConfiguration configuration) const;
};

// The path written as the configuration wants it: "\" as separator ("/" starts a comment).
std::string configurationPath(const std::string& path);
