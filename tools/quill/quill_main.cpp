/*
 * Hands the program's arguments and the standard streams to QuillCli and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "host/program_arguments.h"
#include "quill_cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = programArguments(argc, argv);
  return QuillCli().run(args, std::cout, std::cerr);
}
