#include "script/script_runner.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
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

// One run of a script: counts it, and gives the enclosing run its stop mark back however
// the run ends (a failure, or the program ending from inside a command).
class ScriptRunner::RunScope {
 public:
  RunScope(ScriptRunner& runner, std::string_view path)
      : runner_(runner), outerStop_(runner.stopRun_) {
    ++runner_.scriptDepth_;
    runner_.runs_[runner_.scriptDepth_] = ActiveRun{path, 0};
    runner_.stopRun_ = false;
  }
  ~RunScope() {
    runner_.runs_[runner_.scriptDepth_] = ActiveRun{};
    --runner_.scriptDepth_;
    runner_.stopRun_ = outerStop_;
    if (runner_.scriptDepth_ == 0 && runner_.blockDepth_ == 0) runner_.stopAll_ = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  ScriptRunner& runner_;
  bool outerStop_;
};

// One open block of the innermost run.
class ScriptRunner::BlockScope {
 public:
  explicit BlockScope(ScriptRunner& runner) : runner_(runner), run_(runner.scriptDepth_) {
    ++runner_.blockDepth_;
    ++runner_.runs_[run_].blocks;
  }
  ~BlockScope() {
    --runner_.runs_[run_].blocks;
    --runner_.blockDepth_;
    if (runner_.scriptDepth_ == 0 && runner_.blockDepth_ == 0) runner_.stopAll_ = false;
  }
  BlockScope(const BlockScope&) = delete;
  BlockScope& operator=(const BlockScope&) = delete;

 private:
  ScriptRunner& runner_;
  int run_;
};

ScriptRunner::ScriptRunner(Game& game) : game_(game) {}

int ScriptRunner::currentLine() const {
  const GameFile* file = runs_[scriptDepth_].file;
  return file ? file->tokenLine() : 0;
}

bool ScriptRunner::isStopped(std::string_view path) const {
  for (int i = 0; i < stoppedCount_; ++i) {
    if (equalsNoCase(fieldText(stoppedFiles_[i], kPathSize), path)) return true;
  }
  return false;
}

std::string_view ScriptRunner::mostRepeated(std::string_view attempt) const {
  auto count = [this, attempt](std::string_view path) {
    int n = equalsNoCase(attempt, path) ? 1 : 0;
    for (int i = 1; i <= scriptDepth_; ++i) n += equalsNoCase(runs_[i].path, path) ? 1 : 0;
    return n;
  };
  std::string_view best = attempt;
  int bestCount = count(attempt);
  for (int i = scriptDepth_; i >= 1; --i) {
    int n = count(runs_[i].path);
    if (n > bestCount) {
      best = runs_[i].path;
      bestCount = n;
    }
  }
  return best;
}

std::string_view ScriptRunner::mostBlocks() const {
  int best = scriptDepth_;
  for (int i = scriptDepth_ - 1; i >= 0; --i) {
    if (runs_[i].blocks > runs_[best].blocks) best = i;
  }
  return runs_[best].path;
}

ScriptStatus ScriptRunner::runaway(std::string_view path) {
  if (isStopped(path)) return ScriptStatus::Failed;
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
  game_.scriptTrace.fault(message);
  game_.textWindow.showMessage(message);
  return ScriptStatus::Failed;
}

void ScriptRunner::showUnableToExecute(std::string_view name) {
  char message[kShownNameMax + 64];
  std::snprintf(message, sizeof message, "Unable to execute: %.*s`Error in script file.",
                shownLength(name), name.data());
  game_.scriptTrace.fault(message);
  game_.textWindow.showMessage(message);
}

ScriptStatus ScriptRunner::runScript(std::string_view path) { return runFile(path, nullptr); }

ScriptStatus ScriptRunner::runOpenScript(std::string_view path, GameFile& file) {
  return runFile(path, &file);
}

ScriptStatus ScriptRunner::runFile(std::string_view path, GameFile* opened) {
  if (stopAll_ || isStopped(path)) return ScriptStatus::Failed;
  if (scriptDepth_ >= kMaxScriptDepth) return runaway(mostRepeated(path));
  RunScope scope(*this, path);
  GameFile own;
  GameFile& file = opened != nullptr ? *opened : own;
  if (opened == nullptr && !file.open(game_.host, path, GameFile::Mode::Text))
    return ScriptStatus::Failed;
  runs_[scriptDepth_].file = &file;
  return runSections(file, path);
}

ScriptStatus ScriptRunner::runSections(GameFile& file, std::string_view path) {
  ScriptTrace& trace = game_.scriptTrace;
  auto quietEnd = [&](const char* why) {
    trace.runEnded(path, file.tokenLine(), why);
    return ScriptStatus::Failed;
  };
  Token token = readToken(file);
  if (!equalsNoCase(token.view(), "!Brightquill")) {
    return quietEnd("the first token is not !Brightquill");
  }
  do {
    token = readToken(file);
    if (token.empty()) return quietEnd("no HeaderList");
  } while (!equalsNoCase(token.view(), "HeaderList"));

  // The last listed flag that is set chooses the section; with none set the label of the
  // previous run stays.
  for (;;) {
    token = readToken(file);
    if (token.empty()) return quietEnd("the HeaderList has no end");
    if (equalsNoCase(token.view(), "end")) break;
    if (equalsNoCase(token.view(), "FlagNeeded")) {
      token = readToken(file);
      if (game_.flagList.testFlag(token.view())) copyField(entryLabel, kLabelSize, token.view());
    }
  }

  // The first "FlagNeeded" with the label anywhere further on starts the section.
  for (;;) {
    token = readToken(file);
    if (token.empty()) {
      return trace.enabled ? quietEnd(("no section FlagNeeded " +
                                       std::string(fieldText(entryLabel, kLabelSize)))
                                          .c_str())
                           : ScriptStatus::Failed;
    }
    if (!equalsNoCase(token.view(), "FlagNeeded")) continue;
    token = readToken(file);
    if (token.empty()) return quietEnd("no section to run");
    // The label field holds 29 characters: a longer label is known by those, as flags are.
    std::string_view label = token.view().substr(0, kLabelSize - 1);
    if (equalsNoCase(label, fieldText(entryLabel, kLabelSize))) break;
  }
  trace.scriptRun(path, file.tokenLine(), fieldText(entryLabel, kLabelSize));

  for (;;) {
    token = readToken(file);
    if (token.empty()) return quietEnd("the section has no end");
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    trace.command(token.view());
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
    runaway(mostBlocks());
    stopRun_ = true;
    return ScriptStatus::Failed;
  }
  BlockScope scope(*this);
  for (;;) {
    Token token = readToken(file);
    if (token.empty()) return ScriptStatus::Failed;
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    game_.scriptTrace.command(token.view());
    ScriptStatus status = game_.scriptCommands.runCommand(token.view(), file);
    if (stopRun_ || stopAll_) return ScriptStatus::Failed;
    if (status == ScriptStatus::Failed) {
      showUnableToExecute(
          fieldText(game_.mapGlobals.mapScriptName, sizeof game_.mapGlobals.mapScriptName));
      return ScriptStatus::Failed;
    }
  }
}
