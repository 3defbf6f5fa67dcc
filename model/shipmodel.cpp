// The ship-model file: a text of four keyword lines (NVERTS, NFACES, VERTEX, FACES) with the
// vertex and face lines after the last two. Numbers are separated by blanks and at most one comma;
// every vertex and face line ends with a line feed.
#include "model/shipmodel.h"

#include "base/errorbox.h"
#include "platform/i_platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

ShipModel TitleShip;

void freeShipModel(ShipModel* model) {
    std::free(model->vertices);
    std::free(model->faces);
    *model = ShipModel{0, 0, nullptr, nullptr};
}

const char* findModelKeyword(const char* keyword, const char* text) {
    size_t length = std::strlen(keyword);
    const char* p = text;
    for (;;) {
        while (*p == '\r' || *p == '\n') p++;
        if (std::strncmp(p, keyword, length) == 0) return p;
        p = std::strchr(p, '\n');
        if (!p) return nullptr;
        p++;
    }
}

// Far beyond any ship's model; a device that never ends (dropped on the window) stops here.
static constexpr size_t ModelFileLimit = 64 << 20;

// ---- Numbers -----------------------------------------------------------------------------------

static bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
static bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of the number at p: an optional minus, digits, a point and more digits.
static const char* numberEnd(const char* p) {
    if (*p == '-') p++;
    while (isDigit(*p)) p++;
    if (*p == '.') p++;
    while (isDigit(*p)) p++;
    return p;
}

// Steps over the number at *p, then blanks, one optional comma and blanks.
static void stepOverNumber(const char** p) {
    const char* q = numberEnd(*p);
    while (isBlank(*q)) q++;
    if (*q == ',') q++;
    while (isBlank(*q)) q++;
    *p = q;
}

// A decimal integer; the fraction of a real is dropped, values beyond 32 bits are held at the
// limits, and no number at all reads as 0.
static int32_t readInteger(const char** p) {
    const char* q = *p;
    bool negative = *q == '-';
    if (negative) q++;
    int64_t value = 0;
    for (; isDigit(*q); q++)
        if (value <= INT32_MAX) value = value * 10 + (*q - '0');
    if (negative) value = -value;
    stepOverNumber(p);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

static double readReal(const char** p) {
    std::string token(*p, numberEnd(*p));
    stepOverNumber(p);
    if (token.find_first_of("0123456789") == std::string::npos) return 0.0;
    return std::strtod(token.c_str(), nullptr);
}

// ---- Loading -----------------------------------------------------------------------------------

// The count on a keyword's line; 0 when none is written.
static int32_t readCount(const char* keywordLine, size_t keywordLength) {
    const char* p = keywordLine + keywordLength;
    while (isBlank(*p)) p++;
    return readInteger(&p);
}

// An array for a count read from the file. Every entry needs a line of its own, so a count beyond
// the file's length is refused like a negative one, before any memory is asked for.
static void* allocateEntries(int32_t count, size_t entrySize, size_t textLength) {
    if (count < 0 || static_cast<size_t>(count) > textLength) return nullptr;
    if (count == 0) return std::calloc(1, entrySize);
    return std::calloc(static_cast<size_t>(count), entrySize);
}

// Moves from the end of an entry's numbers to the line feed that must follow them.
static bool toLineFeed(const char** p) {
    *p = std::strchr(*p, '\n');
    return *p != nullptr;
}

// The start of an entry's first number: line ends and blanks before it are passed over.
static void toEntryStart(const char** p) {
    while (**p == '\r' || **p == '\n' || isBlank(**p)) (*p)++;
}

static const char* readVertices(ShipModel* model, const char* text) {
    const char* p = findModelKeyword("VERTEX", text);
    if (!p) return "vertex";
    p += 6;
    for (int32_t i = 0; i < model->vertexCount; i++) {
        ModelVertex& v = model->vertices[i];
        toEntryStart(&p);
        v.x = readReal(&p);
        v.y = readReal(&p);
        v.z = readReal(&p);
        if (!toLineFeed(&p)) return "no more vertex";
    }
    return nullptr;
}

static const char* readFaces(ShipModel* model, const char* text) {
    const char* p = findModelKeyword("FACES", text);
    if (!p) return "faces";
    p += 5;
    for (int32_t i = 0; i < model->faceCount; i++) {
        ModelFace& f = model->faces[i];
        toEntryStart(&p);
        f.a = readInteger(&p);
        f.b = readInteger(&p);
        f.c = readInteger(&p);
        for (double& n : f.normal) n = readReal(&p);
        f.d0 = readInteger(&p);
        f.d1 = readInteger(&p);
        f.d2 = readInteger(&p);
        f.d3 = readInteger(&p);
        if (!toLineFeed(&p)) return "no more faces";
    }
    return nullptr;
}

// Reads the counts, the arrays and their entries; the error message, or null when all is well.
static const char* parseModel(ShipModel* model, const char* text, size_t length) {
    const char* line = findModelKeyword("NVERTS", text);
    if (!line) return "no nverts";
    int32_t vertexCount = readCount(line, 6);
    model->vertices =
        static_cast<ModelVertex*>(allocateEntries(vertexCount, sizeof(ModelVertex), length));
    if (!model->vertices) return "bad nverts";
    model->vertexCount = vertexCount;

    line = findModelKeyword("NFACES", text);
    if (!line) return "no nfaces";
    int32_t faceCount = readCount(line, 6);
    model->faces = static_cast<ModelFace*>(allocateEntries(faceCount, sizeof(ModelFace), length));
    if (!model->faces) return "bad nfaces";
    model->faceCount = faceCount;

    if (const char* error = readVertices(model, text)) return error;
    return readFaces(model, text);
}

int32_t loadShipModel(const char* fileName, ShipModel* model) {
    freeShipModel(model);
    size_t length = 0;
    char* text = platformReadTextFile(fileName, ModelFileLimit, &length);
    if (!text) return 0;
    const char* error = parseModel(model, text, length);
    std::free(text);
    if (!error) return 1;
    freeShipModel(model);
    showErrorBox(error);
    return 0;
}
