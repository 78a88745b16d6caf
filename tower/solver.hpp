// The game playing for the player: the shortest solution onto the goal peg.
#pragma once

#include "tower/tower.hpp"

// Rings the console bell three times, through the C library's printf so that
// it keeps its place among everything standard output writes.
void ringBell();

// The operations work on any game that offers what a drawn Tower does:
// `ringTotal`, `pegOf`, `isOnPeg`, `move` and `refresh(count)`. They keep no
// state of their own, so each call starts from the current position.

// The pause after each move of the animation.
inline constexpr int autoSolvePause = 730;

// Makes the next move of the shortest solution and returns true; when every
// ring already lies on the goal peg, rings the bell and returns false.
//
// The largest ring off the goal must go there; before it can, every smaller
// ring must stand on the third peg, so the largest of those not yet there
// must go there first, and so on down: the first ring of that chain that is
// free to go makes the move.
template <class Game>
bool step(Game& game) {
    int ring = game.ringTotal;
    int target = Tower::goalPeg;
    int peg = game.pegOf(ring);
    while (peg == target) {
        if (--ring < 1) {
            ringBell();
            return false;
        }
        peg = game.pegOf(ring);
    }
    for (;;) {
        const int third = Tower::thirdPeg(peg, target);
        int smaller = ring - 1;
        while (smaller >= 1 && game.isOnPeg(smaller, third)) --smaller;
        if (smaller < 1) {
            game.move(peg, target);
            return true;
        }
        ring = smaller;
        target = third;
        peg = game.pegOf(ring);
    }
}

// Brings rings 1..k onto toPeg from any arrangement of them, refreshing the
// board after every move. Ring k stays put while the smaller rings move, so
// its peg is looked up once.
template <class Game>
void moveTower(Game& game, int k, int toPeg) {
    const int peg = game.pegOf(k);
    if (peg != toPeg) {
        if (k > 1) moveTower(game, k - 1, Tower::thirdPeg(peg, toPeg));
        game.move(peg, toPeg);
        game.refresh(autoSolvePause);
    }
    if (k > 1) moveTower(game, k - 1, toPeg);
}

// Plays every remaining move as an animation, then rings the bell.
template <class Game>
void autoSolve(Game& game) {
    moveTower(game, game.ringTotal, Tower::goalPeg);
    ringBell();
}
