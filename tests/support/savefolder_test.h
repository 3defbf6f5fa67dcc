// A fixture for tests of the save folder: a fresh temporary folder configured as the save-game
// folder, and the program's state just after start-up.
#pragma once

#include "app/config.h"
#include "app/savegames.h"
#include "base/settings.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        memoryReset();
        resetViewState();
        std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
    }
    void TearDown() override {
        freeSaveFileList();
        SaveGameDirectory[0] = 0;
    }

    // Writes the file into the folder and loads it by its full path.
    bool load(const SaveFilePlan& plan, const char* name = "game.sav") {
        return openSaveGameFile(folder.write(name, buildSaveFile(plan)).c_str());
    }

    TempFolder folder;
};
