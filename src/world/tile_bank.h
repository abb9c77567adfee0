#pragma once

#include <cstdint>

class Game;

// The four tile sets, the walking tables and single-tile drawing.
class TileBank {
 public:
  explicit TileBank(Game& game);
  void loadBackgroundTiles();
  void loadObjectTiles();
  void loadForegroundTiles();
  void loadAnimatedTiles();

 private:
  Game& game_;
};
