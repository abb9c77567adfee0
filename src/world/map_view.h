#pragma once

#include <cstdint>

class Game;

// Composes the map around the party and shows it.
class MapView {
 public:
  explicit MapView(Game& game);
  void redrawMap();

 private:
  Game& game_;
};
