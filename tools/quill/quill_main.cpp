/*
 * Hands the arguments after the program name to QuillCli and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "quill_cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return QuillCli().run(args, std::cout, std::cerr);
}
