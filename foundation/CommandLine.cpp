/*
 * Matches arguments by exact, case-sensitive comparison and prints the answer to stdout with C I/O
 * alone, leaving the exit to the caller; when both options are given, help wins whatever their
 * order.
 */
#include "foundation/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace CommandLine {

bool Asked(int argc, char** argv, const char* shortName, const char* longName) {
    // Starts at 1 because argv[0] is by convention the program's own name.
    for (int i = 1; i < argc; ++i)
        if ((shortName && std::strcmp(argv[i], shortName) == 0) ||
            (longName && std::strcmp(argv[i], longName) == 0))
            return true;
    return false;
}

bool AnswerInfo(int argc, char** argv, const char* program, const char* version,
                const char* usage) {
    if (Asked(argc, argv, "-h", "--help")) {
        std::fputs(usage, stdout);
        return true;
    }
    if (Asked(argc, argv, "-v", "--version")) {
        std::printf("%s %s\n", program, version);
        return true;
    }
    return false;
}

} // namespace CommandLine
