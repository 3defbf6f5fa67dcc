// The orbit view: the bodies and ships of the object table in perspective, turning about the
// focus object. Bodies are shaded discs with their orbits and names, ships small discs with their
// names and dashed lines to where they are bound. Everything is recomputed from the table on each
// frame.
#include "model/orbitview.h"

#include "base/viewstate.h"
#include "commander/savegame.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Record fields read here.
constexpr size_t PositionField = 66; // x, y, z at 66, 74, 82, relative to the parent
constexpr size_t ParentField = 86;
constexpr size_t ModelField = 130;
constexpr size_t StampField = 168; // low word, high word at 172
constexpr size_t OrbitSizeField = 176;
constexpr size_t OrbitAngleAField = 192;
constexpr size_t OrbitAngleBField = 198;
constexpr size_t TargetField = 254;
constexpr size_t NameField = 292;
constexpr size_t NameRoom = 46;

constexpr uint8_t HiddenSlot = 17; // drawn only as its children's stand-in
constexpr uint32_t NoShipStampLow = 0x33333333, NoShipStampHigh = 0x04091966;

// The end points and control points of the three arcs of an orbit of radius about 64.
constexpr int32_t OrbitCircleTable[10][3] = {
    {45, 0, -45}, {-45, 0, -45}, {20, 0, -70}, {-20, 0, -70}, {82, 0, -7},
    {-82, 0, -7}, {63, 0, 53},   {-63, 0, 53}, {11, 0, 63},   {-11, 0, 63},
};

// A body's drawn radius is K / depth, by model 119..148.
constexpr int32_t BodySizeTable[30] = {
    89,      236,   296,   108,    360,    180,    202,     360,     372,     356,
    420,     384,   360,   420,    324,    3584,   1808,    7168,    14336,   41472,
    2949120, 59392, 76800, 118784, 294912, 950272, 8912896, 5242880, 2359296, 3072,
};

struct DrawEntry {
    int32_t x, y, z, index;
};

uint8_t slotByte(int32_t i) {
    return i >= 0 && i < ObjectSlots ? ObjectTable[i] : 0;
}

bool isShip(uint8_t slot) {
    return (slot & 0xF0) == 0x40;
}

// Body sizes go by the low byte of the model field.
int32_t modelOf(const uint8_t* record) {
    return record[ModelField];
}

// Asteroids go by the whole model number, so that no ship model whose low byte happens to be
// 112..114 is taken for one.
bool isAsteroid(const uint8_t* record) {
    int32_t model = static_cast<int32_t>(readU32(record + ModelField));
    return model >= 112 && model <= 114;
}

// The object's position relative to the system: its own and all its parents' positions added,
// with two's-complement wrap. A loop of parent links in a damaged file ends after 115 steps.
void absolutePosition(int32_t object, int32_t out[3]) {
    uint32_t sum[3] = {0, 0, 0};
    const uint8_t* record = objectRecord(object);
    for (int32_t steps = 0;; steps++) {
        for (int k = 0; k < 3; k++) sum[k] += readU32(record + PositionField + 8 * k);
        int32_t parent = record[ParentField];
        if (parent == 0 || steps == ObjectSlots) break;
        record = objectRecord(parent);
    }
    for (int k = 0; k < 3; k++) out[k] = static_cast<int32_t>(sum[k]);
}

// The object's position as the eye sees it, turning about the focus.
void viewPosition(int32_t object, int32_t out[3]) {
    int32_t position[3];
    absolutePosition(object, position);
    rotatePoint(position, out, orbitViewCentre);
}

bool hasStamp(int32_t i, uint32_t low, uint32_t high) {
    const uint8_t* record = objectRecord(i);
    return slotByte(i) != 0 && readU32(record + StampField) == low &&
           readU32(record + StampField + 4) == high;
}

// The objects of the loaded save game's game time, or, without a player (no save game, or a
// generated system on show), those with the stamp of generated objects.
void chooseStamp(int32_t* player, uint32_t* low, uint32_t* high) {
    *low = NoShipStampLow, *high = NoShipStampHigh;
    if (*player == -1 || !CommanderBlock) {
        *player = -1;
        return;
    }
    *low = readU32(CommanderBlock), *high = readU32(CommanderBlock + 4);
}

