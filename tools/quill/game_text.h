#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game maker writes texts in UTF-8; the game reads them one byte a character, its font
// drawing the ASCII letters and, with `Letters Latin1` in the game's file, the Latin-1
// ones (codes 160 to 255). This turns one into the other.
namespace gametext {

// A character the game cannot show, at its line and column (in characters, from 1).
struct Refusal {
  int line = 0;
  int column = 0;
  std::string message;
};

// The game's bytes for UTF-8 text: every character of Latin-1 as its code, a few marks
// of typing (curly quotes, dashes, the ellipsis) as the glyphs that look like them, a
// byte-order mark at the start dropped; line ends kept as they are. Every other character, and any
// byte that is not UTF-8, is refused (and left out of `out`).
std::string fromUtf8(std::string_view utf8, std::vector<Refusal>& refusals);

// Whether the bytes hold a letter of the font's second half (code 160 or above).
bool usesLatin1(std::string_view bytes);

// How a character is named to the game maker: the character itself and its code point,
// "'€' (U+20AC)".
std::string describe(char32_t character);

}  // namespace gametext
