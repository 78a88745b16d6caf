#include "pacing/spin.hpp"

#include <cstdint>

namespace towers {

namespace {

// Tells the optimizer that `sum` may have changed, so it can neither fold
// the loop nor shorten it. With GNU asm this costs nothing at run time.
inline void keep(std::uint32_t& sum) {
#if defined(__GNUC__)
    asm volatile("" : "+r"(sum));
#else
    sum = *static_cast<volatile std::uint32_t*>(&sum);
#endif
}

}  // namespace

void spin(int count) {
    // A step the optimizer cannot know and a total it must deliver keep it
    // from adding several steps at once or dropping the sum.
    const volatile std::uint32_t unknownStep = 1;
#if defined(__wasm__)
    // In WebAssembly the asm above is nothing, and the engine that runs the
    // module compiles it again. JavaScriptCore adds up several iterations of
    // a step it has seen once, or read several times with nothing written
    // between, so there each step is read from memory as it is added, and
    // the loop is not unrolled. Its code for a loop of one such step ran at
    // one iteration a cycle in some pages and at two in others, by where the
    // code landed; two steps an iteration, read from two places and added one
    // after the other, take two cycles wherever it lands. Each engine then
    // runs every step, about as fast as native code does.
    const volatile std::uint32_t otherStep = 1;
    const volatile std::uint32_t& step = unknownStep;
#else
    const std::uint32_t step = unknownStep;
#endif
    std::uint32_t sum = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
#if defined(__wasm__)
            int k = 1;
#pragma clang loop unroll(disable)
            for (; k < count; k += 2) {
                sum += step;
                sum += otherStep;
                keep(sum);
            }
            if (k == count) sum += step;
#else
            for (int k = 1; k <= count; ++k) {
                sum += step;
                keep(sum);
            }
#endif
        }
    }
    volatile std::uint32_t total = sum;
    static_cast<void>(total);
}

}  // namespace towers
