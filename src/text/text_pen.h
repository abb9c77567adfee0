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
  // Left-aligned text from x; returns the number of characters.
  int drawText(int x, int y, const char* text);
  // Text whose measured width ends at `right`; returns the number of characters.
  int drawTextRight(int right, int y, const char* text);

 private:
  Game& game_;
};
