// The wireframe ship of the title screen: its text file format, the loaded model and its
// renderer.
#pragma once

#include <cstdint>

struct ModelVertex {
    double x, y, z;
};
struct ModelFace {
    int32_t a, b, c;
    double normal[3];
    int32_t d0;
    int32_t d1, d2, d3; // 0-based vertex indices
};
struct ShipModel {
    int32_t vertexCount;
    int32_t faceCount;
    ModelVertex* vertices;
    ModelFace* faces;
};
extern ShipModel TitleShip; // the one model slot

// Releases the model and loads the file into it; 1 when loaded, else 0 and an empty model.
int32_t loadShipModel(const char* fileName, ShipModel* model);
void freeShipModel(ShipModel* model);
const char* findModelKeyword(const char* keyword, const char* text);
void drawShipModel(const ShipModel& model, const int32_t origin[3]);
void drawSmoothLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
                    int32_t bits);
