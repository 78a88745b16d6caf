// The console game's clock: every pause is the busy loop, whole.
#include "pacing/pause.hpp"

#include "pacing/spin.hpp"

namespace towers {

void pause(int count) { spin(count); }

}  // namespace towers
