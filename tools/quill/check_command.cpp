#include "check_command.h"

#include <filesystem>

#include "diagnostics.h"
#include "game_checker.h"
#include "game_facts.h"
#include "usage_error.h"

namespace {

constexpr char kHelp[] =
    "usage: quill check [GAME_DIR]\n"
    "\n"
    "Reads a whole game folder (default: the current directory) as the game will and\n"
    "reports what would go wrong in play, as file:line: error|warning: message.\n"
    "Errors are faults the player would meet (a message in the text window, a script\n"
    "that stops, a missing file that ends the game); warnings are things that are\n"
    "probably mistakes but pass quietly. The exit status is 1 when there are errors,\n"
    "2 when the command line is wrong.\n";

}  // namespace

int CheckCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string folder = ".";
  int given = 0;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill check: unknown option " + a);
    }
    folder = a;
    ++given;
  }
  if (given > 1) throw UsageError(kHelp);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    err << folder << ": error: not a game folder (no such directory)\n";
    return 1;
  }
  Diagnostics report;
  GameFacts facts(folder);
  GameChecker(facts, report).run();
  report.print(err);
  out << folder << ": " << report.errorCount() << " error(s), " << report.warningCount()
      << " warning(s)\n";
  return report.hasErrors() ? 1 : 0;
}
