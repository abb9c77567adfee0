#pragma once

#include <cstdint>

class Game;

// The names of every item of the game.
class ItemCatalog {
 public:
  explicit ItemCatalog(Game& game);
  void load();

 private:
  Game& game_;
};
