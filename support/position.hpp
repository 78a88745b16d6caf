// A bare tower set up ring by ring, recording what its hooks see.
#pragma once

#include <iostream>
#include <vector>

#include "tower/tower.hpp"

namespace towers {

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
    // stack is in order. The filling itself is not recorded. Messages go to
    // `errors`; death tests leave it at std::cerr, where they look.
    explicit Position(const std::vector<int>& pegs, std::ostream& errors = std::cerr)
        : Tower(errors) {
        ringTotal = static_cast<int>(pegs.size());
        clearPegs();
        for (int ring = ringTotal; ring >= 1; --ring) placeRing(pegs[ring - 1], ring);
        hooks.clear();
    }

    using Tower::clearPegs;
    using Tower::placeRing;

    std::vector<HookCall> hooks;

private:
    void ringPlaced(int peg, int ring) override {
        hooks.push_back({'P', peg, ring, pegHeight(peg)});
    }
    void ringLifted(int peg, int ring) override {
        hooks.push_back({'L', peg, ring, pegHeight(peg)});
    }
};

}  // namespace towers
