#include "script/script_runner.h"

#include <cstdio>
#include <cstring>

#include "frame/game.h"
#include "host/game_file.h"
#include "script/token_reader.h"

namespace {

// Paths and names go into messages cut to this many characters, so that every message
// fits its buffer whatever the caller passed.
constexpr int kShownNameMax = 200;

int shownLength(std::string_view text) {
  return text.size() < kShownNameMax ? static_cast<int>(text.size()) : kShownNameMax;
}

}  // namespace

// One run of a script: counts it, and gives the enclosing run its file and its stop mark
// back however the run ends (a failure, or the program ending from inside a command).
class ScriptRunner::RunScope {
 public:
  RunScope(ScriptRunner& runner, std::string_view path)
      : runner_(runner), outerPath_(runner.currentPath_), outerStop_(runner.stopRun_) {
    ++runner_.scriptDepth_;
    runner_.currentPath_ = path;
    runner_.stopRun_ = false;
  }
  ~RunScope() {
    --runner_.scriptDepth_;
    runner_.currentPath_ = outerPath_;
    runner_.stopRun_ = outerStop_;
    if (runner_.scriptDepth_ == 0 && runner_.blockDepth_ == 0) runner_.stopAll_ = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  ScriptRunner& runner_;
  std::string_view outerPath_;
  bool outerStop_;
};

namespace {

class BlockScope {
 public:
  BlockScope(int& depth, bool& stopAll, const int& scriptDepth)
      : depth_(depth), stopAll_(stopAll), scriptDepth_(scriptDepth) {
    ++depth_;
  }
  ~BlockScope() {
    --depth_;
    if (depth_ == 0 && scriptDepth_ == 0) stopAll_ = false;
  }
  BlockScope(const BlockScope&) = delete;
  BlockScope& operator=(const BlockScope&) = delete;

 private:
  int& depth_;
  bool& stopAll_;
  const int& scriptDepth_;
};

}  // namespace

ScriptRunner::ScriptRunner(Game& game) : game_(game) {}

bool ScriptRunner::isStopped(std::string_view path) const {
  for (int i = 0; i < stoppedCount_; ++i) {
    if (equalsNoCase(fieldText(stoppedFiles_[i], kPathSize), path)) return true;
  }
  return false;
}

ScriptStatus ScriptRunner::runaway(std::string_view path) {
  if (stoppedCount_ >= kMaxStoppedFiles || path.size() >= static_cast<std::size_t>(kPathSize)) {
    // Nothing more can be remembered: end everything now running, quietly (the player
    // has been told about the earlier ones), so that no further work piles up.
    if (!reportedTableFull_) {
      reportedTableFull_ = true;
      game_.host.writeErr(
          "Scripts keep nesting too deep; from now on every script then running is stopped.\n");
    }
    stopAll_ = true;
    return ScriptStatus::Failed;
  }
  copyField(stoppedFiles_[stoppedCount_++], kPathSize, path);
  char message[kShownNameMax + 64];
  std::snprintf(message, sizeof message, "Script nesting too deep!`%.*s", shownLength(path),
                path.data());
  game_.textWindow.showMessage(message);
  return ScriptStatus::Failed;
}

void ScriptRunner::showUnableToExecute(std::string_view name) {
  char message[kShownNameMax + 64];
  std::snprintf(message, sizeof message, "Unable to execute: %.*s`Error in script file.",
                shownLength(name), name.data());
  game_.textWindow.showMessage(message);
}

ScriptStatus ScriptRunner::runScript(std::string_view path) {
  if (stopAll_ || isStopped(path)) return ScriptStatus::Failed;
  if (scriptDepth_ >= kMaxScriptDepth) return runaway(path);
  RunScope scope(*this, path);
  GameFile file;
  if (!file.open(game_.host, path, GameFile::Mode::Text)) return ScriptStatus::Failed;
  return runSections(file, path);
}

ScriptStatus ScriptRunner::runSections(GameFile& file, std::string_view path) {
  Token token = readToken(file);
  if (!equalsNoCase(token.view(), "!Brightquill")) return ScriptStatus::Failed;
  do {
    token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
  } while (!equalsNoCase(token.view(), "HeaderList"));

  // The last listed flag that is set chooses the section; with none set the label of the
  // previous run stays.
  for (;;) {
    token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    if (equalsNoCase(token.view(), "end")) break;
    if (equalsNoCase(token.view(), "FlagNeeded")) {
      token = readToken(file);
      if (game_.flagList.testFlag(token.view())) copyField(entryLabel, kLabelSize, token.view());
    }
  }

  // The first "FlagNeeded" with the label anywhere further on starts the section.
  for (;;) {
    token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    if (!equalsNoCase(token.view(), "FlagNeeded")) continue;
    token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    // The label field holds 29 characters: a longer label is known by those, as flags are.
    std::string_view label = token.view().substr(0, kLabelSize - 1);
    if (equalsNoCase(label, fieldText(entryLabel, kLabelSize))) break;
  }

  for (;;) {
    token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    ScriptStatus status = game_.scriptCommands.runCommand(token.view(), file);
    if (stopRun_ || stopAll_) return ScriptStatus::Failed;
    if (status == ScriptStatus::Failed) {
      showUnableToExecute(path);
      return ScriptStatus::Failed;
    }
  }
}

ScriptStatus ScriptRunner::runBlock(GameFile& file) {
  if (stopRun_ || stopAll_) return ScriptStatus::Failed;
  if (blockDepth_ >= kMaxBlockDepth) {
    runaway(currentPath_);
    stopRun_ = true;
    return ScriptStatus::Failed;
  }
  BlockScope scope(blockDepth_, stopAll_, scriptDepth_);
  for (;;) {
    Token token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    ScriptStatus status = game_.scriptCommands.runCommand(token.view(), file);
    if (stopRun_ || stopAll_) return ScriptStatus::Failed;
    if (status == ScriptStatus::Failed) {
      showUnableToExecute(fieldText(game_.mapGlobals.mapScriptName,
                                    sizeof game_.mapGlobals.mapScriptName));
      return ScriptStatus::Failed;
    }
  }
}
