// A bare tower set up ring by ring, recording what its hooks see.
#pragma once

#include <vector>

#include "tower/tower.hpp"

struct HookCall {
    char kind;  // 'P' placed, 'L' lifted
    int peg;
    int ring;
    int height;  // the peg's count as the hook saw it
    bool operator==(const HookCall&) const = default;
};

// The pegs of n rings that all lie on one peg.
inline std::vector<int> allOn(int n, int peg) {
    return std::vector<int>(static_cast<std::size_t>(n), peg);
}

class Position : public Tower {
public:
    // pegs[r - 1] is the peg of ring r; rings go on largest first, so every
    // stack is in order. The filling itself is not recorded.
    explicit Position(const std::vector<int>& pegs) {
        ringTotal = static_cast<int>(pegs.size());
        clearPegs();
        for (int ring = ringTotal; ring >= 1; --ring) placeRing(pegs[ring - 1], ring);
        hooks.clear();
    }

    using Tower::checkPeg;
    using Tower::checkRing;
    using Tower::clearPegs;
    using Tower::pegCount;
    using Tower::pegMask;
    using Tower::placeRing;
    using Tower::ringMask;

    std::vector<HookCall> hooks;

private:
    void ringPlaced(int peg, int ring) override {
        hooks.push_back({'P', peg, ring, pegHeight(peg)});
    }
    void ringLifted(int peg, int ring) override {
        hooks.push_back({'L', peg, ring, pegHeight(peg)});
    }
};
