// What drawing, searching and a whole Auto cost, with the clock returning at
// once and all output going into a sink that forgets it.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratios.hpp"
#include "display/reporter.hpp"
#include "display/tower_view.hpp"
#include "support/null_buffer.hpp"
#include "tower/solver.hpp"

namespace towers {
namespace {

// Output into a sink that forgets it; the game's console is never cleared
// and nobody hears its reports.
class Sink {
public:
    Console console() { return {stream, stream, nobody}; }

private:
    NullBuffer buffer;
    std::ostream stream{&buffer};
    Reporter nobody;
};

// Lets the solver search a position without changing it.
struct FrozenGame {
    const Tower& tower;
    int ringTotal;
    [[nodiscard]] int pegOf(int ring) const { return tower.pegOf(ring); }
    [[nodiscard]] bool isOnPeg(int ring, int peg) const { return tower.isOnPeg(ring, peg); }
    void move(int fromPeg, int toPeg) { benchmark::DoNotOptimize(fromPeg + toPeg); }
    void refresh(int /*count*/) {}
};

void BM_refresh12(benchmark::State& state) {
    Sink sink;
    DealGenerator deals;
    TowerView view(12, sink.console(), deals);
    while (state.KeepRunning()) view.refresh(0);
}

void BM_distance12(benchmark::State& state) {
    Sink sink;
    DealGenerator deals;
    const TowerView view(12, sink.console(), deals);
    while (state.KeepRunning()) benchmark::DoNotOptimize(view.distance(12, Tower::goalPeg));
}

// From the 12-ring start the chain of rings runs through all twelve.
void BM_stepDeep(benchmark::State& state) {
    Sink sink;
    DealGenerator deals;
    const TowerView view(12, sink.console(), deals);
    FrozenGame game{view, view.ringTotal};
    std::ostream& bells = sink.console().out;
    while (state.KeepRunning()) benchmark::DoNotOptimize(step(game, bells));
}

// Auto's 4,095 moves and refreshes (moveTower alone: the closing bell is a
// constant three bytes).
void BM_auto12(benchmark::State& state) {
    Sink sink;
    DealGenerator deals;
    TowerView view(12, sink.console(), deals);
    while (state.KeepRunning()) {
        view.init();
        moveTower(view, view.ringTotal, Tower::goalPeg);
    }
}

// The lines a 12-ring Auto prints, each of which ends with a flush.
std::vector<std::string> autoLines() {
    std::ostringstream text;
    DealGenerator deals;
    Reporter nobody{};
    TowerView view(12, {text, text, nobody}, deals);
    moveTower(view, view.ringTotal, Tower::goalPeg);
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The same bytes, with a flush after every line as the game makes them,
// written straight to the sink: the cost of the output alone, as a yardstick
// for the one above.
void BM_auto12Bytes(benchmark::State& state) {
    const std::vector<std::string> lines = autoLines();
    Sink sink;
    std::ostream& out = sink.console().out;
    while (state.KeepRunning()) {
        for (const std::string& line : lines) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out << std::endl;
        }
    }
}

BENCHMARK(BM_refresh12);
BENCHMARK(BM_distance12);
BENCHMARK(BM_stepDeep);
BENCHMARK(BM_auto12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_auto12Bytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace towers

int main(int argc, char** argv) {
    return towers::runWithRatios(
        argc, argv, {{"a 12-ring Auto next to writing its bytes", "BM_auto12", "BM_auto12Bytes"}});
}
