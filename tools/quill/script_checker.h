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

  // Whether the script last checked shows text (then `line` is where) and does nothing
  // that would keep it from showing it again when it runs again: no flag set or removed,
  // no block that tests something, the party not moved.
  bool onlyShowsText(int& line) const;
  // The file last checked, as reports name it.
  const std::string& shown() const { return shown_; }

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
  // Marks and characters in a text for the window that are probably not meant.
  void checkText(const Token& text, int line, bool choice);
  // The command whose name is nearest a misspelt one, if one is near enough.
  static const CommandForm* nearestCommand(std::string_view token);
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
  std::vector<Command> commands_;
  int firstTextLine_ = 0;
  // An unknown command was reported: the tokens after it, up to a known command, are
  // taken as its arguments, not as further unknown commands.
  bool afterUnknown_ = false;
  // A quoted text ran to the end of the file: what ends there is not reported again.
  bool unclosed_ = false;
};
