// Where the program finds its configuration, ship model and survey file on a desktop, how
// relative paths in a configuration are read, the Scale key, and what start-up makes of them.
#include "app/config.h"
#include "app/places.h"
#include "app/shell.h"
#include "base/settings.h"
#include "galaxy/survey.h"
#include "model/shipmodel.h"
#include "platform/i_memory.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder holding an empty working folder and a home; the test runs in the working
// folder with HOME pointing at the home and XDG_CONFIG_HOME unset. Everything is put back after.
class PlacesTest : public ::testing::Test {
  protected:
    std::string root, work, home;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a string literal; afterwards it holds the new folder's name.
        char pattern[] = "/tmp/vantor-places-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        work = root + "/work";
        home = root + "/home";
        ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        // previous is filled before the chdir so TearDown can come back to it; getcwd returns null
        // when the path needs more than the 4096 bytes of the buffer.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(work.c_str()), 0);
        // Both variables are kept before either is changed, so TearDown can put back what the
        // process started with, including a variable that was unset.
        keep("HOME");
        keep("XDG_CONFIG_HOME");
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        memoryReset();
    }
    // Besides the folder and the environment, the globals that the tests' calls set (program file
    // places, fonts, save folder, scale, survey data, title ship) are reset, so no test sees what
    // an earlier one loaded.
    void TearDown() override {
        EXPECT_EQ(chdir(previous), 0);
        // A pair whose first is false was unset at SetUp, so it is unset again rather than set to
        // an empty string.
        for (auto& [name, value] : saved)
            value.first ? setenv(name.c_str(), value.second.c_str(), 1) : unsetenv(name.c_str());
        locateProgramFiles(false);
        resetFontSettings();
        SaveGameDirectory[0] = 0;
        ConfiguredScale = 1;
        freeSurveyData();
        freeShipModel(&TitleShip);
        // u+w comes first because one test takes write permission away from the whole home, and rm
        // -rf could not then delete what is inside it.
        std::system(("chmod -R u+w " + root + " && rm -rf " + root).c_str());
    }

    // Writes a file at a path below the root, making its folders.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = root + "/" + name;
        // The folder is everything before the last slash: for
        // "home/.config/vantor-orbwick/fonts/Plain.ttf" it is
        // root/home/.config/vantor-orbwick/fonts. mkdir -p makes any missing parents and accepts
        // existing ones.
        std::system(("mkdir -p " + path.substr(0, path.rfind('/'))).c_str());
        // Binary mode writes the bytes as given. The stream truncates an existing file and is
        // closed at the end of the statement, so ScaleKey can rewrite the same file once per case.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The trailing slash matches the form expected in ConfigurationFolder, so file names are
    // joined straight onto it.
    std::string userFolder() { return home + "/.config/vantor-orbwick/"; }
    const std::vector<std::string>& messages() { return memoryRecord().messageBoxes; }

  private:
    void keep(const char* name) {
        const char* value = std::getenv(name);
        saved[name] = {value != nullptr, value ? value : ""};
    }
    char previous[4096];
    // The bool tells an unset variable from one set to an empty string; both cases occur.
    std::map<std::string, std::pair<bool, std::string>> saved;
};

// The smallest model the start-up test needs: three vertices and one face, checked later as
// faceCount 1.
const char* const ShipModel = "NVERTS 3\nNFACES 1\nVERTEX\n0 0 0\n1 0 0\n0 1 0\n"
                              "FACES\n0,1,2, 0,0,-1, 0, 0,1,2\n";

