// The position of the ring puzzle and its rules.
#pragma once

#include <array>
#include <cstdint>

// 2^k, for k >= 0; 1 for any k <= 0.
int powerOfTwo(int k);

// Three pegs (indices 0..2), each holding a bit set of rings. Ring r has the
// bit ringMask[r] = 0x8000 >> (r - 1): the smaller the ring, the higher its
// bit. A peg's top ring is therefore its highest set bit, and the larger mask
// is the peg with the smaller top ring, so one comparison decides a move.
//
// Every change of the position goes through placeRing and liftRing, which
// call an overridable hook between changing the mask and changing the count.
// A derived game uses the hooks to draw; the count it reads there is the one
// from before the change.
//
// Arguments no correct caller passes (a peg outside 0..2, a ring outside
// 1..ringTotal) end the process with a message on standard error.
class Tower {
public:
    static constexpr int pegTotal = 3;
    static constexpr int maxRings = 12;
    static constexpr int goalPeg = 2;

    // For two different pegs, the one that is neither.
    static constexpr int thirdPeg(int a, int b) { return 3 - a - b; }

    Tower();
    virtual ~Tower() = default;
    Tower(const Tower&) = delete;
    Tower& operator=(const Tower&) = delete;

    // These four test nothing on behalf of their callers, but never touch
    // memory outside the tables: a peg or ring out of range reads as empty
    // and is not placed or lifted.
    [[nodiscard]] int pegHeight(int peg) const { return isPeg(peg) ? pegCount[peg] : 0; }
    [[nodiscard]] bool isOnPeg(int ring, int peg) const {
        return isPeg(peg) && isRing(ring) && (pegMask[peg] & ringMask[ring]) != 0;
    }
    [[nodiscard]] int topRing(int peg) const;
    [[nodiscard]] int pegOf(int ring) const;
    [[nodiscard]] bool isLegalMove(int fromPeg, int toPeg) const;

    // Moves the top ring of fromPeg onto toPeg if that is legal; otherwise
    // reports the move on standard error and pauses so the player can read it.
    void move(int fromPeg, int toPeg);

    // Least number of moves that bring rings 1..k onto toPeg.
    [[nodiscard]] int distance(int k, int toPeg) const;
    // Moves of the standard transfer of a whole tower of k rings: 2^k - 1.
    [[nodiscard]] int stdCount(int k) const;

    // Number of rings in play, 1..maxRings; set by the derived game before
    // it fills the pegs, and read by the solver.
    std::int32_t ringTotal = 0;

protected:
    static constexpr bool isPeg(int peg) { return peg >= 0 && peg < pegTotal; }
    static constexpr bool isRing(int ring) { return ring >= 1 && ring <= maxRings; }

    void clearPegs();
    void placeRing(int peg, int ring);
    void liftRing(int peg, int ring);

    virtual void ringPlaced(int /*peg*/, int /*ring*/) {}
    virtual void ringLifted(int /*peg*/, int /*ring*/) {}

    void checkPeg(int peg) const;
    void checkRing(int ring) const;

    std::array<std::int32_t, pegTotal> pegMask{};
    std::array<std::int32_t, pegTotal> pegCount{};
    std::array<std::int32_t, maxRings + 1> ringMask{};  // entry 0 unused
};
