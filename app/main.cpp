// The console game: the dialogue on the process's standard streams.
#include <iostream>

#include "app/command_loop.hpp"
#include "app/standard_console.hpp"

int main() {
    StandardConsole standard;
    return runGame(std::cin, standard.console());
}
