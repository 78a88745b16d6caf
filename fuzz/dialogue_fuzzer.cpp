// Feeds arbitrary bytes to the whole dialogue as its input, on streams of its
// own. Every run must end normally with status 0, and a second run on the
// same bytes must write the same bytes; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "app/command_loop.hpp"

namespace {

// Keeps a digest of everything written instead of the bytes themselves, so
// a 12-ring Auto costs no memory.
class DigestBuffer : public std::streambuf {
public:
    [[nodiscard]] std::uint64_t digest() const { return hash; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) add(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) add(s[i]);
        return n;
    }

private:
    // FNV-1a, 64 bits.
    void add(char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U; }
    std::uint64_t hash = 0xcbf29ce484222325U;
};

struct Outcome {
    int status;
    std::uint64_t out;
    std::uint64_t err;
    bool operator==(const Outcome&) const = default;
};

// The input is read straight from the fuzzer's bytes, without a copy.
class InputBuffer : public std::streambuf {
public:
    InputBuffer(const std::uint8_t* data, std::size_t size) {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }
};

Outcome play(const std::uint8_t* data, std::size_t size) {
    InputBuffer inputBuffer(data, size);
    DigestBuffer outBuffer;
    DigestBuffer errBuffer;
    std::istream in(&inputBuffer);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    in.tie(&out);
    const int status = runGame(in, {out, err});
    return {status, outBuffer.digest(), errBuffer.digest()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Outcome first = play(data, size);
    if (first.status != 0) __builtin_trap();
    if (!(play(data, size) == first)) __builtin_trap();
    return 0;
}