TEST_F(PlacesTest, TheConfigurationIsLookedForInTheCurrentFolderFirstThenTheUsersFolder) {
    struct Case {
        const char* what;
        const char* xdgConfigHome; // null: unset
        const char* userConfiguration;
        bool inWorkingFolder;
        const char* expectedFolder; // below the root; "" for the current folder
    } cases[] = {
        {"the current folder wins", nullptr, "home/.config/vantor-orbwick", true, ""},
        {"~/.config without XDG_CONFIG_HOME", nullptr, "home/.config/vantor-orbwick", false,
         "home/.config/vantor-orbwick/"},
        {"XDG_CONFIG_HOME", "xdg", "xdg/vantor-orbwick", false, "xdg/vantor-orbwick/"},
        {"a relative XDG_CONFIG_HOME counts as unset", "relative", "home/.config/vantor-orbwick",
         false, "home/.config/vantor-orbwick/"},
        {"an XDG folder that does not exist is skipped", "missing", nullptr, false, ""},
        {"a user folder without the file is skipped", nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        // Each case starts with no xdg folder, no ~/.config and an empty working folder, so files
        // from the case before cannot decide the result.
        std::system(("rm -rf " + root + "/xdg " + home + "/.config " + work + "/*").c_str());
        if (c.userConfiguration) write(std::string(c.userConfiguration) + "/VantorOrbwick.cfg", "");
        if (c.inWorkingFolder) write("work/VantorOrbwick.cfg", "");
        if (!c.xdgConfigHome)
            unsetenv("XDG_CONFIG_HOME");
        else if (std::string(c.xdgConfigHome) == "relative")
            setenv("XDG_CONFIG_HOME", "xdg", 1);
        else
            setenv("XDG_CONFIG_HOME", (root + "/" + c.xdgConfigHome).c_str(), 1);
        locateProgramFiles(true);
        // An empty expected folder means the bare name: "" gives ConfigurationFile
        // "VantorOrbwick.cfg", while "xdg/vantor-orbwick/" gives root +
        // "/xdg/vantor-orbwick/VantorOrbwick.cfg". The last two cases expect the bare name even
        // though no file exists in the working folder.
        std::string folder = *c.expectedFolder ? root + "/" + c.expectedFolder : "";
        EXPECT_EQ(ConfigurationFolder, folder) << c.what;
        EXPECT_EQ(ConfigurationFile, folder + "VantorOrbwick.cfg") << c.what;
    }
}

TEST_F(PlacesTest, OffTheDesktopOnlyTheCurrentFolderCounts) {
    write("home/.config/vantor-orbwick/VantorOrbwick.cfg", "");
    write("home/.config/vantor-orbwick/dravok.dat", ShipModel);
    locateProgramFiles(false);
    EXPECT_STREQ(ConfigurationFile, "VantorOrbwick.cfg");
    EXPECT_STREQ(ConfigurationFolder, "");
    char path[1024];
    // The ship model exists only in the user folder, yet with false the expected path is the bare
    // name in the current folder.
    findProgramFile("dravok.dat", path, sizeof path);
    EXPECT_STREQ(path, "dravok.dat");
}

TEST_F(PlacesTest, WithoutAHomeNothingButTheCurrentFolderIsLookedAt) {
    unsetenv("HOME");
    locateProgramFiles(true);
    EXPECT_STREQ(ConfigurationFile, "VantorOrbwick.cfg");
    // An empty HOME is expected to count the same as no HOME at all.
    setenv("HOME", "", 1);
    locateProgramFiles(true);
    EXPECT_STREQ(ConfigurationFile, "VantorOrbwick.cfg");
}

TEST_F(PlacesTest, RelativePathsAreTakenFromTheConfigurationsFolder) {
    write("home/.config/vantor-orbwick/VantorOrbwick.cfg", "");
    locateProgramFiles(true);
    struct Case {
        const char* written;
        std::string expected;
    } cases[] = {
        {"fonts\\Mine.ttf", userFolder() + "fonts\\Mine.ttf"},
        {"Mine.ttf", userFolder() + "Mine.ttf"},
        {"\\usr\\share\\fonts\\Mine.ttf", "\\usr\\share\\fonts\\Mine.ttf"},
        {"", ""}, // nothing stays nothing, not the folder itself
    };
    char out[1024];
    for (const Case& c : cases) {
        // Backslashes are kept as written; a path that starts with a backslash is taken as
        // absolute and gets no prefix, and an empty path stays empty.
        configurationPath(c.written, out, sizeof out);
        EXPECT_EQ(out, c.expected) << c.written;
    }
    // A path that does not fit with the folder is empty, never cut.
    configurationPath("saves", out, userFolder().size() + 3);
    // The size is the folder's length plus 3, which is room for only two characters of "saves" and
    // the terminator, so the whole result is expected to be empty.
    EXPECT_STREQ(out, "");
    // A configuration in the current folder keeps its paths as written.
    write("work/VantorOrbwick.cfg", "");
    // The working folder's configuration now wins the search, the folder becomes empty, and paths
    // pass through unchanged.
    locateProgramFiles(true);
    configurationPath("fonts\\Mine.ttf", out, sizeof out);
    EXPECT_STREQ(out, "fonts\\Mine.ttf");
}

TEST_F(PlacesTest, StartUpReadsTheUsersConfigurationWithItsFontsShipAndSurvey) {
    const char* dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::ifstream font(dejaVu, std::ios::binary);
    // A real TrueType file is needed for the copy; without the package the test stops here.
    ASSERT_TRUE(font) << dejaVu << " (fonts-dejavu-core) is missing";
    write("home/.config/vantor-orbwick/fonts/Plain.ttf",
          std::string(std::istreambuf_iterator<char>(font), {}));
    // The file only makes write create the saves folder that Vantordirectory names.
    write("home/.config/vantor-orbwick/saves/readme.txt", "");
    write("home/.config/vantor-orbwick/VantorOrbwick.cfg",
          "PlainFont fonts\\Plain.ttf, 11\nTextFont DejaVuSans.ttf, 15\nVantordirectory saves\n"
          "Scale 3\n");
    write("home/.config/vantor-orbwick/dravok.dat", ShipModel);
    write("home/.config/vantor-orbwick/gps2data.txt", "[Sol]\n\t[Earth]\n");
    // The files of the current folder are not the configuration's.
    write("work/gps2data.txt", "[Elsewhere]\n");

    ASSERT_TRUE(startUp(true));
    // The message is built only when the expectation fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_STREQ(PlainFont.fileName, "fonts\\Plain.ttf"); // loaded, from the folder
    // Sizes are kept in 64ths: the configured 11 is expected as 704.
    EXPECT_EQ(PlainFont.size, 11 * 64);
    EXPECT_STREQ(TextFont.fileName, "DejaVuSans.ttf"); // found in the system's font folders
    EXPECT_EQ(SaveGameDirectory, userFolder() + "saves");
    EXPECT_EQ(TitleShip.faceCount, 1);
    loadSurveyData();
    ASSERT_NE(SurveyList, nullptr);
    EXPECT_STREQ(SurveyList->title, "Sol");
    EXPECT_EQ(memoryRecord().pixelScale, 3);
}

TEST_F(PlacesTest, StartUpWritesNothingAndCarriesOnWithAReadOnlyOrMissingHome) {
    write("home/.config/vantor-orbwick/VantorOrbwick.cfg", "Scale 2\n");
    // With the permission removed from the whole home, any attempt to create or change files under
    // it would fail.
    std::system(("chmod -R a-w " + home).c_str());
    ASSERT_TRUE(startUp(true));
    EXPECT_EQ(memoryRecord().pixelScale, 2);
    EXPECT_TRUE(messages().empty());
    // Nothing new anywhere under the root: the working folder is still empty.
    EXPECT_EQ(std::system(("test -z \"$(find " + root + " -newer " + home +
                           "/.config/vantor-orbwick/VantorOrbwick.cfg -type f)\"")
                              .c_str()),
              0);
    // The find above must print nothing: no regular file under the root may be newer than the
    // configuration. ls -A also lists dot files.
    EXPECT_EQ(std::system(("test -z \"$(ls -A " + work + ")\"").c_str()), 0);

    // The reset clears the scale recorded by the first start-up, so the 1 expected below comes
    // from the second one.
    memoryReset();
    // With a home that does not exist, no user configuration and no Scale key are found, so the
    // scale stays one to one.
    setenv("HOME", (root + "/no-such-home").c_str(), 1);
    ASSERT_TRUE(startUp(true));
    EXPECT_EQ(memoryRecord().pixelScale, 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PlacesTest, ScaleKey) {
    struct Case {
        const char* line;
        int scale; // ConfiguredScale afterwards; 0 is auto
        const char* message;
    } cases[] = {
        {"Scale 2", 2, nullptr},
        {"scale\t4   ; the 4K screen", 4, nullptr},
        {"SCALE 1", 1, nullptr},
        {"Scale auto", 0, nullptr},
        {"Scale AUTO", 0, nullptr},
        {"Scale 0", 1, "The Scale \"0\" is not 1, 2, 3, 4 or auto"},
        {"Scale 5", 1, "The Scale \"5\" is not 1, 2, 3, 4 or auto"},
        {"Scale -2", 1, "The Scale \"-2\" is not 1, 2, 3, 4 or auto"},
        {"Scale 2.5", 1, "The Scale \"2.5\" is not 1, 2, 3, 4 or auto"},
        {"Scale 2 3", 1, "The Scale \"2 3\" is not 1, 2, 3, 4 or auto"},
        {"Scale automatic", 1, "The Scale \"automatic\" is not 1, 2, 3, 4 or auto"},
        {"Scale", 1, "The Scale \"\" is not 1, 2, 3, 4 or auto"},
        {"Scale2", 2, nullptr}, // keys match over their own length
    };
    for (const Case& c : cases) {
        memoryReset();
        // Each case starts from 1, so a refused value reads as 1 and not as the scale of the case
        // before.
        ConfiguredScale = 1;
        loadConfigurationFrom(write("work/VantorOrbwick.cfg", std::string(c.line) + "\n").c_str());
        EXPECT_EQ(ConfiguredScale, c.scale) << c.line;
        if (c.message) {
            ASSERT_EQ(messages().size(), 1u) << c.line;
            EXPECT_EQ(messages()[0], c.message);
        } else {
            EXPECT_TRUE(messages().empty()) << c.line;
        }
    }
    // A bad value keeps the one before it.
    ConfiguredScale = 1;
    loadConfigurationFrom(write("work/VantorOrbwick.cfg", "Scale 3\nScale 9\n").c_str());
    // Scale 9 is refused, and the 3 read on the line before stays.
    EXPECT_EQ(ConfiguredScale, 3);
}

TEST_F(PlacesTest, StartUpScalesTheWindowAsConfigured) {
    struct Case {
        const char* configuration;
        int screenWidth, screenHeight;
        int scale;
    } cases[] = {
        {"", 3840, 2160, 1}, // nothing asked: one to one, also on a large screen
        {"Scale 2\n", 1024, 768, 2},
        {"Scale auto\n", 1920, 1080, 2},
        {"Scale auto\n", 3840, 2160, 4},
        {"Scale auto\n", 2560, 1440, 3},
        {"Scale auto\n", 1024, 768, 1},
        {"Scale auto\n", 640, 400, 1}, // smaller than 640 x 480: still one to one
        {"Scale 7\n", 3840, 2160, 1},  // refused (with a message)
    };
    for (const Case& c : cases) {
        // The screen size passed here is the one the auto cases scale against.
        memoryReset(c.screenWidth, c.screenHeight);
        write("work/VantorOrbwick.cfg", c.configuration);
        ASSERT_TRUE(startUp());
        EXPECT_EQ(memoryRecord().pixelScale, c.scale) << c.configuration << c.screenWidth;
        // The icon size is expected to stay 64 x 64 whatever the scale.
        EXPECT_EQ(memoryRecord().iconWidth, 64);
        EXPECT_EQ(memoryRecord().iconHeight, 64);
    }
}

} // namespace
