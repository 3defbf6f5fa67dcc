// The configuration file: one optional text file of "Key value" lines, read once at start-up.
#include "app/config.h"

#include "app/places.h"
#include "base/errorbox.h"
#include "base/settings.h"
#include "gfx/framebuffer.h"
#include "platform/i_platform.h"
#include "text/text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

int ConfiguredScale = 1;

namespace {

constexpr size_t LineRoom = 256; // 255 characters and the terminator

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* skipBlanks(const char* s) {
    while (isBlank(*s)) s++;
    return s;
}

void stripTrailingBlanks(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && isBlank(s[n - 1])) s[--n] = 0;
}

void cutAt(char* s, char c) {
    if (char* p = std::strchr(s, c)) *p = 0;
}

// Font sizes are held to 1024 pixels, past any use on a screen. Larger ones made each cached
// glyph of an outline font a bitmap of many megabytes (gigabytes for the glyphs of one page, and
// seconds a frame), and without a font file they overflowed the layout's arithmetic.
constexpr int64_t MaxFontPixels = 1024;

// A size read from the file, made positive and held to the largest size.
int32_t fontSize(int64_t v, int64_t unitsPerPixel) {
    if (v < 0) v = -v;
    int64_t most = MaxFontPixels * unitsPerPixel;
    return static_cast<int32_t>(v > most ? most : v);
}

// The name and, after its last comma, the size text of a font value. Null when there is no name.
const char* splitFontValue(char* value, const char** sizeText) {
    value = const_cast<char*>(skipBlanks(value));
    *sizeText = nullptr;
    if (!*value) return nullptr;
    if (char* comma = std::strrchr(value, ',')) {
        *comma = 0;
        *sizeText = comma + 1;
    }
    stripTrailingBlanks(value);
    return value;
}

void storeFontName(FontSetting& font, const char* name) {
    if (std::strlen(name) < sizeof font.fileName) std::strcpy(font.fileName, name);
}

void readWholePixelFont(FontSetting& font, int32_t defaultSize, char* value, bool unsignedSize) {
    font.fileName[0] = 0;
    font.size = defaultSize;
    const char* sizeText;
    const char* name = splitFontValue(value, &sizeText);
    if (!name) return;
    if (sizeText) {
        // The unsigned conversion wraps a negative number; either way its 32-bit value counts.
        int64_t v = unsignedSize ? static_cast<int32_t>(std::strtoul(sizeText, nullptr, 10))
                                 : static_cast<int32_t>(std::strtol(sizeText, nullptr, 10));
        font.size = fontSize(v, 1);
    }
    storeFontName(font, name);
}

void readPlainFont(char* value) {
    PlainFont.fileName[0] = 0;
    PlainFont.size = 768;
    const char* sizeText;
    const char* name = splitFontValue(value, &sizeText);
    if (!name) return;
    if (sizeText) {
        float points = static_cast<float>(std::strtod(sizeText, nullptr));
        double scaled = std::trunc(static_cast<double>(points) * 64.0);
        // Sizes past 32 bits (and infinities, NaN) are past the largest size too.
        int64_t v = std::isfinite(scaled) && std::fabs(scaled) < 2147483647.0
                        ? static_cast<int64_t>(scaled)
                        : INT32_MAX;
        PlainFont.size = v == 0 ? 768 : fontSize(v, 64);
    }
    storeFontName(PlainFont, name);
}

void readSaveGameDirectory(const char* value) {
    SaveGameDirectory[0] = 0;
    value = skipBlanks(value);
    // A relative path is taken from the configuration's folder; one too long with it is missing.
    configurationPath(value, SaveGameDirectory, sizeof SaveGameDirectory);
    const char* shown = SaveGameDirectory[0] ? SaveGameDirectory : value;
    char message[sizeof SaveGameDirectory + 80];
    PathKind kind = SaveGameDirectory[0] ? platformFindFirst(SaveGameDirectory) : PathMissing;
    if (kind == PathMissing) {
        std::snprintf(message, sizeof message, "The Save Game directory \"%s\" could not be found",
                      shown);
    } else if (kind != PathDirectory) {
        std::snprintf(message, sizeof message,
                      "The Save Game directory \"%s\" does not specify a directory", shown);
    } else {
        return;
    }
    showErrorBox(message);
    SaveGameDirectory[0] = 0;
}

