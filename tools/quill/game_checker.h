#pragma once

#include <map>
#include <string>

#include "diagnostics.h"
#include "flag_uses.h"
#include "game_facts.h"
#include "script_checker.h"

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
  // The position scripts run as step events (by their game path in capitals), with the
  // cell each belongs to.
  std::map<std::string, std::string> stepCells_;
  // The maps whose scripts are in each script folder (by the folder's name in capitals),
  // with their persons.
  std::map<std::string, MapPersons> folders_;
  FlagUses flags_;
};
