#pragma once

#include <cstdint>

class Game;

// The pointing hand of every list.
class HandCursor {
 public:
  explicit HandCursor(Game& game);

 private:
  Game& game_;
};
