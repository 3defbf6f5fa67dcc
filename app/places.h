// Where the program's own files come from: the configuration file, the ship model and the
// survey file, and the folder that relative paths in the configuration are taken from.
#pragma once

#include <cstddef>

// The configuration's file name, the same in every folder.
constexpr const char* ConfigurationName = "VantorOrbwick.cfg";

// Looks for the configuration: in the current folder; for the window program on a desktop
// (`desktop`) then in the user's configuration folder ($XDG_CONFIG_HOME/vantor-orbwick or
// ~/.config/vantor-orbwick) and in the installed share folder. Looks only; reads and writes
// nothing.
void locateProgramFiles(bool desktop);

// The configuration to read: ConfigurationName itself when it is in the current folder or
// nowhere, else its path. Also sets ConfigurationFolder and SurveyFileName (base/settings.h).
extern char ConfigurationFile[1024];

// A path written in the configuration as a path to open: a relative one is taken from the
// configuration's folder; others (an empty one too), and every path of a configuration in the
// current folder, stay as written. Empty when it does not fit.
void configurationPath(const char* path, char* out, size_t size);

// The program file with this name (the ship model, the survey file): in the configuration's
// folder (the current folder when the configuration is there or nowhere), else in the installed
// share folder (on a desktop). When neither holds it, its path in the configuration's folder,
// which its loader then finds missing.
void findProgramFile(const char* name, char* out, size_t size);
