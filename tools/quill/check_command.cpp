#include "check_command.h"

namespace {

constexpr char kHelp[] =
    "usage: quill check [GAME_DIR]\n"
    "\n"
    "Reads a whole game folder (default: the current directory) as the game will and\n"
    "reports what would go wrong in play, as file:line: error|warning: message.\n"
    "Errors are faults the player would meet (a message in the text window, a script\n"
    "that stops, a missing file that ends the game); warnings are things that are\n"
    "probably mistakes but pass quietly. The exit status is 1 when there are errors.\n";

}  // namespace

int CheckCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
  }
  err << "quill check: not available in this build yet\n";
  return 1;
}
