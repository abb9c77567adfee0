#pragma once

#include "diagnostics.h"
#include "game_facts.h"

// Reads the items file and the players file as the game does, keeping their names for the
// script checks and reporting what the game would do wrong with them.
class RecordFileChecker {
 public:
  RecordFileChecker(GameFacts& facts, Diagnostics& report) : facts_(facts), report_(report) {}

  void checkItems();
  void checkPlayers();

 private:
  GameFacts& facts_;
  Diagnostics& report_;
};
