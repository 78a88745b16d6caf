// The console of the running process: its standard streams.
#pragma once

#include "display/console.hpp"

// How to blank the console that standard output shows: the ANSI sequence on
// a POSIX terminal, the console API on Windows, nothing on a pipe or a file.
// Where standard output goes does not change while the program runs, so the
// entry asks once.
ClearConsole standardOutputClear();
