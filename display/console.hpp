// Blanking the console before a new picture.
#pragma once

#include <iosfwd>

// Leaves a blank console with the next output at its top-left corner, when
// `out` is the process's standard output and that is a console. Anywhere
// else (a pipe, a file, a string stream) it writes nothing, so transcripts
// stay clean text. No command is handed to a shell.
void clearConsole(std::ostream& out);
