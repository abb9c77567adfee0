#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "host/program_exit.h"
#include "support/text_fixture.h"
#include "text/font.h"
#include "text/font_latin1.h"

using namespace textfixture;

namespace {

// A glyph's picture as rows of '#' (either ink value) and '.'.
std::vector<std::string> picture(int code) {
  const FontGlyph& glyph = fontGlyph(code);
  std::vector<std::string> rows;
  for (int row = 0; row < glyph.height; ++row) {
    std::string line;
    for (int column = 0; column < glyph.width; ++column) {
      line += glyph.pixels[row * glyph.width + column] != 0 ? '#' : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

bool hasInk(int code) {
  for (const std::string& row : picture(code)) {
    if (row.find('#') != std::string::npos) return true;
  }
  return false;
}

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Retrace boundaries passed between two clock readings.
std::int64_t retracesBetween(std::int64_t beforeMicros, std::int64_t afterMicros) {
  return afterMicros * 3 / 50000 - beforeMicros * 3 / 50000;
}

// Runs of white pixels in row y from x0 to x1 - 1 of a picture 320 wide.
int whiteRuns(const std::vector<Color16>& pixels, int y, int x0, int x1) {
  int runs = 0;
  bool inRun = false;
  for (int x = x0; x < x1; ++x) {
    bool white = pixels[static_cast<std::size_t>(y) * 320 + x] == kWhite;
    if (white && !inRun) ++runs;
    inRun = white;
  }
  return runs;
}

bool anyWhite(const std::vector<Color16>& pixels, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (pixels[static_cast<std::size_t>(y) * 320 + x] == kWhite) return true;
    }
  }
  return false;
}

}  // namespace

// --- The font ---------------------------------------------------------------------------

TEST(Font, EveryCodeHasTheSizeOfItsCharacterClass) {
  struct Case {
    std::string chars;
    int width;
    int height;
  };
  std::string high;
  for (int code = 127; code <= 141; ++code) high += static_cast<char>(code);
  const Case cases[] = {
      {"!',.:;il", 2, 11},
      {"It", 4, 11},
      {" \"()/<>EFLS[\\]cfjrs", 5, 11},
      {"?ABCDGHJOPQRTUVXYZabdeghknopquvxyz", 6, 11},
      {"-KN", 7, 11},
      {"0123456789", 7, 8},
      {"#$%&*+=@M^_`", 8, 11},
      {"Wmw", 10, 11},
      {"{|}~" + high, 8, 8},
  };
  std::set<int> covered;
  for (const Case& c : cases) {
    for (char ch : c.chars) {
      int code = static_cast<unsigned char>(ch);
      covered.insert(code);
      EXPECT_EQ(fontGlyph(code).width, c.width) << "code " << code;
      EXPECT_EQ(fontGlyph(code).height, c.height) << "code " << code;
    }
  }
  EXPECT_EQ(covered.size(), 110u);
  EXPECT_EQ(*covered.begin(), 32);
  EXPECT_EQ(*covered.rbegin(), 141);
}

TEST(Font, OnlyTheBlankAndMarkGlyphsHaveNoInk) {
  const std::string inkless = " #$%&=@_*+^`";
  for (int code = 32; code <= 141; ++code) {
    bool blank = inkless.find(static_cast<char>(code)) != std::string::npos;
    EXPECT_EQ(hasInk(code), !blank) << "code " << code;
  }
}

TEST(Font, TheAAndGPictures) {
  const std::vector<std::string> a = {".####.", "##..##", "##..##", "##..##", "######", "##..##",
                                      "##..##", "##..##", "......", "......", "......"};
  const std::vector<std::string> g = {"......", "......", ".#####", "##..##", "##..##", "##..##",
                                      "##..##", ".#####", "....##", "#...##", ".####."};
  EXPECT_EQ(picture('A'), a);
  EXPECT_EQ(picture('g'), g);
}

TEST(Font, BracesBarTildeAndTheHighCodesAreAnEllipsis) {
  const std::vector<std::string> ellipsis = {"........", "........", "........", "........",
                                             "........", "........", "##.##.##", "##.##.##"};
  for (int code = 123; code <= 141; ++code) EXPECT_EQ(picture(code), ellipsis) << code;
}

TEST(Font, ParenthesesAreCurlyQuotesAndTheStraightQuoteOpens) {
  std::vector<std::string> opening = picture('(');
  EXPECT_EQ(picture('"'), opening);
  // The closing quote is the opening one turned half round within its inked rows, and
  // both stand above the small letters.
  std::vector<std::string> closing = picture(')');
  int inked = 0;
  while (inked < 11 && opening[inked].find('#') != std::string::npos) ++inked;
  ASSERT_GT(inked, 0);
  ASSERT_LE(inked, 3);
  for (int row = 0; row < 11; ++row) {
    std::string expected = row < inked ? std::string(opening[inked - 1 - row].rbegin(),
                                                     opening[inked - 1 - row].rend())
                                       : opening[row];
    EXPECT_EQ(closing[row], expected) << "row " << row;
  }
}

TEST(Font, CodesWithoutAGlyphGetTheSpace) {
  for (int code : {-1, 0, 10, 31, 142, 200, 255, 1000}) {
    EXPECT_EQ(&fontGlyph(code), &fontGlyph(' ')) << code;
  }
}

// --- The font's second half (Latin-1) ----------------------------------------------------

namespace {

// Rows of the pen's line that a glyph inks, from its top.
struct InkRows {
  int first = 99;
  int last = -99;
};

InkRows inkRows(const FontGlyph& glyph) {
  InkRows rows;
  for (int row = 0; row < glyph.height; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      if (glyph.pixels[row * glyph.width + column] == 0) continue;
      rows.first = std::min(rows.first, glyph.top + row);
      rows.last = std::max(rows.last, glyph.top + row);
    }
  }
  return rows;
}

// The ink of a glyph drawn at the pen's line, as '#' rows from `fromRow` to `toRow`.
std::vector<std::string> inkBetween(const FontGlyph& glyph, int fromRow, int toRow) {
  std::vector<std::string> rows;
  for (int row = fromRow; row <= toRow; ++row) {
    std::string line(glyph.width, '.');
    const int own = row - glyph.top;
    for (int column = 0; own >= 0 && own < glyph.height && column < glyph.width; ++column) {
      if (glyph.pixels[own * glyph.width + column] != 0) line[column] = '#';
    }
    rows.push_back(line);
  }
  return rows;
}

}  // namespace

