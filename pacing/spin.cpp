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
    // between, so there the step is read from memory in every iteration and
    // the loop is not unrolled: each engine then runs every iteration, about
    // as fast as native code does.
    const volatile std::uint32_t& step = unknownStep;
#else
    const std::uint32_t step = unknownStep;
#endif
    std::uint32_t sum = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
#if defined(__wasm__)
#pragma clang loop unroll(disable)
#endif
            for (int k = 1; k <= count; ++k) {
                sum += step;
                keep(sum);
            }
        }
    }
    volatile std::uint32_t total = sum;
    static_cast<void>(total);
}

}  // namespace towers
