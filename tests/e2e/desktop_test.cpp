// The program as a desktop has it: installed and started from an empty folder with the user's
// configuration or the installed example, switched to the whole screen with F11 and Alt+Enter,
// and shown at a pixel scale of 2 with clicks that land where the buttons are shown.
#include "gfx/primitives.h"
#include "program_folder.h"
#include "program_test.h"
#include "screens.h"
#include "tools/shot/shot.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// How many different greys the menu of the title screen is drawn with: an outline font
// smooths its edges with a dozen and more; the built-in bitmap font has a few.
int menuGreys(const Screenshot& s) {
    Screenshot menu = cropped(s, 60, 160, s.width - 120, 170);
    std::set<uint32_t> greys;
    for (int y = 0; y < menu.height; y++)
        for (int x = 0; x < menu.width; x++) {
            uint32_t c = menu.at(x, y);
            if (c == (c & 0xFF) * 0x010101) greys.insert(c);
        }
    return static_cast<int>(greys.size());
}
bool showsOutlineText(const Screenshot& s) {
    return menuGreys(s) >= 10;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Desktop : public ProgramTest {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.path.empty()); }

    // Installs the build below the folder, as a user's "cmake --install" would, and starts the
    // installed program from the empty folder "work" with the folder "home" as its home.
    void startInstalled() {
        std::string prefix = folder.path + "/usr";
        ASSERT_EQ(std::system(
                      ("cmake --install " VANTOR_BUILD_DIR " --prefix '" + prefix + "' >/dev/null")
                          .c_str()),
                  0);
        ASSERT_TRUE(folder.makeFolder("work"));
        ASSERT_TRUE(folder.makeFolder("home"));
        ASSERT_TRUE(haveDisplay());
        ASSERT_TRUE(startProgramWith(&program, prefix + "/bin/vantor-orbwick",
                                     folder.path + "/work",
                                     {"HOME=" + folder.path + "/home", "XDG_CONFIG_HOME"}));
        ASSERT_TRUE(findWindow(&program, ProgramTitle, 20000)) << programErrors(program);
        focusWindow(program);
    }

    ProgramFolder folder;
};

TEST_F(Desktop, TheInstalledProgramReadsTheUsersConfigurationAndItsFontByARelativePath) {
    std::string font = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(font.empty()) << "fonts-dejavu-core is missing";
    ASSERT_TRUE(folder.write("home/.config/vantor-orbwick/fonts/Menu.ttf", font));
    // A space colour of its own tells this configuration from the installed example.
    ASSERT_TRUE(folder.write("home/.config/vantor-orbwick/VantorOrbwick.cfg",
                             "TextFont fonts\\Menu.ttf, 16\nSpaceColor 10 30 10\n"));
    ASSERT_NO_FATAL_FAILURE(startInstalled());
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return s.at(5, 5) == 0x103010 && showsOutlineText(s);
    })) << keepShot("title")
        << ", (5,5) " << std::hex << shot.at(5, 5) << std::dec << ", " << menuGreys(shot)
        << " greys";
}

TEST_F(Desktop, WithoutAConfigurationTheInstalledExampleGivesOutlineText) {
    ASSERT_NO_FATAL_FAILURE(startInstalled());
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsRuledPage(s) && showsOutlineText(s);
    })) << keepShot("title")
        << ", " << menuGreys(shot) << " greys";
    stopProgram(&program);

    // The same start of the program in its build folder, where nothing is installed beside it,
    // draws with the bitmap font.
    ASSERT_TRUE(startProgramWith(&program, VANTOR_PROGRAM, folder.path + "/work",
                                 {"HOME=" + folder.path + "/home", "XDG_CONFIG_HOME"}));
    ASSERT_TRUE(findWindow(&program, ProgramTitle, 20000));
    ASSERT_TRUE(waitForFrame(showsRuledPage));
    EXPECT_LT(menuGreys(shot), 10) << keepShot("bitmap");
}

TEST_F(Desktop, F11AndAltEnterSwitchToTheWholeScreenAndBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    int screenWidth, screenHeight;
    screenSize(&screenWidth, &screenHeight);
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) { return showsPageOfWidth(s, 640); }));
    auto sized = [&](int w, int h) {
        return [=](const Screenshot& s) { return s.height == h && showsPageOfWidth(s, w); };
    };
    pressKey(XK_F11);
    EXPECT_TRUE(waitForFrame(sized(screenWidth, screenHeight)))
        << shot.width << " x " << shot.height << " on a screen of " << screenWidth << " x "
        << screenHeight;
    pressKey(XK_F11);
    EXPECT_TRUE(waitForFrame(sized(640, 480))) << shot.width << " x " << shot.height;
    pressChord({XK_Alt_L, XK_Return});
    EXPECT_TRUE(waitForFrame(sized(screenWidth, screenHeight)))
        << shot.width << " x " << shot.height;
    pressChord({XK_Alt_L, XK_Return});
    EXPECT_TRUE(waitForFrame(sized(640, 480))) << shot.width << " x " << shot.height;
    // The keys went no further: any other key would have left the title screen for the map.
    EXPECT_TRUE(showsRuledPage(shot)) << keepShot("after");
}

