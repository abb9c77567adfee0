#pragma once

#include <cstdint>

class Game;

// The two full-screen transitions.
class ScreenEffects {
 public:
  explicit ScreenEffects(Game& game);
  void fadeOut();
  void scatterIn();

 private:
  Game& game_;
};
