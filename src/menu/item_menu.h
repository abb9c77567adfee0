#pragma once

#include <cstdint>
#include "display/color16.h"

class Game;

// The item menu.
class ItemMenu {
 public:
  explicit ItemMenu(Game& game);
  void setTarget(Color16* target, int pitch);
  void run();

 private:
  Game& game_;
};
