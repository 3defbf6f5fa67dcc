// float: the body number format's operations on words.
#include "tools/query/query.h"

#include "galaxy/bodyfloat.h"

#include <cstdio>
#include <cstring>

namespace {

// Words and integers are 32-bit patterns; a negative decimal stands for its two's complement.
bool wordArgument(const char* text, const char* what, uint32_t* out) {
    // For example -1 and 4294967295 both give 0xFFFFFFFF; hex cannot carry a sign.
    int64_t v;
    if (!numberArgument(text, what, INT32_MIN, UINT32_MAX, &v)) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

// Each entry sets exactly one of one or two, matching operands; floatCommand calls whichever is
// set.
struct FloatOperation {
    const char* name;
    int operands;
    uint32_t (*one)(uint32_t);
    BodyFloat (*two)(BodyFloat, BodyFloat);
};

const FloatOperation Operations[] = {
    {"fromint", 1, bf::fromInt, nullptr},
    {"toint", 1, bf::toInt, nullptr},
    {"tointwide", 1, bf::toIntWide, nullptr},
    {"sqrt", 1, bf::sqrt, nullptr},
    {"mul", 2, nullptr, bf::multiply},
    {"div", 2, nullptr, bf::divide},
    {"add", 2, nullptr, bf::add},
};

int floatCommand(int argc, char** argv) {
    if (argc < 2) return queryFail("usage: float OP ARGS");
    const char* op = argv[1];
    // scale stays outside the table because its second argument is a factor of 0 to 0xFFFF, not a
    // word.
    if (std::strcmp(op, "scale") == 0) {
        if (argc != 4) return queryFail("usage: float scale V K");
        uint32_t v;
        int64_t k;
        if (!wordArgument(argv[2], "value", &v) ||
            !numberArgument(argv[3], "factor", 0, 0xFFFF, &k))
            return QueryBadArguments;
        std::printf("%s\n", word(bf::scale(v, static_cast<uint32_t>(k))).c_str());
        return 0;
    }
    for (const FloatOperation& o : Operations) {
        if (std::strcmp(op, o.name) != 0) continue;
        // The count includes the operation name: "mul A B" gives argc 4, which is 2 + 2.
        if (argc != 2 + o.operands)
            return queryFail("float %s takes %d argument(s)", op, o.operands);
        // b stays 0 for one-operand operations.
        uint32_t a, b = 0;
        if (!wordArgument(argv[2], "operand", &a)) return QueryBadArguments;
        // argv[3] is read only for two-operand entries, and the count check has made sure it
        // exists.
        if (o.two && !wordArgument(argv[3], "operand", &b)) return QueryBadArguments;
        uint32_t result = o.one ? o.one(a) : o.two(a, b);
        std::printf("%s\n", word(result).c_str());
        return 0;
    }
    // Operation names must match in full; no prefix is accepted.
    return queryFail("unknown float operation %s", op);
}

} // namespace

QUERY_COMMAND("float",
              "fromint V | toint W | tointwide W | mul A B | div A B | add A B | sqrt W | "
              "scale V K",
              floatCommand);
