#include "display/screen.hpp"

#include <ostream>

#include "tower/fatal.hpp"

namespace towers {

Screen::Screen(int rowTotal, const Console& target)
    : console(target), rows(static_cast<std::size_t>(rowTotal)) {
    clear();
}

void Screen::clear() {
    for (Row& r : rows) {
        r.fill(' ');
        r.back() = '\0';
    }
}

void Screen::gotoXY(int newX, int newY) {
    if (newX < 0 || newX >= width || newY < 0 || static_cast<std::size_t>(newY) >= rows.size()) {
        fatal(console.err, 1, "illegal argument: gotoXY(", newX, ",", newY, ")\n");
    }
    x = newX;
    y = newY;
}

void Screen::store(char c) {
    // Column 79 is a valid cursor position (a store into 78 leaves it there)
    // but holds the terminator, so nothing may be stored into it.
    if (x < 0 || x > lastColumn) fatal(console.err, 1, "out of bound: x==", x, '\n');
    rows[y][x] = c;
    ++x;
}

Screen& Screen::putString(const char* s) {
    for (; *s != '\0'; ++s) store(*s);
    return *this;
}

Screen& Screen::putDigit(int value) {
    store(static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10)));
    return *this;
}

void Screen::show() const {
    console.clear(console.out);
    for (const Row& r : rows) {
        console.out.write(r.data(), printedWidth);
        console.out << std::endl;
    }
}

}  // namespace towers
