// A fresh folder to start the program in, with files made by the test (a configuration, save
// games in a sub-folder); removed with everything in it at the end.
#pragma once

#include "support/savefile_writer.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The folder is made by TempFolder (path stays empty when it could not be); TempFolder removes
// only the files at the top, so this removes everything below first.
struct ProgramFolder : TempFolder {
    ProgramFolder() = default;
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // Makes a folder within the folder ("/" separated), with the folders on the way.
    bool makeFolder(const std::string& name) const;
    // Writes a file at a path within the folder, making its sub-folders.
    bool write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    bool write(const std::string& name, const std::string& text) const;
    // Sets a file's last-access and last-write time (seconds since 1970, UTC).
    bool setFileTime(const std::string& name, time_t seconds) const;
};

// The folder's path as the configuration file writes it: "\" for "/", since "/" starts a comment.
std::string configurationPath(const std::string& path);
