/*
 * Draws text glyph by glyph into a Color16 picture and breaks long texts into lines. Wrapping,
 * measuring and drawing all take their widths from glyph(), so changing the spacing or `latin1`
 * between wrapText and drawPage makes the breaks no longer fit. wrapText writes its breaks into
 * the text as the marks drawPage reads, so it has to run first. Pixels reach the target through
 * plot(), which clips them.
 */
#include "text/text_pen.h"

#include <cstring>

#include "display/display.h"
#include "text/font.h"
#include "text/font_latin1.h"

namespace {

bool isLineMark(char c) { return c == '`' || c == '+' || c == '^'; }

// Where char is signed, a letter such as 0xE9 would come out negative and miss the Latin-1 half;
// the cast gives 233.
int code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

TextPen::TextPen(Display& display, Color16* firstTarget) : target(firstTarget), display_(display) {}

void TextPen::setTarget(Color16* newTarget, int newPitch, int rows) {
  target = newTarget;
  pitch = static_cast<std::int16_t>(newPitch);
  targetRows = rows;
}

void TextPen::plot(int x, int y, Color16 value) {
  if (x < 0 || x >= pitch || y < 0 || y >= targetRows) return;
  target[static_cast<std::ptrdiff_t>(y) * pitch + x] = value;
}

const FontGlyph& TextPen::glyph(int charCode) const {
  if (latin1 && charCode >= kFirstLatin1Code) return latin1Glyph(charCode);
  return fontGlyph(charCode);
}

void TextPen::drawGlyph(int x, int y, int charCode) {
  if (target == nullptr) return;
  const FontGlyph& shape = glyph(charCode);
  const std::uint8_t* pixel = shape.pixels;
  // Ink, then its shadow, pixel by pixel: a shadow falling on a later row's ink is
  // painted over, so within a glyph the ink always wins.
  for (int row = shape.top; row < shape.top + shape.height; ++row) {
    for (int column = 0; column < shape.width; ++column, ++pixel) {
      if (*pixel == 0) continue;
      plot(x + column, y + row, color);
      plot(x + column + 1, y + row + 1, 0);
    }
  }
}

int TextPen::advance(int charCode) const { return glyph(charCode).width + spacing; }

int TextPen::measure(const char* text) const {
  int width = 0;
  for (const char* c = text; *c != 0; ++c) width += advance(code(*c));
  return width;
}

int TextPen::drawText(int x, int y, const char* text) {
  int count = 0;
  int at = 0;
  for (const char* c = text; *c != 0; ++c, ++count) {
    drawGlyph(x + at, y, code(*c));
    if (presentEachGlyph) display_.presentFrame();
    at += advance(code(*c));
  }
  return count;
}

int TextPen::drawTextCentred(int y, const char* text) {
  return drawText((pitch - measure(text)) >> 1, y, text);
}

// The measured width ends with the last glyph's spacing, so at spacing 2 that glyph stops two
// pixels short of `right`.
int TextPen::drawTextRight(int right, int y, const char* text) {
  return drawText(right - measure(text), y, text);
}

void TextPen::drawPage(int x, int y, int skip, const char* text) {
  const char* c = text;
  // The last mark skipped is passed as well, so the page starts at `x` whatever indent that mark
  // asks for.
  for (int passed = 0; passed < skip && *c != 0; ++c) {
    if (isLineMark(*c)) ++passed;
  }
  int atX = x;
  int atY = y;
  int lines = 0;
  for (; *c != 0; ++c) {
    if (*c == '*') {
      caretX = static_cast<std::int16_t>(atX - 20);
      caretY = static_cast<std::int16_t>(atY);
      continue;
    }
    if (lines == pageLines) break;
    switch (*c) {
      case '`': atX = x; break;
      case '+': atX = x + 8; break;
      case '^': atX = x + 32; break;
      default:
        drawGlyph(atX, atY, code(*c));
        if (presentEachGlyph) display_.presentFrame();
        atX += advance(code(*c));
        continue;
    }
    atY += lineHeight;
    ++lines;
  }
}

int TextPen::wrapText(char* text) { return wrapText(text, std::strlen(text) + 1); }

int TextPen::wrapText(char* text, std::size_t capacity) {
  std::size_t length = std::strlen(text);
  int lines = 1;
  int width = 0;
  std::size_t lineStart = 0;  // the search for a space never goes back past this
  bool leftLong = false;      // this line could not be broken: stop trying
  for (std::size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case '`':
        ++lines;
        width = 0;
        lineStart = i + 1;
        leftLong = false;
        break;
      case '+':
        ++lines;
        width = 8;
        lineStart = i + 1;
        leftLong = false;
        break;
      case '^':
        ++lines;
        width = 32;
        lineStart = i + 1;
        leftLong = false;
        break;
      default: break;
    }
    // The width is that of the characters before this one: at 8 pixels each, 32 make 256 and pass,
    // the 33rd makes 264, and the break is sought when i is 33.
    if (width > wrapWidth && !leftLong) {
      std::size_t space = i + 1;
      while (space > lineStart && text[space - 1] != ' ') --space;
      if (space > lineStart) {
        // Going back to the space makes the loop measure the carried-over word again as part of
        // the new line.
        i = space - 1;
        text[i] = '+';
        ++lines;
        width = 8;
        lineStart = i + 1;
      } else if (length + 2 <= capacity) {
        // No space on this line: break it where it overflows.
        std::memmove(text + i + 1, text + i, length - i + 1);
        // The room test counted this mark and the terminator: a text of length 10 needs a capacity
        // of 12.
        text[i] = '+';
        ++length;
        ++lines;
        width = 8;
        lineStart = i + 1;
      } else {
        // Spares a search back at every further character; the line then stays whole up to its
        // next mark, even if a space follows.
        leftLong = true;
      }
    }
    width += advance(code(text[i]));
  }
  return lines;
}
