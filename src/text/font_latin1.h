#pragma once

#include "text/font.h"

// The font's second half: a glyph for each code from 160 to 255 (the letters and signs of
// Latin-1), drawn in the style of the first. A game turns it on (see TextPen::latin1);
// without it those codes draw as the space, as any code without a glyph does.
inline constexpr int kFirstLatin1Code = 160;
inline constexpr int kLastLatin1Code = 255;
inline constexpr int kLatin1GlyphCount = kLastLatin1Code - kFirstLatin1Code + 1;

// The glyph of a code of the second half; the space for any other code.
const FontGlyph& latin1Glyph(int code);
