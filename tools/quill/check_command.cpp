/*
 * Runs the check subcommand: it takes one game folder from the arguments and then goes one of two
 * ways. A folder of sources is first built into a temporary folder through BuildCommand, whose
 * status becomes the result; another folder is read directly by GameChecker, which puts its
 * findings in a Diagnostics. There the findings go to err and the closing count to out. A wrong
 * command line leaves by a thrown UsageError, not by a return value.
 */
#include "check_command.h"

#include <filesystem>
#include <random>

#include "build_command.h"
#include "diagnostics.h"
#include "game_checker.h"
#include "game_facts.h"
#include "host/path_text.h"
#include "usage_error.h"

namespace {

constexpr char kHelp[] =
    "usage: quill check [GAME_DIR]\n"
    "\n"
    "Reads a whole game folder (default: the current directory) as the game will and\n"
    "reports what would go wrong in play, as file:line: error|warning: message.\n"
    "A folder of a game's sources (Tiled maps, PNG pictures, no data/*.raw) is checked\n"
    "as quill build makes it, each finding named by its source.\n"
    "Errors are faults the player would meet (a message in the text window, a script\n"
    "that stops, a missing file that ends the game); warnings are things that are\n"
    "probably mistakes but pass quietly. The exit status is 1 when there are errors,\n"
    "2 when the command line is wrong.\n";

// A new, empty folder under the system's temporary folder; empty when none can be made.
std::filesystem::path madeFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device device;
  // For a name already taken, create_directory returns false and the loop draws two new numbers. A
  // base folder that cannot be written to fails all 100 tries and ends in the empty path.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path folder =
        base / ("quill-check-" + std::to_string(device()) + "-" + std::to_string(device()));
    // Made here, not found: a folder that exists already is someone else's.
    if (std::filesystem::create_directory(folder, ec)) return folder;
  }
  return {};
}

}  // namespace

int CheckCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::filesystem::path folder = ".";
  int given = 0;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    // A lone "-" is one character long, so it passes as a folder name.
    if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill check: unknown option " + a);
    }
    folder = pathFromUtf8(a);
    ++given;
  }
  if (given > 1) throw UsageError(kHelp);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    err << utf8Of(folder) << ": error: not a game folder (no such directory)\n";
    return 1;
  }
  if (BuildCommand::looksLikeSources(folder)) {
    // The game reads what `quill build` makes of these: check that, named by its sources.
    err << utf8Of(folder)
        << ": note: a game's sources (Tiled maps, PNG pictures); checked as quill "
           "build makes them\n";
    std::filesystem::path made = madeFolder();
    if (made.empty()) {
      err << utf8Of(folder) << ": error: no room for a temporary game folder\n";
      return 1;
    }
    const int status = BuildCommand().make(folder, made, utf8Of(folder), false, out, err);
    // The status is kept until the folder is gone. A failure to remove it lands in ec and does not
    // change the result.
    std::filesystem::remove_all(made, ec);
    return status;
  }
  Diagnostics report;
  GameFacts facts(folder);
  GameChecker(facts, report).run();
  report.print(err);
  out << utf8Of(folder) << ": " << report.errorCount() << " error(s), " << report.warningCount()
      << " warning(s)\n";
  // Warnings do not count here: three warnings and no errors still return 0.
  return report.hasErrors() ? 1 : 0;
}
