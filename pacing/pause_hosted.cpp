// The clock of the page's module: before each pause it asks the page's
// worker, which answers "no" while it replays input the player has already
// played (a link, a reload, Undo), so that the game gets there at once and
// then plays on at its own pace. The worker also shows the output so far at
// each pause it lets run. The question is a plain import: the module is never
// suspended on it.
#include "pacing/pause.hpp"

#include "pacing/spin.hpp"

extern "C" __attribute__((import_module("towers"), import_name("pace"))) int towersHostPace(
    int count);

namespace towers {

void pause(int count) {
    if (towersHostPace(count) != 0) spin(count);
}

}  // namespace towers
