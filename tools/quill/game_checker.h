#pragma once

#include <string>

#include "diagnostics.h"
#include "game_facts.h"

// `quill check` of a whole game folder: the items and players files, the images, the maps
// and every script, each problem with its file and line.
class GameChecker {
 public:
  GameChecker(GameFacts& facts, Diagnostics& report) : facts_(facts), report_(report) {}

  void run();

 private:
  void checkImages();
  void checkMap(const std::string& name);
  void checkScripts();

  GameFacts& facts_;
  Diagnostics& report_;
};
