// The game playing for the player: the shortest solution onto the goal peg.
#pragma once

#include <concepts>
#include <optional>
#include <ostream>

#include "tower/tower.hpp"

namespace towers {

// What the solver reads of a game to plan its next move.
template <class Game>
concept ReadableGame = requires(const Game& view, int ring, int peg) {
    { view.ringTotal } -> std::convertible_to<int>;
    { view.pegOf(ring) } -> std::convertible_to<int>;
    { view.isOnPeg(ring, peg) } -> std::convertible_to<bool>;
};

// What the solver needs of a game to play it: a drawn Tower offers all of
// it. The operations keep no state of their own, so each call starts from
// the current position.
template <class Game>
concept SolvableGame = ReadableGame<Game> && requires(Game& game, int peg, int count) {
    game.move(peg, peg);
    game.refresh(count);
};

// One move of a ring, by peg indices.
struct PegMove {
    int fromPeg = 0;
    int toPeg = 0;
};

// Rings the console bell three times on the game's output stream.
inline void ringBell(std::ostream& out) { out << "\a\a\a"; }

// The pause after each move of the animation.
inline constexpr int autoSolvePause = 730;

// The next move of the shortest solution from the current position, made
// by nobody; nothing when every ring already lies on the goal peg.
//
// The largest ring off the goal must go there; before it can, every smaller
// ring must stand on the third peg, so the largest of those not yet there
// must go there first, and so on down: the first ring of that chain that is
// free to go makes the move.
template <ReadableGame Game>
std::optional<PegMove> nextMove(const Game& game) {
    int ring = game.ringTotal;
    int target = Tower::goalPeg;
    int peg = game.pegOf(ring);
    while (peg == target) {
        if (--ring < 1) return std::nullopt;
        peg = game.pegOf(ring);
    }
    for (;;) {
        const int third = Tower::thirdPeg(peg, target);
        int smaller = ring - 1;
        while (smaller >= 1 && game.isOnPeg(smaller, third)) --smaller;
        if (smaller < 1) return PegMove{peg, target};
        ring = smaller;
        target = third;
        peg = game.pegOf(ring);
    }
}

// Makes the next move of the shortest solution and returns true; when every
// ring already lies on the goal peg, rings the bell on `out` and returns false.
template <SolvableGame Game>
bool step(Game& game, std::ostream& out) {
    const std::optional<PegMove> next = nextMove(game);
    if (!next) {
        ringBell(out);
        return false;
    }
    game.move(next->fromPeg, next->toPeg);
    return true;
}

// Brings rings 1..k onto toPeg from any arrangement of them, refreshing the
// board after every move. Ring k stays put while the smaller rings move, so
// its peg is looked up once.
template <SolvableGame Game>
void moveTower(Game& game, int k, int toPeg) {
    const int peg = game.pegOf(k);
    if (peg != toPeg) {
        if (k > 1) moveTower(game, k - 1, Tower::thirdPeg(peg, toPeg));
        game.move(peg, toPeg);
        game.refresh(autoSolvePause);
    }
    if (k > 1) moveTower(game, k - 1, toPeg);
}

// Plays every remaining move as an animation, then rings the bell on `out`.
template <SolvableGame Game>
void autoSolve(Game& game, std::ostream& out) {
    moveTower(game, game.ringTotal, Tower::goalPeg);
    ringBell(out);
}

}  // namespace towers
