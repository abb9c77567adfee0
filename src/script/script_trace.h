#pragma once

#include <set>
#include <string>
#include <string_view>

class Game;

// Tells the game maker, on standard error, what the scripts do. With `enabled` (the
// --trace option) one line per script run, per command and per flag set or removed; and
// always, every fault in a script that the player is shown in the text window. Each line
// names the script file and the line the script has reached: "file:line: what".
class ScriptTrace {
 public:
  explicit ScriptTrace(Game& game);

  // A run's section, chosen by its header list: `headerList` says which of its flags were
  // set ("NONE set, MetKing not set").
  void scriptRun(std::string_view path, int line, std::string_view section,
                 std::string_view headerList);
  // A run that ends quietly: before its section (no header, no section), or in it.
  void runEnded(std::string_view path, int line, std::string_view why);
  // A command about to run; a block command tells its condition instead, once read.
  void command(std::string_view name);
  // Whether a block command's condition held: "what: state, so the block runs".
  void condition(std::string_view what, std::string_view state, bool held);
  void flag(std::string_view name, bool set, bool changed);
  // A flag the command line set before the start script.
  void flagFromCommandLine(std::string_view name);
  // A message about a script's fault, as the player sees it (the line breaks as spaces).
  void fault(std::string_view message);
  // A message for the game maker alone, about something a script asked for that the game
  // cannot do as asked. Each place in a script tells it once, so that a script run on
  // every pass does not repeat it (outside any script, each message once). After a
  // thousand such messages the rest are not shown.
  void tell(std::string_view message);

  bool enabled = false;

 private:
  static constexpr std::size_t kMostPlaces = 1000;

  void write(std::string_view path, int line, std::string_view text);

  Game& game_;
  std::set<std::string> told_;
};
