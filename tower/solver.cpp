/*
 * Rings the console bell three times on standard output.
 */
#include "tower/solver.hpp"

#include <cstdio>

void ringBell() {
    for (int i = 0; i < 3; ++i) std::printf("\a");
}
