#pragma once

#include <cstdint>

#include "display/color16.h"

class Game;

// The two full-screen transitions. Each step presents one frame.
class ScreenEffects {
 public:
  static constexpr int kPixels = 320 * 240;

  explicit ScreenEffects(Game& game);
  // Darkens the back buffer to black in 16 presented steps.
  void fadeOut();
  // Scatters the picture in the back buffer and gathers it back, one presented pass per
  // step of every pixel toward home; returns the number of passes presented.
  int scatterIn();

  // One pixel of the scatter, by its home position.
  struct ScatterCell {
    std::int32_t x, y;
    std::int32_t homeX, homeY;
    Color16 colour;
  };

 private:
  Game& game_;
  ScatterCell scatterCells_[kPixels] = {};
};
