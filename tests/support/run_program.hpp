// Runs a program with given bytes on standard input, as a shell pipe would.
#pragma once

#include <string>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 if the program did not exit normally
};

ProgramRun runProgram(const std::string& path, const std::string& input);
