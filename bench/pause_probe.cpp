// Times the real clock with the steady clock, so that one source measures
// the native build and the WebAssembly module side by side.
// Usage: towers_pause_probe COUNT RUNS
// Prints the median seconds of one pause(COUNT) over RUNS calls, after a
// fifth of a second of untimed calls: a WebAssembly engine first runs code
// from a quick baseline compiler and only later from its optimizing one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pacing/pause.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: towers_pause_probe COUNT RUNS\n", stderr);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));
    using Clock = std::chrono::steady_clock;
    const auto warmUpEnd = Clock::now() + std::chrono::milliseconds(200);
    do {
        towers::pause(count);
    } while (Clock::now() < warmUpEnd);
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        towers::pause(count);
        const std::chrono::duration<double> took = Clock::now() - start;
        seconds.push_back(took.count());
    }
    std::nth_element(seconds.begin(), seconds.begin() + runs / 2, seconds.end());
    std::printf("%.6f\n", seconds[static_cast<std::size_t>(runs / 2)]);
    return 0;
}
