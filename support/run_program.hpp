// Runs a program with given bytes on standard input, as a shell pipe would.
#pragma once

#include <string>

namespace towers {

struct ProgramRun {
    std::string out;
    std::string err;  // empty when the streams were combined
    int status = -1;  // exit status, or -1 if the program did not exit normally
};

enum class Streams {
    separate,  // standard output and standard error each into a file of its own
    combined,  // standard error into the same file as standard output, as 2>&1
};

ProgramRun runProgram(const std::string& path, const std::string& input,
                      Streams streams = Streams::separate);

// The same with standard input and output on a pseudo-terminal in raw mode
// (bytes pass unchanged both ways), standard error into a file. The input
// must end the game (a Quit): a terminal never reports the end of input. A
// program still running after a minute is killed (status -1).
ProgramRun runOnTerminal(const std::string& path, const std::string& input);

}  // namespace towers
