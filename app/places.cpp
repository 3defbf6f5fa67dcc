#include "app/places.h"

#include "base/settings.h"
#include "platform/i_platform.h"

#include <cstring>

char ConfigurationFile[1024];

namespace {

constexpr const char* ProgramName = "vantor-orbwick";

char SharedFolder[1024]; // the installed share folder with a final "/", or empty

// folder + name into out; false when it does not fit.
bool joinPath(const char* folder, const char* name, char* out, size_t size) {
    size_t a = std::strlen(folder), b = std::strlen(name);
    if (a + b >= size) return false;
    std::memmove(out, folder, a);
    std::memmove(out + a, name, b + 1);
    return true;
}

// The folder with a final "/" into out, when it holds the file `name`.
bool folderHolding(const char* folder, const char* name, char* out, size_t size) {
    char path[1024];
    return joinPath(folder, "/", out, size) && joinPath(out, name, path, sizeof path) &&
           platformFindFirst(path) == PathFile;
}

// The configuration file and its folder (see locateProgramFiles).
void findConfiguration(bool desktop) {
    joinPath("", ConfigurationName, ConfigurationFile, sizeof ConfigurationFile);
    ConfigurationFolder[0] = 0;
    SharedFolder[0] = 0;
    char folder[1024];
    if (desktop && platformInstalledDataFolder(ProgramName, folder, sizeof folder))
        joinPath(folder, "/", SharedFolder, sizeof SharedFolder);
    if (!desktop || platformFindFirst(ConfigurationName) == PathFile) return;
    bool found =
        platformUserConfigFolder(ProgramName, folder, sizeof folder) &&
        folderHolding(folder, ConfigurationName, ConfigurationFolder, sizeof ConfigurationFolder);
    if (!found && SharedFolder[0])
        found = folderHolding(SharedFolder, ConfigurationName, ConfigurationFolder,
                              sizeof ConfigurationFolder);
    if (!found || !joinPath(ConfigurationFolder, ConfigurationName, ConfigurationFile,
                            sizeof ConfigurationFile)) {
        ConfigurationFolder[0] = 0;
        joinPath("", ConfigurationName, ConfigurationFile, sizeof ConfigurationFile);
    }
}

} // namespace

void locateProgramFiles(bool desktop) {
    findConfiguration(desktop);
    findProgramFile("gps2data.txt", SurveyFileName, sizeof SurveyFileName);
}

void configurationPath(const char* path, char* out, size_t size) {
    platformPathFrom(ConfigurationFolder, path, out, size);
}

void findProgramFile(const char* name, char* out, size_t size) {
    // The share folder only when the configuration's folder lacks the file. A file that neither
    // holds reads as missing from the configuration's folder (the loaders are silent about it).
    char shared[1024];
    bool inShared = SharedFolder[0] && joinPath(SharedFolder, name, shared, sizeof shared) &&
                    platformFindFirst(shared) == PathFile;
    if (!joinPath(ConfigurationFolder, name, out, size)) {
        if (size) out[0] = 0;
    } else if (inShared && platformFindFirst(out) != PathFile) {
        joinPath("", shared, out, size);
    }
}
