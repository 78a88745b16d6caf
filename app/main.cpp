// The console game: the dialogue on the process's standard streams.
#include <iostream>

#include "app/command_loop.hpp"
#include "app/standard_console.hpp"

int main() { return runGame(std::cin, {std::cout, std::cerr, standardOutputClear()}); }
