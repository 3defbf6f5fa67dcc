// The configuration read as start-up reads it (defaults first), and what the reader promises
// whatever the text: every setting stays within its room, sizes are never negative, the folder
// is kept only when it is a folder, the scale is 1 to 4 or auto (0), and the only messages are
// the two about the folder and the one about the scale.
#pragma once

#include "fuzz/fuzz_support.h"

#include "app/config.h"
#include "base/settings.h"
#include "gfx/framebuffer.h"
#include "text/text.h"

#include <cstring>

namespace config_checks {

inline bool startsWith(const std::string& text, const char* start) {
    return text.compare(0, std::strlen(start), start) == 0;
}

inline bool endsWith(const std::string& text, const char* end) {
    size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

inline bool isFolderMessage(const std::string& text) {
    return startsWith(text, "The Save Game directory \"") &&
           (endsWith(text, "\" could not be found") ||
            endsWith(text, "\" does not specify a directory"));
}

inline bool isScaleMessage(const std::string& text) {
    return startsWith(text, "The Scale \"") && endsWith(text, "\" is not 1, 2, 3, 4 or auto");
}

inline bool isTerminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

inline void readConfiguration(const char* path) {
    size_t messagesBefore = memoryRecord().messageBoxes.size();
    buildPalette();
    resetFontSettings();
    SaveGameDirectory[0] = 0;
    ConfiguredScale = 1;
    loadConfigurationFrom(path);

    for (const FontSetting* font : {&TextFont, &PlainFont, &BigFont}) {
        FUZZ_CHECK(isTerminated(font->fileName, sizeof font->fileName));
        FUZZ_CHECK(font->size >= 0);
    }
    FUZZ_CHECK(isTerminated(SaveGameDirectory, sizeof SaveGameDirectory));
    if (SaveGameDirectory[0]) FUZZ_CHECK(platformFindFirst(SaveGameDirectory) == PathDirectory);
    FUZZ_CHECK(ConfiguredScale >= 0 && ConfiguredScale <= 4);
    const std::vector<std::string>& messages = memoryRecord().messageBoxes;
    for (size_t i = messagesBefore; i < messages.size(); i++)
        FUZZ_CHECK(isFolderMessage(messages[i]) || isScaleMessage(messages[i]));
}

} // namespace config_checks
