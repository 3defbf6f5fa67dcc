// The ship renderer: front faces drawn as white edges, back faces culled, faces too near the eye
// replaced by their number, faces naming missing vertices left out.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/shipmodel.h"
#include "support/frame_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t CentreX = 320, CentreY = 240; // of a 640 x 480 frame

class ShipDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(useFrame(640, 480, 0));
        saved = View3D;
        // No rotation at a distance of 256: a vertex (x, y) lands at the centre + 100 (x, -y).
        View3D = ViewTransform{0, 0, 0, {0, 0, 0}, 256.0};
        model.vertexCount = 3;
        model.vertices = static_cast<ModelVertex*>(std::calloc(3, sizeof(ModelVertex)));
        model.vertices[1].x = 1.0;
        model.vertices[2].y = 1.0;
    }
    void TearDown() override {
        freeShipModel(&model);
        View3D = saved;
    }
    void addFace(double normalZ, int32_t d1, int32_t d2, int32_t d3) {
        model.faces = static_cast<ModelFace*>(
            std::realloc(model.faces, sizeof(ModelFace) * (model.faceCount + 1)));
        model.faces[model.faceCount++] = ModelFace{0, 0, 0, {0, 0, normalZ}, 0, d1, d2, d3};
    }
    void draw() {
        const int32_t origin[3] = {0, 0, 0};
        drawShipModel(model, origin);
    }
    ShipModel model = {};
    ViewTransform saved;
};

TEST_F(ShipDrawing, DrawsTheEdgesOfFacesTowardTheEye) {
    addFace(-1.0, 0, 1, 2);
    draw();
    // The straight edges are in full colour end to end.
    for (int32_t x = CentreX; x <= CentreX + 100; x++) EXPECT_EQ(pixelAt(x, CentreY), 207) << x;
    for (int32_t y = CentreY - 100; y <= CentreY; y++) EXPECT_EQ(pixelAt(CentreX, y), 207) << y;
    // The slanted one on the ramp.
    EXPECT_EQ(pixelAt(CentreX + 50, CentreY - 50), 207);
    EXPECT_EQ(countPixels(15), 0);
}

TEST_F(ShipDrawing, CullsFacesTurnedAway) {
    addFace(1.0, 0, 1, 2);
    addFace(0.0, 0, 1, 2); // edge-on counts as turned away
    draw();
    EXPECT_EQ(countPixels(0), 640 * 480);
}

TEST_F(ShipDrawing, FacesTooNearTheEyeShowTheirNumber) {
    View3D.viewDepth = 10.0;
    addFace(-1.0, 0, 1, 2);
    addFace(-1.0, 2, 1, 0);
    draw();
    EXPECT_EQ(countPixels(207), 0);
    // Face 0 prints "0" at the top left, face 1 prints "2" sixteen rows lower.
    int32_t firstRows = 0, secondRows = 0;
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++) {
            firstRows += pixelAt(x, y) == 15;
            secondRows += pixelAt(x, y + 16) == 15;
        }
    EXPECT_GT(firstRows, 0);
    EXPECT_GT(secondRows, 0);
}

TEST_F(ShipDrawing, LeavesOutFacesNamingMissingVertices) {
    addFace(-1.0, 0, 1, 3);
    addFace(-1.0, -1, 1, 2);
    addFace(-1.0, 0, 2000000000, 2);
    draw();
    EXPECT_EQ(countPixels(0), 640 * 480);
    EXPECT_TRUE(paddingIntact());
}

} // namespace