TEST(FontLatin1, EveryGlyphInksInsideItsCellAndTheLinesRoom) {
  for (int code = kFirstLatin1Code; code <= kLastLatin1Code; ++code) {
    const FontGlyph& glyph = latin1Glyph(code);
    EXPECT_GE(glyph.width, 2) << code;
    EXPECT_LE(glyph.width, 10) << code;
    const InkRows rows = inkRows(glyph);
    if (code == 0xA0) {
      EXPECT_GT(rows.first, rows.last) << "the no-break space has no ink";
      continue;
    }
    ASSERT_LE(rows.first, rows.last) << code << " has no ink";
    // Lines are 15 rows apart: above row -3 an accent (or its shadow, one row lower)
    // would meet the shadow of the line above's descenders (row 10, shadow on 11).
    EXPECT_GE(rows.first, -3) << code;
    EXPECT_LE(rows.last, 10) << code;
    EXPECT_EQ(glyph.top + glyph.height, 11)
        << code << ": the glyph's rows end where the first half's do";
  }
}

TEST(FontLatin1, AccentedLettersKeepTheirLettersWidthAndRows) {
  struct Case {
    int code;
    char letter;
  };
  const Case cases[] = {
      {0xC0, 'A'}, {0xC5, 'A'}, {0xC9, 'E'}, {0xCF, 'I'}, {0xD1, 'N'}, {0xD6, 'O'},
      {0xDC, 'U'}, {0xDD, 'Y'}, {0xE0, 'a'}, {0xE5, 'a'}, {0xE9, 'e'}, {0xF1, 'n'},
      {0xF6, 'o'}, {0xFC, 'u'}, {0xFD, 'y'}, {0xFF, 'y'}, {0xC7, 'C'}, {0xE7, 'c'},
  };
  for (const Case& c : cases) {
    const FontGlyph& accented = latin1Glyph(c.code);
    const FontGlyph& plain = fontGlyph(c.letter);
    EXPECT_EQ(accented.width, plain.width) << c.code;
    // The letter itself is untouched on its own rows (a small letter's accent takes row
    // 0, the cedilla rows 8 and 9).
    const int firstRow = c.letter >= 'a' && c.letter != 'c' ? 1 : 0;
    const int lastRow = c.letter == 'C' || c.letter == 'c' ? 7 : 10;
    EXPECT_EQ(inkBetween(accented, firstRow, lastRow), inkBetween(plain, firstRow, lastRow))
        << c.code;
  }
  // A capital's accent stands above the line's top, clear of the letter by a row (the
  // ring touches it); a small letter's on the rows where the i has its dot.
  EXPECT_EQ(inkBetween(latin1Glyph(0xC9), -3, -1),
            (std::vector<std::string>{"...##", ".##..", "....."}));
  EXPECT_EQ(inkBetween(latin1Glyph(0xE9), -1, 1),
            (std::vector<std::string>{"...##.", ".##...", "......"}));
  EXPECT_EQ(inkBetween(latin1Glyph(0xE4), -1, 1),
            (std::vector<std::string>{"......", "##..##", "......"}));
}

