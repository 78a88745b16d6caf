// The whole dialogue with the player: the ring count, then one command a turn.
#pragma once

#include <iosfwd>

// Runs the game on the given streams until Quit or the end of the input and
// returns the exit status. `in` should be tied to `out`, as std::cin is to
// std::cout, so that every prompt is flushed before the program waits.
int runGame(std::istream& in, std::ostream& out);
