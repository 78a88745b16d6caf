// The console a game is played on: where its text goes and how to blank it.
#pragma once

#include <iosfwd>

namespace towers {

// Blanks the console before a picture, leaving the next output at its
// top-left corner: by writing a control sequence to `out`, by acting on the
// console beside it, or by doing nothing where `out` is no console.
using ClearConsole = void (*)(std::ostream& out);

// For a pipe, a file or a string: transcripts stay clean text.
inline void leaveConsole(std::ostream& /*out*/) {}

// Everything the game writes goes through these; the program's entry chooses
// them once.
struct Console {
    std::ostream& out;  // the pictures, the prompts and the bells
    std::ostream& err;  // the illegal-move report and the fatal messages
    ClearConsole clear = leaveConsole;
};

}  // namespace towers