TEST(FontLatin1, TheSecondHalfIsDrawnOnlyWhenTheGameTurnsItOn) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  const std::string text = "\xC9t\xE9";  // Été
  auto inkAbove = [&](int y) {
    for (int x = 0; x < 320; ++x) {
      if (t.back(x, y) == kWhite) return true;
    }
    return false;
  };
  pen.drawText(20, 40, text.c_str());
  EXPECT_FALSE(inkAbove(37)) << "off: blanks, as any byte without a glyph";
  EXPECT_EQ(pen.measure(text.c_str()), 7 + 6 + 7);
  t.fillBack(kBackground);
  pen.setLatin1(true);
  pen.drawText(20, 40, text.c_str());
  EXPECT_TRUE(inkAbove(37)) << "the capital's accent, three rows above the line";
  EXPECT_FALSE(inkAbove(36));
  // Each letter is one character of its letter's width: measure and wrap count alike.
  EXPECT_EQ(pen.measure(text.c_str()), pen.measure("Ete"));
  std::string accented(40, '\xE9'), plain(40, 'e');
  accented[20] = plain[20] = ' ';
  EXPECT_EQ(pen.wrapText(accented.data()), pen.wrapText(plain.data()));
  EXPECT_EQ(accented.find('+'), plain.find('+'));
}

// Writes the font's two halves at 4x to /tmp/font-sheet.png, for a person to look at.
TEST(FontLatin1, DISABLED_Sheet) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  pen.setLatin1(true);
  t.fillBack(packColor(0, 0, 12));
  std::string line;
  int y = 6;
  auto flush = [&] {
    pen.drawText(4, y, line.c_str());
    line.clear();
    y += TextPen::lineHeight;
  };
  for (int code = 32; code <= 126; ++code) {
    line += static_cast<char>(code);
    if (line.size() == 24) flush();
  }
  flush();
  for (int code = 160; code <= 255; ++code) {
    line += static_cast<char>(code);
    if (line.size() == 24) flush();
  }
  flush();
  for (const char* words : {"Caf\xE9 cr\xE8me br\xFBl\xE9"
                            "e, Gr\xFC\xDF"
                            "e aus K\xF6ln",
                            "\xC0 l'\xC9t\xE9, \xC7"
                            "a va? \xA1S\xED! \xBFQu\xE9?",
                            "\xC5ngstr\xF6m \xD8re \xC6sir \xAB\xF4\xBB 20\xB0 \xA9 \xBD"}) {
    line = words;
    flush();
  }
  // The whole screen at 4x, and the second half's rows at 8x.
  auto write = [&](const std::string& path, int x0, int y0, int width, int height, int scale) {
    std::vector<std::uint8_t> rgb;
    for (int py = 0; py < height * scale; ++py) {
      for (int px = 0; px < width * scale; ++px) {
        const Color16 c = t.back(x0 + px / scale, y0 + py / scale);
        rgb.push_back(static_cast<std::uint8_t>(colorRed(c) << 3));
        rgb.push_back(static_cast<std::uint8_t>(colorGreen(c) << 2));
        rgb.push_back(static_cast<std::uint8_t>(colorBlue(c) << 3));
      }
    }
    return writePngRgb(path, width * scale, height * scale, rgb);
  };
  ASSERT_TRUE(write("/tmp/font-sheet.png", 0, 0, 320, 240, 4));
  ASSERT_TRUE(write("/tmp/font-sheet-a.png", 0, 62, 110, 64, 8));
  ASSERT_TRUE(write("/tmp/font-sheet-b.png", 100, 62, 110, 64, 8));
}

// --- The pen ----------------------------------------------------------------------------

TEST(TextPen, ShadowFallsBelowRightAndNeverCoversInk) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  const Color16 grey = packColor(12, 24, 12);
  for (int code = 32; code <= 141; ++code) {
    t.fillBack(grey);
    pen.drawGlyph(10, 10, code);
    std::vector<std::string> ink = picture(code);
    auto inked = [&](int column, int row) {
      return row >= 0 && column >= 0 && row < static_cast<int>(ink.size()) &&
             column < static_cast<int>(ink[0].size()) && ink[row][column] == '#';
    };
    for (int row = -1; row <= 12; ++row) {
      for (int column = -1; column <= 11; ++column) {
        Color16 expected = inked(column, row)           ? kWhite
                           : inked(column - 1, row - 1) ? Color16{0}
                                                        : grey;
        ASSERT_EQ(t.back(10 + column, 10 + row), expected)
            << "code " << code << " at column " << column << ", row " << row;
      }
    }
  }
}

TEST(TextPen, SingleLineDrawersTreatMarksAndUnknownCodesAsBlanks) {
  struct Case {
    const char* text;
    int lAt;  // where the "l" after the first character starts
  };
  const Case cases[] = {
      {"+l", 10}, {"`l", 10}, {"^l", 10}, {"*l", 10}, {" l", 7}, {"\x05l", 7}, {"\xF0l", 7},
  };
  for (const Case& c : cases) {
    TextGame t;
    EXPECT_EQ(t.game().textPen.drawText(0, 0, c.text), 2) << c.text;
    for (int x = 0; x < c.lAt; ++x) EXPECT_NE(t.back(x, 0), kWhite) << c.text << " x " << x;
    EXPECT_EQ(t.back(c.lAt, 0), kWhite) << c.text;
    EXPECT_EQ(t.back(c.lAt + 1, 0), kWhite) << c.text;
  }
}

