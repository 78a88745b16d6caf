// The busy loop behind the game's pauses, for the clocks of this folder.
#pragma once

namespace towers {

// Runs count³ iterations of a loop the optimizer may neither fold nor
// shorten; returns at once for count <= 0.
void spin(int count);

}  // namespace towers
