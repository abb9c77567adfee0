#include "text/font_latin1.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

// The second half of the font: the letters and signs of codes 160 to 255 (Latin-1), in
// the style of the first half (strokes two pixels wide and one high, capitals on rows
// 0-7, small letters on rows 2-7, descenders to row 10). An accent stands above the
// letter's own rows: a capital's in the rows between two lines of text (15 apart, so four
// rows are free above an 11-row glyph), a small letter's where the dot of the i is.

// '#' ink, '.' clear, as in the first half.
using Rows = std::vector<std::string_view>;

enum class Mark { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla };

// An accent drawn at the width of the letter it stands on.
struct AccentArt {
  Mark mark;
  int width;
  Rows rows;
};

// clang-format off
const AccentArt kAccents[] = {
    {Mark::Grave, 4, {"##..", "..##"}},
    {Mark::Grave, 5, {".##..", "...##"}},
    {Mark::Grave, 6, {".##...", "...##."}},
    {Mark::Acute, 4, {"..##", "##.."}},
    {Mark::Acute, 5, {"...##", ".##.."}},
    {Mark::Acute, 6, {"...##.", ".##..."}},
    {Mark::Circumflex, 4, {".##.", "#..#"}},
    {Mark::Circumflex, 5, {"..#..", ".#.#."}},
    {Mark::Circumflex, 6, {"..##..", ".#..#."}},
    {Mark::Tilde, 6, {".##..#", "#..##."}},
    {Mark::Tilde, 7, {".###..#", "#...###"}},
    {Mark::Diaeresis, 4, {"#..#"}},
    {Mark::Diaeresis, 5, {"##.##"}},
    {Mark::Diaeresis, 6, {"##..##"}},
    {Mark::Ring, 6, {"..##..", ".#..#.", "..##.."}},
    // Below the letter, rows 8 and 9.
    {Mark::Cedilla, 5, {"..##.", ".##.."}},
    {Mark::Cedilla, 6, {"..##..", ".##..."}},
};

// The letters accents stand on, beside those of the first half: the i without its dot.
const Rows kDotlessI = {"....", "....", ".##.", ".##.", ".##.", ".##.", ".##.", ".##."};

// A glyph drawn whole: its width and its rows from row 0 (rows left out are clear).
struct WholeArt {
  int code;
  int width;
  Rows rows;
};

