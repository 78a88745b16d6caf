/*
 * Sends the game's output to the C library's stdout, keeps the errno of the first write or flush
 * that fails so main can name it, and picks how to blank the screen: console calls on Windows, an
 * escape sequence elsewhere, nothing when stdout is no terminal. The constructor ties standard
 * input and error to that stream, and the destructor flushes and unties them.
 */
#include "app/standard_console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace towers {

namespace {

#if defined(_WIN32)

// Fills the whole buffer with blanks through the console itself and homes the
// cursor, as the system's own "cls" does.
void blankConsole(std::ostream& out) {
    out.flush();
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return;
    // The whole buffer, not just the window: 80 columns by 300 rows gives 24,000 cells.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(console, ' ', cells, home, &written);
    FillConsoleOutputAttribute(console, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(console, home);
}

bool isConsole() { return _isatty(_fileno(stdout)) != 0; }

#else

// Cursor home, then erase the whole display.
void blankConsole(std::ostream& out) { out << "\x1b[H\x1b[2J"; }

bool isConsole() { return isatty(STDOUT_FILENO) != 0; }

#endif

}  // namespace

bool StandardOutputBuffer::succeeded(bool ok) {
    // Only the first failure is kept; one that left errno at 0 is recorded as EIO, so error() is
    // never 0 after a failure.
    if (!ok && firstError == 0) firstError = errno != 0 ? errno : EIO;
    return ok;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // Cleared first so that an errno left by an earlier call is not taken as this write's reason.
    errno = 0;
    const bool written = std::fputc(traits_type::to_char_type(c), stdout) != EOF;
    return succeeded(written) ? c : traits_type::eof();
}

std::streamsize StandardOutputBuffer::xsputn(const char* s, std::streamsize n) {
    errno = 0;
    const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), stdout);
    // A short count is returned as it is, and the ostream counts that as a failed write.
    static_cast<void>(succeeded(written == static_cast<std::size_t>(n)));
    return static_cast<std::streamsize>(written);
}

int StandardOutputBuffer::sync() {
    errno = 0;
    return succeeded(std::fflush(stdout) == 0) ? 0 : -1;
}

StandardConsole::StandardConsole()
    : errors(std::cerr), clear(isConsole() ? blankConsole : leaveConsole) {
    std::cin.tie(&out);
    std::cerr.tie(&out);
}

StandardConsole::~StandardConsole() {
    // Flushed here because the ties that flushed it before each read are removed next.
    out.flush();
    std::cin.tie(nullptr);
    std::cerr.tie(nullptr);
}

const char* StandardConsole::writeError() const {
    return buffer.error() == 0 ? "" : std::strerror(buffer.error());
}

}  // namespace towers
