#pragma once

#include <cstdint>
#include "display/color16.h"

class Game;

// The dialogue box and the choice window.
class TextWindow {
 public:
  explicit TextWindow(Game& game);
  void setTarget(Color16* target, int pitch);
  void showMessage(char* text);

 private:
  Game& game_;
};
