// A clock for tests: pause() returns at once and records its count.
#pragma once

#include <vector>

// Every count pause() was called with since the last clearPauses().
const std::vector<int>& pauses();
void clearPauses();
