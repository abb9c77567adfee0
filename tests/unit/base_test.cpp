/*
 * Exercises 16-bit colour packing, widening and blending, and letter-case comparison of plain
 * ASCII strings, against values worked out by hand and with no game behind them.
 */
#include <gtest/gtest.h>

#include "base/ascii_case.h"
#include "base/color16.h"

TEST(Color16, EightBitFormsGiveEveryPixelBack) {
  for (int p = 0; p <= 0xFFFF; ++p) {
    const Color16 pixel = static_cast<Color16>(p);
    const Rgb8 shifted = shiftedRgb8(pixel);
    const Rgb8 widened = widenedRgb8(pixel);
    // Either 8-bit form must pack back to the same pixel; ASSERT ends the test at the first bad
    // one instead of printing thousands.
    ASSERT_EQ(colorFromRgb8(shifted.red, shifted.green, shifted.blue), pixel) << p;
    ASSERT_EQ(colorFromRgb8(widened.red, widened.green, widened.blue), pixel) << p;
  }
}

TEST(Color16, WhiteIsFullWhenWidenedAndLowBitsZeroWhenShifted) {
  const Rgb8 shifted = shiftedRgb8(0xFFFF);
  EXPECT_EQ(shifted.red, 248);
  EXPECT_EQ(shifted.green, 252);
  EXPECT_EQ(shifted.blue, 248);
  const Rgb8 widened = widenedRgb8(0xFFFF);
  EXPECT_EQ(widened.red, 255);
  EXPECT_EQ(widened.green, 255);
  EXPECT_EQ(widened.blue, 255);
  EXPECT_EQ(colorFromRgb8(255, 0, 0), packColor(31, 0, 0));
  // Packing drops three bits of red and blue and two of green: 7 >> 3 and 3 >> 2 are both 0.
  EXPECT_EQ(colorFromRgb8(7, 3, 7), 0);
}

TEST(AsciiCase, OnlyPlainLettersHaveACase) {
  // '[' and '{' differ by 0x20 just as 'A' and 'a' do, so folding by that bit alone would call
  // them equal.
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{"Warp", "WARP", true}, {"warp", "warps", false}, {"@[`{", "@[`{", true},
               {"@", "`", false},      {"[", "{", false},        {"\xc9", "\xe9", false}};
  for (const Case& c : cases) EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
  EXPECT_TRUE(endsWithNoCase("TOWN.PNG", ".png"));
  EXPECT_FALSE(endsWithNoCase("png", ".png"));
  EXPECT_TRUE(lessNoCase("abc", "ABD"));
  EXPECT_FALSE(lessNoCase("ABC", "abc"));
  EXPECT_TRUE(lessNoCase("ab", "ABC"));
  EXPECT_EQ(lowerCopy("F12 KP0"), "f12 kp0");
}

TEST(Color16, BlendWeighsTheUpperPictureAndNoWeightBreaksIt) {
  // Each component is (upper * weight + lower) / (weight + 1), rounded down: 31 * 3 / 4 gives 23
  // and 63 * 3 / 4 gives 47.
  const Color16 white = packColor(31, 63, 31);
  const Color16 black = 0;
  EXPECT_EQ(blendColors(white, black, 3), packColor(23, 47, 23));  // the panels' 3 to 1
  EXPECT_EQ(blendColors(black, white, 3), packColor(7, 15, 7));
  EXPECT_EQ(blendColors(white, black, 0), black);
  EXPECT_EQ(blendColors(white, black, -1), black);                       // would divide by zero
  EXPECT_EQ(blendColors(white, black, 1 << 30), packColor(30, 62, 30));  // no overflow
}