TEST_F(Desktop, WithoutADisplayTheProgramSaysSoAndFails) {
    ASSERT_TRUE(folder.makeFolder("work"));
    ASSERT_TRUE(startProgramWith(&program, VANTOR_PROGRAM, folder.path + "/work",
                                 {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"}));
    int code = -1;
    ASSERT_TRUE(waitForExit(&program, 10000, &code)) << "still running without a display";
    EXPECT_EQ(code, 1);
    EXPECT_EQ(program.errorsAtEnd, "vantor-orbwick: no X11 or Wayland display to open the window "
                                   "on (DISPLAY=(not set), WAYLAND_DISPLAY=(not set))\n");
}

// Where the headless program, started in the folder, shows the start-menu button of the key,
// and its frame after the key and the toolbar's slide-in.
struct Reference {
    int buttonX = 0, buttonY = 0; // the button's top left corner
    Screenshot frame;
};
Reference headlessReference(const std::string& folder, char key) {
    Reference r;
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) return r;
    if (shotStart(640, 480)) {
        for (int i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == key) {
                r.buttonX = Hotspots[i].left;
                r.buttonY = Hotspots[i].top;
            }
        std::string error;
        shotRunScript(std::string("key ") + key + "\ntick 300\n", &error);
        std::string rgb = frameRgb(&r.frame.width, &r.frame.height);
        r.frame.rgb.assign(rgb.begin(), rgb.end());
    }
    if (chdir(previous) != 0) r.frame = Screenshot();
    return r;
}

// Every frame pixel of the area above the toolbar shown as a 2 x 2 block of its colour.
bool showsDoubled(const Screenshot& window, const Screenshot& frame) {
    if (window.width != 2 * frame.width || window.height != 2 * frame.height) return false;
    for (int y = 0; y < frame.height - 50; y++)
        for (int x = 0; x < frame.width; x++) {
            uint32_t c = frame.at(x, y);
            if (window.at(2 * x, 2 * y) != c || window.at(2 * x + 1, 2 * y) != c ||
                window.at(2 * x, 2 * y + 1) != c || window.at(2 * x + 1, 2 * y + 1) != c)
                return false;
        }
    return true;
}

TEST_F(Desktop, AtScale2ThePictureIsDoubledAndClicksLandOnTheButtonsShown) {
    ASSERT_TRUE(folder.write("VantorOrbwick.cfg", "Scale 2\n"));
    Reference dunvar = headlessReference(folder.path, '3');
    ASSERT_EQ(dunvar.frame.width, 640);
    ASSERT_GT(dunvar.buttonX, 0) << "no button for start position 3";

    ASSERT_NO_FATAL_FAILURE(start(folder.path));
    int w = 0, h = 0;
    ASSERT_TRUE(clientSize(program, &w, &h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
    // The title screen at twice its size, once its opening note has faded (the program ignores
    // keys and clicks at first).
    auto doubledTitle = [](const Screenshot& s) {
        return s.width == 1280 && s.at(10, 10) == SpaceColour && s.at(38, 14) == OuterFrame &&
               s.at(39, 15) == OuterFrame && s.at(40, 16) == InnerFrame;
    };
    ASSERT_TRUE(waitForFrame(
        [&](const Screenshot& s) {
            return doubledTitle(s) && countTextGreys(cropped(s, 40, 20, 1200, 60)) == 0;
        },
        20000))
        << keepShot("title");

    // The button's place in window pixels is twice its place in the frame; the same numbers
    // taken as window pixels point at the empty page above and left of it.
    int x = dunvar.buttonX + 2, y = dunvar.buttonY + 2;
    clickAt(program, x, y);
    EXPECT_FALSE(waitForFrame([&](const Screenshot& s) { return !doubledTitle(s); }, 500))
        << keepShot("missed");
    clickAt(program, 2 * x + 1, 2 * y + 1);
    EXPECT_TRUE(
        waitForFrame([&](const Screenshot& s) { return showsDoubled(s, dunvar.frame); }, 20000))
        << keepShot("map");
}

} // namespace
