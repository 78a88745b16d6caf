// An output buffer that behaves like a console behind a buffered stream:
// what is written stays pending until the stream is flushed, and only then
// is it shown.
#pragma once

#include <streambuf>
#include <string>

namespace towers {

class ShownOutput : public std::streambuf {
public:
    // Everything flushed so far, as the player sees it.
    [[nodiscard]] const std::string& shown() const { return flushedText; }
    // Written since the last flush, not yet on the screen.
    [[nodiscard]] const std::string& pending() const { return unflushed; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            unflushed += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        unflushed.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override {
        flushedText += unflushed;
        unflushed.clear();
        return 0;
    }

private:
    std::string flushedText;
    std::string unflushed;
};

}  // namespace towers
