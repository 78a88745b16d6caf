// An output sink that accepts and forgets everything.
#pragma once

#include <streambuf>

namespace towers {

// Output costs next to nothing but still runs through the real formatting
// and flushing code of the stream on top.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char* /*s*/, std::streamsize n) override { return n; }
};

}  // namespace towers
