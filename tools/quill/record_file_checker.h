#pragma once

#include "diagnostics.h"
#include "game_facts.h"

// Reads the items file, the players file and the game's own file as the game does, keeping their
// names for the script checks and reporting what the game would do wrong with them.
class RecordFileChecker {
 public:
  RecordFileChecker(GameFacts& facts, Diagnostics& report) : facts_(facts), report_(report) {}

  void checkItems();
  void checkPlayers();
  // The game's own file (its name, words and starting items), after the items file.
  void checkGameFile();

 private:
  GameFacts& facts_;
  Diagnostics& report_;
};
