// The whole dialogue with the player: the ring count, then one command a turn.
#pragma once

#include <iosfwd>

#include "display/console.hpp"

namespace towers {

// Runs the game on `in` and the console until Quit or the end of the input
// and returns 0. Before every read it flushes the console's output stream, so
// every prompt is on the screen while it waits; when that stream has failed
// it stops there, writes nothing more and returns 1 (the stream's state and
// its buffer tell why). Nothing else decides what the dialogue writes: two
// runs on the same input write the same bytes. It tells the console's
// reporter what it asked, read and did (display/reporter.hpp).
int runGame(std::istream& in, const Console& console);

}  // namespace towers
