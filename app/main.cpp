// The console game: the dialogue on the standard streams.
#include <iostream>

#include "app/command_loop.hpp"

int main() { return runGame(std::cin, std::cout); }
