// The game's only clock: a busy wait whose length is counted, not timed.
#pragma once

namespace towers {

// Spins through count³ iterations of a trivial loop; returns at once for
// count <= 0. It reads no clock and never sleeps, so how long it lasts depends
// on the machine. Builds for tests link a version that returns at once.
void pause(int count);

}  // namespace towers
