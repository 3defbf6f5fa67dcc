// Draws the ship model as white anti-aliased edges of its front-facing triangles, turned by the
// current view transform about an origin.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"
#include "model/shipmodel.h"
#include "text/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Corner indices from the file are checked against this range before any array is indexed with
// them.
static bool isVertex(const ShipModel& model, int32_t index) {
    return index >= 0 && index < model.vertexCount;
}

struct ProjectedVertex {
    int32_t x, y; // x = 0: not computed yet; x = -32768: too near the eye
};

// Model units are scaled by 100 and truncated, turned about origin by the current view transform
// and projected; projectPoint's result is not checked here.
static void projectVertex(const ModelVertex& v, const int32_t origin[3], ProjectedVertex* s,
                          int32_t* turned) {
    int32_t point[3] = {truncToInt32(v.x * 100.0), truncToInt32(v.y * 100.0),
                        truncToInt32(v.z * 100.0)};
    rotatePoint(point, turned, origin);
    projectPoint(turned[0], turned[1], turned[2], &s->x, &s->y);
}

void drawShipModel(const ShipModel& model, const int32_t origin[3]) {
    if (model.vertexCount <= 0) return;
    size_t n = static_cast<size_t>(model.vertexCount);
    // calloc zeroes the entries, so each starts in the not-computed state; each vertex is
    // projected at most once, when the first face using it is reached.
    ProjectedVertex* screen =
        static_cast<ProjectedVertex*>(std::calloc(n, sizeof(ProjectedVertex)));
    int32_t* turned = static_cast<int32_t*>(std::calloc(n, 3 * sizeof(int32_t)));
    if (screen && turned) {
        for (int32_t f = 0; f < model.faceCount; f++) {
            const ModelFace& face = model.faces[f];
            const int32_t corner[3] = {face.d1, face.d2, face.d3};
            // A face naming a vertex the model does not have is left out.
            if (!isVertex(model, corner[0]) || !isVertex(model, corner[1]) ||
                !isVertex(model, corner[2]))
                continue;
            bool visible = true;
            for (int32_t i : corner) {
                if (screen[i].x == 0)
                    projectVertex(model.vertices[i], origin, &screen[i], &turned[3 * i]);
                if (screen[i].x == -32768) visible = false;
            }
            // A face with a corner too near the eye is not drawn; instead its d1 value is printed
            // at the left edge, 16 pixels down per face index, held at the frame height.
            if (!visible) {
                char number[16];
                std::snprintf(number, sizeof number, "%d", face.d1);
                int64_t y = 16 * static_cast<int64_t>(f);
                drawBitmapTextShadowed(0, y < Frame.height ? static_cast<int32_t>(y) : Frame.height,
                                       number, 15);
                continue;
            }
            // The normal is scaled by 1000 and turned with no origin, so only its direction
            // counts; a non-negative depth component means the face points away.
            int32_t normal[3] = {truncToInt32(face.normal[0] * 1000.0),
                                 truncToInt32(face.normal[1] * 1000.0),
                                 truncToInt32(face.normal[2] * 1000.0)};
            int32_t facing[3];
            rotatePoint(normal, facing, nullptr);
            if (facing[2] >= 0) continue; // turned away from the eye
            const ProjectedVertex &a = screen[corner[0]], &b = screen[corner[1]],
                                  &c = screen[corner[2]];
            // With 32 levels and 5 bits, drawSmoothLine shifts its 16-bit fraction right by 11,
            // giving w in 0..31, so the two pixels get colours from 176 to 207.
            drawSmoothLine(a.x, a.y, b.x, b.y, 207, 32, 5);
            drawSmoothLine(b.x, b.y, c.x, c.y, 207, 32, 5);
            drawSmoothLine(c.x, c.y, a.x, a.y, 207, 32, 5);
        }
    }
    std::free(screen);
    std::free(turned);
}