// "Scale 1" to "Scale 4", or "Scale auto" (0); anything else is shown and ignored.
void readScale(const char* value) {
    value = skipBlanks(value);
    if (strcasecmp(value, "auto") == 0) {
        ConfiguredScale = 0;
        return;
    }
    char* end;
    long factor = std::strtol(value, &end, 10);
    if (std::isdigit(static_cast<unsigned char>(*value)) && !*end && factor >= 1 && factor <= 4) {
        ConfiguredScale = static_cast<int>(factor);
        return;
    }
    char message[LineRoom + 80];
    std::snprintf(message, sizeof message, "The Scale \"%s\" is not 1, 2, 3, 4 or auto", value);
    showErrorBox(message);
}

struct ColourKey {
    const char* key;
    int entry;
    bool starPair;
};

const ColourKey ColourKeys[] = {
    {"SpaceColor", 127, false},         {"GridLight", 126, false},
    {"GridDark", 125, false},           {"Trade", 124, false},
    {"Starname", 122, false},           {"MFlareStar", 120, true},
    {"FaintMstar", 118, true},          {"MRedStar", 116, true},
    {"KOrangeStar", 114, true},         {"GYellowStar", 112, true},
    {"FWhiteStar", 110, true},          {"AHotWhiteStar", 108, true},
    {"WhiteDwarfStar", 106, true},      {"RedGiantStar", 104, true},
    {"BrightGiantStar", 102, true},     {"BHotBlueStar", 100, true},
    {"SupergiantStar", 98, true},       {"BlueSupergiantStar", 96, true},
    {"ContactBinaryStar", 94, true},    {"AdvisorColor", AdvisorColour, false},
    {"RouteColor", RouteColour, false},
};

bool keyMatches(const char* line, const char* key) {
    return strncasecmp(line, key, std::strlen(key)) == 0;
}

void handleLine(char* line) {
    for (const ColourKey& k : ColourKeys) {
        if (keyMatches(line, k.key)) {
            const char* value = line + std::strlen(k.key);
            if (k.starPair)
                setStarColourPair(k.entry, value);
            else
                setPaletteColour(k.entry, value);
            return;
        }
    }
    if (keyMatches(line, "TextFont"))
        readWholePixelFont(TextFont, 18, line + 8, false);
    else if (keyMatches(line, "PlainFont"))
        readPlainFont(line + 9);
    else if (keyMatches(line, "BigFont"))
        readWholePixelFont(BigFont, 48, line + 7, true);
    else if (keyMatches(line, "Vantordirectory"))
        readSaveGameDirectory(line + 15);
    // Tried last: no other key begins with "Scale" nor "Scale" with another key, so the keys
    // before it match exactly the lines they always matched.
    else if (keyMatches(line, "Scale"))
        readScale(line + 5);
}

} // namespace

void loadConfigurationFrom(const char* fileName) {
    FILE* file = platformOpenFile(fileName, "r");
    if (!file) return;
    char buffer[LineRoom];
    while (std::fgets(buffer, sizeof buffer, file)) {
        cutAt(buffer, '\n');
        size_t n = std::strlen(buffer);
        if (n > 0 && buffer[n - 1] == '\r') buffer[n - 1] = 0;
        cutAt(buffer, ';');
        cutAt(buffer, '#');
        cutAt(buffer, '/');
        stripTrailingBlanks(buffer);
        char* line = const_cast<char*>(skipBlanks(buffer));
        if (*line) handleLine(line);
    }
    std::fclose(file);
}

void loadConfiguration() {
    loadConfigurationFrom(ConfigurationFile);
}
