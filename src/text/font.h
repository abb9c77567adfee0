#pragma once

#include <cstdint>

// The built-in proportional font: one glyph for each code from 32 to 141.
struct FontGlyph {
  std::uint16_t width;         // pixels, 2..10
  std::uint16_t height;        // pixels, 8 or 11; every glyph hangs from its top row
  const std::uint8_t* pixels;  // width * height bytes, row-major; 0 clear, 215 or 172 ink
  // The row of the pen's line on which the first row is drawn: 0, so that every glyph
  // hangs from the line's top, but for the accented letters of the second half, whose
  // accents stand above it.
  std::int16_t top = 0;
};

inline constexpr int kFirstGlyphCode = 32;
inline constexpr int kGlyphCount = 110;
inline constexpr int kLastGlyphCode = kFirstGlyphCode + kGlyphCount - 1;  // 141

inline constexpr std::uint8_t kInk = 215;
inline constexpr std::uint8_t kEdgeInk = 172;  // the darker edge shade, drawn as ink

constexpr bool hasGlyph(int code) { return code >= kFirstGlyphCode && code <= kLastGlyphCode; }

// The glyph of a code. A code without a glyph gets the space, so that stray bytes in a
// game's text show as blanks instead of reading outside the font.
const FontGlyph& fontGlyph(int code);
