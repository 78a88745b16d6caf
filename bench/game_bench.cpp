// What drawing, searching and a whole Auto cost, with the clock returning at
// once and all output going into a sink that forgets it.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "display/tower_view.hpp"
#include "support/null_buffer.hpp"
#include "tower/solver.hpp"

namespace {

NullBuffer nullBuffer;

// Lets the solver search a position without changing it.
struct FrozenGame {
    const Tower& tower;
    int ringTotal;
    [[nodiscard]] int pegOf(int ring) const { return tower.pegOf(ring); }
    [[nodiscard]] bool isOnPeg(int ring, int peg) const { return tower.isOnPeg(ring, peg); }
    void move(int fromPeg, int toPeg) { benchmark::DoNotOptimize(fromPeg + toPeg); }
};

void BM_refresh12(benchmark::State& state) {
    std::ostream sink(&nullBuffer);
    TowerView view(12, sink);
    while (state.KeepRunning()) view.refresh(0);
}

void BM_distance12(benchmark::State& state) {
    std::ostream sink(&nullBuffer);
    const TowerView view(12, sink);
    while (state.KeepRunning()) benchmark::DoNotOptimize(view.distance(12, Tower::goalPeg));
}

// From the 12-ring start the chain of rings runs through all twelve.
void BM_stepDeep(benchmark::State& state) {
    std::ostream sink(&nullBuffer);
    const TowerView view(12, sink);
    FrozenGame game{view, view.ringTotal};
    while (state.KeepRunning()) benchmark::DoNotOptimize(step(game));
}

// Auto's 4,095 moves and refreshes (the closing bell left out, as it would
// land in the report).
void BM_auto12(benchmark::State& state) {
    std::ostream sink(&nullBuffer);
    TowerView view(12, sink);
    while (state.KeepRunning()) {
        view.init();
        moveTower(view, view.ringTotal, Tower::goalPeg);
    }
}

// The lines a 12-ring Auto prints, each of which ends with a flush.
std::vector<std::string> autoLines() {
    std::ostringstream text;
    TowerView view(12, text);
    moveTower(view, view.ringTotal, Tower::goalPeg);
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The same bytes and flushes written straight to the sink: what any program
// showing this animation must pay.
void BM_auto12Bytes(benchmark::State& state) {
    const std::vector<std::string> lines = autoLines();
    std::ostream sink(&nullBuffer);
    while (state.KeepRunning()) {
        for (const std::string& line : lines) {
            sink.write(line.data(), static_cast<std::streamsize>(line.size()));
            sink << std::endl;
        }
    }
}

}  // namespace

BENCHMARK(BM_refresh12);
BENCHMARK(BM_distance12);
BENCHMARK(BM_stepDeep);
BENCHMARK(BM_auto12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_auto12Bytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
