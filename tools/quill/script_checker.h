#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "game_facts.h"
#include "host/game_file.h"
#include "script/command_table.h"
#include "script/token_reader.h"

// Reads one event script as the script runner will (header, header list, sections, blocks)
// and checks each command against the game's command table and the game's folder.
class ScriptChecker {
 public:
  ScriptChecker(GameFacts& facts, Diagnostics& report) : facts_(facts), report_(report) {}

  // `gamePath` is how the game names the file (".\scripts\town\p03.bqs").
  void check(const std::string& gamePath);

 private:
  Token next();
  bool readSection();
  // Reads commands up to the block's "end"; false when the file ended first.
  bool readBlock(int depth, int openLine);
  // A command and its arguments, each checked by what it stands for.
  void readCommand(const Token& command, int depth);
  void checkArgument(const CommandForm& form, Argument kind, const Token& command,
                     const Token& value, int depth);
  void readAnswers(int line, int depth);
  // One argument; false (after saying so) when the file ended instead.
  bool argument(const Token& command, int depth, Token& value);
  void checkWarp(const Token& x, const Token& y, const Token& mapName, const Token& direction);
  void checkNumber(const Token& value, const Token& command, long long low, long long high,
                   const std::string& what, bool outsideIsError);

  void error(int line, const std::string& message) { report_.error(shown_, line, message); }
  void warning(int line, const std::string& message) { report_.warning(shown_, line, message); }

  GameFacts& facts_;
  Diagnostics& report_;
  GameFile file_;
  TokenLines lines_;
  std::string shown_;
  std::vector<std::string> listed_;
  std::vector<std::string> sections_;
};
