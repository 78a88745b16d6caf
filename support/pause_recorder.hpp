// A clock for tests: pause() returns at once and, while a recorder lives,
// records its count there.
#pragma once

#include <vector>

namespace towers {

// Recorders nest: the newest one records, and the one before it takes over
// again when it goes. Pauses made while none lives are forgotten.
class PauseRecorder {
public:
    PauseRecorder();
    ~PauseRecorder();
    PauseRecorder(const PauseRecorder&) = delete;
    PauseRecorder& operator=(const PauseRecorder&) = delete;

    // Every count pause() was called with while this recorder was the newest.
    [[nodiscard]] const std::vector<int>& counts() const { return recorded; }

private:
    friend void pause(int count);

    std::vector<int> recorded;
    PauseRecorder* previous;
};

}  // namespace towers
