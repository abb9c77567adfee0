#pragma once

#include <cstdint>
#include <string_view>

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
// nesting is bounded far above what real scripts use. Where a bound is met the innermost
// run fails, the player is told once with the file's name, and play goes on.
class ScriptRunner {
 public:
  // Scripts started inside scripts, the outermost one counted: real content stays below
  // ten (a talk that crosses a counter, warps, and whose new map's persons run their
  // automatic scripts during a "Move").
  static constexpr int kMaxScriptDepth = 32;
  // Blocks open at one time, counted over all the scripts running one inside another:
  // real scripts nest a handful.
  static constexpr int kMaxBlockDepth = 256;
  // Files stopped for running away are not started again for the rest of the game, so a
  // person whose automatic script re-enters itself costs one stop, not one per frame.
  static constexpr int kMaxStoppedFiles = 16;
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
  std::string_view currentPath() const { return runs_[scriptDepth_].path; }
  int currentLine() const;

  // The label of the section to run, chosen by the last header list that chose one.
  char entryLabel[kLabelSize] = {};

 private:
  class RunScope;
  class BlockScope;

  // A run in progress: its file, and how many blocks it has open.
  struct ActiveRun {
    std::string_view path;
    const GameFile* file = nullptr;
    int blocks = 0;
  };

  bool isStopped(std::string_view path) const;
  // The file to blame when a bound is met: the one that recurs most in the runs now in
  // progress (with `attempt`, the run refused), or the one with most blocks open; the
  // innermost of equals. Persons whose scripts merely run during a runaway's redraws are
  // so not blamed for it.
  std::string_view mostRepeated(std::string_view attempt) const;
  std::string_view mostBlocks() const;
  // A bound was met: tell the player about `path` once and keep it from running again.
  ScriptStatus runaway(std::string_view path);
  // Opens the file unless `opened` is given.
  ScriptStatus runFile(std::string_view path, GameFile* opened);
  ScriptStatus runSections(GameFile& file, std::string_view path);
  void showUnableToExecute(std::string_view name);

  Game& game_;
  // runs_[1] to runs_[scriptDepth_] are the runs in progress, the innermost last;
  // runs_[0] holds the blocks run outside any script.
  ActiveRun runs_[kMaxScriptDepth + 1];
  int scriptDepth_ = 0;
  int blockDepth_ = 0;
  // Set when the innermost run must end at once; each run keeps its own.
  bool stopRun_ = false;
  // Set when no more files can be remembered as stopped: then every run in progress ends,
  // up to the outermost, which bounds the work of whatever runs away next.
  bool stopAll_ = false;
  char stoppedFiles_[kMaxStoppedFiles][kPathSize] = {};
  int stoppedCount_ = 0;
  bool reportedTableFull_ = false;
};
