#pragma once

#include <cstdint>

class Game;

// The map in memory: layers, occupants, events, view.
class WorldMap {
 public:
  explicit WorldMap(Game& game);

 private:
  Game& game_;
};
