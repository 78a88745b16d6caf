#include "app/standard_console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)

// Fills the whole buffer with blanks through the console itself and homes the
// cursor, as the system's own "cls" does.
void blankConsole(std::ostream& out) {
    out.flush();
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return;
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

// Standard error is written directly: it is tied to the output that failed.
[[noreturn]] void writeFailed(int error) {
    std::fputs("towers: write error: ", stderr);
    std::fputs(std::strerror(error), stderr);
    std::fputs("\n", stderr);
    std::_Exit(1);
}

// A failing stdio call leaves the reason in errno.
void check(bool ok) {
    if (!ok) writeFailed(errno != 0 ? errno : EIO);
}

}  // namespace

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    check(std::fputc(traits_type::to_char_type(c), stdout) != EOF);
    return c;
}

std::streamsize StandardOutputBuffer::xsputn(const char* s, std::streamsize n) {
    errno = 0;
    check(std::fwrite(s, 1, static_cast<std::size_t>(n), stdout) == static_cast<std::size_t>(n));
    return n;
}

int StandardOutputBuffer::sync() {
    errno = 0;
    check(std::fflush(stdout) == 0);
    return 0;
}

StandardConsole::StandardConsole()
    : errors(std::cerr), clear(isConsole() ? blankConsole : leaveConsole) {
    std::cin.tie(&out);
    std::cerr.tie(&out);
}

StandardConsole::~StandardConsole() {
    out.flush();
    std::cin.tie(nullptr);
    std::cerr.tie(nullptr);
}
