// Whole frames of reference views, compared pixel for pixel with the pictures in tests/golden.
// They are drawn with the bitmap font only (the tests run without a configuration), so a new
// version of an outline font cannot change them. After an intended change of the pictures, run
// the tests with VANTOR_UPDATE_GOLDEN=1 to write them anew, and look at them before committing.
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct Golden {
    const char* name;
    const char* script;
};

const Golden Frames[] = {
    {"title", "tick 30"},
    {"map-ross154", "key 1\ntick 20"},
    {"map-sol", "key 2\ntick 20"},
    // Away from the trade centre: the dashed line to it, the distance and "(Out of range)".
    {"map-barnard", "key 2\nkey f\ntext barnard\nhold ctrl\nkey enter\nrelease ctrl\ntick 20"},
    {"trade-ross154", "key 1\ntick 20\nkey d"},
    {"planets-sol", "key 2\ntick 20\nkey p"},
    {"overview", "key 2\nkey m\ntick 20"},
    // The colour modes (O) and the filters (U) at the start-up view.
    {"map-allegiance", "key 1\ntick 20\nkey o\ntick 20"},
    {"map-government", "key 1\ntick 20\nkey o\nkey o\ntick 20"},
    {"map-techlevel", "key 1\ntick 20\nkey o\nkey o\nkey o\ntick 20"},
    {"map-population", "key 1\ntick 20\nkey o\nkey o\nkey o\nkey o\ntick 20"},
    {"map-inhabited", "key 1\ntick 20\nkey u\ntick 20"},
    {"map-starports", "key 1\ntick 20\nkey u\nkey u\ntick 20"},
    {"map-same-allegiance", "key 1\ntick 20\nkey u\nkey u\nkey u\ntick 20"},
};

void PrintTo(const Golden& g, std::ostream* out) {
    *out << g.name;
}

std::string goldenPath(const char* name) {
    return std::string(VANTOR_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

class GoldenFrameTest : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenFrameTest, MatchesItsPicture) {
    const Golden& g = GetParam();
    ASSERT_TRUE(shotStart());
    std::string error;
    ASSERT_TRUE(shotRunScript(g.script, &error)) << error;
    int width, height;
    std::string actual = frameRgb(&width, &height);
    std::string path = goldenPath(g.name);
    if (std::getenv("VANTOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writeFramePng(path.c_str()));
        return;
    }
    int goldenWidth, goldenHeight;
    std::string expected;
    ASSERT_TRUE(readPng(path.c_str(), &goldenWidth, &goldenHeight, &expected))
        << "no picture at " << path << " (run with VANTOR_UPDATE_GOLDEN=1 to make it)";
    ASSERT_EQ(width, goldenWidth);
    ASSERT_EQ(height, goldenHeight);
    if (actual == expected) return;
    std::string saved = std::string("/tmp/vantor-golden-") + g.name + ".png";
    writeFramePng(saved.c_str());
    for (size_t i = 0; i < actual.size(); i += 3) {
        if (actual.compare(i, 3, expected, i, 3) == 0) continue;
        auto rgb = [](const std::string& s, size_t at) {
            return std::to_string(static_cast<unsigned char>(s[at])) + "," +
                   std::to_string(static_cast<unsigned char>(s[at + 1])) + "," +
                   std::to_string(static_cast<unsigned char>(s[at + 2]));
        };
        size_t pixel = i / 3;
        FAIL() << g.name << ": first difference at (" << pixel % width << ", " << pixel / width
               << "): expected " << rgb(expected, i) << ", drawn " << rgb(actual, i)
               << "; the drawn frame is in " << saved;
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceViews, GoldenFrameTest, ::testing::ValuesIn(Frames),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
