// The console of the running process: its standard streams.
#pragma once

#include <ostream>
#include <streambuf>

#include "display/console.hpp"

// Standard output as the game's output stream, through the C library's
// stdout. A write that fails (a closed stream, a full disk, a pipe whose
// reader left) ends the process at once with status 1 and one line on
// standard error, "towers: write error: " and the system's reason, as the
// standard command-line tools do.
class StandardOutputBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
};

// While it lives, standard input and standard error are tied to its output
// stream, so that every prompt is out before a read and every message comes
// after what was written before it.
class StandardConsole {
public:
    StandardConsole();
    // Flushes what is left (a failure still ends with status 1) and unties.
    ~StandardConsole();
    StandardConsole(const StandardConsole&) = delete;
    StandardConsole& operator=(const StandardConsole&) = delete;

    [[nodiscard]] Console console() { return {out, errors, clear}; }

private:
    StandardOutputBuffer buffer;
    std::ostream out{&buffer};
    std::ostream& errors;
    ClearConsole clear;
};
