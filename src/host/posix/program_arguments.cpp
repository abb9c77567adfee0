/*
 * Copies the arguments that follow the program's name, none when argc is 0.
 */
#include "host/program_arguments.h"

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}
