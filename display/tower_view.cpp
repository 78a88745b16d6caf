#include "display/tower_view.hpp"

#include <optional>
#include <ostream>

#include "pacing/pause.hpp"
#include "tower/solver.hpp"

namespace towers {

namespace {

constexpr int baseRow = TowerView::screenRows - 1;
// The base line runs under all three pegs, columns 1..78.
constexpr int baseLength = Screen::lastColumn;
constexpr std::array<int, Tower::pegTotal> pegCentres = {13, 39, 65};

void putRun(Screen& screen, const char* s, int times) {
    for (int i = 0; i < times; ++i) screen.putString(s);
}

}  // namespace

TowerView::TowerView(int n, const Console& console, DealGenerator& generator)
    : Tower(console.err),
      out(console.out),
      report(console.report),
      deals(generator),
      screen(screenRows, console) {
    ringTotal = n;
    init();
}

void TowerView::drawBoard() {
    screen.clear();
    screen.gotoXY(1, baseRow);
    putRun(screen, "-", baseLength);
    pegX = pegCentres;
    // Each pole stands two rows above the fullest stack, its label on top.
    for (int peg = 0; peg < pegTotal; ++peg) {
        for (int j = 1; j <= ringTotal + 2; ++j) {
            screen.gotoXY(pegX[peg], baseRow - j);
            screen.putString("|");
        }
        screen.gotoXY(pegX[peg], baseRow - 3 - ringTotal);
        screen.putDigit(peg + 1);
    }
}

// The count is the one from before the change: the rings already on the peg
// lie beneath the new one, so it goes one row above them.
void TowerView::ringPlaced(int peg, int ring) {
    screen.gotoXY(pegX[peg] - ring, baseRow - 1 - pegHeight(peg));
    putRun(screen, "=", ring);
    screen.putDigit(ring);
    putRun(screen, "=", ring);
    if (lifted.ring == ring) report.moved(lifted.peg, peg, ring);
    lifted = {};
}

// The lifted ring is still counted, so its row is that of the top ring;
// the pole shows through again.
void TowerView::ringLifted(int peg, int ring) {
    screen.gotoXY(pegX[peg] - ring, baseRow - pegHeight(peg));
    putRun(screen, " ", ring);
    screen.putString("|");
    putRun(screen, " ", ring);
    lifted = {peg, ring};
}

int TowerView::topOrNone(int peg) const { return pegHeight(peg) == 0 ? 0 : topRing(peg); }

void TowerView::moveRefused(int fromPeg, int toPeg) {
    report.moveRefused(fromPeg, toPeg, topOrNone(fromPeg), topOrNone(toPeg));
}

void TowerView::init() {
    clearPegs();
    drawBoard();
    for (int ring = ringTotal; ring >= 1; --ring) placeRing(0, ring);
}

void TowerView::reset() {
    clearPegs();
    drawBoard();
    // Largest first, so every stack comes out in legal order.
    for (int ring = ringTotal; ring >= 1; --ring) placeRing(deals.next() % pegTotal, ring);
}

BoardReport TowerView::shown(int distanceShown) const {
    BoardReport board{ringTotal, distanceShown};
    for (int ring = 1; ring <= ringTotal; ++ring) board.pegOf[ring] = pegOf(ring);
    if (const std::optional<PegMove> next = nextMove(*this)) {
        board.stepFrom = next->fromPeg;
        board.stepTo = next->toPeg;
    }
    return board;
}

void TowerView::refresh(int count) {
    screen.show();
    const int d = distance(ringTotal, goalPeg);
    out << "distance = " << d << std::endl;
    // A picture that could not be shown is neither told of nor waited over.
    if (out.fail()) return;
    report.board(shown(d));
    pause(count);
}

}  // namespace towers
