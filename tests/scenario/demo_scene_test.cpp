// The demo's closing scene: when the lantern burns and Tamsin has told the elder, the
// village comes out to the square. Tamsin steps aside to watch (the view follows her),
// Granny Odette and Guard Hollis walk up and stand either side of the lantern, everyone
// turns to the light, and Tamsin steps back to the elder, who turns to her again. The
// walkthrough plays it; the pictures are taken at its moments and read here for the
// persons' sprites on their cells.
#include <gtest/gtest.h>

#include <sstream>

#include "demo_support.h"

namespace {

// Sprite sheet rows are looks; within a row the column is the facing code plus the frame.
enum Facing { Up = 0, Down = 2, Left = 4, Right = 6 };

// True when every opaque pixel of the sprite (look, facing, frame 0) is on the screen at
// (x, y), in the colours the screen can show.
bool spriteShownAt(const PngImage& screen, const PngImage& sheet, int look, int facing, int x,
                   int y) {
  int sx = 16 * facing, sy = 16 * look;
  int opaque = 0;
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const std::uint8_t* s =
          &sheet.rgba[(static_cast<std::size_t>(sy + row) * sheet.width + sx + col) * 4];
      if (s[3] == 0) continue;
      if (rgbAt(screen, x + col, y + row) != shownRgb(s)) return false;
      ++opaque;
    }
  }
  return opaque > 20;
}

// The screen's top-left pixel of map cell (cx, cy) while the party stands on (px, py): the
// party's cell is the view's eleventh column and ninth row, and the view's first column
// and row lie just off the screen.
int screenX(int cx, int px) { return (cx - (px - 10) - 1) * 16; }
int screenY(int cy, int py) { return (cy - (py - 8) - 1) * 16; }

// The looks of the persons, from the village map.
constexpr int kMarenLook = 2, kHollisLook = 7, kOdetteLook = 8;
constexpr std::uint32_t kLanternGlass = 0xF8F0C8;  // the lit lantern's cream

// Chosen by watching the walkthrough: the elder's first words by the lit lantern, the
// village gathered (Granny Odette speaking), and the elder's thanks once Tamsin is back.
const std::vector<DemoMoment> kShots = {
    {"before", 110250}, {"gathered", 122250}, {"thanks", 130250}};

}  // namespace

TEST(DemoScene, TheVillageGathersAtTheLitLantern) {
  auto work = std::filesystem::path(BRIGHTQUILL_WORK) / "demo_scene";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::ofstream(work / "walkthrough.replay") << walkthroughWithCaptures(work, kShots);
  ProgramRun run =
      runProgram(work, "--headless --max-time 600000 --game " + shellQuote(BRIGHTQUILL_GAME) +
                           " --input walkthrough.replay");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  PngImage sheet = loadPng(BRIGHTQUILL_SOURCE "/content/images/gfx.png");
  ASSERT_EQ(sheet.width, 320);

  // The lantern is (119, 111); the elder stands below it, and Tamsin below her on (119, 113).
  // Granny Odette's place at the lantern's left, (118, 111), is still empty grey cobbles.
  PngImage before = loadPng(work / "before.png");
  EXPECT_EQ(rgbAt(before, 152, 85), kLanternGlass);
  EXPECT_FALSE(
      spriteShownAt(before, sheet, kOdetteLook, Right, screenX(118, 119), screenY(111, 113)));
  EXPECT_FALSE(
      spriteShownAt(before, sheet, kHollisLook, Left, screenX(120, 119), screenY(111, 113)));

  // Tamsin has stepped two cells right and one up, to (121, 112): the whole view has moved
  // with her, the lantern's glass 32 pixels further left and 16 further down.
  // Granny Odette (from the well) stands left of the lantern facing right, Guard Hollis
  // (from the road east) right of it facing left, the elder below it facing up.
  PngImage gathered = loadPng(work / "gathered.png");
  EXPECT_EQ(rgbAt(gathered, 152 - 32, 85 + 16), kLanternGlass);
  EXPECT_NE(rgbAt(gathered, 152, 85), kLanternGlass);
  EXPECT_TRUE(
      spriteShownAt(gathered, sheet, kOdetteLook, Right, screenX(118, 121), screenY(111, 112)));
  EXPECT_TRUE(
      spriteShownAt(gathered, sheet, kHollisLook, Left, screenX(120, 121), screenY(111, 112)));
  EXPECT_TRUE(spriteShownAt(gathered, sheet, kMarenLook, Up, screenX(119, 121), screenY(112, 112)));

  // Back on (119, 113): the view is where it was, the two villagers stay by the lantern,
  // and the elder faces Tamsin again.
  PngImage thanks = loadPng(work / "thanks.png");
  EXPECT_EQ(rgbAt(thanks, 152, 85), kLanternGlass);
  EXPECT_TRUE(
      spriteShownAt(thanks, sheet, kOdetteLook, Right, screenX(118, 119), screenY(111, 113)));
  EXPECT_TRUE(
      spriteShownAt(thanks, sheet, kHollisLook, Left, screenX(120, 119), screenY(111, 113)));
  EXPECT_TRUE(spriteShownAt(thanks, sheet, kMarenLook, Down, screenX(119, 119), screenY(112, 113)));
  EXPECT_FALSE(spriteShownAt(thanks, sheet, kMarenLook, Up, screenX(119, 119), screenY(112, 113)));
}

// The person sheet as the game reads it: in every row that is drawn, the two right-facing
// frames (columns 6 and 7) are the left-facing ones (4 and 5) mirrored, so nobody shows
// the back of the head while walking right.
TEST(DemoArt, EveryRightFacingSpriteIsTheLeftFacingOneMirrored) {
  const std::string raw = readWholeFile(BRIGHTQUILL_GAME "/data/gfx.raw");
  ASSERT_EQ(raw.size(), 76800u * 3) << "the built person sheet";
  auto pixel = [&raw](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(raw[at]) << 16 |
                                      static_cast<std::uint8_t>(raw[at + 1]) << 8 |
                                      static_cast<std::uint8_t>(raw[at + 2]));
  };
  int rowsDrawn = 0;
  for (int row = 0; row < 15; ++row) {
    bool drawn = false;
    for (int frame = 0; frame < 2; ++frame) {
      const int left = 16 * (4 + frame), right = 16 * (6 + frame);
      for (int y = 16 * row; y < 16 * row + 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          drawn = drawn || pixel(left + x, y) != 0;
          ASSERT_EQ(pixel(right + x, y), pixel(left + 15 - x, y))
              << "row " << row << " frame " << frame << " at " << x << "," << y % 16;
        }
      }
    }
    rowsDrawn += drawn ? 1 : 0;
  }
  EXPECT_EQ(rowsDrawn, 13) << "twelve looks and the dog";
}
