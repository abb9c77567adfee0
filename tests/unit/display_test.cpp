/*
 * Checks a picture's way from colour components to the screen and to disk: packing, the raw image
 * format with three bytes a pixel, the centred copy into the frame buffer, and the screenshot. Two
 * tests instead count retrace waits against the animation frame and the host's clock. Tests that
 * need a game build it over a temporary folder, and those that touch the back buffer call
 * allocateBuffers first.
 */
#include <gtest/gtest.h>

#include "base/color16.h"
#include "display/raw_image.h"
#include "support/test_game.h"

TEST(Color16, PacksAndSplitsComponents) {
  EXPECT_EQ(packColor(31, 63, 31), 0xFFFF);
  EXPECT_EQ(packColor(1, 1, 1), (1 << 11) | (1 << 5) | 1);
  EXPECT_EQ(colorRed(0xF800), 31);
  EXPECT_EQ(colorGreen(0x07E0), 63);
  EXPECT_EQ(colorBlue(0x001F), 31);
}

TEST(Display, AnimationFrameAdvancesOnceEveryElevenRetraces) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Display& display = test.game->display;
  struct Case {
    int calls;
    int frame;
  };
  // The frame steps on the first wait and then on each eleventh after it, modulo 4: wait 34 gives
  // (33 / 11 + 1) % 4 = 0.
  const Case cases[] = {{1, 1}, {11, 1}, {12, 2}, {22, 2}, {23, 3}, {34, 0}, {44, 0}, {45, 1}};
  int done = 0;
  for (const Case& c : cases) {
    // The counts run from the start of the test, so only the difference is waited.
    display.waitFrames(c.calls - done);
    done = c.calls;
    EXPECT_EQ(display.animationFrame, c.frame) << "after " << c.calls << " waits";
  }
}

TEST(Display, RetraceWaitsMoveTheGameClockToSixtiethBoundaries) {
  TempGameFolder folder;
  TestGame test(folder.root());
  test.game->display.waitFrames(60);
  EXPECT_EQ(test.host->gameClockMs(), 1000);
  test.host->idle();
  test.game->display.waitRetrace();
  // 61 retraces make 61 / 60 s, or 1016666.7 microseconds; adding a truncated 16666 each time
  // would have drifted to 1016626.
  EXPECT_EQ(test.host->clockMicros(), 1016667);
}

TEST(RawImage, DecodesDropsLowBitsAndFillsShortFilesWithWhite) {
  // Ten bytes hold three whole pixels and the red of a fourth; missing bytes count as 255.
  const std::uint8_t bytes[] = {8, 4, 8, 7, 3, 7, 255, 255, 255, 10};
  Color16 pixels[5] = {};
  decodeRawImage(bytes, sizeof bytes, pixels, 5);
  EXPECT_EQ(pixels[0], packColor(1, 1, 1));
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[2], 0xFFFF);
  EXPECT_EQ(pixels[3], packColor(10 >> 3, 63, 31));  // one byte, the rest past the end
  EXPECT_EQ(pixels[4], 0xFFFF);
}

TEST(RawImage, RoundTripsEveryPixelValue) {
  std::vector<Color16> pixels(65536);
  for (int i = 0; i < 65536; ++i) pixels[i] = static_cast<Color16>(i);
  std::vector<std::uint8_t> bytes = encodeRawImage(pixels.data(), pixels.size());
  EXPECT_EQ(bytes[0xFFFF * 3], 248);
  EXPECT_EQ(bytes[0xFFFF * 3 + 1], 252);
  EXPECT_EQ(bytes[0xFFFF * 3 + 2], 248);
  std::vector<Color16> back(65536);
  decodeRawImage(bytes.data(), bytes.size(), back.data(), back.size());
  EXPECT_EQ(back, pixels);
}

TEST(RawImage, MissingFileLoadsWhiteAndNamesItOnce) {
  TempGameFolder folder;
  TestGame test(folder.root());
  // None of these is white, so a buffer left untouched would show.
  Color16 pixels[4] = {1, 2, 3, 4};
  testing::internal::CaptureStderr();
  loadRawImage(*test.host, ".\\data\\nothere.raw", pixels, 4);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, ".\\data\\nothere.raw: the image file is missing; it is drawn white\n");
  for (Color16 p : pixels) EXPECT_EQ(p, 0xFFFF);
}

TEST(Display, PresentWritesThePictureAtTheStartOffsetWithThePitch) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Game& game = *test.game;
  game.allocateBuffers();
  game.vbeScreen.chooseDisplayMode(2);
  // At 1280 bytes a row, 153920 is 120 rows down plus 320 bytes, or 160 pixels, in.
  EXPECT_EQ(game.display.screenStartOffset, 153920u);
  EXPECT_EQ(game.display.linePitch, 1280u);
  game.pixels.backBuffer[0] = 0x1234;
  game.pixels.backBuffer[239 * 320 + 319] = 0xABCD;
  game.display.presentFrame();
  const std::uint8_t* fb = test.host->frameBuffer();
  EXPECT_EQ(fb[153920], 0x34);
  EXPECT_EQ(fb[153921], 0x12);
  std::size_t last = 153920 + 239 * 1280 + 319 * 2;
  EXPECT_EQ(fb[last], 0xCD);
  EXPECT_EQ(fb[last + 1], 0xAB);
  // Outside the centred picture nothing is written.
  EXPECT_EQ(fb[153918], 0);
  EXPECT_EQ(fb[last + 2], 0);
}

TEST(Display, ScreenshotWritesTheBackBufferAsRawImage) {
  TempGameFolder folder;
  TestGame test(folder.root());
  test.game->allocateBuffers();
  test.game->pixels.backBuffer[0] = 0xFFFF;
  test.game->pixels.backBuffer[1] = packColor(1, 2, 3);
  test.game->display.saveScreenshot();
  std::ifstream in(folder.root() / "sshot.raw", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 320 * 240 pixels of three bytes each, so the file holds one picture and not the whole back
  // buffer.
  ASSERT_EQ(bytes.size(), 230400u);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 248);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[1]), 252);
  // The second pixel's 1, 2, 3 come out shifted up by 3, 2 and 3 bits.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[3]), 8);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[4]), 8);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[5]), 24);
}
