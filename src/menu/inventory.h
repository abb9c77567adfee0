#pragma once

#include <cstdint>

class Game;

// The items the party carries.
class Inventory {
 public:
  explicit Inventory(Game& game);

 private:
  Game& game_;
};