const WholeArt kWhole[] = {
    {0xA0, 5, {}},  // the no-break space is as wide as the space
    {0xA1, 2, {"##", "##", "..", "##", "##", "##", "##", "##"}},
    {0xA2, 6, {"......", "..##..", ".####.", "##.#..", "##.#..", "##.#..", ".####.", "..##.."}},
    {0xA3, 6, {"..####", ".##...", ".##...", "#####.", ".##...", ".##...", "##....", "######"}},
    {0xA4, 6, {"......", "#....#", ".####.", ".#..#.", ".#..#.", ".####.", "#....#"}},
    {0xA5, 6, {"##..##", "##..##", ".####.", "######", "..##..", "######", "..##..", "..##.."}},
    {0xA6, 2, {"##", "##", "##", "..", "..", "##", "##", "##"}},
    {0xA7, 5, {".####", "##...", ".###.", "##.##", "##.##", ".###.", "...##", "####."}},
    {0xA8, 6, {"##..##"}},
    {0xA9, 8, {".######.", "#......#", "#..###.#", "#.#....#", "#.#....#", "#..###.#",
               "#......#", ".######."}},
    {0xAA, 5, {".###.", "...##", ".####", "##.##", ".####", ".....", "#####"}},
    {0xAB, 8, {"........", "........", "..##..##", ".##..##.", "##..##..", ".##..##.",
               "..##..##"}},
    {0xAC, 6, {"......", "......", "......", "......", "######", "....##", "....##"}},
    {0xAD, 7, {".......", ".......", ".......", ".......", ".#####."}},  // soft hyphen
    {0xAE, 8, {".######.", "#......#", "#.###..#", "#.#..#.#", "#.###..#", "#.#..#.#",
               "#......#", ".######."}},
    {0xAF, 6, {"######"}},
    {0xB0, 4, {".##.", "#..#", "#..#", ".##."}},
    {0xB1, 6, {"......", "..##..", "..##..", "######", "..##..", "..##..", "......", "######"}},
    {0xB2, 5, {".###.", "...##", ".###.", "##...", "#####"}},
    {0xB3, 5, {"####.", "...##", ".###.", "...##", "####."}},
    {0xB4, 4, {"..##", "##.."}},
    {0xB5, 6, {"......", "......", "##..##", "##..##", "##..##", "##..##", "##..##", "######",
               "##....", "##...."}},
    {0xB6, 6, {".#####", "####.#", "####.#", ".###.#", "...#.#", "...#.#", "...#.#",
               "...#.#"}},
    {0xB7, 2, {"..", "..", "..", "##", "##"}},
    {0xB8, 4, {"....", "....", "....", "....", "....", "....", "....", "....", ".##.",
               "##.."}},
    {0xB9, 4, {".##.", "###.", ".##.", ".##.", "####"}},
    {0xBA, 5, {".###.", "##.##", "##.##", ".###.", ".....", "#####"}},
    {0xBB, 8, {"........", "........", "##..##..", ".##..##.", "..##..##", ".##..##.",
               "##..##.."}},
    {0xBC, 9, {"##.....##", ".#....##.", ".#...##..", "###.##...", "...##..#.", "..##..##.",
               ".##..####", "##.....#."}},
    {0xBD, 9, {"##.....##", ".#....##.", ".#...##..", "###.##...", "...##.##.", "..##....#",
               ".##....#.", "##....###"}},
    {0xBE, 9, {"###....##", ".##...##.", "..#..##..", "###.##...", "...##..#.", "..##..##.",
               ".##..####", "##.....#."}},
    {0xBF, 6, {"..##..", "..##..", "......", "..##..", ".###..", "##....", "##..##", ".####."}},
    {0xC6, 8, {".#######", "##..##..", "##..##..", "##..####", "######..", "##..##..",
               "##..##..", "##..####"}},
    {0xD0, 7, {".#####.", ".##..##", ".##..##", "####.##", ".##..##", ".##..##", ".##..##",
               ".#####."}},
    {0xD7, 6, {"......", "......", "##..##", ".####.", "..##..", ".####.", "##..##"}},
    {0xD8, 6, {".#####", "##..##", "##..##", "##.###", "###.##", "##..##", "##..##", "#####."}},
    {0xDE, 6, {"##....", "#####.", "##..##", "##..##", "#####.", "##....", "##....", "##...."}},
    {0xDF, 6, {".####.", "##..##", "##..##", "##.##.", "##..##", "##..##", "##..##", "##.##."}},
    {0xE6, 10, {"..........", "..........", ".########.", "....##..##", ".#########",
                "##..##....", "##..##....", ".########."}},
    {0xF0, 6, {".##.#.", "...##.", "..#.##", ".#####", "##..##", "##..##", "##..##", ".####."}},
    {0xF7, 6, {"......", "......", "..##..", "......", "######", "......", "..##.."}},
    {0xF8, 6, {"......", "......", ".#####", "##..##", "##.###", "###.##", "##..##", "#####."}},
    {0xFE, 6, {"##....", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", "#####.",
               "##....", "##....", "##...."}},
};

// A letter of the first half (or the dotless i, base 0) with an accent.
struct AccentedArt {
  int code;
  int base;
  Mark mark;
};

const AccentedArt kAccented[] = {
    {0xC0, 'A', Mark::Grave}, {0xC1, 'A', Mark::Acute}, {0xC2, 'A', Mark::Circumflex},
    {0xC3, 'A', Mark::Tilde}, {0xC4, 'A', Mark::Diaeresis}, {0xC5, 'A', Mark::Ring},
    {0xC7, 'C', Mark::Cedilla},
    {0xC8, 'E', Mark::Grave}, {0xC9, 'E', Mark::Acute}, {0xCA, 'E', Mark::Circumflex},
    {0xCB, 'E', Mark::Diaeresis},
    {0xCC, 'I', Mark::Grave}, {0xCD, 'I', Mark::Acute}, {0xCE, 'I', Mark::Circumflex},
    {0xCF, 'I', Mark::Diaeresis},
    {0xD1, 'N', Mark::Tilde},
    {0xD2, 'O', Mark::Grave}, {0xD3, 'O', Mark::Acute}, {0xD4, 'O', Mark::Circumflex},
    {0xD5, 'O', Mark::Tilde}, {0xD6, 'O', Mark::Diaeresis},
    {0xD9, 'U', Mark::Grave}, {0xDA, 'U', Mark::Acute}, {0xDB, 'U', Mark::Circumflex},
    {0xDC, 'U', Mark::Diaeresis},
    {0xDD, 'Y', Mark::Acute},
    {0xE0, 'a', Mark::Grave}, {0xE1, 'a', Mark::Acute}, {0xE2, 'a', Mark::Circumflex},
    {0xE3, 'a', Mark::Tilde}, {0xE4, 'a', Mark::Diaeresis}, {0xE5, 'a', Mark::Ring},
    {0xE7, 'c', Mark::Cedilla},
    {0xE8, 'e', Mark::Grave}, {0xE9, 'e', Mark::Acute}, {0xEA, 'e', Mark::Circumflex},
    {0xEB, 'e', Mark::Diaeresis},
    {0xEC, 0, Mark::Grave}, {0xED, 0, Mark::Acute}, {0xEE, 0, Mark::Circumflex},
    {0xEF, 0, Mark::Diaeresis},
    {0xF1, 'n', Mark::Tilde},
    {0xF2, 'o', Mark::Grave}, {0xF3, 'o', Mark::Acute}, {0xF4, 'o', Mark::Circumflex},
    {0xF5, 'o', Mark::Tilde}, {0xF6, 'o', Mark::Diaeresis},
    {0xF9, 'u', Mark::Grave}, {0xFA, 'u', Mark::Acute}, {0xFB, 'u', Mark::Circumflex},
    {0xFC, 'u', Mark::Diaeresis},
    {0xFD, 'y', Mark::Acute}, {0xFF, 'y', Mark::Diaeresis},
};
// clang-format on

