/*
 * Checks the solver's step and autoSolve against known move lists and against an independent
 * breadth-first search over every position. RecordingGame is a Position whose move records each
 * move in 1..3 numbering and whether it was legal, and whose refresh records its count with the
 * number of moves made so far. stepThrough calls step until it reports no move, while autoSolved
 * calls autoSolve once. Both expect the output to be exactly three bell characters, written when
 * nothing is left to move. Positions are coded in base 3, and each code's searched distance is
 * compared with the game's distance, with one step and with a full autoSolve.
 */
#include "tower/solver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "support/position.hpp"

namespace towers {
namespace {

// A game that records the solver's moves and refreshes instead of drawing.
class RecordingGame : public Position {
public:
    using Position::Position;

    struct Move {
        int from, to;  // player's numbering, 1..3
        bool operator==(const Move&) const = default;
    };

    // Legality is judged before Tower::move changes the pegs, so it tests the position the move
    // starts from. Once one illegal move is seen, legal stays false.
    void move(int fromPeg, int toPeg) {
        legal = legal && isLegalMove(fromPeg, toPeg);
        Tower::move(fromPeg, toPeg);
        moves.push_back({fromPeg + 1, toPeg + 1});
    }
    // Pairing the count with the moves made so far lets a test tell a refresh after every move
    // from one only at the end.
    void refresh(int count) { refreshes.push_back({count, static_cast<int>(moves.size())}); }

    [[nodiscard]] bool solved() const { return pegHeight(goalPeg) == ringTotal; }

    struct Refresh {
        int count;
        int movesSoFar;
        bool operator==(const Refresh&) const = default;
    };
    std::vector<Move> moves;
    std::vector<Refresh> refreshes;
    bool legal = true;  // every move was legal
};

using Moves = std::vector<RecordingGame::Move>;

// Steps until Step finds nothing to move; the bells of its last call only.
Moves stepThrough(RecordingGame& game) {
    // The guard stops after 5000 calls if step keeps reporting a move, so a broken solver fails
    // the test instead of hanging it.
    for (int guard = 0; guard < 5000; ++guard) {
        std::ostringstream out;
        const bool moved = step(game, out);
        // A step that moves writes nothing; only the call that finds nothing to move rings three
        // bells.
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

// Pegs are 0-based here while moves are 1-based. Each case is played both ways: step must never
// refresh, and autoSolve must finish with every ring on the goal peg.
TEST(Solver, KnownSolutions) {
    struct Case {
        const char* name;
        std::vector<int> pegs;  // peg of ring 1, 2, ...
        Moves moves;
    };
    // In the last case ring 1 is on peg 0 and ring 2 already sits on the goal, so the single move
    // 1->3 solves it.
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

// Three rings from the start take seven moves, each followed by one refresh(730) with 1..7 moves
// recorded; a solved start refreshes never.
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

// The true distances, found without the game's own arithmetic: a
// breadth-first search from the goal over every position of n rings, each
// coded in base 3 (digit r - 1 is the peg of ring r). Moves can be undone,
// so the distance from the goal is the distance to it.
std::vector<int> searchedDistances(int n) {
    // positions is 3^n, e.g. 27 codes for three rings.
    int positions = 1;
    for (int i = 0; i < n; ++i) positions *= 3;
    std::vector<int> power(static_cast<std::size_t>(n), 1);
    for (int r = 1; r < n; ++r) power[r] = power[r - 1] * 3;
    std::vector<int> found(static_cast<std::size_t>(positions), -1);
    // With every digit 2 the code is 3^n - 1, e.g. 26 for n = 3.
    const int goal = positions - 1;  // every digit 2
    found[goal] = 0;
    std::vector<int> queue = {goal};
    // The vector is read from index next while it grows, so it works as a first-in first-out
    // queue. found is set before a code is pushed, so each code enters once.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int code = queue[next];
        std::array<int, 3> top = {n, n, n};  // index of the smallest ring on each peg
        // Rings are scanned from the largest down, so the last write for each peg is its smallest
        // ring; an empty peg keeps n.
        for (int r = n - 1; r >= 0; --r) top[(code / power[r]) % 3] = r;
        for (int from = 0; from < 3; ++from) {
            for (int to = 0; to < 3; ++to) {
                // Skipped: same peg, an empty source, or a ring larger than the target's top. An
                // empty target's top is n, so any ring may land there.
                if (from == to || top[from] == n || top[from] > top[to]) continue;
                // Only the moved ring's digit changes, by to - from. For n = 3 from code 26, ring
                // 1 moving from peg 2 to peg 0 gives 26 - 2 = 24.
                const int moved = code + (to - from) * power[top[from]];
                if (found[moved] >= 0) continue;
                found[moved] = found[code] + 1;
                queue.push_back(moved);
            }
        }
    }
    return found;
}

// Reverses the coding: the lowest digit comes first, so pegs[0] is ring 1's peg.
std::vector<int> pegsOf(int code, int n) {
    std::vector<int> pegs;
    for (int r = 0; r < n; ++r, code /= 3) pegs.push_back(code % 3);
    return pegs;
}

// Every position of up to eight rings, against the search.
TEST(Solver, MatchesABreadthFirstSearchEverywhere) {
    for (int n = 1; n <= 8; ++n) {
        const std::vector<int> truth = searchedDistances(n);
        for (int code = 0; code < static_cast<int>(truth.size()); ++code) {
            const std::string where = std::to_string(n) + " rings, code " + std::to_string(code);
            const std::vector<int> pegs = pegsOf(code, n);
            RecordingGame stepped(pegs);
            ASSERT_EQ(stepped.distance(n, Tower::goalPeg), truth[code]) << where;

            std::ostringstream bells;
            (void)step(stepped, bells);
            if (truth[code] == 0) {
                ASSERT_TRUE(stepped.moves.empty()) << where;
            } else {
                int after = 0;
                // Re-encoding from ring n down leaves ring 1 in the lowest digit, the same coding
                // the search used.
                for (int r = n; r >= 1; --r) after = after * 3 + stepped.pegOf(r);
                ASSERT_EQ(stepped.moves.size(), 1U) << where;
                ASSERT_TRUE(stepped.legal) << where;
                // One legal step must bring the position exactly one move closer by the search's
                // count.
                ASSERT_EQ(truth[after], truth[code] - 1) << where << ": Step went no closer";
            }

            RecordingGame automatic(pegs);
            std::ostringstream out;
            autoSolve(automatic, out);
            // autoSolve must take exactly the shortest number of moves.
            ASSERT_EQ(static_cast<int>(automatic.moves.size()), truth[code]) << where;
            ASSERT_TRUE(automatic.legal && automatic.solved()) << where;
        }
    }
}

// Step after Step plays exactly what Auto plays.
TEST(Solver, StepsRepeatedPlayAutosMoves) {
    // 729 is 3^6, so every six-ring position is tried.
    for (int code = 0; code < 729; ++code) {
        RecordingGame stepped(pegsOf(code, 6));
        RecordingGame automatic(pegsOf(code, 6));
        ASSERT_EQ(stepThrough(stepped), autoSolved(automatic)) << "6 rings, code " << code;
    }
}

}  // namespace
}  // namespace towers
