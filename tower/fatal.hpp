// Ending the process when an invariant is broken.
#pragma once

#include <cstdlib>
#include <ostream>

namespace towers {

// Writes the pieces to `err`, flushes it, and ends the process with `status`
// through the C library's exit. Only for checks that no player can trip.
template <class... Pieces>
[[noreturn]] void fatal(std::ostream& err, int status, const Pieces&... pieces) {
    (err << ... << pieces);
    err.flush();
    std::exit(status);
}

}  // namespace towers
