// The clock's cost per iteration next to the plainest loop of the same count.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/ratios.hpp"
#include "pacing/pause.hpp"

namespace towers {
namespace {

std::int64_t cube(std::int64_t c) { return c * c * c; }

// Seconds per loop iteration, shown next to the usual time per call.
void countIterations(benchmark::State& state, std::int64_t perCall) {
    state.counters["per_iteration"] = benchmark::Counter(
        static_cast<double>(perCall),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_pause(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    while (state.KeepRunning()) pause(count);
    countIterations(state, cube(count));
}

// One flat loop over the same number of iterations, held in place by the
// same kind of empty barrier: the least any counted wait can cost.
void BM_referenceLoop(benchmark::State& state) {
    const std::int64_t total = cube(state.range(0));
    while (state.KeepRunning()) {
        std::uint32_t spin = 0;
        for (std::int64_t i = 0; i < total; ++i) {
            ++spin;
            asm volatile("" : "+r"(spin));
        }
        benchmark::DoNotOptimize(spin);
    }
    countIterations(state, total);
}

BENCHMARK(BM_pause)->Arg(100)->Arg(730)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_referenceLoop)->Arg(100)->Arg(730)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace towers

int main(int argc, char** argv) {
    return towers::runWithRatios(
        argc, argv,
        {{"pause(100) next to the reference loop", "BM_pause/100", "BM_referenceLoop/100"},
         {"pause(730) next to the reference loop", "BM_pause/730", "BM_referenceLoop/730"}});
}
