/*
 * pause() appends each count to one static log that pauses() reads and clearPauses() empties.
 */
#include "support/pause_log.hpp"

#include "display/pause.hpp"

namespace {

std::vector<int>& log() {
    static std::vector<int> counts;
    return counts;
}

}  // namespace

void pause(int count) { log().push_back(count); }

const std::vector<int>& pauses() { return log(); }
void clearPauses() { log().clear(); }
