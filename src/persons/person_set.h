#pragma once

#include <cstdint>

class Game;

// The persons on the map and the party leader's sprite.
class PersonSet {
 public:
  explicit PersonSet(Game& game);
  void loadPersonSprites();

 private:
  Game& game_;
};