constexpr int kRows = 11;  // a glyph's own rows, as in the first half

const AccentArt& accentFor(Mark mark, int width) {
  for (const AccentArt& accent : kAccents) {
    if (accent.mark == mark && accent.width == width) return accent;
  }
  return kAccents[0];  // every pair used above is in the table (checked by the tests)
}

struct Picture {
  int width = 0;
  int top = 0;
  std::vector<std::uint8_t> pixels;  // width x (kRows - top), from row `top`

  int height() const { return kRows - top; }
  std::uint8_t& at(int row, int column) {
    return pixels[static_cast<std::size_t>((row - top) * width + column)];
  }
};

Picture blank(int width, int top) {
  Picture picture;
  picture.width = width;
  picture.top = top;
  picture.pixels.assign(static_cast<std::size_t>(width * (kRows - top)), 0);
  return picture;
}

void paintRows(Picture& picture, int firstRow, const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int column = 0; column < picture.width && column < static_cast<int>(rows[r].size());
         ++column) {
      if (rows[r][static_cast<std::size_t>(column)] == '#')
        picture.at(firstRow + static_cast<int>(r), column) = kInk;
    }
  }
}

Picture accented(const AccentedArt& art) {
  const bool dotless = art.base == 0;
  const FontGlyph& base = fontGlyph(dotless ? ' ' : art.base);
  const int width = dotless ? 4 : base.width;
  const AccentArt& accent = accentFor(art.mark, width);
  const int accentRows = static_cast<int>(accent.rows.size());
  const bool capital = art.base >= 'A' && art.base <= 'Z';
  // A capital's accent ends a row above row 0 (the ring touches the letter); a small
  // letter's ends on row 0, where the i has its dot.
  int firstAccentRow = 0;
  if (art.mark == Mark::Cedilla) {
    firstAccentRow = 8;
  } else if (capital) {
    firstAccentRow = -accentRows - (art.mark == Mark::Ring ? 0 : 1);
  } else {
    firstAccentRow = 1 - accentRows;
  }
  Picture picture = blank(width, firstAccentRow < 0 ? firstAccentRow : 0);
  if (dotless) {
    paintRows(picture, 0, kDotlessI);
  } else {
    for (int row = 0; row < base.height; ++row) {
      for (int column = 0; column < width; ++column)
        picture.at(row, column) = base.pixels[row * base.width + column];
    }
  }
  paintRows(picture, firstAccentRow, accent.rows);
  return picture;
}

Picture whole(const WholeArt& art) {
  Picture picture = blank(art.width, 0);
  paintRows(picture, 0, art.rows);
  return picture;
}

struct SecondHalf {
  std::array<Picture, kLatin1GlyphCount> pictures;
  std::array<FontGlyph, kLatin1GlyphCount> glyphs{};

  SecondHalf() {
    for (const WholeArt& art : kWhole) pictures[index(art.code)] = whole(art);
    for (const AccentedArt& art : kAccented) pictures[index(art.code)] = accented(art);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const Picture& picture = pictures[i];
      glyphs[i] = FontGlyph{static_cast<std::uint16_t>(picture.width),
                            static_cast<std::uint16_t>(picture.height()), picture.pixels.data(),
                            static_cast<std::int16_t>(picture.top)};
    }
  }

  static std::size_t index(int code) { return static_cast<std::size_t>(code - kFirstLatin1Code); }
};

}  // namespace

const FontGlyph& latin1Glyph(int code) {
  static const SecondHalf half;
  if (code < kFirstLatin1Code || code > kLastLatin1Code) return fontGlyph(' ');
  return half.glyphs[SecondHalf::index(code)];
}
