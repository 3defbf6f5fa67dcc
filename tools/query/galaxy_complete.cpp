// Name suggestions as the Find entry lists them while the player types.
#include "tools/query/query.h"

#include "galaxy/sector.h"
#include "galaxy/suggest.h"

#include <cstdio>
#include <cstring>

namespace {

// Shared by the usage message and the registered help entry.
constexpr const char* Arguments = "TEXT [--from X Y] [--max N] [--variant 0|1]";

// Called once per suggestion by listSuggestions; the context pointer is not used.
void print(const Suggestion& s, void*) {
    std::printf("%s\t%d\t%d\t%s\n", word(s.star.id).c_str(), s.star.sectorX, s.star.sectorY,
                escapeText(s.star.name).c_str());
}

int complete(int argc, char** argv) {
    if (argc < 2) return queryFail("usage: complete %s", Arguments);
    const char* text = argv[1];
    // The text is checked before any option, so a bad text is reported first.
    if (!suggestionTextAccepted(text))
        return queryFail("complete needs 1 to %d characters: %s", MaxSuggestionText, text);
    // Without --from the search starts at the home sector, and at most 8 names are listed.
    int64_t x = HomeSectorX, y = HomeSectorY, max = 8;
    for (int i = 2; i < argc;) {
        // An option short of its values falls through to the usage failure, as a trailing "--from
        // 5" does.
        int left = argc - i - 1; // values after the option
        if (std::strcmp(argv[i], "--from") == 0 && left >= 2) {
            if (!numberArgument(argv[i + 1], "x", INT32_MIN, INT32_MAX, &x) ||
                !numberArgument(argv[i + 2], "y", INT32_MIN, INT32_MAX, &y))
                return QueryBadArguments;
            i += 3;
        } else if (std::strcmp(argv[i], "--max") == 0 && left >= 1) {
            if (!numberArgument(argv[i + 1], "max", 1, 1000000, &max)) return QueryBadArguments;
            i += 2;
        } else if (std::strcmp(argv[i], "--variant") == 0 && left >= 1) {
            int64_t variant;
            if (!numberArgument(argv[i + 1], "variant", 0, 1, &variant)) return QueryBadArguments;
            // This overrides any global --variant, since the subcommand runs after those options
            // are read.
            galaxyVariant = static_cast<uint8_t>(variant);
            i += 2;
        } else {
            return queryFail("usage: complete %s", Arguments);
        }
    }
    // The coordinates were bounded to int32, so these casts keep their values.
    listSuggestions(text, static_cast<int32_t>(x), static_cast<int32_t>(y),
                    static_cast<int32_t>(max), print, nullptr);
    return 0;
}

} // namespace

QUERY_COMMAND("complete", Arguments, complete);
