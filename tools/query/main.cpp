// vantor-query's entry point: runs the command line and prints the message of bad arguments.
#include "tools/query/query.h"

#include <cstdio>

int main(int argc, char** argv) {
    int status = runQuery(argc, argv);
    if (!queryFailure().empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "vantor-query: %s\n", queryFailure().c_str());
    }
    return status;
}
