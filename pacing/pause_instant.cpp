// A clock that never waits: linked into test and fuzzing builds in place of
// the real busy loop, so whole games run at full speed.
#include "pacing/pause.hpp"

namespace towers {

void pause(int /*count*/) {}

}  // namespace towers
