#include "display/pause.hpp"

#include <cstdint>

void pause(int count) {
    std::uint32_t spin = 0;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            for (int k = 1; k <= count; ++k) {
                ++spin;
#if defined(__GNUC__)
                // An empty asm that claims to change `spin` costs nothing at run
                // time but keeps the optimizer from folding or shortening the loop.
                asm volatile("" : "+r"(spin));
#endif
            }
        }
    }
#if !defined(__GNUC__)
    // Without GNU asm, publishing the result is the best guard left.
    static volatile std::uint32_t sink;
    sink = spin;
#endif
}
