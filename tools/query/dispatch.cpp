// vantor-query's command line: the global options, the subcommand table, and the shared reading
// of arguments and writing of fields.
#include "tools/query/query.h"

#include "galaxy/sector.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// QueryRegistration may be constructed during static initialisation in another file, before this
// file's globals exist; a function-local static is built on first use, so each registration finds
// the list ready.
std::vector<QueryCommand>& commands() {
    static std::vector<QueryCommand> list;
    return list;
}

// Holds the first failure message of the current run; runQuery clears it, and queryFail sets it
// only when it is empty.
std::string failure;

void printHelp() {
    std::printf("usage: vantor-query [--variant 0|1] SUBCOMMAND ARGS...\n"
                "       vantor-query --help | --version\n\nsubcommands:\n");
    std::vector<QueryCommand> sorted = commands();
    std::sort(sorted.begin(), sorted.end(), [](const QueryCommand& a, const QueryCommand& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    for (const QueryCommand& c : sorted) std::printf("  %s %s\n", c.name, c.usage);
}

} // namespace

QueryRegistration::QueryRegistration(const QueryCommand& command) {
    commands().push_back(command);
}

int queryFail(const char* format, ...) {
    // The first message set in a run stays; later calls only return the code.
    if (!failure.empty()) return QueryBadArguments;
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf pass measures the length and consumes args, so the copy feeds the second
    // pass that writes the text.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    // The size plus one lets vsnprintf write its terminator onto the string's own trailing null.
    if (n > 0) std::vsnprintf(&message[0], message.size() + 1, format, again);
    va_end(again);
    // Arguments are echoed in the message; a line break or control byte in one must not split it.
    failure = escapeText(message.data(), message.size());
    // An empty or failed format still leaves a message, so a failure is never blank.
    if (failure.empty()) failure = "bad arguments";
    return QueryBadArguments;
}

const std::string& queryFailure() {
    return failure;
}

bool parseNumber(const char* text, int64_t* out) {
    if (!text || !*text) return false;
    const char* p = text;
    bool negative = false;
    // One leading sign is taken; for "-12" negative is set and p moves on to the 1.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // Hex must start the text: "-0x10" and "+0x10" are both rejected, so a negative number can
        // only be decimal.
        if (negative || p != text) return false;
        base = 16;
        p += 2;
    }
    if (!*p) return false;
    uint64_t value = 0;
    for (; *p; p++) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            return false;
        value = value * base + digit;
        // Capping at 2^40-1 after each digit keeps the next multiply-and-add well inside uint64
        // and leaves the negated value within int64.
        if (value > 0xFFFFFFFFFFull) return false;
    }
    *out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
}

bool numberArgument(const char* text, const char* what, int64_t low, int64_t high, int64_t* out) {
    int64_t v;
    if (!parseNumber(text, &v)) {
        // A null text fails parseNumber's first check and is shown as (missing).
        queryFail("%s is not a number: %s", what, text ? text : "(missing)");
        return false;
    }
    if (v < low || v > high) {
        queryFail("%s out of range %lld..%lld: %s", what, static_cast<long long>(low),
                  static_cast<long long>(high), text);
        return false;
    }
    *out = v;
    return true;
}

// Backslash is doubled so every escape below reads back without ambiguity; for example byte 0
// becomes \x00.
std::string escapeText(const char* bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == 13)
            out += "\\r";
        else if (c == 10)
            out += "\\n";
        else if (c == 9)
            out += "\\t";
        else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::string escapeText(const char* text) {
    return escapeText(text, std::strlen(text));
}

std::string word(uint32_t value) {
    char buf[16];
    // Always eight uppercase hex digits after 0x, ten characters, well within the 16-byte buffer.
    std::snprintf(buf, sizeof buf, "0x%08X", value);
    return buf;
}

int runQuery(int argc, char** argv) {
    failure.clear();
    // Each run starts from variant 1 and an empty failure, whatever an earlier run set.
    galaxyVariant = 1;
    int i = 1;
    // Options begin with two dashes and must come before the subcommand; a lone "-" is looked up
    // as a subcommand.
    while (i < argc && argv[i][0] == '-' && argv[i][1] == '-') {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("vantor-query " VANTOR_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--variant") == 0) {
            if (i + 1 >= argc) return queryFail("--variant needs 0 or 1");
            int64_t variant;
            if (!numberArgument(argv[i + 1], "variant", 0, 1, &variant)) return QueryBadArguments;
            galaxyVariant = static_cast<uint8_t>(variant);
            i += 2;
            continue;
        }
        return queryFail("unknown option %s", argv[i]);
    }
    if (i >= argc) {
        printHelp();
        // A missing subcommand exits 2 although the help is printed, unlike --help, which exits 0.
        return 2;
    }
    for (const QueryCommand& c : commands())
        if (std::strcmp(c.name, argv[i]) == 0) return c.run(argc - i, argv + i);
    return queryFail("unknown subcommand %s", argv[i]);
}