void nameOf(const uint8_t* record, char label[21]) {
    const char* name = reinterpret_cast<const char*>(record + NameField);
    size_t n = strnlen(name, NameRoom);
    if (n > 20) n = 20;
    std::memcpy(label, name, n);
    label[n] = 0;
}

bool closeTo(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t distance) {
    return std::abs(ax - bx) < distance && std::abs(ay - by) < distance;
}

struct LabelColours {
    int32_t text, edge;
};

// Nearer objects, later in the list, get brighter labels.
LabelColours labelColours(int32_t position, int32_t count) {
    return {192 + (16 * position) / count, 180 + (8 * position) / count};
}

void drawLabel(int32_t x, int32_t y, const char* label, LabelColours colours, int32_t code) {
    drawText(x, y, label, colours.text, colours.edge);
    addHotspot(x, y - TextFont.size, measureText(label), TextFont.size, code);
}

void drawShip(const DrawEntry& e, int32_t sx, int32_t sy, const char* label, int32_t player,
              const int32_t* listed, const DrawEntry* list) {
    int32_t target = objectRecord(e.index)[TargetField];
    int32_t tx, ty;
    if (target >= 1 && target < ObjectSlots && listed[target] >= 0) {
        const DrawEntry& t = list[listed[target]];
        if (projectPoint(t.x, t.y, t.z, &tx, &ty) && std::abs(sx - tx) > TextFont.size &&
            std::abs(sy - ty) > TextFont.size)
            drawPatternLine(sx, sy, tx, ty, dashPattern & 0xFFFF, target == player ? 16 : 18);
    }
    drawShadedDisc(sx, sy, 5.0, 176, 8);
    drawPlainTextBox(sx, sy, 10, Frame.width, Frame.height, 0, label, 31);
    addHotspot(sx, sy, measurePlainText(label), PlainFont.size >> 6, 0xF000 + e.index);
}

void drawBody(const DrawEntry& e, int32_t sx, int32_t sy, const char* label, LabelColours colours) {
    int32_t model = modelOf(objectRecord(e.index)), radius = 1;
    if (e.z > 1 && model >= 119 && model <= 148) radius = BodySizeTable[model - 119] / e.z;
    int32_t x = sx;
    if (radius <= 4) {
        drawShadedDisc(sx, sy, 5.0, 176, 16);
    } else {
        drawShadedDisc(sx, sy, radius, 176, 16);
        x += radius - 5;
    }
    drawLabel(x + 5, sy, label, colours, 0xF000 + e.index);
}

// Draws one entry of the depth-sorted list, at list position p of n.
void drawEntry(const DrawEntry& e, int32_t p, int32_t n, int32_t player, const int32_t* listed,
               const DrawEntry* list) {
    const uint8_t* record = objectRecord(e.index);
    uint8_t slot = slotByte(e.index);
    char label[21];
    if (isAsteroid(record)) {
        std::strcpy(label, "Asteroid");
    } else {
        if ((slot & 0xF0) == 0) return;
        if (!View.showAllShips && isShip(slot) && e.index != player) return;
        nameOf(record, label);
    }
    int32_t sx, sy;
    if (!projectPoint(e.x, e.y, e.z, &sx, &sy)) return;
    LabelColours colours = labelColours(p, n);

    int32_t parent = record[ParentField];
    int32_t q[3], qx, qy;
    if (!isShip(slot) && parent != 0) {
        viewPosition(parent, q);
        if (projectPoint(q[0], q[1], q[2], &qx, &qy)) {
            if (closeTo(sx, sy, qx, qy, TextFont.size)) {
                // Too close to its parent to tell apart: a hidden parent stands in for it.
                if (slotByte(parent) == HiddenSlot) {
                    drawShadedDisc(qx, qy, 5.0, 176, 16);
                    nameOf(objectRecord(parent), label);
                    drawLabel(qx + 5, qy, label, colours, 0xF000 + e.index);
                }
                return;
            }
            int32_t centre[3];
            absolutePosition(parent, centre);
            drawOrbit(centre, orbitRadiusOf(record), readU16(record + OrbitAngleAField),
                      readU16(record + OrbitAngleBField));
        }
    }
    if (isShip(slot)) {
        drawShip(e, sx, sy, label, player, listed, list);
        return;
    }
    if (slot == HiddenSlot) return;
    drawBody(e, sx, sy, label, colours);
}

} // namespace

