#include "script/script_runner.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "script/token_reader.h"

namespace {

// Paths and names go into messages cut to this many characters, so that every message
// fits its buffer whatever the caller passed.
constexpr int kShownNameMax = 200;

int shownLength(std::string_view text) {
  return text.size() < kShownNameMax ? static_cast<int>(text.size()) : kShownNameMax;
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game) : game_(game) {}

int ScriptRunner::currentLine() const {
  const GameFile* file = guard_.currentFile();
  // Gives 0 outside any script and while a run's file is not yet open.
  return file ? file->tokenLine() : 0;
}

ScriptStatus ScriptRunner::runaway(std::string_view path) {
  // Only a file stopped for the first time brings a message to the player. The result is Failed in
  // each case, so a caller can return it directly.
  switch (guard_.stop(path)) {
    case NestingGuard::Stop::AlreadyStopped: break;
    case NestingGuard::Stop::EndingAll:
      // Nothing more can be remembered: everything now running ends, quietly (the player
      // has been told about the earlier ones), so that no further work piles up.
      if (!reportedTableFull_) {
        reportedTableFull_ = true;
        game_.host.writeErr(
            "Scripts keep nesting too deep; from now on every script then running is "
            "stopped.\n");
      }
      break;
    case NestingGuard::Stop::Remembered: {
      char message[kShownNameMax + 64];
      std::snprintf(message, sizeof message, "Script nesting too deep!`%.*s", shownLength(path),
                    path.data());
      game_.scriptTrace.fault(message);
      game_.textWindow.showMessage(message);
      break;
    }
  }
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
  // The order matters: a refused path must not be counted or blamed again, and the depth must be
  // checked before RunScope takes the next slot in the guard's table.
  if (guard_.refuses(path)) return ScriptStatus::Failed;
  if (guard_.scriptsFull()) return runaway(guard_.mostRepeated(path));
  // Entered before the file is opened, so a failed open also gives the slot back on return.
  NestingGuard::RunScope scope(guard_, path);
  GameFile own;
  GameFile& file = opened != nullptr ? *opened : own;
  if (opened == nullptr && !file.open(game_.host, path, GameFile::Mode::Text))
    return ScriptStatus::Failed;
  guard_.setCurrentFile(&file);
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
  std::string held;  // which listed flags were set, for the trace
  for (;;) {
    token = readToken(file);
    if (token.empty()) return quietEnd("the HeaderList has no end");
    if (equalsNoCase(token.view(), "end")) break;
    if (equalsNoCase(token.view(), "FlagNeeded")) {
      token = readToken(file);
      const bool set = game_.flagList.testFlag(token.view());
      if (set) copyField(entryLabel, kLabelSize, token.view());
      if (trace.enabled) {
        held += std::string(held.empty() ? "" : ", ") + std::string(token.view()) +
                (set ? " set" : " not set");
      }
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
    // An empty label is compared like any other: it is the section while no header list
    // has chosen one (and at the end of the file the section then meets the end at once).
    token = readToken(file);
    // The label field holds 29 characters: a longer label is known by those, as flags are.
    std::string_view label = token.view().substr(0, kLabelSize - 1);
    if (equalsNoCase(label, fieldText(entryLabel, kLabelSize))) break;
  }
  trace.scriptRun(path, file.tokenLine(), fieldText(entryLabel, kLabelSize), held);

  for (;;) {
    token = readToken(file);
    if (token.empty()) return quietEnd("the section has no end");
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    trace.command(token.view());
    ScriptStatus status = game_.scriptCommands.runCommand(token.view(), file);
    if (guard_.ending()) return ScriptStatus::Failed;
    if (status == ScriptStatus::Failed) {
      showUnableToExecute(path);
      return ScriptStatus::Failed;
    }
  }
}

ScriptStatus ScriptRunner::runBlock(GameFile& file) {
  if (guard_.ending()) return ScriptStatus::Failed;
  if (guard_.blocksFull()) {
    // The file blamed may belong to an outer run, yet it is the innermost run that ends.
    runaway(guard_.mostBlocks());
    // The mark is what carries the stop outward: runOrSkip drops the status returned here, and the
    // enclosing loops of this run see ending() instead.
    guard_.endInnermostRun();
    return ScriptStatus::Failed;
  }
  NestingGuard::BlockScope scope(guard_);
  for (;;) {
    Token token = readToken(file);
    // A file that stops inside a block fails without a message.
    if (token.empty()) return ScriptStatus::Failed;
    if (equalsNoCase(token.view(), "end")) return ScriptStatus::Done;
    game_.scriptTrace.command(token.view());
    ScriptStatus status = game_.scriptCommands.runCommand(token.view(), file);
    if (guard_.ending()) return ScriptStatus::Failed;
    if (status == ScriptStatus::Failed) {
      // This function is given no path, so the message names the map's script.
      showUnableToExecute(
          fieldText(game_.mapGlobals.mapScriptName, sizeof game_.mapGlobals.mapScriptName));
      return ScriptStatus::Failed;
    }
  }
}