TEST(TextPen, PresentsOncePerGlyphDrawnButNotPerMark) {
  struct Case {
    const char* text;
    bool page;
    int presents;
  };
  const Case cases[] = {
      {"   ", false, 3},     // spaces draw nothing but are glyphs
      {"a`b", false, 3},     // a single line: the mark is a glyph
      {"a`b*c+d", true, 4},  // a page: marks only move the pen
  };
  for (const Case& c : cases) {
    TextGame t;
    TextPen& pen = t.game().textPen;
    pen.setPresentEachGlyph(1);
    std::int64_t before = t.test->host->clockMicros();
    if (c.page) {
      pen.drawPage(24, 16, 0, c.text);
    } else {
      pen.drawText(24, 16, c.text);
    }
    EXPECT_EQ(retracesBetween(before, t.test->host->clockMicros()), c.presents) << c.text;
  }
}

TEST(TextPen, CentredAndRightAlignedText) {
  struct Case {
    int pitch;
    std::uint8_t spacing;
    bool right;
    int rightX;
    const char* text;
    int expectedStart;
    int firstInk;  // the first white column of row 2 inside the target
  };
  // "a" is 6 wide; its row 2 is .####. so its ink starts one pixel after its start.
  const Case cases[] = {
      {320, 2, false, 0, "ab", 152, 153},  // (320 - 16) / 2
      {320, 1, false, 0, "a", 156, 157},   // (320 - 7) >> 1
      {20, 1, false, 0, "aaa", -1, 0},     // (20 - 21) >> 1 = -1, not 0
      {320, 2, true, 100, "ab", 84, 85},   // the measured width, spacing included, ends at 100
      {320, 2, true, 10, "ab", -6, 2},     // the "a" is off the left edge; "b" starts at 2
  };
  for (const Case& c : cases) {
    TextGame t;
    TextPen& pen = t.game().textPen;
    std::vector<Color16> image(static_cast<std::size_t>(c.pitch) * 20, kBackground);
    pen.setTarget(image.data(), c.pitch, 20);
    pen.setSpacing(c.spacing);
    int drawn = c.right ? pen.drawTextRight(c.rightX, 0, c.text) : pen.drawTextCentred(0, c.text);
    EXPECT_EQ(drawn, static_cast<int>(std::strlen(c.text)));
    int firstInk = -1;
    for (int x = 0; x < c.pitch && firstInk < 0; ++x) {
      if (image[static_cast<std::size_t>(2 * c.pitch + x)] == kWhite) firstInk = x;
    }
    EXPECT_EQ(firstInk, c.firstInk) << c.text << " in " << c.pitch;
    // An "a" cut at the left edge by a start of -1 keeps only its last three ink columns.
    if (c.expectedStart == -1) {
      EXPECT_EQ(image[2 * 20 + 3], kWhite);
      EXPECT_NE(image[2 * 20 + 4], kWhite);
    }
  }
}

TEST(TextPen, NeverWritesOutsideItsTarget) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  const Color16 guard = 0x1234;
  constexpr int kWidth = 40, kHeight = 30;
  // The target sits in the middle of a larger block whose rest must stay untouched.
  std::vector<Color16> block(static_cast<std::size_t>(kWidth) * kHeight * 3, guard);
  Color16* target = block.data() + kWidth * kHeight;
  pen.setTarget(target, kWidth, kHeight);
  struct Where {
    int x, y;
  };
  const Where places[] = {{-5, -5}, {35, 25},     {-100, 10},       {10, 29},
                          {39, 0},  {1000, 1000}, {-32768, -32768}, {32767, 12}};
  for (const Where& w : places) {
    pen.drawText(w.x, w.y, "Wm@g|~Q");
    pen.drawPage(w.x, w.y, 0, "Wm`Wm+Wm^Wm`Wm");
  }
  for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_EQ(block[i], guard) << "before, " << i;
  for (int i = 2 * kWidth * kHeight; i < 3 * kWidth * kHeight; ++i) {
    ASSERT_EQ(block[i], guard) << "after, " << i;
  }
  // Text partly inside is drawn where it is inside: row 5 of the "W" at (-5, -5) has ink
  // in its columns 4 and 5, the second of which is the target's first pixel.
  EXPECT_EQ(target[0], kWhite);
}

// --- Pages ------------------------------------------------------------------------------

