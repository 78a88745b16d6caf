/*
 * Tests Tower through Position, which sets up any stacked position ring by ring and records the
 * lift and place hooks. It covers which moves are legal, and the order of the hooks and the
 * heights they see. It covers how an illegal move is reported, paused over and passed to
 * moveRefused. It covers queries given out-of-range pegs and rings, and worked values of distance
 * and stdCount. Death tests check that bad pegs, rings and counts end the process with status 1 or
 * 2 and exactly the expected message.
 */
#include "tower/tower.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/exact_pattern.hpp"
#include "support/pause_recorder.hpp"
#include "support/position.hpp"

namespace towers {
namespace {

// pegs are 0-based; fromPeg and toPeg use the same 0..2 numbering.
struct LegalityCase {
    const char* name;
    std::vector<int> pegs;  // peg of ring 1, 2, ...
    int fromPeg;
    int toPeg;
    bool legal;
};

// Rings 2..12 on peg 1, ring 1 alone on peg 0.
const std::vector<int> oneAlone = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Ring 3 alone on peg 0; rings 2 and 4..12 on peg 1; ring 1 on peg 2.
const std::vector<int> threeAlone = {2, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// A smaller ring number is a smaller ring. In these cases a move succeeds when the source has a
// ring and the target is empty or tops out with a larger ring.
TEST(TowerMove, LegalityFollowsTheTopRings) {
    const std::vector<LegalityCase> cases = {
        {"two empty pegs", allOn(3, 0), 1, 2, false},
        {"empty source", allOn(3, 0), 1, 0, false},
        {"onto an empty peg", allOn(3, 0), 0, 1, true},
        {"ring 1 onto rings 2..12", oneAlone, 0, 1, true},
        {"rings 2..12 onto ring 1", oneAlone, 1, 0, false},
        {"ring 3 onto ring 2", threeAlone, 0, 1, false},
        {"ring 2 onto ring 3", threeAlone, 1, 0, true},
        {"ring 1 onto ring 2", {0, 1}, 0, 1, true},
    };
    for (const LegalityCase& c : cases) {
        const Position p(c.pegs);
        EXPECT_EQ(p.isLegalMove(c.fromPeg, c.toPeg), c.legal) << c.name;
    }
}

TEST(TowerMove, LegalMoveLiftsThenPlacesWithCountsFromBefore) {
    Position p(allOn(3, 0));
    p.move(0, 1);
    // Both hooks see the heights from before each change: peg 0 still holds 3 when ring 1 is
    // lifted, and peg 1 holds 0 when it is placed.
    const std::vector<HookCall> expected = {{'L', 0, 1, 3}, {'P', 1, 1, 0}};
    EXPECT_EQ(p.hooks, expected);
    EXPECT_EQ(p.pegHeight(0), 2);
    EXPECT_EQ(p.pegHeight(1), 1);
    EXPECT_EQ(p.pegHeight(2), 0);
    EXPECT_EQ(p.pegOf(1), 1);
    EXPECT_EQ(p.pegOf(2), 0);
    EXPECT_EQ(p.pegOf(3), 0);
}

TEST(TowerMove, IllegalMoveReportsPausesAndChangesNothing) {
    struct Case {
        int fromPeg, toPeg;
        const char* message;
    };
    // The message repeats the peg numbers as passed, in 0-based numbering.
    const std::vector<Case> cases = {{1, 2, "... Illegal move! 1-->2\n"},
                                     {1, 0, "... Illegal move! 1-->0\n"}};
    for (const Case& c : cases) {
        std::ostringstream err;
        Position p(allOn(3, 0), err);
        const PauseRecorder pauses;
        p.move(c.fromPeg, c.toPeg);
        EXPECT_EQ(err.str(), c.message);
        // Exactly one pause, of 1200, follows the message.
        EXPECT_EQ(pauses.counts(), std::vector<int>{1200});
        EXPECT_TRUE(p.hooks.empty());
        EXPECT_EQ(p.pegHeight(0), 3);
        for (int ring = 1; ring <= 3; ++ring) EXPECT_EQ(p.pegOf(ring), 0);
    }
}

// The refusal hook hears of an illegal move once its message is out and
// before the pause over it; no other move calls it.
TEST(TowerMove, RefusalHookComesBetweenTheMessageAndThePause) {
    struct Refusal {
        int fromPeg, toPeg;
        std::string err;
        std::size_t pauses;
        bool operator==(const Refusal&) const = default;
    };
    class Watched : public Position {
    public:
        Watched(std::ostringstream& errors, const PauseRecorder& clock)
            : Position(allOn(3, 0), errors), err(errors), pauses(clock) {}
        std::vector<Refusal> heard;

    private:
        // Records the error text and the number of pauses so far at the moment of refusal, to show
        // where the hook falls between the two.
        void moveRefused(int fromPeg, int toPeg) override {
            heard.push_back({fromPeg, toPeg, err.str(), pauses.counts().size()});
        }
        const std::ostringstream& err;
        const PauseRecorder& pauses;
    };
    std::ostringstream err;
    const PauseRecorder pauses;
    Watched p(err, pauses);
    // The first move is legal and the same-peg move does nothing, so only the third call is
    // refused.
    p.move(0, 1);
    p.move(2, 2);
    p.move(0, 1);  // ring 2 onto ring 1
    EXPECT_EQ(p.heard, (std::vector<Refusal>{{0, 1, "... Illegal move! 0-->1\n", 0}}));
    EXPECT_EQ(pauses.counts(), std::vector<int>{1200});
}

TEST(TowerMove, SamePegDoesNothingEvenOutOfRange) {
    // A same-peg move returns before any check, so even -1 and 99 neither end the process nor
    // report anything.
    for (const int peg : {0, 1, 2, 3, -1, 99}) {
        std::ostringstream err;
        Position p(allOn(2, 0), err);
        const PauseRecorder pauses;
        p.move(peg, peg);
        EXPECT_EQ(err.str(), "");
        EXPECT_TRUE(pauses.counts().empty());
        EXPECT_TRUE(p.hooks.empty());
    }
}

TEST(TowerQueries, TopRingAndPegOf) {
    // Rings 7, 5 and 2 on peg 1; the rest on peg 0 and 2.
    const Position p({0, 1, 0, 2, 1, 2, 1});
    // Peg 1 holds rings 7, 5 and 2, so its top is 2; peg 0 holds rings 3 and 1.
    EXPECT_EQ(p.topRing(1), 2);
    EXPECT_EQ(p.topRing(0), 1);
    // An empty peg gives Tower::maxRings rather than 0.
    EXPECT_EQ(Position(allOn(3, 0)).topRing(2), Tower::maxRings) << "an empty peg";
    EXPECT_EQ(p.pegOf(5), 1);
    EXPECT_EQ(p.pegOf(6), 2);
    EXPECT_TRUE(p.isOnPeg(7, 1));
    EXPECT_FALSE(p.isOnPeg(7, 0));
}

TEST(TowerQueries, OutOfRangeArgumentsTouchNothing) {
    Position p(allOn(3, 0));
    // Every pair has a bad peg or a bad ring. pegHeight reports 0 for a bad peg, and placeRing
    // adds nothing and fires no hook.
    for (const auto& [peg, ring] : {std::pair{3, 1}, {-1, 1}, {0, 0}, {0, 13}, {0, -5}}) {
        EXPECT_EQ(p.pegHeight(peg), peg == 0 ? 3 : 0);
        EXPECT_FALSE(p.isOnPeg(ring, peg));
        p.placeRing(peg, ring);
    }
    EXPECT_TRUE(p.hooks.empty());
    EXPECT_EQ(p.pegHeight(0), 3);
    EXPECT_EQ(p.pegHeight(1), 0);
    EXPECT_EQ(p.pegHeight(2), 0);
    // Nothing stray landed on a peg: the empty ones still take any ring.
    EXPECT_TRUE(p.isLegalMove(0, 1));
    EXPECT_TRUE(p.isLegalMove(0, 2));
    EXPECT_FALSE(p.isLegalMove(1, 2));
}

TEST(TowerDistance, WorkedPositions) {
    struct Case {
        const char* name;
        std::vector<int> pegs;
        int distance;
    };
    // n rings on one peg off the goal need 2^n - 1 moves: 1023 for ten, 63 for six. The five-ring
    // case needs 11 moves to gather rings 1..4 on peg 0, 1 move for ring 5, and 15 more to bring
    // rings 1..4 after it, for 27 in all.
    const std::vector<Case> cases = {
        {"one ring at the start", allOn(1, 0), 1},
        {"one ring on the goal", allOn(1, 2), 0},
        {"three rings at the start", allOn(3, 0), 7},
        {"ten rings at the start", allOn(10, 0), 1023},
        {"twelve rings at the start", allOn(12, 0), 4095},
        {"six rings on the middle peg", allOn(6, 1), 63},
        {"twelve rings on the goal", allOn(12, 2), 0},
        {"rings 3, 2 on the goal, ring 1 on peg 0", {0, 2, 2}, 1},
        {"four rings, distance 7", {1, 0, 0, 2}, 7},
        {"five rings, distance 27", {2, 0, 2, 1, 1}, 27},
    };
    for (const Case& c : cases) {
        const Position p(c.pegs);
        EXPECT_EQ(p.distance(p.ringTotal, Tower::goalPeg), c.distance) << c.name;
    }
}

// stdCount(n) is 2^n - 1, e.g. 2047 for 11, and powerOfTwo gives 1 for any exponent below 1.
TEST(TowerDistance, StdCountAndPowerOfTwo) {
    const Position p(allOn(12, 0));
    EXPECT_EQ(p.stdCount(1), 1);
    EXPECT_EQ(p.stdCount(11), 2047);
    EXPECT_EQ(p.stdCount(12), 4095);
    EXPECT_EQ(powerOfTwo(0), 1);
    EXPECT_EQ(powerOfTwo(-3), 1);
    EXPECT_EQ(powerOfTwo(12), 4096);
}

// Each check writes its message piece by piece and ends the process.
using TowerDeathTest = ::testing::Test;

// Only the first bad peg is named, so move(5, 7) reports 5, and the message has no newline.
TEST_F(TowerDeathTest, PegChecksNameTheFirstBadPeg) {
    Position p(allOn(3, 0));
    EXPECT_EXIT(p.move(0, 3), ::testing::ExitedWithCode(1), exactly("... Illegal peg: 3"));
    EXPECT_EXIT(p.move(5, 7), ::testing::ExitedWithCode(1), exactly("... Illegal peg: 5"));
    EXPECT_EXIT(p.move(-1, 0), ::testing::ExitedWithCode(1), exactly("... Illegal peg: -1"));
}

// With five rings, ring 6 is out of range even though a game may hold twelve.
TEST_F(TowerDeathTest, RingChecks) {
    const Position p(allOn(5, 0));
    for (const int ring : {6, 13, 0, -2}) {
        EXPECT_EXIT((void)p.pegOf(ring), ::testing::ExitedWithCode(1),
                    exactly("... Illegal ring number: " + std::to_string(ring) + "\n"));
    }
}

// After clearPegs only ring 3 is placed back, so ring 2 lies on no peg and pegOf panics.
TEST_F(TowerDeathTest, RingOnNoPegPanics) {
    Position p(allOn(3, 0));
    p.clearPegs();
    p.placeRing(0, 3);
    EXPECT_EXIT((void)p.pegOf(2), ::testing::ExitedWithCode(1),
                exactly("... panic error: ring 2 not in any peg."));
}

// The count must lie in 1..ringTotal; for three rings both 0 and 4 exit with status 2.
TEST_F(TowerDeathTest, CountChecksExitWithStatusTwo) {
    const Position p(allOn(3, 0));
    EXPECT_EXIT((void)p.distance(0, 2), ::testing::ExitedWithCode(2),
                exactly("distance(0,.): illegal argument!"));
    EXPECT_EXIT((void)p.distance(4, 2), ::testing::ExitedWithCode(2),
                exactly("distance(4,.): illegal argument!"));
    EXPECT_EXIT((void)p.stdCount(0), ::testing::ExitedWithCode(2),
                exactly("stdCount(0,.): illegal argument!"));
    EXPECT_EXIT((void)p.stdCount(4), ::testing::ExitedWithCode(2),
                exactly("stdCount(4,.): illegal argument!"));
}

}  // namespace
}  // namespace towers
