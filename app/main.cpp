// The console game: the dialogue on the process's standard streams, telling
// the program's host what it did.
#include <iostream>

#include "app/command_loop.hpp"
#include "app/host_reporter.hpp"
#include "app/standard_console.hpp"

int main() {
    towers::StandardConsole standard;
    towers::HostReporter host;
    if (towers::runGame(std::cin, standard.console(host)) == 0) return 0;
    // The dialogue stops only for output it could not write; say why, once,
    // as the standard command-line tools do.
    std::cerr << "towers: write error: " << standard.writeError() << '\n';
    return 1;
}