TEST(TextPen, PageMarksPlaceLinesAndTheCaret) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  pen.drawPage(24, 100, 0, "Hi^*Yes");
  EXPECT_EQ(pen.caretX, 36);
  EXPECT_EQ(pen.caretY, 115);
  // "Y" starts at x 56 on the second line: its row 0 is ##..##.
  EXPECT_NE(t.back(55, 115), kWhite);
  EXPECT_EQ(t.back(56, 115), kWhite);
  EXPECT_EQ(t.back(57, 115), kWhite);
  EXPECT_NE(t.back(58, 115), kWhite);
  EXPECT_EQ(t.back(24, 100), kWhite);  // "H"

  t.fillBack(kBackground);
  pen.drawPage(24, 100, 0, "Yes`No");
  EXPECT_EQ(t.back(24, 115), kWhite);  // "N" at the margin, 15 below
  EXPECT_NE(t.back(23, 115), kWhite);
}

TEST(TextPen, APageHoldsFourLinesAndSkipStartsAtTheMarginAfterAnyMark) {
  // Five lines of strokes: line k is k times "l", so a line shows which one it is.
  struct Case {
    const char* text;
    int skip;
    std::vector<int> strokesPerLine;  // at line tops 100, 115, 130, 145, 160
  };
  const Case cases[] = {
      {"l`ll`lll`llll`lllll", 0, {1, 2, 3, 4, 0}}, {"l`ll`lll`llll`lllll", 4, {5, 0, 0, 0, 0}},
      {"l`ll`lll`llll`lllll", 2, {3, 4, 5, 0, 0}}, {"l+ll^lll`llll+lllll", 4, {5, 0, 0, 0, 0}},
      {"l`ll`lll`llll`", 0, {1, 2, 3, 4, 0}},      {"l`ll", 9, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TextGame t;
    t.game().textPen.drawPage(24, 100, c.skip, c.text);
    std::vector<Color16> back(t.game().pixels.backBuffer, t.game().pixels.backBuffer + 76800);
    for (int line = 0; line < 5; ++line) {
      EXPECT_EQ(whiteRuns(back, 100 + 15 * line + 3, 0, 320), c.strokesPerLine[line])
          << c.text << " skip " << c.skip << " line " << line;
    }
    // After an indented mark the first line of the page still starts at the margin.
    if (c.strokesPerLine[0] > 0) {
      EXPECT_EQ(t.back(24, 103), kWhite) << c.text;
    }
  }
}

TEST(TextPen, WrapBreaksAtTheLastSpaceAndMeasuresMarksAsGlyphs) {
  struct Case {
    std::string text;
    std::string wrapped;
    int lines;
  };
  const std::string a = "a";  // 6 wide: an advance of 8 with spacing 2
  const Case cases[] = {
      {"Yes`No", "Yes`No", 2},
      {"", "", 1},
      // The 33rd glyph starts at 256 and fits; the 34th starts at 264 and breaks.
      {repeat('a', 33), repeat('a', 33), 1},
      {repeat('a', 33) + " bbb", repeat('a', 33) + "+bbb", 2},
      {repeat('a', 20) + " " + repeat('a', 12), repeat('a', 20) + " " + repeat('a', 12), 1},
      {repeat('a', 20) + " " + repeat('a', 13), repeat('a', 20) + "+" + repeat('a', 13), 2},
      // About 300 pixels: "night" would start at 260.
      {"The keeper lights the lantern every night", "The keeper lights the lantern every+night", 2},
      // A line begun by a mark is measured from the mark's advance: ` 10, + 18, ^ 42,
      // and a choice mark adds 10 though it draws nothing.
      {"Hi`" + repeat('a', 30) + " a", "Hi`" + repeat('a', 30) + "+a", 3},
      {"Hi`" + repeat('a', 29) + " a", "Hi`" + repeat('a', 29) + " a", 2},
      {"Hi+" + repeat('a', 30) + " a", "Hi+" + repeat('a', 30) + "+a", 3},
      {"Hi+" + repeat('a', 28) + " a", "Hi+" + repeat('a', 28) + " a", 2},
      {"Hi^" + repeat('a', 26) + " a", "Hi^" + repeat('a', 26) + "+a", 3},
      {"Hi^" + repeat('a', 25) + " a", "Hi^" + repeat('a', 25) + " a", 2},
      {"*" + repeat('a', 30) + " a", "*" + repeat('a', 30) + "+a", 2},
      {"*" + repeat('a', 29) + " a", "*" + repeat('a', 29) + " a", 1},
      // Without a space the line breaks where it overflows; a space of an earlier line
      // is never taken for it.
      {repeat('a', 40), repeat('a', 33) + "+" + repeat('a', 7), 2},
      {repeat('a', 80), repeat('a', 33) + "+" + repeat('a', 30) + "+" + repeat('a', 17), 3},
      {"ab cd`" + repeat('a', 40), "ab cd`" + repeat('a', 31) + "+" + repeat('a', 9), 3},
  };
  for (const Case& c : cases) {
    TextGame t;
    std::vector<char> buffer(c.text.size() + 16, 0);
    std::memcpy(buffer.data(), c.text.c_str(), c.text.size() + 1);
    EXPECT_EQ(t.game().textPen.wrapText(buffer.data(), buffer.size()), c.lines) << c.text;
    EXPECT_EQ(std::string(buffer.data()), c.wrapped) << c.text;
  }
}

TEST(TextPen, WrapWithoutRoomLeavesALineWithoutSpacesLong) {
  TextGame t;
  struct Guarded {
    char text[41];
    char after[8];
  } g;
  std::memset(g.after, 'x', sizeof g.after);
  std::memcpy(g.text, repeat('a', 40).c_str(), 41);
  EXPECT_EQ(t.game().textPen.wrapText(g.text), 1);
  EXPECT_EQ(std::string(g.text), repeat('a', 40));
  EXPECT_EQ(std::string(g.after, sizeof g.after), "xxxxxxxx");
  // With room for exactly one break, only the first is made.
  char text[82];
  std::memcpy(text, repeat('a', 80).c_str(), 81);
  EXPECT_EQ(t.game().textPen.wrapText(text, sizeof text), 2);
  EXPECT_EQ(std::string(text), repeat('a', 33) + "+" + repeat('a', 47));
}

TEST(TextPen, AWrappedLineContinuesIndentedOnTheNextLine) {
  TextGame t;
  TextPen& pen = t.game().textPen;
  char text[64] = "The keeper lights the lantern every night";
  ASSERT_EQ(pen.wrapText(text, sizeof text), 2);
  pen.drawPage(24, 100, 0, text);
  // "night" on the second line, 8 pixels in: the "n" has its top row at the x-height.
  EXPECT_EQ(t.back(32, 117), kWhite);
  EXPECT_NE(t.back(31, 117), kWhite);
  for (int x = 24; x < 32; ++x) EXPECT_NE(t.back(x, 117), kWhite) << x;
}

// --- The window -------------------------------------------------------------------------

TEST(TextWindow, BlendMixesFrameAndBackgroundByTheWeight) {
  struct Case {
    int weight;
    Color16 background;
    Color16 expected;  // over the frame's fill, (0, 0, 16)
  };
  const Case cases[] = {
      {3, packColor(31, 63, 31), packColor(7, 15, 19)},  // 31/4, 63/4, 79/4, remainders dropped
      {3, packColor(8, 16, 8), packColor(2, 4, 14)},
      {1, packColor(31, 63, 31), packColor(15, 31, 23)},
      {0, packColor(31, 63, 31), packColor(31, 63, 31)},
      {-1, packColor(31, 63, 31), packColor(31, 63, 31)},  // no division by zero
  };
  for (const Case& c : cases) {
    TextGame t;
    TextWindow& window = t.game().textWindow;
    t.fillBack(c.background);
    window.setBlendWeight(c.weight);
    window.drawBlended();
    EXPECT_EQ(t.back(100, 40), c.expected) << "weight " << c.weight;
    EXPECT_EQ(t.back(16, 8), c.background) << "a zero frame pixel is left out";
    // The window covers (16, 8) to (303, 79) and nothing else.
    EXPECT_EQ(t.back(15, 40), c.background);
    EXPECT_EQ(t.back(304, 40), c.background);
    EXPECT_EQ(t.back(100, 7), c.background);
    EXPECT_EQ(t.back(100, 80), c.background);
    window.restoreBackground();
    for (int i = 0; i < 76800; ++i) ASSERT_EQ(t.game().pixels.backBuffer[i], c.background) << i;
  }
}

TEST(TextWindow, OpaqueCopyKeepsZeroPixelsAndStaysInsideTheTarget) {
  TextGame t;
  TextWindow& window = t.game().textWindow;
  window.drawOpaque();
  EXPECT_EQ(t.back(16, 8), 0);
  EXPECT_EQ(t.back(100, 40), kFrameFill);
  EXPECT_EQ(t.back(17, 9), kFrameBorder);
  window.restoreBackground();
  EXPECT_EQ(t.back(16, 8), kBackground);
  // Fields pushed off the picture or past the frame arrays never reach outside them.
  Color16* back = t.game().pixels.backBuffer;
  std::fill(back + 76800, back + 153600, Color16{0x4321});
  struct Place {
    int x, y, width, height;
  };
  const Place places[] = {{-100, -50, 288, 72},
                          {200, 200, 288, 72},
                          {0, 0, 5000, 5000},
                          {-2000000000, 2000000000, 288, 72},
                          {16, 8, -5, -5}};
  for (const Place& p : places) {
    window.x = p.x;
    window.y = p.y;
    window.width = p.width;
    window.height = p.height;
    window.drawBlended();
    window.drawOpaque();
    window.restoreBackground();
  }
  for (int i = 76800; i < 153600; ++i) ASSERT_EQ(back[i], 0x4321) << i;
}

TEST(TextWindow, OpeningShowsTheWindowFromItsMiddleInTwelveRetraces) {
  TextGame t;
  Game& g = t.game();
  g.display.presentFrame();
  g.textWindow.drawBlended();
  std::int64_t before = t.test->host->clockMicros();
  g.textWindow.playOpening();
  EXPECT_EQ(retracesBetween(before, t.test->host->clockMicros()), 12);
  std::vector<Color16> screen = t.test->host->capturePicture();
  const Color16 blended = packColor(2, 4, 14);
  EXPECT_EQ(screen[8 * 320 + 100], kBackground) << "the top line waits for the next frame";
  for (int line = 9; line < 80; ++line) EXPECT_NE(screen[line * 320 + 100], kBackground) << line;
  EXPECT_EQ(screen[44 * 320 + 100], blended);
  EXPECT_EQ(screen[80 * 320 + 100], kBackground);
}

TEST(TextWindow, MessagesTurnPagesOfFourLinesWithTheSpaceBar) {
  struct Case {
    int lines;
    std::vector<std::vector<int>> pages;  // strokes on the four lines of each page
  };
  const Case cases[] = {
      {1, {{1, 0, 0, 0}}},
      {4, {{1, 2, 3, 4}}},
      {5, {{1, 2, 3, 4}, {5, 0, 0, 0}}},
      {8, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    TextGame t;
    Game& g = t.game();
    g.textPen.setPresentEachGlyph(1);
    std::string text;
    for (int line = 1; line <= c.lines; ++line) {
      if (line > 1) text += "`";
      text += repeat('l', line);
    }
    std::vector<std::string> shots;
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      int start = 2000 * static_cast<int>(page);
      shots.push_back(t.captureAt(start + 1500, "page" + std::to_string(page)));
      t.keys("+" + std::to_string(start + 2000) + " tap space\n");
    }
    std::int64_t lastTap = t.test->host->gameClockMs() + 2000 * static_cast<int>(c.pages.size());
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    EXPECT_NO_THROW(g.textWindow.showMessage(buffer.data())) << c.lines << " lines";
    // It returns once the last page is dismissed, not later.
    EXPECT_GE(t.test->host->gameClockMs(), lastTap + 50);
    EXPECT_LT(t.test->host->gameClockMs(), lastTap + 1000);
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      std::vector<Color16> shot = readCapture(shots[page]);
      ASSERT_EQ(shot.size(), 76800u);
      for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(whiteRuns(shot, 16 + 15 * line + 3, 16, 304), c.pages[page][line])
            << c.lines << " lines, page " << page << ", line " << line;
      }
    }
    // What lay under the window is back.
    for (int i = 0; i < 76800; ++i) ASSERT_EQ(g.pixels.backBuffer[i], kBackground) << i;
  }
}

