// vantor-query's command line, run inside the process: the input is the arguments after the
// program name, separated by NUL bytes. Whatever they are, the run ends with status 0 or 1, or
// with status 2 and one message line (or, without a subcommand, the help). "shot" is left out (it
// renders frames and writes a PNG), and so are "savegame" and "report", which read any path
// they are given (their files have targets of their own); so are trade searches wider than 200
// light years, which take long by design, and "route", whose search across an area of a million
// sectors takes a minute under the sanitizers (its tests run it).
#include "fuzz/fuzz_support.h"

#include "tools/query/query.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The subcommand the arguments name, as runQuery finds it past the global options.
const char* subcommand(const std::vector<char*>& argv) {
    size_t i = 1;
    while (i < argv.size() && std::strncmp(argv[i], "--", 2) == 0)
        i += std::strcmp(argv[i], "--variant") == 0 ? 2 : 1;
    return i < argv.size() ? argv[i] : "";
}

bool leftOut(const char* name) {
    return std::strcmp(name, "shot") == 0 || std::strcmp(name, "savegame") == 0 ||
           std::strcmp(name, "report") == 0 || std::strcmp(name, "route") == 0;
}

// A trade search's time grows with the square of its radius (a radius of 4000 light years
// searches a million sectors); its arguments are read the same at any radius, so wide ones
// are left out.
bool wideTradeSearch(const std::vector<char*>& argv, const char* command) {
    if (std::strcmp(command, "trades") != 0) return false;
    for (size_t i = 1; i + 1 < argv.size(); i++) {
        int64_t radius;
        if (std::strcmp(argv[i], "--within") == 0 && parseNumber(argv[i + 1], &radius) &&
            radius > 20000)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The subcommands print their records; only the status and the message are checked.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0; // a command line, not a file
    std::vector<std::string> arguments(1, "vantor-query");
    std::string current;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0) arguments.push_back(current);
    if (arguments.size() > 16) return 0;

    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(&a[0]);
    const char* command = subcommand(argv);
    if (leftOut(command) || wideTradeSearch(argv, command)) return 0;
    bool named = *command != 0;
    argv.push_back(nullptr);

    int status = runQuery(static_cast<int>(argv.size() - 1), argv.data());
    const std::string& failure = queryFailure();
    FUZZ_CHECK(status >= 0 && status <= 2);
    if (!failure.empty()) {
        FUZZ_CHECK(status == 2);
        FUZZ_CHECK(failure.find_first_of("\r\n") == std::string::npos);
    } else if (status == 2) {
        FUZZ_CHECK(!named); // only the help given for a missing subcommand
    }
    std::fflush(stdout);
    return 0;
}
