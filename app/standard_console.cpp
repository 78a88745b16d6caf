#include "app/standard_console.hpp"

#include <cstdio>
#include <ostream>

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

}  // namespace

ClearConsole standardOutputClear() { return isConsole() ? blankConsole : leaveConsole; }