// The host words its messages in plain lines: each is a line of the window.
TEST(TextWindow, PlainLinesAreItsLines) {
  TextGame t;
  Game& g = t.game();
  const std::string shot = t.captureAt(1500, "lines");
  t.keys("+2000 tap space\n");
  g.textWindow.showLines("l\nll\nlll");
  const std::vector<Color16> picture = readCapture(shot);
  ASSERT_EQ(picture.size(), 76800u);
  const int strokes[] = {1, 2, 3, 0};
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(whiteRuns(picture, 16 + 15 * line + 3, 16, 304), strokes[line]) << line;
}

TEST(TextWindow, OnlyTheSpaceBarDismissesAMessageAndSWritesAScreenshot) {
  TextGame t;
  Game& g = t.game();
  t.keys(
      "+500 tap enter\n+600 tap escape\n+700 tap down\n+800 press s\n+820 release s\n"
      "+1500 tap space\n");
  std::int64_t start = t.test->host->gameClockMs();
  g.textWindow.showMessage("Hello");
  EXPECT_GE(t.test->host->gameClockMs(), start + 1550);
  auto shot = g.host.resolve("sshot.raw");
  ASSERT_TRUE(shot.has_value());
  ASSERT_TRUE(std::filesystem::exists(*shot));
  EXPECT_EQ(std::filesystem::file_size(*shot), 230400u);
  // The screenshot holds the open window with the typed text: "H" at (24, 16).
  std::vector<Color16> pixels = readCapture(shot->string());
  EXPECT_EQ(pixels[16 * 320 + 24], kWhite);
  EXPECT_EQ(pixels[40 * 320 + 200], packColor(2, 4, 14));
}

