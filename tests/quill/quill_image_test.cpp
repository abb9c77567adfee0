#include <gtest/gtest.h>

#include "host/png_codec.h"
#include "quill_run.h"
#include "support/test_game.h"

namespace {

std::uint8_t widen5(int v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
std::uint8_t widen6(int v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

TEST(QuillImage, PngRoundTripKeepsPixelsAndTransparency) {
  TempGameFolder dir;
  // hand.raw is 16x16 and draws 0 as transparent: a picture of 5-6-5 colours, some pixels
  // fully transparent, must come back unchanged.
  std::vector<std::uint8_t> rgba(16 * 16 * 4);
  for (int i = 0; i < 256; ++i) {
    std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
    p[0] = widen5(i % 32);
    p[1] = widen6((i * 7) % 64);
    p[2] = widen5((i * 3) % 32);
    p[3] = (i % 5 == 0) ? 0 : 255;
    if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    if (p[3] == 255 && p[0] == 0 && p[1] == 0 && p[2] == 0) p[1] = widen6(1);
  }
  auto png = (dir.root() / "hand.png").string();
  auto raw = (dir.root() / "hand.raw").string();
  auto back = (dir.root() / "back.png").string();
  ASSERT_TRUE(writePngRgba(png, 16, 16, rgba));
  QuillRun toRaw = runQuill({"image", "to-raw", png, raw});
  ASSERT_EQ(toRaw.status, 0) << toRaw.err;
  EXPECT_EQ(readBytes(raw).size(), 16u * 16u * 3u);
  QuillRun toPng = runQuill({"image", "to-png", raw, back});
  ASSERT_EQ(toPng.status, 0) << toPng.err;
  PngImage image;
  std::string why;
  ASSERT_TRUE(readPng(back, image, why)) << why;
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 16);
  EXPECT_EQ(image.rgba, rgba);
}

TEST(QuillImage, ColoursAreCutTo565AndOpaqueBlackStaysVisibleWhereZeroIsTransparent) {
  TempGameFolder dir;
  // Pixels: white; 7,3,7 (cuts to 0); pure black; transparent red; 8,4,8.
  const std::uint8_t pixels[5][4] = {
      {255, 255, 255, 255}, {7, 3, 7, 255}, {0, 0, 0, 255}, {255, 0, 0, 0}, {8, 4, 8, 255}};

  struct Case {
    const char* raw;
    std::vector<std::uint8_t> first15;  // the first five pixels as written
    bool mentionsNudge;
  } cases[] = {
      // gfx.raw draws 0 as transparent: an opaque pixel that would cut to 0 becomes the
      // nearest of the three smallest visible values (7,3,7 is nearest to red 1, black to
      // green 1); the transparent pixel becomes 0.
      {"gfx.raw", {248, 252, 248, 8, 0, 0, 0, 4, 0, 0, 0, 0, 8, 4, 8}, true},
      // atiles.raw draws every pixel: black is black, alpha means nothing.
      {"atiles.raw", {248, 252, 248, 0, 0, 0, 0, 0, 0, 248, 0, 0, 8, 4, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // Both files are 320x240; the five pixels stand first.
    std::vector<std::uint8_t> big(320 * 240 * 4, 255);
    for (int i = 0; i < 5; ++i) std::copy(pixels[i], pixels[i] + 4, &big[static_cast<std::size_t>(i) * 4]);
    auto bigPng = (dir.root() / "big.png").string();
    ASSERT_TRUE(writePngRgba(bigPng, 320, 240, big));
    auto raw = (dir.root() / c.raw).string();
    QuillRun run = runQuill({"image", "to-raw", bigPng, raw});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> bytes = readBytes(raw);
    ASSERT_EQ(bytes.size(), 320u * 240u * 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 15), c.first15);
    EXPECT_EQ(run.err.find("nearest visible colour") != std::string::npos, c.mentionsNudge) << run.err;
  }
}

TEST(QuillImage, SizesAreCheckedAgainstTheGamesFiles) {
  TempGameFolder dir;
  auto png = (dir.root() / "small.png").string();
  ASSERT_TRUE(writePngRgb(png, 10, 12, std::vector<std::uint8_t>(10 * 12 * 3, 9)));
  auto title = (dir.root() / "title.raw").string();

  QuillRun wrongSize = runQuill({"image", "to-raw", png, title});
  EXPECT_EQ(wrongSize.status, 1);
  EXPECT_NE(wrongSize.err.find(png + ": error:"), std::string::npos) << wrongSize.err;
  EXPECT_NE(wrongSize.err.find("10x12"), std::string::npos) << wrongSize.err;
  EXPECT_NE(wrongSize.err.find("320x135"), std::string::npos) << wrongSize.err;
  EXPECT_FALSE(std::filesystem::exists(title));

  // A file the game does not know takes the picture's size; going back needs --size.
  auto other = (dir.root() / "extra.raw").string();
  ASSERT_EQ(runQuill({"image", "to-raw", png, other}).status, 0);
  EXPECT_EQ(readBytes(other).size(), 10u * 12u * 3u);
  auto back = (dir.root() / "back.png").string();
  QuillRun noSize = runQuill({"image", "to-png", other, back});
  EXPECT_EQ(noSize.status, 1);
  EXPECT_NE(noSize.err.find("--size"), std::string::npos);
  EXPECT_EQ(runQuill({"image", "to-png", other, back, "--size", "10x12"}).status, 0);
  QuillRun wrongBytes = runQuill({"image", "to-png", other, back, "--size", "12x10x"});
  EXPECT_EQ(wrongBytes.status, 2);
  QuillRun shortFile = runQuill({"image", "to-png", other, back, "--size", "11x12"});
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_NE(shortFile.err.find("360 bytes"), std::string::npos) << shortFile.err;
  EXPECT_NE(shortFile.err.find("396"), std::string::npos) << shortFile.err;

  // The screenshot's size is known by its name; a --size that disagrees is refused.
  std::vector<std::uint8_t> shot(320 * 240 * 3, 0);
  dir.write("sshot.raw", shot);
  auto shotPath = (dir.root() / "sshot.raw").string();
  EXPECT_EQ(runQuill({"image", "to-png", shotPath, back}).status, 0);
  QuillRun disagree = runQuill({"image", "to-png", shotPath, back, "--size", "160x480"});
  EXPECT_EQ(disagree.status, 1);
  EXPECT_NE(disagree.err.find("320x240"), std::string::npos) << disagree.err;
}

TEST(QuillImage, EveryCommandHasHelp) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"image", "--help"},
                                        {"map", "--help"}, {"check", "--help"}}) {
    QuillRun run = runQuill(args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_NE(run.out.find("usage: quill"), std::string::npos) << args[0];
  }
  // A wrong command line is status 2, told once, never an abort.
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"frobnicate"}, {"image", "to-raw"}, {"image", "--bogus"},
        {"map", "build", "x.tmx", "-o"}, {"map", "frob", "x"}, {"check", "a", "b"}, {"check", "--bogus"}}) {
    QuillRun run = runQuill(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "(nothing)" : args.back());
    EXPECT_NE(run.err.find("quill"), std::string::npos) << run.err;
  }
}

}  // namespace
