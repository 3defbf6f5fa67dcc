// Runs the built vantor-query (VANTOR_QUERY, set for the test program) and collects its output.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct QueryRun {
    int status; // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

// `arguments` are already quoted for the shell.
inline QueryRun runQuery(const std::string& arguments) {
    static int calls = 0;
    std::string errFile =
        "/tmp/vantor_query_err_" + std::to_string(getpid()) + "_" + std::to_string(calls++);
    std::string command = std::string(VANTOR_QUERY) + " " + arguments + " 2>" + errFile;
    QueryRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile, std::ios::binary);
    std::ostringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::remove(errFile.c_str());
    return run;
}