TEST(TextWindow, ALongMessageIsCutToTheWindowsBufferAndStillShown) {
  TextGame t;
  std::string text(TextWindow::kTextCapacity * 2, 'a');
  t.test->tapSpaceEvery(1000, 200);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(t.game().textWindow.showMessage(text.c_str()));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("too long for the text window"), std::string::npos) << err;
}

TEST(TextWindow, ShowMessageRewritesTheCallersSpacesAsTheWrapDoes) {
  TextGame t;
  char text[] = "The keeper lights the lantern every night";
  t.keys("+1000 tap space\n");
  t.game().textWindow.showMessage(text);
  EXPECT_STREQ(text, "The keeper lights the lantern every+night");
}

// --- The choice window ------------------------------------------------------------------

namespace {

struct ChoiceRun {
  std::array<std::uint8_t, 5> flags{};
  std::int64_t confirmMs = 0;  // the confirming tap, from the start
  std::int64_t endMs = 0;      // when showChoice returned, from the start
  std::vector<Color16> firstShot;
  std::vector<Color16> lastShot;  // after the last move, before the confirmation
};

// Shows a choice with `count` answers, moves the hand down `downs` times (with an enter
// in between when asked), confirms with space, and answers any message that follows.
ChoiceRun runChoice(const char* text, int count, int downs, bool enterFirst = false) {
  TextGame t;
  Game& g = t.game();
  const std::int64_t start = t.test->host->gameClockMs();
  g.textPen.setPresentEachGlyph(1);
  g.handCursor.count = static_cast<std::uint8_t>(count);
  std::string first = t.captureAt(1500, "first");
  int at = 2000;
  if (enterFirst) {
    t.keys("+" + std::to_string(at) + " tap enter\n");
    at += 500;
  }
  for (int i = 0; i < downs; ++i, at += 300) t.keys("+" + std::to_string(at) + " tap down\n");
  std::string last = t.captureAt(at, "last");
  t.keys("+" + std::to_string(at + 300) + " tap space\n+" + std::to_string(at + 3000) +
         " tap space\n");
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  g.textWindow.showChoice(buffer.data());
  ChoiceRun run;
  run.confirmMs = at + 300;
  run.endMs = t.test->host->gameClockMs() - start;
  std::copy(g.handCursor.choiceFlags.begin(), g.handCursor.choiceFlags.end(), run.flags.begin());
  run.firstShot = readCapture(first);
  run.lastShot = readCapture(last);
  return run;
}

}  // namespace

