// The console game: the dialogue on the process's standard streams.
#include <iostream>

#include "app/command_loop.hpp"
#include "app/standard_console.hpp"

int main() {
    towers::StandardConsole standard;
    if (towers::runGame(std::cin, standard.console()) == 0) return 0;
    // The dialogue stops only for output it could not write; say why, once,
    // as the standard command-line tools do.
    std::cerr << "towers: write error: " << standard.writeError() << '\n';
    return 1;
}
