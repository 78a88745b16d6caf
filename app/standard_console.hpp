// The console of the running process: its standard streams.
#pragma once

#include <ostream>
#include <streambuf>

#include "display/console.hpp"

namespace towers {

// Standard output as the game's output stream, through the C library's
// stdout. A write or flush that fails (a closed stream, a full disk, a pipe
// whose reader left) fails the stream on top, as any stream reports an
// error, and keeps the system's reason for the program to tell.
class StandardOutputBuffer : public std::streambuf {
public:
    // The errno of the first failure; 0 while every write went through.
    [[nodiscard]] int error() const { return firstError; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Whether the stdio call succeeded; keeps the reason of the first that did not.
    bool succeeded(bool ok);

    int firstError = 0;
};

// While it lives, standard input and standard error are tied to its output
// stream, so that every message comes after what was written before it.
class StandardConsole {
public:
    StandardConsole();
    // Flushes what is left and unties.
    ~StandardConsole();
    StandardConsole(const StandardConsole&) = delete;
    StandardConsole& operator=(const StandardConsole&) = delete;

    // Its streams, with `report` to hear what the game did.
    [[nodiscard]] Console console(Reporter& report) { return {out, errors, report, clear}; }

    // Why standard output could not be written ("Broken pipe"), or an empty
    // string while it could.
    [[nodiscard]] const char* writeError() const;

private:
    StandardOutputBuffer buffer;
    std::ostream out{&buffer};
    std::ostream& errors;
    ClearConsole clear;
};

}  // namespace towers
