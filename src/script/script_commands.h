#pragma once

#include <cstdint>

class Game;

// The commands of the event scripts.
class ScriptCommands {
 public:
  explicit ScriptCommands(Game& game);

 private:
  Game& game_;
};
