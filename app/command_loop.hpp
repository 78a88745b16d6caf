// The whole dialogue with the player: the ring count, then one command a turn.
#pragma once

#include <iosfwd>

#include "display/console.hpp"

// Runs the game on `in` and the console until Quit or the end of the input
// and returns the exit status. `in` should be tied to the console's output
// stream, as the standard input is to the standard output, so that every
// prompt is flushed before the program waits. Nothing else decides what the
// dialogue writes: two runs on the same input write the same bytes.
int runGame(std::istream& in, const Console& console);