TEST(ChoiceWindow, ThreeAnswersEachConfirmedSetsOnlyItsFlag) {
  struct Case {
    int downs;
    int flag;
  };
  // Down from the third answer wraps to the first.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 2}};
  for (const Case& c : cases) {
    ChoiceRun run = runChoice("Which way?^*North^South^East", 3, c.downs);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(run.flags[k], k == c.flag ? 1 : 0) << c.downs << " downs, flag " << k;
    }
    // The answers stand at x 56 on lines 2 to 4; the hand at (36, 31) beside the first.
    const std::vector<Color16>& shot = run.firstShot;
    EXPECT_EQ(shot[31 * 320 + 56], kWhite);  // "N": ##...## on its top row
    EXPECT_NE(shot[31 * 320 + 55], kWhite);
    EXPECT_EQ(shot[47 * 320 + 56], kWhite);  // "S": .#### then ##...
    EXPECT_EQ(shot[46 * 320 + 57], kWhite);
    EXPECT_EQ(shot[61 * 320 + 56], kWhite);  // "E"
    // The hand's square is (36, 31) to (51, 46); its top-left pixel is transparent.
    EXPECT_NE(shot[31 * 320 + 36], kHandColour);
    EXPECT_EQ(shot[31 * 320 + 37], kHandColour);
    EXPECT_EQ(shot[46 * 320 + 51], kHandColour);
    EXPECT_NE(shot[46 * 320 + 52], kHandColour);
    EXPECT_NE(shot[47 * 320 + 51], kHandColour);
    // After the moves the hand stands on the confirmed line.
    int handY = 31 + 15 * (c.downs % 3);
    EXPECT_EQ(run.lastShot[(handY + 1) * 320 + 37], kHandColour) << c.downs;
  }
}

TEST(ChoiceWindow, FourthAndFifthAnswersAreReachableThoughNotDrawn) {
  for (int downs : {3, 4}) {
    ChoiceRun run = runChoice("Go?^*One^Two^Three^Four^Five", 5, downs);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(run.flags[k], k == downs ? 1 : 0) << downs << " " << k;
    // The page ends after "Three": nothing is typed at the fourth answer's place.
    EXPECT_FALSE(anyWhite(run.firstShot, 56, 76, 200, 90));
    int handY = 31 + 15 * downs;
    EXPECT_EQ(run.lastShot[(handY + 1) * 320 + 37], kHandColour) << downs;
  }
}

TEST(ChoiceWindow, ASixthAnswerSetsNoFlagAndSaysSo) {
  ChoiceRun run = runChoice("Pick:+*1+2+3+4+5+6", 6, 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(run.flags[k], 0) << k;
  // The error message waited for the second tap before the window closed.
  EXPECT_GE(run.endMs, run.confirmMs + 2700);
  // A confirmed answer closes the window at once.
  ChoiceRun fine = runChoice("Pick:+*1+2+3+4+5+6", 6, 4);
  EXPECT_EQ(fine.flags[4], 1);
  EXPECT_LT(fine.endMs, fine.confirmMs + 1000);
}

TEST(ChoiceWindow, EnterDoesNotCancelTheChoice) {
  ChoiceRun run = runChoice("Which way?^*North^South^East", 3, 1, true);
  EXPECT_EQ(run.flags[0], 0);
  EXPECT_EQ(run.flags[1], 1);
}
