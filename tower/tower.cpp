#include "tower/tower.hpp"

#include <cstdlib>
#include <iostream>

#include "display/pause.hpp"

namespace {

constexpr int illegalMovePause = 1200;

// The checks below guard invariants no player can break: each writes its
// message to standard error and ends the process with the given status.
[[noreturn]] void die(int status) { std::exit(status); }

}  // namespace

int powerOfTwo(int k) {
    int value = 1;
    for (; k > 0; --k) value *= 2;
    return value;
}

Tower::Tower() {
    ringMask[1] = 0x8000;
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
    int ring = 1;
    while (ring < maxRings && !isOnPeg(ring, peg)) ++ring;
    return ring;
}

void Tower::checkPeg(int peg) const {
    if (isPeg(peg)) return;
    std::cerr << "... Illegal peg: " << std::dec << peg;
    die(1);
}

void Tower::checkRing(int ring) const {
    if (isRing(ring) && ring <= ringTotal) return;
    std::cerr << "... Illegal ring number: " << std::dec << ring << std::endl;
    die(1);
}

int Tower::pegOf(int ring) const {
    checkRing(ring);
    for (int peg = 0; peg < pegTotal; ++peg) {
        if (isOnPeg(ring, peg)) return peg;
    }
    std::cerr << "... panic error: ring " << ring << " not in any peg.";
    die(1);
}

bool Tower::isLegalMove(int fromPeg, int toPeg) const {
    checkPeg(fromPeg);
    checkPeg(toPeg);
    return pegMask[fromPeg] > pegMask[toPeg];
}

void Tower::move(int fromPeg, int toPeg) {
    if (fromPeg == toPeg) return;
    if (!isLegalMove(fromPeg, toPeg)) {
        std::cerr << "... Illegal move! " << fromPeg << "-->" << toPeg << std::endl;
        pause(illegalMovePause);
        return;
    }
    const int ring = topRing(fromPeg);
    liftRing(fromPeg, ring);
    placeRing(toPeg, ring);
}

int Tower::distance(int k, int toPeg) const {
    if (k < 1 || k > ringTotal) {
        std::cerr << "distance(" << k << ",.): "
                  << "illegal argument!";
        die(2);
    }
    const int peg = pegOf(k);
    if (k == 1) return peg == toPeg ? 0 : 1;
    if (peg == toPeg) return distance(k - 1, toPeg);
    // Rings 1..k-1 gather on the third peg, ring k moves, then the whole
    // smaller tower follows it.
    const int gather = distance(k - 1, thirdPeg(peg, toPeg));
    return gather + stdCount(k - 1) + 1;
}

int Tower::stdCount(int k) const {
    if (k < 1 || k > ringTotal) {
        std::cerr << "stdCount(" << k << ",.): "
                  << "illegal argument!";
        die(2);
    }
    return powerOfTwo(k) - 1;
}
