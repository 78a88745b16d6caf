#include "pacing/pause.hpp"

#include <cstdint>

namespace towers {

namespace {

// Tells the optimizer that `spin` may have changed, so it can neither fold
// the loop nor shorten it. With GNU asm this costs nothing at run time.
inline void keep(std::uint32_t& spin) {
#if defined(__GNUC__)
    asm volatile("" : "+r"(spin));
#else
    spin = *static_cast<volatile std::uint32_t*>(&spin);
#endif
}

}  // namespace

void pause(int count) {
    // In WebAssembly the asm above is nothing, and the engine that compiles
    // the module optimizes again: a step it cannot know and a total it must
    // deliver keep it from adding several steps at once or dropping the sum.
    const volatile std::uint32_t unknownStep = 1;
    const std::uint32_t step = unknownStep;
    std::uint32_t spin = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            for (int k = 1; k <= count; ++k) {
                spin += step;
                keep(spin);
            }
        }
    }
    volatile std::uint32_t total = spin;
    static_cast<void>(total);
}

}  // namespace towers
