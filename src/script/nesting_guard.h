#pragma once

#include <string_view>

class GameFile;

// The bookkeeping that keeps nested scripts bounded: the runs in progress with the
// blocks each has open, and the files stopped for running away. The script runner asks
// it whether a run or a block may start, which file to blame when a bound is met, and
// whether the runs in progress must end; it tells the player itself.
class NestingGuard {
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

  // What stop() did with a file that ran away.
  enum class Stop {
    AlreadyStopped,  // it was stopped before: nothing to tell
    Remembered,      // it will not run again: tell the player once
    EndingAll,       // no more can be remembered: every run in progress ends now
  };

  // One run of a script, counted while it lasts; gives the enclosing run its stop mark
  // back however the run ends (a failure, or the program ending from inside a command).
  class RunScope {
   public:
    RunScope(NestingGuard& guard, std::string_view path);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

   private:
    NestingGuard& guard_;
    bool outerStop_;
  };

  // One open block of the innermost run.
  class BlockScope {
   public:
    explicit BlockScope(NestingGuard& guard);
    ~BlockScope();
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

   private:
    NestingGuard& guard_;
    int run_;
  };

  // Whether `path` must not start: it was stopped, or every run is ending.
  bool refuses(std::string_view path) const { return stopAll_ || isStopped(path); }
  bool scriptsFull() const { return scriptDepth_ >= kMaxScriptDepth; }
  bool blocksFull() const { return blockDepth_ >= kMaxBlockDepth; }
  // Whether the innermost run must end at once.
  bool ending() const { return stopRun_ || stopAll_; }
  void endInnermostRun() { stopRun_ = true; }

  // The file to blame when a bound is met: the one that recurs most in the runs now in
  // progress (with `attempt`, the run refused), or the one with most blocks open; the
  // innermost of equals. Persons whose scripts merely run during a runaway's redraws are
  // so not blamed for it.
  std::string_view mostRepeated(std::string_view attempt) const;
  std::string_view mostBlocks() const;
  // Keeps `path` from running again.
  Stop stop(std::string_view path);

  // The innermost run (empty outside any script) and its file, once open.
  std::string_view currentPath() const { return runs_[scriptDepth_].path; }
  const GameFile* currentFile() const { return runs_[scriptDepth_].file; }
  void setCurrentFile(const GameFile* file) { runs_[scriptDepth_].file = file; }

 private:
  // A run in progress: its file, and how many blocks it has open.
  struct ActiveRun {
    std::string_view path;
    const GameFile* file = nullptr;
    int blocks = 0;
  };

  bool isStopped(std::string_view path) const;
  // Once nothing is running, a new run may start again after an EndingAll.
  void settleWhenIdle();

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
};
