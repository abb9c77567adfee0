#include <gtest/gtest.h>

#include "host/png_codec.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"

namespace {

// A sheet of 320-pixel rows in which tile n is filled with one colour.
std::string sheet(int height,
                  const std::vector<std::pair<int, std::array<std::uint8_t, 3>>>& tiles) {
  std::string bytes(static_cast<std::size_t>(320 * height * 3), '\0');
  for (const auto& [n, rgb] : tiles) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        std::size_t at = (static_cast<std::size_t>(16 * (n / 20) + y) * 320 +
                          static_cast<std::size_t>(16 * (n % 20) + x)) *
                         3;
        for (int c = 0; c < 3; ++c)
          bytes[at + static_cast<std::size_t>(c)] =
              static_cast<char>(rgb[static_cast<std::size_t>(c)]);
      }
    }
  }
  return bytes;
}

TEST(QuillMapRender, DrawsTheMapAndItsPersonsAsTheGameDoes) {
  TempGameFolder game;
  auto map = (game.root() / "maps" / "town.map").string();
  ASSERT_EQ(runQuill({"map", "build", fixture("town_game.tmj"), "-o", map}).status, 0);
  constexpr std::array<std::uint8_t, 3> kWhite{248, 252, 248}, kRed{248, 0, 0}, kBlue{0, 0, 248},
      kGreen{0, 252, 0};
  // Background tile 0 (the fill around the 40x30 map) white, 1 red, 2 blue.
  game.write("data/tiles.raw", sheet(960, {{0, kWhite}, {1, kRed}, {2, kBlue}}));
  // Person 3 looks 0 and faces down: sprite 0 * 20 + 2, green with its corner pixel 0.
  std::string gfx = sheet(240, {{2, kGreen}});
  for (int c = 0; c < 3; ++c) gfx[32 * 3 + static_cast<std::size_t>(c)] = 0;
  game.write("data/gfx.raw", gfx);
  for (const char* name : {"otiles.raw", "ftiles.raw", "atiles.raw"}) {
    game.write(std::string("data/") + name, std::string(320 * 240 * 3, '\0'));
  }

  struct Case {
    const char* cells;
    int x, y;  // the rectangle's corner, in cells
    struct Pixel {
      int cellX, cellY, px, py;
      std::array<std::uint8_t, 3> rgb;
    };
    std::vector<Pixel> pixels;
  } cases[] = {
      // A rectangle over several composed blocks of the view: they join without a seam.
      {"10,5,40,20",
       10,
       5,
       {{25, 15, 8, 8, kBlue},
        {20, 12, 8, 8, kGreen},
        {20, 12, 0, 0, kRed},
        {35, 24, 0, 0, kRed},
        {31, 21, 15, 15, kRed},
        {32, 22, 0, 0, kRed},
        {45, 10, 3, 3, kWhite}}},
      // The bottom-right corner, where the view stops at the map's edge.
      {"240,245,16,11", 240, 245, {{240, 245, 0, 0, kWhite}, {255, 255, 15, 15, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    auto png = (game.root() / "town.png").string();
    QuillRun run = runQuill(
        {"map", "render", map, "--game", game.root().string(), "-o", png, "--cells", c.cells});
    ASSERT_EQ(run.status, 0) << run.err;
    PngImage image;
    std::string why;
    ASSERT_TRUE(readPng(png, image, why)) << why;
    for (const auto& p : c.pixels) {
      int x = (p.cellX - c.x) * 16 + p.px, y = (p.cellY - c.y) * 16 + p.py;
      ASSERT_LT(x, image.width);
      ASSERT_LT(y, image.height);
      const std::uint8_t* at =
          &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                      4];
      // The picture widens 5-6-5 back to 8 bits: 248 shows as 255.
      auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>(v == 0 ? 0 : 255); };
      EXPECT_EQ(at[0], widen(p.rgb[0])) << "cell " << p.cellX << "," << p.cellY;
      EXPECT_EQ(at[1], widen(p.rgb[1])) << "cell " << p.cellX << "," << p.cellY;
      EXPECT_EQ(at[2], widen(p.rgb[2])) << "cell " << p.cellX << "," << p.cellY;
    }
  }
  // Cell rectangles past the map, or numbers past any int, are a wrong command line.
  for (const char* cells : {"250,0,10,1", "0,0,256,257", "-1,0,1,1", "200,0,2147483600,1",
                            "0,0,1,99999999999999999999", "1,2,3", "1,2,3,4,", "1,2,3,4x"}) {
    QuillRun bad = runQuill(
        {"map", "render", map, "--game", game.root().string(), "-o", "x.png", "--cells", cells});
    EXPECT_EQ(bad.status, 2) << cells;
    EXPECT_NE(bad.err.find("--cells must be X,Y,WIDTH,HEIGHT"), std::string::npos)
        << cells << ": " << bad.err;
  }
}

}  // namespace
