// Feeds arbitrary bytes to the whole dialogue as its standard input. Every
// run must end normally with status 0; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "app/command_loop.hpp"
#include "support/null_buffer.hpp"

namespace {

NullBuffer nullBuffer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The illegal-move message goes to std::cerr and the bell to C's stdout.
    std::cerr.rdbuf(&nullBuffer);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostream out(&nullBuffer);
    in.tie(&out);
    if (runGame(in, out) != 0) __builtin_trap();
    return 0;
}
