/*
 * Tests TowerView, which draws rings to a Console, along with the Screen it draws on and the
 * DealGenerator its reset uses. The Rendered fixture gives each test string streams, a Reporter
 * that does nothing and one generator. refresh prints the whole board with its distance, pauses
 * for its count and clears the console first. On a failed stream it neither reports nor pauses.
 * Moves and init redraw, reset deals shared numbers, and Screen tests check storing and the death
 * of a bad cursor or column.
 */
#include "display/tower_view.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "display/deal_generator.hpp"
#include "display/reporter.hpp"
#include "display/screen.hpp"
#include "support/board.hpp"
#include "support/exact_pattern.hpp"
#include "support/pause_recorder.hpp"

namespace towers {
namespace {

class Rendered : public ::testing::Test {
protected:
    std::ostringstream out;
    std::ostringstream err;
    DealGenerator deals;
    Reporter nobody;
    // Members are built in declaration order, so out, err and nobody exist before console refers
    // to them.
    Console console{out, err, nobody};
};

TEST_F(Rendered, ThreeRingStartPrintsWholeBoardThenDistance) {
    const PauseRecorder pauses;
    TowerView view(3, console, deals);
    EXPECT_EQ(out.str(), "") << "construction prints nothing";
    // One refresh prints the board with its distance 7, then pauses once for 730.
    view.refresh(730);
    EXPECT_EQ(out.str(), board(threeAtStart, 7));
    EXPECT_EQ(pauses.counts(), std::vector<int>{730});
}

TEST_F(Rendered, BoardOnAFailedStreamIsNeitherReportedNorPausedOver) {
    struct BoardCount : Reporter {
        int boards = 0;
        void board(const BoardReport& /*shown*/) override { ++boards; }
    } count;
    const PauseRecorder pauses;
    TowerView view(3, {out, err, count}, deals);
    view.refresh(100);
    // After the stream fails, the second refresh counts no board and adds no pause.
    out.setstate(std::ios::badbit);
    view.refresh(100);
    EXPECT_EQ(count.boards, 1);
    EXPECT_EQ(pauses.counts(), std::vector<int>{100});
}

TEST_F(Rendered, ConsoleIsClearedBeforeEveryPicture) {
    // The fourth argument is the clearing routine, here marked so its place in the output can be
    // seen.
    const Console marked{out, err, nobody, [](std::ostream& o) { o << "<clear>"; }};
    TowerView view(3, marked, deals);
    view.refresh(100);
    view.refresh(100);
    const std::string picture = board(threeAtStart, 7);
    EXPECT_EQ(out.str(), "<clear>" + picture + "<clear>" + picture);
}

TEST_F(Rendered, MoveRedrawsOnlyTheMovedRing) {
    TowerView view(3, console, deals);
    // Ring 1 on the third peg leaves two rings on the first, and the distance drops from 7 to 6.
    view.move(0, 2);
    view.refresh(100);
    EXPECT_EQ(out.str(), board(threeAfterOneToThree, 6));
}

TEST_F(Rendered, InitRestoresTheStartAfterMoves) {
    TowerView view(3, console, deals);
    view.move(0, 2);
    view.move(0, 1);
    view.init();
    view.refresh(100);
    EXPECT_EQ(out.str(), board(threeAtStart, 7));
}

TEST_F(Rendered, OneRing) {
    TowerView view(1, console, deals);
    view.refresh(100);
    EXPECT_EQ(out.str(), board(oneAtStart, 1));
}

TEST_F(Rendered, TwelveRingsFillRowsOneToFifteen) {
    TowerView view(12, console, deals);
    view.refresh(100);
    EXPECT_EQ(out.str(), board(twelveAtStart, 4095));
}

TEST_F(Rendered, InitPutsEveryRingOnPegOne) {
    for (int n = 1; n <= 12; ++n) {
        const TowerView view(n, console, deals);
        EXPECT_EQ(view.pegHeight(0), n);
        EXPECT_EQ(view.pegHeight(1) + view.pegHeight(2), 0) << n;
        for (int ring = 1; ring <= n; ++ring) EXPECT_EQ(view.pegOf(ring), 0) << n;
        // A full start on peg 0 needs 2^n - 1 moves, e.g. 4095 for twelve rings.
        EXPECT_EQ(view.distance(n, Tower::goalPeg), (1 << n) - 1) << n;
    }
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST_F(Rendered, GamesOfOneSessionShareTheDeals) {
    TowerView first(3, console, deals);
    first.reset();
    // 41, 18467, 6334: rings 3 and 2 onto peg 3, ring 1 onto peg 2.
    EXPECT_EQ(first.pegOf(3), 2);
    EXPECT_EQ(first.pegOf(2), 2);
    EXPECT_EQ(first.pegOf(1), 1);
    // The second game draws the next numbers from the same generator, so its deal differs from the
    // first.
    TowerView second(3, console, deals);
    second.reset();
    EXPECT_EQ(second.pegOf(3), 1);
    EXPECT_EQ(second.pegOf(2), 2);
    EXPECT_EQ(second.pegOf(1), 1);
}

TEST(Deals, GeneratorFollowsItsFixedRecurrence) {
    DealGenerator generator;
    EXPECT_EQ(generator.next(), 41);
    EXPECT_EQ(generator.next(), 18467);
    EXPECT_EQ(generator.next(), 6334);
}

// Death tests look for the fatal messages on standard error.
class ScreenTest : public ::testing::Test {
protected:
    Reporter nobody;
    // Death tests look for their messages on the real standard streams, so this console writes to
    // std::cout and std::cerr.
    Console deathConsole{std::cout, std::cerr, nobody};
};

using ScreenStores = ScreenTest;

TEST_F(ScreenStores, DigitsAndStrings) {
    Screen s(2, deathConsole);
    s.gotoXY(0, 1);
    s.putDigit(0).putDigit(9).putDigit(10).putDigit(12).putDigit(35).putString("ab");
    // Digits 10 and above print as letters, 10 as A, 12 as C and 35 as Z. The cursor advances
    // after each store, and the unwritten rest of the row is spaces.
    EXPECT_EQ(std::string(s.row(1)).substr(0, 8), "09ACZab ");
    s.gotoXY(78, 0);
    s.putString("x");
    EXPECT_EQ(s.row(0)[78], 'x');
    // A row holds 79 visible characters; column 79 is the terminator.
    EXPECT_EQ(std::string(s.row(0)).size(), 79U);
}

using ScreenDeathTest = ScreenTest;

TEST_F(ScreenDeathTest, CursorOutsideThePictureEnds) {
    struct Case {
        int x, y;
        const char* message;
    };
    // x must lie in 0..79 and y below the screen's 17 rows.
    const std::vector<Case> cases = {
        {80, 0, "illegal argument: gotoXY(80,0)\n"},
        {0, 17, "illegal argument: gotoXY(0,17)\n"},
        {-1, 5, "illegal argument: gotoXY(-1,5)\n"},
    };
    for (const Case& c : cases) {
        Screen s(17, deathConsole);
        EXPECT_EXIT(s.gotoXY(c.x, c.y), ::testing::ExitedWithCode(1), exactly(c.message));
    }
}

TEST_F(ScreenDeathTest, StoreIntoTheTerminatorColumnEnds) {
    Screen s(17, deathConsole);
    // Column 79 is a valid cursor position, but storing a character there ends the process.
    s.gotoXY(79, 0);  // a valid resting place
    EXPECT_EXIT(s.putString("x"), ::testing::ExitedWithCode(1), exactly("out of bound: x==79\n"));
    s.gotoXY(77, 3);
    // "abc" from column 77 stores two characters, then fails at column 79.
    EXPECT_EXIT(s.putString("abc"), ::testing::ExitedWithCode(1), exactly("out of bound: x==79\n"));
}

}  // namespace
}  // namespace towers
