#pragma once

#include <cstdint>
#include "display/color16.h"

class Game;

// The one text writer: the built-in font, its shadow, the text marks.
class TextPen {
 public:
  explicit TextPen(Game& game);
  void setColor(Color16 color);
  void setSpacing(std::uint8_t spacing);
  void setPresentEachGlyph(std::uint8_t on);
  void setTarget(Color16* target, int pitch);

 private:
  Game& game_;
};
