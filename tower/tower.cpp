/*
 * Implements the Tower position: one bit mask per ring, hooked place and lift steps, the legality
 * test, moves and least move counts. move tests legality, finds fromPeg's top ring, lifts it, then
 * places it, so a derived game's hooks hear the lift first. The argument checks end the process
 * through fatal. distance recurses on the next smaller ring, using pegOf and stdCount.
 */
#include "tower/tower.hpp"

#include <ostream>

#include "pacing/pause.hpp"
#include "tower/fatal.hpp"

namespace towers {

namespace {

constexpr int illegalMovePause = 1200;

}  // namespace

int powerOfTwo(int k) {
    int value = 1;
    for (; k > 0; --k) value *= 2;
    return value;
}

Tower::Tower(std::ostream& errors) : err(errors) {
    ringMask[1] = 0x8000;
    // Each ring's bit is half the previous one's, so ring 12 gets 0x10.
    for (int r = 2; r <= maxRings; ++r) ringMask[r] = ringMask[r - 1] >> 1;
}

void Tower::clearPegs() {
    pegMask.fill(0);
    pegCount.fill(0);
}

void Tower::placeRing(int peg, int ring) {
    if (!isPeg(peg) || !isRing(ring)) return;
    pegMask[peg] |= ringMask[ring];
    ringPlaced(peg, ring);
    ++pegCount[peg];
}

void Tower::liftRing(int peg, int ring) {
    if (!isPeg(peg) || !isRing(ring)) return;
    pegMask[peg] &= ~ringMask[ring];
    ringLifted(peg, ring);
    --pegCount[peg];
}

int Tower::topRing(int peg) const {
    // Counting up from 1 stops at the first ring on the peg, which is the smallest one there.
    int ring = 1;
    while (ring < maxRings && !isOnPeg(ring, peg)) ++ring;
    return ring;
}

void Tower::checkPeg(int peg) const {
    if (!isPeg(peg)) fatal(err, 1, "... Illegal peg: ", peg);
}

void Tower::checkRing(int ring) const {
    if (!isRing(ring) || ring > ringTotal) fatal(err, 1, "... Illegal ring number: ", ring, '\n');
}

int Tower::pegOf(int ring) const {
    checkRing(ring);
    for (int peg = 0; peg < pegTotal; ++peg) {
        if (isOnPeg(ring, peg)) return peg;
    }
    fatal(err, 1, "... panic error: ring ", ring, " not in any peg.");
}

bool Tower::isLegalMove(int fromPeg, int toPeg) const {
    checkPeg(fromPeg);
    checkPeg(toPeg);
    // An empty fromPeg has mask 0 and never wins; for example, 0xA000 (rings 1 and 3) beats 0x4000
    // (ring 2), so ring 1 may move.
    return pegMask[fromPeg] > pegMask[toPeg];
}

void Tower::move(int fromPeg, int toPeg) {
    if (fromPeg == toPeg) return;
    if (!isLegalMove(fromPeg, toPeg)) {
        err << "... Illegal move! " << fromPeg << "-->" << toPeg << std::endl;
        moveRefused(fromPeg, toPeg);
        pause(illegalMovePause);
        return;
    }
    const int ring = topRing(fromPeg);
    liftRing(fromPeg, ring);
    placeRing(toPeg, ring);
}

int Tower::distance(int k, int toPeg) const {
    if (k < 1 || k > ringTotal) fatal(err, 2, "distance(", k, ",.): ", "illegal argument!");
    const int peg = pegOf(k);
    if (k == 1) return peg == toPeg ? 0 : 1;
    if (peg == toPeg) return distance(k - 1, toPeg);
    // Rings 1..k-1 gather on the third peg, ring k moves, then the whole
    // smaller tower follows it.
    const int gather = distance(k - 1, thirdPeg(peg, toPeg));
    // For example, rings 1 and 2 on peg 0 going to peg 2: gather = distance(1, 1) = 1, plus 1 + 1,
    // gives 3.
    return gather + stdCount(k - 1) + 1;
}

int Tower::stdCount(int k) const {
    if (k < 1 || k > ringTotal) fatal(err, 2, "stdCount(", k, ",.): ", "illegal argument!");
    return powerOfTwo(k) - 1;
}

}  // namespace towers
