#pragma once

#include <cstdint>

#include "base/color16.h"
#include "base/screen_geometry.h"

class Game;

// The two full-screen transitions. Each step presents one frame.
class ScreenEffects {
 public:
  static constexpr int kPixels = screen::kPixels;

  explicit ScreenEffects(Game& game);
  // Darkens the back buffer to black in 16 presented steps.
  void fadeOut();
  // Scatters the picture in the back buffer and gathers it back, one presented pass per
  // step of every pixel toward home; returns the number of passes presented.
  int scatterIn();

  // The steps of the two effects, without presenting (the effects present after each).
  // One darkening of every pixel of the back buffer.
  void fadeStep();
  // Fills the scatter table from the back buffer and clears it.
  void scatter();
  // Moves every pixel one step toward home and draws it; true when none had to move.
  bool gatherPass();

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
