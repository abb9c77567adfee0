#pragma once

#include <cstddef>
#include <cstdint>

#include "base/color16.h"
#include "base/screen_geometry.h"

class Display;
struct FontGlyph;

// The one text writer: the built-in font in one colour with a one-pixel black shadow,
// settable letter spacing, optional presentation after every glyph, and the marks of
// dialogue text:
//   `  line break          + line break, next line 8 pixels in
//   ^  line break, 32 in   * where the choice hand stands (caretX, caretY)
// The single-line drawers treat the marks as plain inkless glyphs.
// Settings are shared: whoever draws sets what it needs and leaves them for the next.
class TextPen {
 public:
  static constexpr int lineHeight = 15;  // pixels between the tops of two lines
  static constexpr int pageLines = 4;    // lines on a page of dialogue
  static constexpr int wrapWidth = 256;  // measured width beyond which a line is broken
  static constexpr int kDefaultTargetRows = screen::kHeight;

  TextPen(Display& display, Color16* firstTarget);

  void setColor(Color16 newColor) { color = newColor; }
  void setSpacing(std::uint8_t newSpacing) { spacing = newSpacing; }
  void setPresentEachGlyph(std::uint8_t on) { presentEachGlyph = on; }
  // `rows` is only there to keep drawing inside the image: nothing is written outside
  // `pitch` x `rows` pixels from `target`.
  void setTarget(Color16* newTarget, int newPitch, int rows = kDefaultTargetRows);
  // Codes 160 to 255 draw the font's second half (Latin-1 letters) instead of the space;
  // a game turns it on once, for all its text.
  void setLatin1(bool on) { latin1 = on; }

  // One glyph with its shadow; a code without a glyph draws the space.
  void drawGlyph(int x, int y, int code);
  // These three return the number of characters drawn.
  int drawText(int x, int y, const char* text);
  int drawTextCentred(int y, const char* text);  // centred in the width `pitch`
  int drawTextRight(int right, int y, const char* text);
  // One page (pageLines lines) of marked-up text, after the first `skip` line marks.
  void drawPage(int x, int y, int skip, const char* text);
  // Breaks lines measuring over wrapWidth at their last space (rewritten into "+") and
  // returns the number of lines. A line without a space to break at is broken by
  // inserting "+" at the break point when the buffer (`capacity` bytes, the terminator
  // included) has room for it; otherwise that line stays long.
  int wrapText(char* text, std::size_t capacity);
  // As above with no room to grow: only spaces are ever rewritten.
  int wrapText(char* text);

  // The advance of a character (glyph width + spacing) and of a whole string.
  int advance(int code) const;
  int measure(const char* text) const;

  Color16* target = nullptr;
  std::int16_t pitch = screen::kWidth;
  Color16 color = 0;
  std::uint8_t spacing = 2;
  std::uint8_t presentEachGlyph = 0;
  std::int16_t caretX = 0;
  std::int16_t caretY = 0;
  int targetRows = kDefaultTargetRows;
  bool latin1 = false;

 private:
  void plot(int x, int y, Color16 value);
  const FontGlyph& glyph(int code) const;

  Display& display_;
};
