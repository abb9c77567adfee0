#pragma once

#include <cstdint>

class Game;

// Player templates, the party members, faces and gauges.
class Party {
 public:
  explicit Party(Game& game);
  void loadPlayers();
  void loadFaces();

 private:
  Game& game_;
};
