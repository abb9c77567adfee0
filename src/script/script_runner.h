#pragma once

#include <cstdint>
#include <string_view>

#include "script/nesting_guard.h"
#include "script/script_status.h"

class Game;
class GameFile;

// Runs one event script file: the header list chooses a section by the story flags, and
// the section's commands go one by one to ScriptCommands until its "end".
//
// Scripts nest: a block runs inside its command, and a command may start another script
// (a talk, a warp's start script, the automatic scripts of a redraw) while this one is
// open. Content can make that endless (an automatic script that says "Move" re-enters
// itself through the redraw; two maps whose start scripts warp to each other), so the
// nesting is bounded far above what real scripts use (NestingGuard keeps the count).
// Where a bound is met the innermost run fails, the player is told once with the file's
// name, and play goes on.
class ScriptRunner {
 public:
  static constexpr int kPathSize = 128;
  static constexpr int kLabelSize = 30;

  explicit ScriptRunner(Game& game);

  ScriptStatus runScript(std::string_view path);
  // The same for a script the caller has opened already (`path` names it in messages).
  ScriptStatus runOpenScript(std::string_view path, GameFile& file);
  // Runs the commands of a block up to and including its "end".
  ScriptStatus runBlock(GameFile& file);

  // The innermost script now running and the line it has reached (empty and 0 outside
  // any script), for the messages that tell the game maker where something happened.
  std::string_view currentPath() const { return guard_.currentPath(); }
  int currentLine() const;

  // The label of the section to run, chosen by the last header list that chose one.
  char entryLabel[kLabelSize] = {};

 private:
  // A bound was met: tell the player about `path` once and keep it from running again.
  ScriptStatus runaway(std::string_view path);
  // Opens the file unless `opened` is given.
  ScriptStatus runFile(std::string_view path, GameFile* opened);
  ScriptStatus runSections(GameFile& file, std::string_view path);
  void showUnableToExecute(std::string_view name);

  Game& game_;
  NestingGuard guard_;
  bool reportedTableFull_ = false;
};
