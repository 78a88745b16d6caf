#include "tower/solver.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/position.hpp"

namespace {

// A game that records the solver's moves and refreshes instead of drawing.
class RecordingGame : public Position {
public:
    using Position::Position;

    struct Move {
        int from, to;  // player's numbering, 1..3
        bool operator==(const Move&) const = default;
    };

    void move(int fromPeg, int toPeg) {
        legal = legal && isLegalMove(fromPeg, toPeg);
        const int before = distance(ringTotal, goalPeg);
        Tower::move(fromPeg, toPeg);
        stepsDown = stepsDown && distance(ringTotal, goalPeg) == before - 1;
        moves.push_back({fromPeg + 1, toPeg + 1});
    }
    void refresh(int count) { refreshes.push_back({count, static_cast<int>(moves.size())}); }

    [[nodiscard]] bool solved() const { return pegHeight(goalPeg) == ringTotal; }

    struct Refresh {
        int count;
        int movesSoFar;
        bool operator==(const Refresh&) const = default;
    };
    std::vector<Move> moves;
    std::vector<Refresh> refreshes;
    bool legal = true;      // every move was legal
    bool stepsDown = true;  // every move lowered the distance by one
};

using Moves = std::vector<RecordingGame::Move>;

// Steps until Step finds nothing to move; the bells of its last call only.
Moves stepThrough(RecordingGame& game) {
    for (int guard = 0; guard < 5000; ++guard) {
        std::ostringstream out;
        const bool moved = step(game, out);
        EXPECT_EQ(out.str(), moved ? "" : "\a\a\a");
        if (!moved) break;
    }
    return game.moves;
}

Moves autoSolved(RecordingGame& game) {
    std::ostringstream out;
    autoSolve(game, out);
    EXPECT_EQ(out.str(), "\a\a\a");
    return game.moves;
}

TEST(Solver, KnownSolutions) {
    struct Case {
        const char* name;
        std::vector<int> pegs;  // peg of ring 1, 2, ...
        Moves moves;
    };
    const std::vector<Case> cases = {
        {"one ring", allOn(1, 0), {{1, 3}}},
        {"two rings", allOn(2, 0), {{1, 2}, {1, 3}, {2, 3}}},
        {"three rings", allOn(3, 0), {{1, 3}, {1, 2}, {3, 2}, {1, 3}, {2, 1}, {2, 3}, {1, 3}}},
        {"solved", allOn(3, 2), {}},
        {"four rings at distance 9",
         {2, 1, 1, 0},
         {{3, 2}, {1, 3}, {2, 3}, {2, 1}, {3, 1}, {2, 3}, {1, 2}, {1, 3}, {2, 3}}},
        {"three rings, the largest on peg 2",
         {2, 2, 1},
         {{3, 2}, {3, 1}, {2, 1}, {2, 3}, {1, 2}, {1, 3}, {2, 3}}},
        {"two rings, the larger on the goal", {0, 2}, {{1, 3}}},
    };
    for (const Case& c : cases) {
        RecordingGame stepped(c.pegs);
        EXPECT_EQ(stepThrough(stepped), c.moves) << c.name;
        EXPECT_TRUE(stepped.refreshes.empty()) << c.name << ": Step leaves refreshing to the loop";

        RecordingGame automatic(c.pegs);
        EXPECT_EQ(autoSolved(automatic), c.moves) << c.name;
        EXPECT_TRUE(automatic.solved()) << c.name;
    }
}

TEST(Solver, AutoRefreshesOnceAfterEveryMove) {
    RecordingGame game(allOn(3, 0));
    (void)autoSolved(game);
    std::vector<RecordingGame::Refresh> expected;
    for (int moves = 1; moves <= 7; ++moves) expected.push_back({730, moves});
    EXPECT_EQ(game.refreshes, expected);

    RecordingGame solved(allOn(4, 2));
    (void)autoSolved(solved);
    EXPECT_TRUE(solved.refreshes.empty());
}

// Every position of up to six rings, built directly from its base-3 code.
TEST(Solver, StepAndAutoAgreeEverywhere) {
    for (int n = 1; n <= 6; ++n) {
        int positions = 1;
        for (int i = 0; i < n; ++i) positions *= 3;
        for (int code = 0; code < positions; ++code) {
            std::vector<int> pegs;
            for (int rest = code, r = 0; r < n; ++r, rest /= 3) pegs.push_back(rest % 3);
            RecordingGame stepped(pegs);
            const int distance = stepped.distance(n, Tower::goalPeg);
            const Moves moves = stepThrough(stepped);
            RecordingGame automatic(pegs);
            const std::string where = std::to_string(n) + " rings, code " + std::to_string(code);
            ASSERT_EQ(autoSolved(automatic), moves) << where;
            ASSERT_EQ(static_cast<int>(moves.size()), distance) << where;
            ASSERT_TRUE(stepped.legal && stepped.stepsDown && stepped.solved()) << where;
            ASSERT_TRUE(automatic.legal && automatic.stepsDown && automatic.solved()) << where;
        }
    }
}

}  // namespace
