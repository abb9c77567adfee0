#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "host/png_codec.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"

namespace {

std::uint8_t widen5(int v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
std::uint8_t widen6(int v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

// A grey PNG of one level, in 8 or 16 bits, with the colour-space chunk asked for.
enum class ColourSpace { None, Srgb, LinearGamma, SrgbGamma };
void writeGreyPng(const std::string& path, int width, int height, int bitDepth, int level,
                  ColourSpace space) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               bitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (space == ColourSpace::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  if (space == ColourSpace::LinearGamma) png_set_gAMA(png, info, 1.0);
  if (space == ColourSpace::SrgbGamma) png_set_gAMA(png, info, 1 / 2.2);
  png_write_info(png, info);
  const int bytes = bitDepth / 8;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(bytes));
  for (std::size_t i = 0; i < row.size(); i += static_cast<std::size_t>(bytes)) {
    row[i] = static_cast<png_byte>(bytes == 2 ? level >> 8 : level);
    if (bytes == 2) row[i + 1] = static_cast<png_byte>(level & 255);
  }
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// A PNG that is little more than its header: a picture of the given size whose pixels
// never come.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::string file = "\x89PNG\r\n\x1a\n";
  auto chunk = [&file](const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    auto be32 = [](std::uint32_t v) {
      return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    file += be32(static_cast<std::uint32_t>(data.size())) + body +
            be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
  };
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5));
  std::string zeros(64, '\0');
  uLongf packedSize = compressBound(static_cast<uLong>(zeros.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()));
  packed.resize(packedSize);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return file;
}

TEST(QuillImage, SamplesAreCutToEightBitsAsSamples) {
  TempGameFolder dir;
  struct Case {
    int bitDepth;
    int level;  // as stored in the file
    ColourSpace space;
    int expected;  // the 8-bit level the game's file starts with
  } cases[] = {
      {16, 128 * 257, ColourSpace::None, 128},
      {16, 128 * 257, ColourSpace::Srgb, 128},
      {16, 128 * 257, ColourSpace::LinearGamma, 128},
      {16, 128 * 257, ColourSpace::SrgbGamma, 128},
      {16, 200 * 257, ColourSpace::None, 200},
      {16, 65535, ColourSpace::None, 255},
      {8, 128, ColourSpace::None, 128},
      {8, 128, ColourSpace::Srgb, 128},
      {8, 200, ColourSpace::SrgbGamma, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitDepth) + " bits, level " + std::to_string(c.level) +
                 ", space " + std::to_string(static_cast<int>(c.space)));
    auto png = (dir.root() / "grey.png").string();
    writeGreyPng(png, 4, 2, c.bitDepth, c.level, c.space);
    auto raw = (dir.root() / "grey.raw").string();
    QuillRun run = runQuill({"image", "to-raw", png, raw});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> bytes = readBytes(raw);
    ASSERT_EQ(bytes.size(), 4u * 2u * 3u);
    // The colour is cut to 5-6-5 bits: red keeps its top five.
    EXPECT_EQ(bytes[0], c.expected & 0xF8);
    EXPECT_EQ(bytes[1], c.expected & 0xFC);
  }
}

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
    for (int i = 0; i < 5; ++i)
      std::copy(pixels[i], pixels[i] + 4, &big[static_cast<std::size_t>(i) * 4]);
    auto bigPng = (dir.root() / "big.png").string();
    ASSERT_TRUE(writePngRgba(bigPng, 320, 240, big));
    auto raw = (dir.root() / c.raw).string();
    QuillRun run = runQuill({"image", "to-raw", bigPng, raw});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> bytes = readBytes(raw);
    ASSERT_EQ(bytes.size(), 320u * 240u * 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 15), c.first15);
    EXPECT_EQ(run.err.find("nearest visible colour") != std::string::npos, c.mentionsNudge)
        << run.err;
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

  // A picture's size is known from its header, before any pixel is decoded: a picture that
  // claims a million pixels a side is refused as it stands, not decoded into gigabytes.
  struct Huge {
    std::uint32_t width, height;
    const char* target;
    const char* expected;
  } huge[] = {
      {1000000, 1000000, "title.raw",
       "the picture is 1000000x1000000, but title.raw must be 320x135"},
      {32000, 32000, "tiles.raw", "the picture is 32000x32000, but tiles.raw must be 320x960"},
      {1000000, 1000000, "extra.raw",
       "cannot read the PNG picture: 1000000x1000000 pixels is more than"},
      {20000, 1, "extra.raw", "cannot read the PNG picture: 20000x1 pixels is more than"},
      {320, 135, "title.raw", "cannot read the PNG picture"},  // the right size, but no pixels
  };
  for (const Huge& h : huge) {
    SCOPED_TRACE(h.expected);
    auto bigPng = (dir.root() / "claims.png").string();
    writeText(bigPng, pngHeaderOnly(h.width, h.height));
    QuillRun run = runQuill({"image", "to-raw", bigPng, (dir.root() / h.target).string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(bigPng + ": error: " + h.expected), std::string::npos) << run.err;
  }
}

TEST(QuillImage, EveryCommandHasHelp) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                        {"image", "--help"},
                                        {"map", "--help"},
                                        {"check", "--help"}}) {
    QuillRun run = runQuill(args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_NE(run.out.find("usage: quill"), std::string::npos) << args[0];
  }
  // A wrong command line is status 2, told once, never an abort.
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"frobnicate"},
                                        {"image", "to-raw"},
                                        {"image", "--bogus"},
                                        {"map", "build", "x.tmx", "-o"},
                                        {"map", "frob", "x"},
                                        {"check", "a", "b"},
                                        {"check", "--bogus"}}) {
    QuillRun run = runQuill(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "(nothing)" : args.back());
    EXPECT_NE(run.err.find("quill"), std::string::npos) << run.err;
  }
}

}  // namespace