void drawOrbitView(int32_t player) {
    if (!ObjectTable) return;
    Frame.clipLeft = 21;
    Frame.clipRight = Frame.width - 21;
    Frame.clipTop = 9;
    Frame.clipBottom = Frame.height - 53;
    Frame.plot = plotClipped;
    if (tickCount & 1) dashPattern = (dashPattern << 1) | (dashPattern >> 31);

    uint32_t stampLow, stampHigh;
    chooseStamp(&player, &stampLow, &stampHigh);
    absolutePosition(orbitFocus ? orbitFocus : 114, orbitViewCentre);
    for (int k = 0; k < 3; k++)
        View3D.viewOffset[k] = static_cast<int32_t>(0u - static_cast<uint32_t>(orbitViewCentre[k]));

    DrawEntry list[ObjectSlots];
    int32_t n = 0;
    for (int32_t i = 0; i < ObjectSlots; i++) {
        if (!hasStamp(i, stampLow, stampHigh)) continue;
        int32_t at[3];
        viewPosition(i, at);
        list[n++] = DrawEntry{at[0], at[1], at[2], i};
    }
    std::stable_sort(list, list + n, [](const DrawEntry& a, const DrawEntry& b) {
        return a.z > b.z; // farthest first
    });
    int32_t listed[ObjectSlots];
    std::fill(listed, listed + ObjectSlots, -1);
    for (int32_t p = 0; p < n; p++) listed[list[p].index] = p;

    for (int32_t p = 0; p < n; p++) drawEntry(list[p], p, n, player, listed, list);
    resetClip();
}

uint32_t orbitRadiusOf(const uint8_t* record) {
    int32_t exponent = static_cast<int16_t>(readU16(record + OrbitSizeField + 2)) - 25;
    if (exponent < -16) return 0; // below one unit
    return unpackScaled16(readU16(record + OrbitSizeField), static_cast<int16_t>(exponent));
}

void orbitPoint(const int32_t local[3], uint32_t radius, uint16_t angleA, uint16_t angleB,
                int32_t out[3]) {
    const int32_t roll = View3D.rollAngle, pitch = View3D.pitchAngle, yaw = View3D.yawAngle;
    int32_t scale = static_cast<int32_t>(radius >> 8), point[3], tilted[3];
    for (int c = 0; c < 3; c++) point[c] = (local[c] * scale) >> 5;
    View3D.rollAngle = 0, View3D.pitchAngle = 0, View3D.yawAngle = -90 * angleA / 16384;
    rotatePoint(point, tilted, nullptr);
    View3D.rollAngle = -90 * angleB / 16384, View3D.yawAngle = 0;
    rotatePoint(tilted, out, nullptr);
    View3D.rollAngle = roll, View3D.pitchAngle = pitch, View3D.yawAngle = yaw;
}

void drawOrbit(const int32_t centre[3], uint32_t radius, uint16_t angleA, uint16_t angleB) {
    if (radius < 256 || radius / View3D.viewDepth > 16384.0) return;
    int32_t px[10], py[10];
    bool shown[10];
    for (int k = 0; k < 10; k++) {
        int32_t point[3], turned[3];
        orbitPoint(OrbitCircleTable[k], radius, angleA, angleB, turned);
        for (int c = 0; c < 3; c++)
            turned[c] = static_cast<int32_t>(static_cast<uint32_t>(turned[c]) +
                                             static_cast<uint32_t>(centre[c]));
        rotatePoint(turned, point, orbitViewCentre);
        shown[k] = projectPoint(point[0], point[1], point[2], &px[k], &py[k]) != 0;
    }
    // Three arcs: one bright third, two dimmer ones, and a short gap between points 8 and 9.
    static const int Arcs[3][4] = {{0, 4, 6, 8}, {1, 3, 2, 0}, {9, 7, 5, 1}};
    static const int32_t ArcColours[3] = {126, 125, 125};
    for (int a = 0; a < 3; a++) {
        const int* k = Arcs[a];
        if (!shown[k[0]] || !shown[k[1]] || !shown[k[2]] || !shown[k[3]]) continue;
        drawBezier(px[k[0]], py[k[0]], px[k[1]], py[k[1]], px[k[2]], py[k[2]], px[k[3]], py[k[3]],
                   ArcColours[a]);
    }
}
