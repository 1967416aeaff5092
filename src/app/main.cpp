/*
 * Passes the program's arguments and the standard streams to RunCommandLine and returns its exit
 * code.
 */
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) {
    return kelwise::RunCommandLine(kelwise::ArgumentsOf(argc, argv), std::cout, std::cerr);
}
