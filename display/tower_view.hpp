// The game object: a tower that draws itself into a screen and prints it.
#pragma once

#include <array>

#include "display/console.hpp"
#include "display/deal_generator.hpp"
#include "display/reporter.hpp"
#include "display/screen.hpp"
#include "tower/tower.hpp"

namespace towers {

// Keeps a 17-row picture in step with the position: the hooks redraw the one
// ring that was placed or lifted, and refresh prints the whole picture with
// the distance to the goal on the console given at construction. It tells
// the console's reporter of every ring moved, every move refused and every
// board shown.
class TowerView : public Tower {
public:
    static constexpr int screenRows = 17;

    // Draws n rings (1..12) on peg 1; prints nothing. Reset draws from
    // `generator`, which the view shares with the other games of its session.
    TowerView(int n, const Console& console, DealGenerator& generator);

    // All rings back onto peg 1.
    void init();
    // A random legal position from the session's deal generator.
    void reset();
    // Prints the picture and "distance = ", then reports the board and waits
    // pause(count), unless the output stream has failed.
    void refresh(int count);

private:
    void drawBoard();
    void ringPlaced(int peg, int ring) override;
    void ringLifted(int peg, int ring) override;
    void moveRefused(int fromPeg, int toPeg) override;
    // The top ring of a peg, 0 for an empty one.
    [[nodiscard]] int topOrNone(int peg) const;
    [[nodiscard]] BoardReport shown(int distanceShown) const;

    // A ring lifted and not yet placed again: a move under way (Init and
    // Reset only place).
    struct Lift {
        int peg = 0;
        int ring = 0;  // 0: none
    };

    std::ostream& out;
    Reporter& report;
    DealGenerator& deals;
    Screen screen;
    std::array<int, pegTotal> pegX{};
    Lift lifted;
};

}  // namespace towers
