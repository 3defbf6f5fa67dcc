// The ship-model file: keywords, counts, vertex and face lines, and the error messages.
#include "model/shipmodel.h"
#include "platform/i_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class ModelFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX of its argument in place, so the pattern must be a
        // writable array rather than a string literal; each test then gets a directory of its own
        // for the model file.
        char pattern[] = "/tmp/model-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        path = std::string(pattern) + "/dravok.dat";
        // Clears the message boxes and captions recorded by earlier tests, so that messages() and
        // the caption count start from nothing.
        memoryReset();
    }
    void TearDown() override {
        freeShipModel(&model);
        std::remove(path.c_str());
        // The directory is path without its last '/' part; the file is removed first because rmdir
        // fails on a directory that still holds a file.
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
    // Writes the bytes in binary mode so that "\r\n" and a missing final newline reach the loader
    // exactly as given; the result is what loadShipModel returns, 1 for a model and 0 for none in
    // these tests.
    int32_t load(const std::string& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return loadShipModel(path.c_str(), &model);
    }
    // Joins every recorded message box text, each followed by ';', so no message reads "" and one
    // message "faces" reads "faces;".
    std::string messages() {
        std::string all;
        for (const std::string& m : memoryRecord().messageBoxes) all += m + ";";
        return all;
    }
    // Checks that a failed load leaves zero counts and null arrays rather than the model loaded
    // before it.
    void expectEmpty() {
        EXPECT_EQ(model.vertexCount, 0);
        EXPECT_EQ(model.faceCount, 0);
        EXPECT_EQ(model.vertices, nullptr);
        EXPECT_EQ(model.faces, nullptr);
    }
    std::string path;
    ShipModel model = {};
};

// A face line holds a, b and c, then the normal's x, y and z, then d0, then the vertex indices d1,
// d2 and d3, as the checks below read them back.
const char* const Triangle = "NVERTS 3\n"
                             "NFACES 1\n"
                             "VERTEX\n"
                             "0 0 0\n"
                             "1 0 0\n"
                             "0 1 0\n"
                             "FACES\n"
                             "0,1,2, 0,0,-1, 0, 0,1,2\n";

TEST_F(ModelFile, LoadsOneTriangle) {
    ASSERT_EQ(load(Triangle), 1);
    EXPECT_EQ(messages(), "");
    ASSERT_EQ(model.vertexCount, 3);
    ASSERT_EQ(model.faceCount, 1);
    EXPECT_EQ(model.vertices[1].x, 1.0);
    EXPECT_EQ(model.vertices[2].y, 1.0);
    const ModelFace& f = model.faces[0];
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.b, 1);
    EXPECT_EQ(f.c, 2);
    EXPECT_EQ(f.normal[2], -1.0);
    EXPECT_EQ(f.d1, 0);
    EXPECT_EQ(f.d2, 1);
    EXPECT_EQ(f.d3, 2);
}

struct Layout {
    const char* name;
    const char* file;
};

