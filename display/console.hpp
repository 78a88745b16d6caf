// The console a game is played on: where its text goes, how to blank it, and
// who hears what the game did.
#pragma once

#include <iosfwd>

namespace towers {

class Reporter;

// Blanks the console before a picture, leaving the next output at its
// top-left corner: by writing a control sequence to `out`, by acting on the
// console beside it, or by doing nothing where `out` is no console.
using ClearConsole = void (*)(std::ostream& out);

// For a pipe, a file or a string: transcripts stay clean text.
inline void leaveConsole(std::ostream& /*out*/) {}

// Everything the game writes goes through these, and everything it tells its
// host goes to `report`; the program's entry chooses them once.
struct Console {
    std::ostream& out;  // the pictures, the prompts and the bells
    std::ostream& err;  // the illegal-move report and the fatal messages
    Reporter& report;   // display/reporter.hpp
    ClearConsole clear = leaveConsole;
};

}  // namespace towers
