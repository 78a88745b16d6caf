// Feeds arbitrary bytes to the whole dialogue as its input, on streams of its
// own. Every run must end normally with status 0, and a second run on the
// same bytes must write the same bytes; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "app/command_loop.hpp"

namespace towers {
namespace {

// Keeps a digest of everything written, write by write, instead of the bytes
// themselves: a 12-ring Auto costs no memory, and the hashing itself runs in
// the standard library, outside the coverage instrumentation.
class DigestBuffer : public std::streambuf {
public:
    [[nodiscard]] std::uint64_t digest() const { return hash; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char one = traits_type::to_char_type(c);
            add(std::string_view(&one, 1));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        add(std::string_view(s, static_cast<std::size_t>(n)));
        return n;
    }

private:
    void add(std::string_view bytes) {
        hash = (hash ^ std::hash<std::string_view>{}(bytes)) * 0x100000001b3U;
    }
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
}  // namespace towers

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const towers::Outcome first = towers::play(data, size);
    if (first.status != 0) __builtin_trap();
    if (towers::play(data, size) != first) __builtin_trap();
    return 0;
}
