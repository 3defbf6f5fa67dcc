// SystemId arguments: a number, or a star name found as the star map's Find entry finds it.
#include "tools/query/query.h"

#include "galaxy/findname.h"

bool systemIdArgument(const char* text, uint32_t* out) {
    int64_t value;
    if (parseNumber(text, &value)) {
        if (value < 0 || value > 0xFFFFFFFF) {
            queryFail("system id out of range: %s", text);
            return false;
        }
        *out = static_cast<uint32_t>(value);
        return true;
    }
    FoundStar star;
    if (!text || !*text || !findStarByName(text, HomeSectorX, HomeSectorY, &star)) {
        queryFail("no star of that name: %s", text ? text : "(missing)");
        return false;
    }
    *out = star.id;
    return true;
}
