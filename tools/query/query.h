// vantor-query: the galaxy, the save games and the window program's frames from the command
// line. Each subcommand lives in its own file and registers itself with QUERY_COMMAND.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct QueryCommand {
    const char* name;
    const char* usage;                 // the arguments, for --help
    int (*run)(int argc, char** argv); // argv[0] is the subcommand; returns the exit status
};

struct QueryRegistration {
    explicit QueryRegistration(const QueryCommand& command);
};
#define QUERY_COMMAND(name, usage, function)                                                       \
    static QueryRegistration queryRegistration_##function(QueryCommand{name, usage, function})

// One line "vantor-query: ..." on standard error, then exit status 2.
[[noreturn]] void queryFail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decimal (with an optional sign) or 0x-prefixed hexadecimal; the whole text must be a number.
bool parseNumber(const char* text, int64_t* out);
// A number argument within [low, high], or queryFail naming what it is.
int64_t numberArgument(const char* text, const char* what, int64_t low, int64_t high);
// A SystemId argument: a number, or a star name matched as the star map's Find entry matches.
uint32_t systemIdArgument(const char* text);

// Escapes a text field so that a record stays on one line.
std::string escapeText(const char* bytes, size_t length);
std::string escapeText(const char* text);
// 0x followed by eight upper-case hexadecimal digits.
std::string word(uint32_t value);
