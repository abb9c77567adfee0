#pragma once

#include <cstdint>

class Game;

// The story flags.
class FlagList {
 public:
  explicit FlagList(Game& game);

 private:
  Game& game_;
};
