#pragma once

#include <cstdint>
#include "display/color16.h"

class Game;

// The main menu with the party's status.
class MainMenu {
 public:
  explicit MainMenu(Game& game);
  void setTarget(Color16* target, int pitch);
  void run();

 private:
  Game& game_;
};
