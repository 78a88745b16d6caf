#include "support/pause_recorder.hpp"

#include "pacing/pause.hpp"

namespace towers {

namespace {

// The test program's clock has one listener at a time.
PauseRecorder* current = nullptr;

}  // namespace

PauseRecorder::PauseRecorder() : previous(current) { current = this; }

PauseRecorder::~PauseRecorder() { current = previous; }

void pause(int count) {
    if (current != nullptr) current->recorded.push_back(count);
}

}  // namespace towers
