// vantor-query: the galaxy, the save games and the window program's frames from the command
// line. Each subcommand lives in its own file and registers itself with QUERY_COMMAND.
//
// Bad arguments never end the process where they are found: queryFail keeps the message and
// gives the exit status, which every caller returns up to runQuery, so that the whole command
// line can be run (and fuzzed) inside one process.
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

// The exit status of bad arguments.
constexpr int QueryBadArguments = 2;

// Runs a whole command line (argv[0] is the program): the global options, then the subcommand.
// Returns the exit status. After bad arguments, queryFailure() holds the message.
int runQuery(int argc, char** argv);

// Keeps the message of bad arguments (the first one wins) and returns QueryBadArguments. The
// message is escaped like a text field, so that it stays one line whatever the arguments hold.
int queryFail(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The message kept by queryFail since runQuery began; empty when none. main prints it as one
// line "vantor-query: MESSAGE" on standard error.
const std::string& queryFailure();

// Decimal (with an optional sign) or 0x-prefixed hexadecimal; the whole text must be a number.
bool parseNumber(const char* text, int64_t* out);
// A number argument within [low, high]; false, after queryFail naming what it is, otherwise.
bool numberArgument(const char* text, const char* what, int64_t low, int64_t high, int64_t* out);
// A SystemId argument: a number, or a star name matched as the star map's Find entry matches.
// False after queryFail.
bool systemIdArgument(const char* text, uint32_t* out);

// Escapes a text field so that a record stays on one line.
std::string escapeText(const char* bytes, size_t length);
std::string escapeText(const char* text);
// 0x followed by eight upper-case hexadecimal digits.
std::string word(uint32_t value);
