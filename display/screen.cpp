#include "display/screen.hpp"

#include <cstdlib>
#include <iostream>
#include <ostream>

#include "display/console.hpp"

Screen::Screen(int rows) : rowTotal(rows), rows(static_cast<std::size_t>(rows)) { clear(); }

void Screen::clear() {
    for (Row& r : rows) {
        r.fill(' ');
        r.back() = '\0';
    }
}

void Screen::gotoXY(int newX, int newY) {
    if (newX < 0 || newX >= width || newY < 0 || newY >= rowTotal) {
        std::cerr << "illegal argument: gotoXY(" << newX << "," << newY << ")\n";
        std::exit(1);
    }
    x = newX;
    y = newY;
}

void Screen::store(char c) {
    // Column 79 is a valid cursor position (a store into 78 leaves it there)
    // but holds the terminator, so nothing may be stored into it.
    if (x < 0 || x > lastColumn) {
        std::cerr << "out of bound: x==" << x << std::endl;
        std::exit(1);
    }
    rows[y][x] = c;
    ++x;
}

Screen& Screen::putString(const char* s) {
    for (; *s != '\0'; ++s) store(*s);
    return *this;
}

Screen& Screen::putDigit(int value) {
    store(static_cast<char>(value < 10 ? '0' + value : value + 55));
    return *this;
}

void Screen::show(std::ostream& out) const {
    clearConsole(out);
    for (const Row& r : rows) {
        out.write(r.data(), width - 1);
        out << std::endl;
    }
}