// Separators, line ends, keyword order and placement that all give the same one-vertex model.
TEST_F(ModelFile, ReadsTheSameModelFromEveryLayout) {
    const Layout layouts[] = {
        {"commas",
         "NVERTS 1\nNFACES 1\nVERTEX\n1.5, -2, 3\nFACES\n4,5,6, 0.5,-0.25,-1, 7, 0,0,0\n"},
        {"blanks", "NVERTS 1\nNFACES 1\nVERTEX\n1.5 -2 3\nFACES\n4 5 6 0.5 -0.25 -1 7 0 0 0\n"},
        {"tabs and spaced commas",
         "NVERTS\t1\nNFACES 1\nVERTEX\n\t1.5\t,-2 , 3\nFACES\n4 ,5, 6\t0.5 -0.25 -1 7 0 0 0\n"},
        {"carriage returns", "NVERTS 1\r\nNFACES 1\r\nVERTEX\r\n1.5 -2 3\r\nFACES\r\n"
                             "4 5 6 0.5 -0.25 -1 7 0 0 0\r\n"},
        {"entries on the keyword lines",
         "NVERTS 1\nNFACES 1\nVERTEX 1.5 -2 3\nFACES 4 5 6 0.5 -0.25 -1 7 0 0 0\n"},
        {"blank lines and trailing blanks",
         "NVERTS 1\n\nNFACES 1\nVERTEX  \n\n1.5 -2 3  \n\nFACES\t\n\n4 5 6 0.5 -0.25 -1 7 0 0 0\n"},
        {"any keyword order",
         "FACES\n4 5 6 0.5 -0.25 -1 7 0 0 0\nVERTEX\n1.5 -2 3\nNFACES 1\nNVERTS 1\n"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(load(l.file), 1) << messages();
        const ModelVertex& v = model.vertices[0];
        EXPECT_EQ(v.x, 1.5);
        EXPECT_EQ(v.y, -2.0);
        EXPECT_EQ(v.z, 3.0);
        const ModelFace& f = model.faces[0];
        // a, b and c are checked only through their sum, 4 + 5 + 6 = 15, which every layout gives.
        EXPECT_EQ(f.a + f.b + f.c, 15);
        EXPECT_EQ(f.normal[0], 0.5);
        EXPECT_EQ(f.normal[1], -0.25);
        EXPECT_EQ(f.normal[2], -1.0);
        EXPECT_EQ(f.d0, 7);
    }
    EXPECT_EQ(messages(), "");
}

struct Broken {
    const char* file;
    const char* message;
};

// Each broken file is loaded after a good Triangle, so the check also shows that a failure drops
// the earlier model. A keyword after a leading blank is not found, counts that are negative, very
// large or beyond 64 bits are "bad", and a final vertex or face entry with no newline after it is
// reported as missing.
TEST_F(ModelFile, ReportsEachFaultAndKeepsNoModel) {
    const Broken broken[] = {
        {"NFACES 1\nVERTEX\n0 0 0\nFACES\n0 0 0 0 0 1 0 0 0 0\n", "no nverts"},
        {" NVERTS 1\nNFACES 0\nVERTEX\n0 0 0\nFACES\n", "no nverts"},
        {"NVERTS -1\nNFACES 0\nVERTEX\nFACES\n", "bad nverts"},
        {"NVERTS 2000000000\nNFACES 0\nVERTEX\nFACES\n", "bad nverts"},
        {"NVERTS 99999999999999999999\nNFACES 0\nVERTEX\nFACES\n", "bad nverts"},
        {"NVERTS 1\nVERTEX\n0 0 0\nFACES\n", "no nfaces"},
        {"NVERTS 1\nNFACES -3\nVERTEX\n0 0 0\nFACES\n", "bad nfaces"},
        {"NVERTS 1\nNFACES 400000000\nVERTEX\n0 0 0\nFACES\n", "bad nfaces"},
        {"NVERTS 1\nNFACES 0\nFACES\n", "vertex"},
        {"NVERTS 1\nNFACES 0\nFACES\nVERTEX\n0 0 0", "no more vertex"},
        {"NVERTS 2\nNFACES 0\nFACES\nVERTEX\n0 0 0\n", "no more vertex"},
        {"NVERTS 1\nNFACES 0\nVERTEX\n0 0 0\n", "faces"},
        {"NVERTS 1\nNFACES 1\nVERTEX\n0 0 0\nFACES\n0,0,0, 0,0,-1, 0, 0,0,0", "no more faces"},
        {"NVERTS 3\nNFACES 1\nVERTEX\n0 0 0\n1 0 0\n0 1 0\nFACES\n0,1,2, 0,0,-1, 0, 0,1,2",
         "no more faces"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.file);
        ASSERT_EQ(load(Triangle), 1);
        // Resetting after the good load leaves only the broken file's messages, which must be
        // exactly one message and one caption.
        memoryReset();
        EXPECT_EQ(load(b.file), 0);
        EXPECT_EQ(messages(), std::string(b.message) + ";");
        ASSERT_EQ(memoryRecord().captions.size(), 1u);
        EXPECT_EQ(memoryRecord().captions[0], "Vantor Orbwick Error");
        expectEmpty();
    }
}

// A file that cannot be opened returns 0 with no message at all, yet still empties the model
// loaded before it.
TEST_F(ModelFile, MissingFileIsSilentAndClearsTheModel) {
    ASSERT_EQ(load(Triangle), 1);
    std::remove(path.c_str());
    EXPECT_EQ(loadShipModel(path.c_str(), &model), 0);
    EXPECT_EQ(messages(), "");
    expectEmpty();
}

// Zero counts are a valid model and return 1.
TEST_F(ModelFile, EmptyCountsLoadNothingToDraw) {
    EXPECT_EQ(load("NVERTS 0\nNFACES 0\nVERTEX\nFACES\n"), 1);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(model.vertexCount, 0);
    EXPECT_EQ(model.faceCount, 0);
}

// A keyword is found only at the start of the text or just after '\n'; a lone '\r' does not start
// a line. A longer word that begins with the keyword still matches, as "NVERTSX" at offset 8
// shows, while "NVERT" does not.
TEST(ModelKeyword, FindsKeywordsAtLineStartsOnly) {
    struct Case {
        const char* text;
        int found; // offset, or -1
    };
    const Case cases[] = {
        {"NVERTS 3\n", 0}, {"\r\n\r\nNVERTS 3\n", 4}, {"x\nNVERTS", 2},          {"x NVERTS\n", -1},
        {" NVERTS\n", -1}, {"x\rNVERTS\n", -1},       {"NVERT 3\nNVERTSX\n", 8}, {"", -1},
        {"x\n", -1},
    };
    for (const Case& c : cases) {
        const char* p = findModelKeyword("NVERTS", c.text);
        EXPECT_EQ(p ? static_cast<int>(p - c.text) : -1, c.found) << c.text;
    }
}

// The shipped ship: it loads, stays in the range the title screen expects, and every separate
// solid of it is closed, wound as its normals say, and encloses a positive volume, so that the
// back faces the renderer culls are really the far sides.
TEST(ShippedModel, IsClosedWithOutwardNormals) {
    memoryReset();
    ShipModel ship = {};
    ASSERT_EQ(loadShipModel(VANTOR_SOURCE_DIR "/run/dravok.dat", &ship), 1);
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_GE(ship.faceCount, 200);
    double largest = 0;
    // Every coordinate must lie within 40 of zero, and the largest positive one must reach at
    // least 20.
    for (int32_t i = 0; i < ship.vertexCount; i++)
        for (double c : {ship.vertices[i].x, ship.vertices[i].y, ship.vertices[i].z}) {
            EXPECT_LE(std::abs(c), 40.0);
            largest = std::max(largest, c);
        }
    EXPECT_GE(largest, 20.0);

    // Solids are the groups of faces joined through shared vertices.
    std::vector<int32_t> group(ship.vertexCount);
    std::iota(group.begin(), group.end(), 0);
    // Union-find root with path halving: each step points v at its grandparent, so the chain 3 ->
    // 2 -> 1 -> 0 becomes 3 -> 1 and ends at 0.
    auto root = [&](int32_t v) {
        while (group[v] != v) v = group[v] = group[group[v]];
        return v;
    };
    // Counts directed edges in each face's winding order.
    std::map<std::pair<int32_t, int32_t>, int> edges;
    for (int32_t f = 0; f < ship.faceCount; f++) {
        const ModelFace& face = ship.faces[f];
        const int32_t c[3] = {face.d1, face.d2, face.d3};
        for (int32_t k = 0; k < 3; k++) {
            ASSERT_TRUE(c[k] >= 0 && c[k] < ship.vertexCount) << f;
            // Edge k runs from c[k] to c[(k + 1) % 3], so the face 0, 1, 2 gives 0->1, 1->2 and
            // 2->0.
            edges[{c[k], c[(k + 1) % 3]}]++;
        }
        group[root(c[1])] = root(c[0]);
        group[root(c[2])] = root(c[0]);
    }
    // In a closed solid with consistent winding, each directed edge appears once and its reverse
    // also appears once, so every edge is shared by two faces that run it in opposite directions.
    for (const auto& e : edges) {
        EXPECT_EQ(e.second, 1);
        EXPECT_EQ(edges.count({e.first.second, e.first.first}), 1u)
            << "open edge " << e.first.first << "-" << e.first.second;
    }
    std::map<int32_t, double> volume;
    for (int32_t f = 0; f < ship.faceCount; f++) {
        const ModelFace& face = ship.faces[f];
        const ModelVertex &a = ship.vertices[face.d1], &b = ship.vertices[face.d2],
                          &c = ship.vertices[face.d3];
        // (b - a) x (c - a) must point to the same side as the stored normal, that is, d1, d2, d3
        // run counterclockwise when seen from the side the normal faces.
        double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        EXPECT_GT(n[0] * face.normal[0] + n[1] * face.normal[1] + n[2] * face.normal[2], 0) << f;
        double length =
            std::sqrt(face.normal[0] * face.normal[0] + face.normal[1] * face.normal[1] +
                      face.normal[2] * face.normal[2]);
        EXPECT_NEAR(length, 1.0, 1e-3) << f;
        // The signed volume of the tetrahedron formed by the origin and a, b, c is a . (b x c) /
        // 6. Summed over a closed solid wound outward, this gives its enclosed volume wherever the
        // origin lies, and the sums are kept separately for each group root.
        volume[root(face.d1)] += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                                  a.z * (b.x * c.y - b.y * c.x)) /
                                 6;
    }
    // The model must hold at least five separate solids, and each must enclose a positive volume.
    EXPECT_GE(volume.size(), 5u);
    for (const auto& solid : volume) EXPECT_GT(solid.second, 0) << "solid " << solid.first;
    freeShipModel(&ship);
}

} // namespace
