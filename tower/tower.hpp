// The position of the ring puzzle and its rules.
#pragma once

#include <array>
#include <iosfwd>
#include <limits>

namespace towers {

// Masks, counts and ring numbers are plain ints; the masks need 16 bits and
// the design assumes 32.
static_assert(std::numeric_limits<int>::digits == 31);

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
// from before the change. A third hook hears of each illegal move.
//
// Messages go to the error stream given at construction: the report of an
// illegal move, and the fatal ones of the checks that guard arguments no
// correct caller passes (see pegOf, isLegalMove, distance and stdCount).
class Tower {
public:
    static constexpr int pegTotal = 3;
    static constexpr int maxRings = 12;
    static constexpr int goalPeg = 2;

    // For two different pegs, the one that is neither.
    static constexpr int thirdPeg(int a, int b) { return 3 - a - b; }

    explicit Tower(std::ostream& errors);
    virtual ~Tower() = default;
    Tower(const Tower&) = delete;
    Tower& operator=(const Tower&) = delete;

    // The number of rings on a peg; 0 for a peg outside 0..2.
    [[nodiscard]] int pegHeight(int peg) const { return isPeg(peg) ? pegCount[peg] : 0; }
    // Whether the ring lies on the peg; false for a peg or ring out of range.
    [[nodiscard]] bool isOnPeg(int ring, int peg) const {
        return isPeg(peg) && isRing(ring) && (pegMask[peg] & ringMask[ring]) != 0;
    }
    // The smallest ring on the peg. Asked only about a peg that holds one;
    // for an empty peg it gives maxRings, which is a ring number too.
    [[nodiscard]] int topRing(int peg) const;
    // The peg that holds the ring. A ring outside 1..ringTotal, or one on no
    // peg, ends the process with status 1.
    [[nodiscard]] int pegOf(int ring) const;
    // Whether the top ring of fromPeg may go onto toPeg. A peg outside 0..2
    // ends the process with status 1.
    [[nodiscard]] bool isLegalMove(int fromPeg, int toPeg) const;

    // Moves the top ring of fromPeg onto toPeg if that is legal; otherwise
    // reports the move on the error stream, calls moveRefused and pauses so
    // the player can read it. The same peg twice does nothing at all.
    void move(int fromPeg, int toPeg);

    // Least number of moves that bring rings 1..k onto toPeg. A k outside
    // 1..ringTotal ends the process with status 2.
    [[nodiscard]] int distance(int k, int toPeg) const;
    // Moves of the standard transfer of a whole tower of k rings: 2^k - 1.
    // A k outside 1..ringTotal ends the process with status 2.
    [[nodiscard]] int stdCount(int k) const;

    // Number of rings in play, 1..maxRings; set by the derived game before
    // it fills the pegs, and read by the solver.
    int ringTotal = 0;

protected:
    static constexpr bool isPeg(int peg) { return peg >= 0 && peg < pegTotal; }
    static constexpr bool isRing(int ring) { return ring >= 1 && ring <= maxRings; }

    // Empties all three pegs without calling a hook.
    void clearPegs();
    // A peg or ring out of range is neither placed nor lifted.
    void placeRing(int peg, int ring);
    void liftRing(int peg, int ring);

    virtual void ringPlaced(int /*peg*/, int /*ring*/) {}
    virtual void ringLifted(int /*peg*/, int /*ring*/) {}
    // After the message of an illegal move is out, before the pause over it.
    virtual void moveRefused(int /*fromPeg*/, int /*toPeg*/) {}

    void checkPeg(int peg) const;
    void checkRing(int ring) const;

    std::array<int, pegTotal> pegMask{};
    std::array<int, pegTotal> pegCount{};
    std::array<int, maxRings + 1> ringMask{};  // entry 0 unused

private:
    std::ostream& err;
};

}  // namespace towers
