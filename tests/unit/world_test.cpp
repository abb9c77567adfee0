/*
 * Checks the map world by running small games built by the fixture: sprite packing, tile drawing,
 * map loading, view composition, walking, talking, screen effects and warps. Tests write a map
 * file or set its layers, call an operation, and read pixels back from the map canvas (352 x 272),
 * the backdrop canvas (384 x 304) or the back buffer (320 x 240). Presented frames are counted or
 * sampled through the host's retrace callback. The blends in use are shared by the whole program,
 * so tests that choose a build put the widest one back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/program_exit.h"
#include "support/busy_map.h"
#include "support/world_fixture.h"
#include "world/blend_clone.h"
#include "world/packed_sprite.h"
#include "world/sprite_packing.h"

using namespace worldfixture;

namespace {

// Packs into a buffer with a guard zone, checking that packSprite writes exactly
// packedSize words and returns the run count it stores in word 0.
std::vector<std::int16_t> pack(const Color16* pixels) {
  const int size = packedSize(pixels);
  std::vector<std::int16_t> words(static_cast<std::size_t>(size) + 8, 0x7777);
  const int runs = packSprite(pixels, words.data());
  for (int i = size; i < size + 8; ++i) EXPECT_EQ(words[i], 0x7777) << "wrote past packedSize";
  words.resize(static_cast<std::size_t>(size));
  EXPECT_EQ(runs, words[0]);
  return words;
}

// Every build of the blends a program may carry: a test runs once with each, and says it
// was skipped where this machine does not run that one.
const char* const kBlendClones[] = {"plain", "sse2", "avx2"};
std::string cloneName(const testing::TestParamInfo<const char*>& info) { return info.param; }

class WithBlendClone : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!useBlendClone(GetParam()))
      GTEST_SKIP() << "this machine or this build does not run the " << GetParam() << " blends";
  }
  // Runs after a skipped test too. The choice of blends outlives the test, and the last entry of
  // the runnable list is the widest, which the check of the starting choice expects to find in
  // use.
  void TearDown() override { useBlendClone(runnableBlendClones().back()->name); }
};

struct Sprite {
  Color16 pixels[256] = {};
  void set(int column, int row, Color16 value) { pixels[row * 16 + column] = value; }
};

// Reads the packed words as their format says, onto a target of 352 pixels or onto the
// 320-pixel back buffer (where a skip over 300 loses 32 pixels for every 336 it holds):
// the words are the sprite's stored form, so they must place every opaque pixel.
void playWords(const std::vector<std::int16_t>& words, std::vector<Color16>& target, int width,
               int x, int y) {
  // Word 0 is the number of runs; each run is a skip, a length and that many colours. The position
  // is not reset at a row's end, so the skips alone carry it from row to row.
  std::size_t at = static_cast<std::size_t>(y * width + x);
  std::size_t word = 1;
  for (int r = 0; r < words[0]; ++r) {
    int skip = words[word];
    // One canvas row step is 336, the 352 of a row less the sprite's 16, and is 32 shorter on the
    // back buffer. A skip of 354 holds one such step and becomes 322; 1040 holds three and becomes
    // 944. Sixteen rows leave at most 255 beyond the multiples of 336, so the division counts the
    // row steps exactly.
    if (width == 320 && skip > 300) skip -= (skip / 336) * 32;
    at += static_cast<std::size_t>(skip);
    const int length = words[word + 1];
    for (int k = 0; k < length; ++k) target.at(at++) = static_cast<Color16>(words[word + 2 + k]);
    word += 2 + static_cast<std::size_t>(length);
  }
}

PackedSprite packed(const Sprite& sprite) {
  PackedSprite result;
  packInto(sprite.pixels, result);
  return result;
}

}  // namespace

// --- The packed form -------------------------------------------------------------------

TEST(PackedSprite, FullyTransparentIsOneSkipOverSixteenCanvasRows) {
  Sprite empty;
  // The run count leaves out the closing pair: 16 rows of 352 make 5632 pixels to skip, followed
  // by a length of 0.
  EXPECT_EQ(pack(empty.pixels), (std::vector<std::int16_t>{0, 5632, 0}));
}

TEST(PackedSprite, FullyOpaqueIsSixteenRowRuns) {
  Sprite full;
  // No pixel is 0, and each colour names its place, so the first colour of row 2 must be 33.
  for (int i = 0; i < 256; ++i) full.pixels[i] = static_cast<Color16>(i + 1);
  std::vector<std::int16_t> words = pack(full.pixels);
  // 289 words are the count and sixteen groups of 18 (skip, length, 16 colours); with the last
  // pixel opaque there is no closing pair.
  ASSERT_EQ(words.size(), 289u);
  EXPECT_EQ(words[0], 16);
  for (int row = 0; row < 16; ++row) {
    const std::size_t at = 1 + static_cast<std::size_t>(row) * 18;
    EXPECT_EQ(words[at], row == 0 ? 0 : 336) << "row " << row;
    EXPECT_EQ(words[at + 1], 16) << "row " << row;
    EXPECT_EQ(words[at + 2], row * 16 + 1) << "row " << row;
  }
}

TEST(PackedSprite, ThreePixelsInRowOne) {
  Sprite sprite;
  sprite.set(2, 1, 0x1111);
  sprite.set(3, 1, 0x2222);
  sprite.set(4, 1, 0x3333);
  // The first skip is a row of 352 and 2 columns. Three pixels later the position is 357, and the
  // closing skip covers the remaining 5275 of the 5632.
  EXPECT_EQ(pack(sprite.pixels),
            (std::vector<std::int16_t>{1, 354, 3, 0x1111, 0x2222, 0x3333, 235 + 15 * 336, 0}));

  // On the back buffer the first skip becomes 322: one row of 320, then two pixels.
  std::vector<Color16> back(320 * 20, 0);
  playWords(pack(sprite.pixels), back, 320, 0, 0);
  std::vector<Color16> expected(320 * 20, 0);
  expected[322] = 0x1111;
  expected[323] = 0x2222;
  expected[324] = 0x3333;
  EXPECT_EQ(back, expected);
}

TEST(PackedSprite, RowEndingTransparentThenOpaqueRowStart) {
  Sprite sprite;
  for (int c = 0; c < 15; ++c) sprite.set(c, 0, 0x4444);
  sprite.set(0, 1, 0x5555);
  std::vector<std::int16_t> words = pack(sprite.pixels);
  ASSERT_GE(words.size(), 20u);
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(words[2], 15);
  // The first run fills words 3 to 17, so the next skip is word 18: 352 less the 15 pixels drawn,
  // that is one transparent pixel and a row step.
  EXPECT_EQ(words[18], 337);
  EXPECT_EQ(words[19], 1);
  EXPECT_EQ(words[20], 0x5555);
}

TEST(PackedSprite, TransparentRowsBetweenOpaqueRowsLandOnTheRightBackBufferRow) {
  Sprite sprite;
  for (int c = 0; c < 16; ++c) {
    sprite.set(c, 0, 0x6666);
    sprite.set(c, 3, 0x7777);
  }
  std::vector<std::int16_t> words = pack(sprite.pixels);
  // The second run's skip crosses the two empty rows: three canvas row steps and 32 pixels.
  EXPECT_EQ(words[19], 336 + 2 * 352);
  std::vector<Color16> back(320 * 20, 0);
  // Placed at column 4 of row 2, the sprite's row 3 must land on row 5. The skip of 1040 shrinks
  // to 944, which is 304 to the next row's start and two rows of 320.
  playWords(words, back, 320, 4, 2);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(back[2 * 320 + 4 + c], 0x6666);
    EXPECT_EQ(back[5 * 320 + 4 + c], 0x7777);
    EXPECT_EQ(back[3 * 320 + 4 + c], 0);
    EXPECT_EQ(back[4 * 320 + 4 + c], 0);
  }
}

// Any sprite drawn onto either target shows exactly its opaque pixels at their places and
// leaves every other pixel of the target alone; its packed words, read as the format
// says, place the same pixels.
class SpriteDrawing : public WithBlendClone {};

TEST_P(SpriteDrawing, ShowsExactlyTheOpaquePixelsOnBothWidths) {
  RandomGenerator random;
  random.seed(77);
  for (int trial = 0; trial < 300; ++trial) {
    Sprite sprite;
    const int density = trial % 5;  // from nearly empty to nearly full
    for (int i = 0; i < 256; ++i) {
      // Density 4 makes every pixel opaque outside the blanked rows. One or two blank rows per
      // trial force skips across whole rows, which scattered pixels alone would seldom give at the
      // higher densities.
      const bool opaque = random.next() % 4 < density;
      const bool emptyRow = (i / 16) == trial % 16 || (i / 16) == (trial / 3) % 16;
      sprite.pixels[i] = opaque && !emptyRow ? static_cast<Color16>(1 + random.next()) : 0;
    }
    PackedSprite packedSprite = packed(sprite);
    EXPECT_EQ(packedSprite.byteLength, static_cast<int>(packedSprite.words.size() * 2));
    for (int width : {352, 320}) {
      const int x = 3 + trial % 7;
      const int y = 2 + trial % 5;
      // The fill colour makes a stray write visible, since the whole target is compared. The
      // sprite begins at column 9 and row 6 at most, so it fits the 24 rows and doesn't wrap
      // around the right edge.
      std::vector<Color16> target(static_cast<std::size_t>(width) * 24, 0xABCD);
      std::vector<Color16> expected = target;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
          if (sprite.pixels[r * 16 + c] != 0)
            expected[static_cast<std::size_t>((y + r) * width + x + c)] = sprite.pixels[r * 16 + c];
      std::vector<Color16> played = target;
      // The words are checked apart from the drawing, so a failure tells whether the packing or
      // the blending went wrong. Each drawing function is made for one target width, hence the
      // choice below.
      playWords(packedSprite.words, played, width, x, y);
      ASSERT_EQ(played, expected) << "words, trial " << trial << " width " << width;
      if (width == 352)
        drawPacked(packedSprite, target.data(), x, y);
      else
        drawPackedOnBackBuffer(packedSprite, target.data(), x, y);
      ASSERT_EQ(target, expected) << "drawn, trial " << trial << " width " << width;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachBuild, SpriteDrawing, testing::ValuesIn(kBlendClones), cloneName);

// An x86-64 program carries the blends for each vector width such a processor may have,
// and starts with the widest this machine runs.
TEST(BlendClones, EachWidthIsCarriedAndTheWidestRunnableIsUsed) {
  const std::span<const BlendClone* const> runnable = runnableBlendClones();
  ASSERT_FALSE(runnable.empty());
  EXPECT_STREQ(runnable.front()->name, "plain");
  EXPECT_EQ(&blendCloneInUse(), runnable.back());
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  EXPECT_NE(vector16BlendClone(), nullptr);
  EXPECT_NE(avx2BlendClone(), nullptr);
  EXPECT_GE(runnable.size(), 2u) << "every x86-64 runs SSE2";
#endif
  EXPECT_FALSE(useBlendClone("mmx"));
  EXPECT_EQ(&blendCloneInUse(), runnable.back());
}

// --- The tile bank ---------------------------------------------------------------------

TEST(TileBank, CutsEachSetFromItsImageAndDrawsTiles) {
  WorldGame w;
  TileBank& tiles = w.game->tileBank;
  Color16* canvas = w.game->pixels.mapCanvas;
  // The fill stands for what was there before: object and foreground pictures are opaque along one
  // diagonal only, so the other 240 pixels of their tiles must keep it. The numbers 1199 and 299
  // are the last of their sets.
  std::fill(canvas, canvas + 352 * 272, Color16{0x0F0F});

  tiles.drawBackgroundTile(32, 16, 1199);
  tiles.drawAnimatedTile(64, 16, 299);
  tiles.drawObjectTile(96, 16, 21);
  tiles.drawForegroundTile(128, 16, 42);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(w.canvasPixel(32 + c, 16 + r), backgroundColour(1199));
      EXPECT_EQ(w.canvasPixel(64 + c, 16 + r), animatedColour(299, c));
      EXPECT_EQ(w.canvasPixel(96 + c, 16 + r), c == r ? objectColour(21) : 0x0F0F);
      EXPECT_EQ(w.canvasPixel(128 + c, 16 + r), c == 15 - r ? foregroundColour(42) : 0x0F0F);
    }
  }
  // Nothing beside the tiles changed.
  EXPECT_EQ(w.canvasPixel(31, 16), 0x0F0F);
  EXPECT_EQ(w.canvasPixel(32, 15), 0x0F0F);
  EXPECT_EQ(w.canvasPixel(48, 32), 0x0F0F);

  Color16* backdrop = w.game->pixels.backdropCanvas;
  // The last tile place of the backdrop canvas: 368 + 16 is 384 and 288 + 16 is 304, so the tile's
  // last pixel is the canvas's last.
  tiles.drawBackdropTile(368, 288, 7);
  EXPECT_EQ(backdrop[288 * 384 + 368], animatedColour(7, 0));
  EXPECT_EQ(backdrop[303 * 384 + 383], animatedColour(7, 15));

  Color16* back = w.game->pixels.backBuffer;
  std::fill(back, back + 320 * 240, Color16{0});
  tiles.drawForegroundOverlay(304, 224, 3);
  EXPECT_EQ(back[224 * 320 + 319], foregroundColour(3));
  EXPECT_EQ(back[239 * 320 + 304], foregroundColour(3));
  EXPECT_EQ(back[224 * 320 + 304], 0);
}

// Background and backdrop numbers outside their sets draw tile 0, so that nothing of an
// earlier frame stays in the cell; the other sets' tile 0 is no tile, and they draw nothing.
TEST(TileBank, TileNumbersOutsideTheirSetsDrawTileZeroOrNothing) {
  WorldGame w;
  TileBank& tiles = w.game->tileBank;
  Color16* canvas = w.game->pixels.mapCanvas;
  Color16* backdrop = w.game->pixels.backdropCanvas;
  // Besides the first number past the set and the last before it, the loop takes the extremes a
  // 16-bit layer value can hold.
  for (int tile : {1200, -1, 5000, 32767, -32768}) {
    std::fill(canvas, canvas + 352 * 272, Color16{0x0F0F});
    tiles.drawBackgroundTile(16, 16, tile);
    EXPECT_EQ(w.canvasPixel(16, 16), backgroundColour(0)) << tile;
    EXPECT_EQ(w.canvasPixel(31, 31), backgroundColour(0)) << tile;
  }
  std::fill(canvas, canvas + 352 * 272, Color16{0x0F0F});
  // The canvas is filled once before the loop and checked once after it, so a pixel drawn there by
  // one of these calls stays visible. The backdrop is refilled each time, or the first number's
  // tile 0 would hide a later call that drew nothing.
  for (int tile : {300, 302, -1}) {
    tiles.drawAnimatedTile(16, 16, tile);
    tiles.drawObjectTile(16, 16, tile);
    tiles.drawForegroundTile(16, 16, tile);
    tiles.drawForegroundOverlay(16, 16, tile);
    std::fill(backdrop, backdrop + 384 * 304, Color16{0x0F0F});
    tiles.drawBackdropTile(0, 0, tile);
    EXPECT_EQ(backdrop[0], animatedColour(0, 0)) << tile;
    EXPECT_EQ(backdrop[15 * 384 + 15], animatedColour(0, 15)) << tile;
  }
  EXPECT_TRUE(std::all_of(canvas, canvas + 352 * 272, [](Color16 p) { return p == 0x0F0F; }));
  // A backdrop tile whose frames run past the set: 298 and 299, then tile 0 twice.
  const int shown[] = {298, 299, 0, 0};
  for (int frame = 0; frame < 4; ++frame) {
    tiles.fillBackdrop(298 + frame);
    EXPECT_EQ(backdrop[383 * 0 + 5], animatedColour(shown[frame], 5)) << "frame " << frame;
    EXPECT_EQ(backdrop[303 * 384 + 383], animatedColour(shown[frame], 15)) << "frame " << frame;
  }
}

TEST(TileBank, BlockingFollowsTheMapsTablesAndHighBackgroundTilesNeverBlock) {
  WorldGame w(false);
  TileBank& tiles = w.game->tileBank;
  // Blocking doesn't need the value 1: the 2 and the 255 below count as well. Entry 0 is set too,
  // so that a background number of 300 or -1 taken for tile 0 would show as blocking.
  tiles.backgroundBlocks[0] = 1;
  tiles.backgroundBlocks[299] = 1;
  tiles.animatedBlocks[7] = 2;
  tiles.objectBlocks[0] = 255;
  struct Case {
    const char* what;
    bool blocks;
  };
  const Case cases[] = {
      {"background 0", tiles.blocksBackground(0)},
      {"background 299", tiles.blocksBackground(299)},
      {"background 1", !tiles.blocksBackground(1)},
      {"background 300", !tiles.blocksBackground(300)},
      {"background 1199", !tiles.blocksBackground(1199)},
      {"background -1", !tiles.blocksBackground(-1)},
      {"animated 7", tiles.blocksAnimated(7)},
      {"animated 0", !tiles.blocksAnimated(0)},
      {"object 0", tiles.blocksObject(0)},
      {"object 7", !tiles.blocksObject(7)},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.blocks) << c.what;
}

// --- Loading a map ---------------------------------------------------------------------

TEST(LoadMap, NamesTheScriptFolderAndTheStartScript) {
  struct Case {
    const char* scriptName;
    const char* folder;
    const char* startScript;
  };
  // The folder is the script name up to its first dot, and the start script takes at most nine
  // characters of it: lighthouses gives lighthous.bqs. One game loads all the cases, so a short
  // name also has to replace a longer one completely.
  const Case cases[] = {
      {"harbor.map", "harbor", "harbor.bqs"},
      {"caves", "caves", "caves.bqs"},
      {"lighthouses.map", "lighthouses", "lighthous.bqs"},
      {"a.b.c", "a", "a.bqs"},
      {".map", "", ".bqs"},
  };
  WorldGame w(false);
  for (const Case& c : cases) {
    w.writeMap("m.map", *blankMap(c.scriptName));
    w.game->worldMap.loadMap(".\\maps\\m.map");
    EXPECT_STREQ(w.game->mapGlobals.scriptFolder, c.folder) << c.scriptName;
    EXPECT_STREQ(w.game->worldMap.startScriptName, c.startScript) << c.scriptName;
  }
}

TEST(LoadMap, FillsEveryFieldFromTheFileInItsOrder) {
  WorldGame w(false);
  auto file = blankMap("town.map");
  const int cell = WorldMap::cellIndex(12, 34);
  file->backgroundLayer[cell] = 1001;
  file->objectLayer[cell] = 202;
  file->animatedLayer[cell] = 33;
  file->foregroundLayer[cell] = 44;
  file->occupancyLayer[cell] = 7;
  std::snprintf(file->cellEvents[cell], 51, "Shop");
  std::snprintf(file->headerTextA, 50, "first");
  std::snprintf(file->headerTextB, 40, "second");
  file->backgroundBlocks[1] = 1;
  file->animatedBlocks[2] = 1;
  file->objectBlocks[3] = 1;
  file->personX[7] = 12;
  file->personY[7] = 34;
  file->personLook[7] = 5;
  file->personFacing[7] = 6;
  file->personWanderChance[7] = 200;
  file->personAnimates[7] = 1;
  std::snprintf(file->personLabels[7], 50, "baker");
  file->backdropWrapX = 16;
  file->backdropWrapY = -16;
  file->backdropStepX = 1;
  file->backdropStepY = -1;
  file->backdropEnabled = 1;
  file->backdropTile = 9;
  w.writeMap("town.map", *file);

  Game& g = *w.game;
  // Before any map the party stands on (15, 15).
  EXPECT_EQ(g.worldMap.viewX + 10, 15);
  EXPECT_EQ(g.worldMap.viewY + 8, 15);
  g.worldMap.viewX = 40;
  g.worldMap.viewY = 50;
  testing::internal::CaptureStderr();
  // The file was written as town.map, so the name is matched without regard to case. The folder in
  // the message comes from the script name inside the file, not from this path.
  g.worldMap.loadMap(".\\maps\\TOWN.MAP");
  // Nothing about the map's fields; only that it has no start script.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Script failed! (the map's start script .\\scripts\\town\\town.bqs)\n");

  const WorldMap& map = g.worldMap;
  EXPECT_EQ(map.backgroundLayer[cell], 1001);
  EXPECT_EQ(map.objectLayer[cell], 202);
  EXPECT_EQ(map.animatedLayer[cell], 33);
  EXPECT_EQ(map.foregroundLayer[cell], 44);
  EXPECT_EQ(map.occupantAt(12, 34), 7);
  EXPECT_STREQ(map.cellEvents[cell], "Shop");
  EXPECT_STREQ(map.cellEvents[cell + 1], "No Event");
  EXPECT_STREQ(map.headerTextA, "first");
  EXPECT_STREQ(map.headerTextB, "second");
  EXPECT_TRUE(g.tileBank.blocksBackground(1));
  EXPECT_TRUE(g.tileBank.blocksAnimated(2));
  EXPECT_TRUE(g.tileBank.blocksObject(3));
  EXPECT_FALSE(g.tileBank.blocksObject(2));
  const PersonSet& p = g.personSet;
  EXPECT_EQ(p.personX[7], 12);
  EXPECT_EQ(p.personY[7], 34);
  EXPECT_EQ(p.personLook[7], 5);
  EXPECT_EQ(p.personFacing[7], 6);
  EXPECT_EQ(p.personWanderChance[7], 200);
  EXPECT_EQ(p.personAnimates[7], 1);
  EXPECT_STREQ(p.personLabels[7], "baker");
  const MapGlobals& m = g.mapGlobals;
  EXPECT_EQ(m.backdropWrapX, 16);
  EXPECT_EQ(m.backdropWrapY, -16);
  EXPECT_EQ(m.backdropStepX, 1);
  EXPECT_EQ(m.backdropStepY, -1);
  EXPECT_EQ(m.backdropEnabled, 1);
  EXPECT_EQ(m.backdropTile, 9);
  // Loading leaves the view where the warp put it.
  EXPECT_EQ(map.viewX, 40);
  EXPECT_EQ(map.viewY, 50);
}

TEST(LoadMap, ATruncatedFileKeepsThePreviousMapsTailFields) {
  WorldGame w(false);
  auto first = blankMap("first.map");
  first->backdropEnabled = 1;
  first->backdropTile = 12;
  first->backdropStepX = 2;
  first->backdropWrapX = 16;
  // The coordinates come before the labels in the file, so this 99 must give way to the second
  // map's 0, while the backdrop fields after the labels keep the first map's values.
  first->personX[4] = 99;
  first->backgroundLayer[5] = 5;
  w.writeMap("first.map", *first);
  auto second = blankMap("second.map");
  second->backgroundLayer[5] = 6;
  // The file ends in the middle of the person labels: everything after keeps its value.
  w.writeMap("second.map", *second, mapfile::fieldOffset(mapfile::PersonLabels) + 10);

  WorldMap& map = w.game->worldMap;
  map.loadMap(".\\maps\\first.map");
  map.loadMap(".\\maps\\second.map");
  EXPECT_EQ(map.backgroundLayer[5], 6);
  EXPECT_EQ(w.game->personSet.personX[4], 0);
  EXPECT_STREQ(w.game->mapGlobals.scriptFolder, "second");
  EXPECT_EQ(w.game->mapGlobals.backdropEnabled, 1);
  EXPECT_EQ(w.game->mapGlobals.backdropTile, 12);
  EXPECT_EQ(w.game->mapGlobals.backdropStepX, 2);
  EXPECT_EQ(w.game->mapGlobals.backdropWrapX, 16);
}

TEST(LoadMap, AMissingFileEndsTheProgramWithAFailureStatus) {
  WorldGame w(false);
  testing::internal::CaptureStdout();
  // Ending the program is an exception here, which lets the test see the status; if loadMap came
  // back, the failure below would tell.
  try {
    w.game->worldMap.loadMap(".\\maps\\nowhere.map");
    ADD_FAILURE() << "loadMap returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File missing: .\\maps\\nowhere.map\n");
}

TEST(LoadMap, RunsTheStartScriptFromTheMapsFolder) {
  WorldGame w(false);
  // The folder follows the name stored in the map, lighthouses.map, and not the file light.map
  // that is loaded.
  w.folder.write("scripts/lighthouses/lighthous.bqs",
                 "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
                 "SetFlag Started\nend\n");
  w.writeMap("light.map", *blankMap("lighthouses.map"));
  w.game->worldMap.loadMap(".\\maps\\light.map");
  EXPECT_TRUE(w.game->flagList.testFlag("Started"));
  // The first tap of the space bar comes at 100 ms, so a clock below that shows that no message
  // waited to be dismissed.
  EXPECT_LT(w.host->gameClockMs(), 100) << "a script that ran to its end shows nothing";
}

TEST(LoadMap, AStartScriptThatFailsShowsAMessageThePlayerMustDismiss) {
  WorldGame w(false);
  w.writeMap("quiet.map", *blankMap("quiet.map"));  // no .\scripts\quiet\quiet.bqs
  EXPECT_LT(w.host->gameClockMs(), 100);
  w.game->worldMap.loadMap(".\\maps\\quiet.map");
  // The message waited for the first tap of the space bar, at 100 ms.
  EXPECT_GE(w.host->gameClockMs(), 100);
}

// Values the game cannot handle are brought within bounds, and the game maker is told
// once, naming the file.
TEST(LoadMap, BadValuesAreRepairedAndReportedOnce) {
  WorldGame w(false);
  auto file = blankMap("bad.map");
  file->backgroundLayer[1] = 1200;
  file->backgroundLayer[2] = -3;
  file->animatedLayer[3] = 300;
  file->animatedLayer[4] = 297;  // a base whose last frames lie past the set
  file->objectLayer[5] = -1;
  file->foregroundLayer[6] = 999;
  // Each set's last tile is kept; the one after it is not.
  file->backgroundLayer[7] = 1199;
  file->objectLayer[9] = 299;
  file->objectLayer[10] = 300;
  file->foregroundLayer[11] = 299;
  file->foregroundLayer[12] = 300;
  file->animatedLayer[13] = 299;
  file->occupancyLayer[WorldMap::cellIndex(20, 30)] = 150;
  file->occupancyLayer[WorldMap::cellIndex(21, 30)] = 255;
  file->occupancyLayer[WorldMap::cellIndex(22, 30)] = 254;  // the party's mark is kept
  // Person 8 has a cell in the layer, so its coordinates are taken from there: (300, -2) becomes
  // (12, 13). Person 9 has none, and each coordinate is moved to the nearest map edge: (-5, 400)
  // becomes (0, 255).
  file->occupancyLayer[WorldMap::cellIndex(12, 13)] = 8;
  file->personX[8] = 300;  // off the map, but its cell is in the occupancy layer
  file->personY[8] = -2;
  file->personX[9] = -5;  // off the map and nowhere in the layer
  file->personY[9] = 400;
  // Texts that fill their whole field lose the last character to the ending zero: 51 bytes keep
  // 50, and 50 keep 49. The start script then takes nine of the 49.
  std::memset(file->cellEvents[77], 'x', 51);
  std::memset(file->mapScriptName, 'y', 50);
  file->backdropEnabled = 1;
  file->backdropStepX = 3;  // 0, 3, ..., 15, 18: never meets 16
  file->backdropWrapX = 16;
  file->backdropStepY = -2;  // 0, -2, ..., -14: meets -16
  file->backdropWrapY = -16;
  w.writeMap("bad.map", *file);

  testing::internal::CaptureStderr();
  w.game->worldMap.loadMap(".\\maps\\bad.map");
  const std::string err = testing::internal::GetCapturedStderr();

  const WorldMap& map = w.game->worldMap;
  EXPECT_EQ(map.backgroundLayer[1], 0);
  EXPECT_EQ(map.backgroundLayer[2], 0);
  EXPECT_EQ(map.animatedLayer[3], 0);
  // A base of 297 would need tile 300 in its last frame, which is past the set, yet the number is
  // only reported, not cleared. The report counts it together with the 299 in cell 13.
  EXPECT_EQ(map.animatedLayer[4], 297);
  EXPECT_EQ(map.objectLayer[5], 0);
  EXPECT_EQ(map.foregroundLayer[6], 0);
  EXPECT_EQ(map.backgroundLayer[7], 1199);
  EXPECT_EQ(map.objectLayer[9], 299);
  EXPECT_EQ(map.objectLayer[10], 0);
  EXPECT_EQ(map.foregroundLayer[11], 299);
  EXPECT_EQ(map.foregroundLayer[12], 0);
  EXPECT_EQ(map.animatedLayer[13], 299);
  EXPECT_EQ(map.occupantAt(20, 30), 0);
  EXPECT_EQ(map.occupantAt(21, 30), 0);
  EXPECT_EQ(map.occupantAt(22, 30), 254);
  EXPECT_EQ(w.game->personSet.personX[8], 12);
  EXPECT_EQ(w.game->personSet.personY[8], 13);
  EXPECT_EQ(w.game->personSet.personX[9], 0);
  EXPECT_EQ(w.game->personSet.personY[9], 255);
  EXPECT_EQ(std::strlen(map.cellEvents[77]), 50u);
  EXPECT_EQ(std::strlen(w.game->mapGlobals.mapScriptName), 49u);
  EXPECT_EQ(std::strlen(w.game->mapGlobals.scriptFolder), 49u);
  EXPECT_STREQ(map.startScriptName, "yyyyyyyyy.bqs");
  // A step that never meets its wrap value would carry the offset past it for ever, so the step
  // becomes 0 and the backdrop stands still.
  EXPECT_EQ(w.game->mapGlobals.backdropStepX, 0);
  EXPECT_EQ(w.game->mapGlobals.backdropStepY, -2);

  const char* expectedLines[] = {
      ".\\maps\\bad.map: 1 event texts have no ending zero byte",
      ".\\maps\\bad.map: the script name has no ending zero byte",
      ".\\maps\\bad.map: 2 background tile numbers outside 0..1199 set to 0",
      ".\\maps\\bad.map: 1 animated tile numbers outside 0..299",
      ".\\maps\\bad.map: 2 object tile numbers outside 0..299",
      ".\\maps\\bad.map: 2 foreground tile numbers outside 0..299",
      ".\\maps\\bad.map: 2 animated tile numbers 297..299",
      ".\\maps\\bad.map: 2 occupancy values outside 0..99 and 254 cleared",
      ".\\maps\\bad.map: 2 persons stand off the map",
      ".\\maps\\bad.map: backdrop step x 3 never meets wrap x 16",
  };
  for (const char* line : expectedLines) EXPECT_NE(err.find(line), std::string::npos) << line;
  EXPECT_EQ(err.find("backdrop step y"), std::string::npos);
  // And the map's missing start script.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 11) << err;

  // The same map again: the same report, not a growing one.
  testing::internal::CaptureStderr();
  // Equal text means that the counts start again with each load and that nothing repaired in
  // memory changes the next reading.
  w.game->worldMap.loadMap(".\\maps\\bad.map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), err);
}

// --- The map view ----------------------------------------------------------------------

namespace {

// A background where every cell shows which column and row (mod 20) it is.
int cellTile(int x, int y) { return x % 20 + 20 * (y % 20); }

void fillCellTiles(WorldMap& map) {
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y)
      map.backgroundLayer[WorldMap::cellIndex(x, y)] = static_cast<std::int16_t>(cellTile(x, y));
}

}  // namespace

TEST(MapView, ComposesTheCellsAroundTheViewInLayers) {
  WorldGame w;
  Game& g = *w.game;
  WorldMap& map = g.worldMap;
  fillCellTiles(map);
  map.viewX = 100;
  map.viewY = 200;
  const int animatedCell = WorldMap::cellIndex(100 + 3, 200 + 4);  // canvas tile (3, 4)
  map.animatedLayer[animatedCell] = 5;
  map.objectLayer[WorldMap::cellIndex(100 + 21, 200 + 16)] = 9;  // the last composed cell
  map.foregroundLayer[WorldMap::cellIndex(100, 200)] = 11;
  map.objectLayer[WorldMap::cellIndex(100, 200)] = 12;

  // An animated cell shows its base number plus the animation frame.
  for (int frame = 0; frame < 4; ++frame) {
    g.display.animationFrame = frame;
    g.mapView.composeView();
    // Canvas tile (3, 4) begins at pixel (48, 64), so x 55 is column 7 of the tile, and an
    // animated tile's colours tell its number and column. Base 5 must run through tiles 5 to 8.
    EXPECT_EQ(w.canvasPixel(48 + 7, 64 + 2), animatedColour(5 + frame, 7)) << "frame " << frame;
  }
  EXPECT_EQ(w.canvasPixel(0, 16), backgroundColour(cellTile(100, 201)));
  EXPECT_EQ(w.canvasPixel(351, 271), objectColour(9));  // the object's diagonal
  // The object's diagonal covers the corner pixel but not the one left of it, which still shows
  // cell (121, 216): the canvas is 22 by 17 cells, the last being (21, 16).
  EXPECT_EQ(w.canvasPixel(350, 271), backgroundColour(cellTile(121, 216)));
  // Foreground over object over background, on the same cell.
  EXPECT_EQ(w.canvasPixel(0, 15), foregroundColour(11));
  EXPECT_EQ(w.canvasPixel(5, 5), objectColour(12));
  EXPECT_EQ(w.canvasPixel(15, 15), objectColour(12));
  EXPECT_EQ(w.canvasPixel(6, 5), backgroundColour(cellTile(100, 200)));
}

TEST(MapView, BackgroundTileZeroShowsTheBackdropOnlyWhenItIsOn) {
  WorldGame w;
  Game& g = *w.game;
  g.mapGlobals.backdropTile = 40;
  g.worldMap.backgroundLayer[WorldMap::cellIndex(g.worldMap.viewX + 2, g.worldMap.viewY + 2)] = 0;
  g.worldMap.backgroundLayer[WorldMap::cellIndex(g.worldMap.viewX + 3, g.worldMap.viewY + 2)] = 8;
  // With the backdrop on, background number 0 is a hole, and pixel 36 falls on column 4 of the
  // backdrop tile. With it off, 0 is an ordinary picture. Number 8 covers the backdrop in both
  // cases.
  for (int enabled : {0, 1}) {
    g.mapGlobals.backdropEnabled = static_cast<std::int16_t>(enabled);
    g.mapView.composeView();
    EXPECT_EQ(w.canvasPixel(32 + 4, 32), enabled ? animatedColour(40, 4) : backgroundColour(0));
    EXPECT_EQ(w.canvasPixel(48 + 4, 32), backgroundColour(8));
  }
}

// The drawn backdrop offset, read from the canvas: canvas pixel (0, 0) is backdrop pixel
// (16 + offset, 16 + offsetY), and the backdrop tile's columns say where that is.
int drawnBackdropColumn(const WorldGame& w, int tile) {
  // An animated tile's colours rise by one per column, so the difference from column 0 is the
  // column itself. Offsets 16 apart look the same here: -3 and 13 both give 13.
  return w.canvasPixel(0, 0) - animatedColour(tile, 0);
}

TEST(MapView, BackdropOffsetsStepEveryFifthComposedFrameAndWrap) {
  struct Case {
    std::int16_t step, wrap;
    std::vector<int> offsets;  // the offset each value runs through, after the first frame
  };
  std::vector<int> up, down;
  for (int k = 1; k <= 15; ++k) up.push_back(k);
  for (int k = 1; k <= 15; ++k) down.push_back(-k);
  up.push_back(0);
  down.push_back(0);
  // A step of 1 runs through 1 to 15 and, on meeting 16, goes back to 0; the negative case mirrors
  // it. As 16 is a tile's width, the jump back can't be seen. A step of 0 doesn't move, whichever
  // of the two wrap values it has.
  const Case cases[] = {{1, 16, up}, {-1, -16, down}, {0, 16, {0, 0, 0}}, {0, 0, {0, 0}}};
  for (const Case& c : cases) {
    WorldGame w;
    Game& g = *w.game;
    g.mapGlobals.backdropEnabled = 1;
    g.mapGlobals.backdropTile = 3;
    g.mapGlobals.backdropStepX = c.step;
    g.mapGlobals.backdropWrapX = c.wrap;
    g.mapView.composeView();
    EXPECT_EQ(drawnBackdropColumn(w, 3), 0) << "first frame, step " << c.step;
    for (std::size_t v = 0; v < c.offsets.size(); ++v) {
      // Each offset lasts five composed frames, with the first frame before them still at 0.
      // Adding 16 brings a negative offset to the column it shows, -1 to 15.
      for (int f = 0; f < 5; ++f) {
        g.mapView.composeView();
        const int expected = (c.offsets[v] + 16) % 16;
        ASSERT_EQ(drawnBackdropColumn(w, 3), expected)
            << "step " << c.step << " value " << v << " frame " << f;
      }
    }
  }
}

// The composition as described, drawn pixel by pixel from the tile sets and the packed
// words: the whole backdrop first, then every cell's layers, then the persons, then the
// foreground. The
// map view must give the same canvas however it saves work (tiles that a later opaque
// one covers, the backdrop only where it shows, a backdrop canvas kept from a frame).
std::vector<Color16> describedComposition(const Game& g, const std::vector<Color16>& before,
                                          int backdropTile, int offsetX, int offsetY) {
  std::vector<Color16> canvas = before;
  const TileBank& tiles = g.tileBank;
  const WorldMap& map = g.worldMap;
  const int frame = g.display.animationFrame;
  auto opaque = [&canvas](int x, int y, const Color16* tile) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) canvas[(y + r) * 352 + x + c] = tile[r * 16 + c];
  };
  // Plays the packed words with plain loops, apart from the blends under test. The canvas is 352
  // wide, the width the skips are counted in, so they need no correction. A sprite without words
  // has not even a run count to read.
  auto packed = [&canvas](int x, int y, const PackedSprite& sprite) {
    if (sprite.words.empty()) return;
    const std::int16_t* word = sprite.words.data();
    int at = y * 352 + x;
    const int runs = *word++;
    for (int r = 0; r < runs; ++r) {
      at += word[0];
      for (int k = 0; k < word[1]; ++k) canvas[at + k] = static_cast<Color16>(word[2 + k]);
      at += word[1];
      word += 2 + word[1];
    }
  };
  const bool backdrop = g.mapGlobals.backdropEnabled != 0;
  // Numbers outside the background and backdrop sets are tile 0.
  if (backdropTile < 0 || backdropTile >= 300) backdropTile = 0;
  if (backdrop) {
    // Adding 16 keeps the index from falling below 0 for offsets down to -16. With an offset of
    // -3, canvas column 0 shows tile column 13.
    for (int y = 0; y < 272; ++y)
      for (int x = 0; x < 352; ++x)
        canvas[y * 352 + x] = tiles.animatedTiles[backdropTile][((y + 16 + offsetY) % 16) * 16 +
                                                                (x + 16 + offsetX) % 16];
  }
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 22; ++j) {
      const int cell = WorldMap::cellIndex(map.viewX + j, map.viewY + i);
      int b = map.backgroundLayer[cell];
      const int a = map.animatedLayer[cell], o = map.objectLayer[cell];
      if (b < 0 || b >= 1200) b = 0;
      // A background number outside its set has become 0 by now and so lets the backdrop through
      // as 0 does.
      if (!(backdrop && b == 0)) opaque(16 * j, 16 * i, tiles.backgroundTiles[b]);
      // The limits are applied to the number with its frame added, and outside them nothing is
      // drawn: base 299 shows at frame 0 only. A base of -1 reaches tile 0 at frame 1 and is
      // drawn.
      if (a != 0 && a + frame >= 0 && a + frame < 300)
        opaque(16 * j, 16 * i, tiles.animatedTiles[a + frame]);
      if (o > 0 && o < 300) packed(16 * j, 16 * i, tiles.objectTiles[o]);
    }
  }
  // The persons standing on the view's cells, wholly inside the canvas, over all tiles.
  const PersonSet& persons = g.personSet;
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 22; ++j) {
      const int p = map.occupancyLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)];
      if (p < 1 || p >= PersonSet::kPersons) continue;
      const int x = 16 * j + persons.personOffsetX[p];
      const int y = 16 * i + persons.personOffsetY[p];
      if (x < 0 || x + 16 > 352 || y < 0 || y + 16 > 272) continue;
      // A look owns 20 sprites in a row, and facing and walking frame choose among them: look 2,
      // facing 4 and frame 1 give 45. With 300 sprites that is 15 looks, and a number past them
      // draws nobody.
      const int n = persons.personLook[p] * 20 + persons.personFacing[p] + persons.personFrame[p];
      if (n < 300) packed(x, y, persons.personSprites[n]);
    }
  }
  // A loop of its own, since a walking person reaches into the next cell: drawn along with its
  // cell, the foreground there could be covered by a person from a later cell.
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 22; ++j) {
      const int f = map.foregroundLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)];
      if (f > 0 && f < 300) packed(16 * j, 16 * i, tiles.foregroundTiles[f]);
    }
  }
  return canvas;
}

class MapViewDrawing : public WithBlendClone {};

TEST_P(MapViewDrawing, ComposesExactlyTheDescribedLayersOverRandomMaps) {
  WorldGame w;
  // Each person sprite has about a third of its pixels opaque, in a slanting pattern that shifts
  // with its number, so a wrong sprite, place or order shows in the comparison.
  w.folder.write("data/gfx.raw", tileImage(15, [](int n, int c, int r) {
                   return (c + 2 * r + n) % 3 == 0 ? static_cast<Color16>(7000 + n) : Color16{0};
                 }));
  Game& g = *w.game;
  g.personSet.loadPersonSprites();
  PersonSet& persons = g.personSet;
  WorldMap& map = g.worldMap;
  MapGlobals& globals = g.mapGlobals;
  // Automatic scripts run while frames are drawn and could move the party, so they stay off and
  // the described state holds.
  map.autoScriptsEnabled = 0;
  // A generator of its own gives every run and every build the same maps, and isn't disturbed by
  // draws the game takes from its random numbers. It relies on unsigned arithmetic wrapping round.
  std::uint32_t state = 12345;
  auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  // Each layer empty, in range or (now and then) out of range, in every mix.
  auto layerValue = [&next](int inRange) {
    // Three rolls of ten give 0, one gives a number past every set or below 0, and six give 1 up
    // to the limit less one. The animated layer's limit of 297 keeps base 296 plus frame 3 at 299,
    // the last tile.
    const int roll = next(10);
    if (roll < 3) return 0;
    if (roll == 9) return next(2) ? 1200 + next(100) : -1 - next(5);
    return 1 + next(inRange - 1);
  };
  Color16* canvas = g.pixels.mapCanvas;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 65536; ++i) {
      map.backgroundLayer[i] = static_cast<std::int16_t>(next(4) == 0 ? 0 : layerValue(1200));
      map.animatedLayer[i] = static_cast<std::int16_t>(next(3) == 0 ? 0 : layerValue(297));
      map.objectLayer[i] = static_cast<std::int16_t>(layerValue(300));
      map.foregroundLayer[i] = static_cast<std::int16_t>(layerValue(300));
    }
    // The largest views, 234 and 239, put the 22 by 17 cells exactly against the map's end at 256.
    map.viewX = next(235);
    map.viewY = next(240);
    // Persons on the view's cells, some walking (a sprite then reaches into the next
    // cell), some standing, some at the edges of the canvas.
    std::fill(std::begin(map.occupancyLayer), std::end(map.occupancyLayer), std::uint8_t{0});
    for (int p = 1; p <= 20; ++p) {
      const int j = next(22), i = next(17);
      // Two persons may draw the same cell; the later one then replaces the earlier, who is in no
      // cell and isn't drawn.
      map.occupancyLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)] =
          static_cast<std::uint8_t>(p);
      persons.personOffsetX[p] = persons.personOffsetY[p] = 0;
      // A third of them stand still, alone on their cells or next to one that walks.
      if (next(3) != 0)
        (next(2) ? persons.personOffsetX[p] : persons.personOffsetY[p]) = next(31) - 15;
      persons.personLook[p] = static_cast<std::uint8_t>(next(15));
      persons.personFacing[p] = static_cast<std::uint8_t>(2 * next(4));
    }
    globals.backdropEnabled = static_cast<std::int16_t>(round % 3 != 0);
    // The same tile for several rounds, so that a kept backdrop canvas is used too.
    globals.backdropTile = static_cast<std::int16_t>(round < 12 ? 33 : next(296));
    globals.backdropOffsetX = static_cast<std::int16_t>(next(33) - 16);
    globals.backdropOffsetY = static_cast<std::int16_t>(next(33) - 16);
    g.display.animationFrame = next(4);
    // Whatever the canvas held before, where nothing covers it.
    for (int k = 0; k < 352 * 272; ++k) canvas[k] = static_cast<Color16>(next(65536));
    const std::vector<Color16> before(canvas, canvas + 352 * 272);
    // Taken before composing, which may step the offset for a later frame; the picture shows the
    // values as they stand now.
    const int backdropTile = globals.backdropTile + g.display.animationFrame;
    const int offsetX = globals.backdropOffsetX, offsetY = globals.backdropOffsetY;
    g.mapView.composeView();
    // Described with the persons where composing has moved them (one pixel on).
    const std::vector<Color16> expected =
        describedComposition(g, before, backdropTile, offsetX, offsetY);
    const std::vector<Color16> got(canvas, canvas + 352 * 272);
    ASSERT_EQ(got, expected);

    // A whole redraw puts the cells into the picture as it composes them: the picture is
    // the window copied out of the canvas afterwards, the leader and overlays on top, and
    // nothing of what the back buffer held before.
    map.presentAfterDraw = 0;
    Color16* back = g.pixels.backBuffer;
    for (int k = 0; k < 320 * 240; ++k) back[k] = static_cast<Color16>(next(65536));
    g.mapView.redrawMap();
    const std::vector<Color16> redrawn(back, back + 320 * 240);
    // This must come after redrawMap: it copies from the canvas which that call composed.
    // Composing again instead would move the persons and could give another picture.
    g.mapView.showView(0, 0);
    g.mapView.finishFrame();
    ASSERT_EQ(redrawn, std::vector<Color16>(back, back + 320 * 240));
  }
}

// The benchmarks' busy map drawn with each build as the plain loops draw it: its persons
// standing (each then drawn with its cell's tiles), a third of them walking, and the
// backdrop showing through a third of the cells.
TEST_P(MapViewDrawing, DrawsTheBusyMapAsThePlainLoopsDo) {
  benchmap::BusyMap busy;
  Game& g = *busy.w.game;
  WorldMap& map = g.worldMap;
  PersonSet& persons = g.personSet;
  struct Scene {
    const char* what;
    bool walking;
    bool backdropShows;
    int animationFrame;
  };
  const Scene scenes[] = {
      {"standing", false, false, 0}, {"walking", true, false, 3}, {"backdrop", true, true, 1}};
  // The canvas, then the picture.
  auto draw = [&](const Scene& scene, const char* clone) {
    EXPECT_TRUE(useBlendClone(clone));
    // The same offsets are set before each drawing, since redrawing moves walking persons and
    // steps the backdrop; without this the two builds would start from different states. In the
    // walking scenes, of every three persons one is shifted sideways, one up or down and one not
    // at all: person 3 by -12, person 4 by 11.
    for (int p = 1; p <= busy.persons; ++p) {
      persons.personOffsetX[p] = scene.walking && p % 3 == 0 ? p % 31 - 15 : 0;
      persons.personOffsetY[p] = scene.walking && p % 3 == 1 ? 15 - p % 31 : 0;
    }
    g.mapGlobals.backdropOffsetX = 5;
    g.mapGlobals.backdropTimer = 1;
    g.display.animationFrame = scene.animationFrame;
    g.mapView.redrawMap();
    std::vector<Color16> drawn(g.pixels.mapCanvas, g.pixels.mapCanvas + 352 * 272);
    drawn.insert(drawn.end(), g.pixels.backBuffer, g.pixels.backBuffer + 320 * 240);
    return drawn;
  };
  for (const Scene& scene : scenes) {
    if (scene.backdropShows) {
      // The holes stay in the map, which is why this scene comes last. Both layers must be 0, as
      // an animated tile would cover the backdrop as well.
      for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 22; ++j)
          if ((i + j) % 3 == 0) {
            const int cell = WorldMap::cellIndex(map.viewX + j, map.viewY + i);
            map.animatedLayer[cell] = 0;
            map.backgroundLayer[cell] = 0;
          }
    }
    const std::vector<Color16> plain = draw(scene, "plain");
    const std::vector<Color16> drawn = draw(scene, GetParam());
    // The picture is appended to the canvas, so an index from 95744 on counts into the picture.
    // The message is built only when the check fails; at the end iterator there would be no pixel
    // to read.
    const auto [at, plainAt] = std::mismatch(drawn.begin(), drawn.end(), plain.begin());
    const std::ptrdiff_t k = at - drawn.begin();
    EXPECT_TRUE(at == drawn.end()) << scene.what << ": first different pixel "
                                   << (k < 352 * 272 ? "of the canvas " : "of the picture ")
                                   << (k < 352 * 272 ? k : k - 352 * 272) << ", " << *at
                                   << " where the plain loops draw " << *plainAt;
  }
}

INSTANTIATE_TEST_SUITE_P(EachBuild, MapViewDrawing, testing::ValuesIn(kBlendClones), cloneName);

TEST(MapView, ShowViewCopiesTheWindowAtTheScroll) {
  WorldGame w(false);
  Game& g = *w.game;
  // The colour tells column and row: at most 351 + 59000, which fits 16 bits. Rows repeat after
  // 60, more than the largest scroll.
  for (int y = 0; y < 272; ++y)
    for (int x = 0; x < 352; ++x)
      g.pixels.mapCanvas[y * 352 + x] = static_cast<Color16>(x + 1000 * (y % 60));
  struct Case {
    int dx, dy, column, row;
  };
  // The canvas has one cell more than the screen on each side, so an unscrolled window begins at
  // (16, 16), and a scroll of 15 either way stays inside it.
  const Case cases[] = {
      {0, 0, 16, 16}, {15, 0, 31, 16}, {-15, 0, 1, 16}, {0, 15, 16, 31}, {0, -15, 16, 1}};
  for (const Case& c : cases) {
    g.mapView.showView(c.dx, c.dy);
    EXPECT_EQ(w.backPixel(0, 0), c.column + 1000 * (c.row % 60)) << c.dx << "," << c.dy;
    EXPECT_EQ(w.backPixel(319, 239), c.column + 319 + 1000 * ((c.row + 239) % 60));
  }
}

TEST(MapView, FinishFrameLaysTheFiveForegroundTilesAroundThePartyWithTheStepOffset) {
  WorldGame w;
  Game& g = *w.game;
  WorldMap& map = g.worldMap;
  const int vx = map.viewX, vy = map.viewY;
  struct Around {
    int column, row, x, y;
  };
  // Screen places are canvas places less 16: column 10, row 7 lies at (160, 112) on the canvas and
  // (144, 96) on the screen. The leader is drawn on the back buffer after the canvas was copied,
  // so the foreground of his cell and its four neighbours must be laid over him again.
  const Around around[] = {
      {10, 7, 144, 96}, {9, 8, 128, 112}, {10, 8, 144, 112}, {11, 8, 160, 112}, {10, 9, 144, 128}};
  for (std::size_t i = 0; i < 5; ++i)
    map.foregroundLayer[WorldMap::cellIndex(vx + around[i].column, vy + around[i].row)] =
        static_cast<std::int16_t>(50 + i);
  map.foregroundLayer[WorldMap::cellIndex(vx + 9, vy + 7)] = 60;  // diagonal: not repeated
  // With an offset of -5 the tile for x 144 begins at 139, and its anti-diagonal runs from column
  // 154 down to column 139.
  map.stepOffsetX = -5;
  map.stepOffsetY = 0;
  map.presentAfterDraw = 0;
  std::fill(g.pixels.backBuffer, g.pixels.backBuffer + 76800, Color16{0});
  g.mapView.finishFrame();
  EXPECT_EQ(w.host->retraces, 0) << "presentAfterDraw 0 does not present";
  for (std::size_t i = 0; i < 5; ++i) {
    // The tile's anti-diagonal: column 15 - row.
    EXPECT_EQ(w.backPixel(around[i].x - 5 + 15, around[i].y),
              foregroundColour(50 + static_cast<int>(i)));
    EXPECT_EQ(w.backPixel(around[i].x - 5, around[i].y + 15),
              foregroundColour(50 + static_cast<int>(i)));
  }
  EXPECT_EQ(w.backPixel(128 - 5 + 15, 96), 0);

  map.presentAfterDraw = 1;
  g.mapView.finishFrame();
  EXPECT_EQ(w.host->retraces, 1);
}

// --- Walking ---------------------------------------------------------------------------

namespace {

// The values index kFacingOf, kDx and kDy below, so all four must keep the same order.
enum Dir { Right, Left, Up, Down };

bool canPartyMove(Walking& walking, Dir d) {
  switch (d) {
    case Right: return walking.canPartyMoveRight();
    case Left: return walking.canPartyMoveLeft();
    case Up: return walking.canPartyMoveUp();
    case Down: return walking.canPartyMoveDown();
  }
  return false;
}

bool canPersonMove(Walking& walking, Dir d, int x, int y) {
  switch (d) {
    case Right: return walking.canPersonMoveRight(x, y);
    case Left: return walking.canPersonMoveLeft(x, y);
    case Up: return walking.canPersonMoveUp(x, y);
    case Down: return walking.canPersonMoveDown(x, y);
  }
  return false;
}

void stepParty(Walking& walking, Dir d) {
  switch (d) {
    case Right: walking.stepPartyRight(); break;
    case Left: walking.stepPartyLeft(); break;
    case Up: walking.stepPartyUp(); break;
    case Down: walking.stepPartyDown(); break;
  }
}

constexpr std::uint8_t kFacingOf[] = {FacingRight, FacingLeft, FacingUp, FacingDown};
constexpr int kDx[] = {1, -1, 0, 0};
constexpr int kDy[] = {0, 0, -1, 1};

}  // namespace

TEST(Walking, ThePartyStopsAtTheViewsEdgesButTurns) {
  struct Case {
    int viewX, viewY;
    Dir d;
    bool moves;
  };
  // The view is 22 by 17 cells, so its corner goes no further than 256 - 22 = 234 and 256 - 17 =
  // 239. The party stands at a fixed place in it, 10 right and 8 down, and so can't reach the
  // outermost cells of the map.
  const Case cases[] = {
      {233, 50, Right, true}, {234, 50, Right, false}, {50, 238, Down, true},
      {50, 239, Down, false}, {0, 50, Left, false},    {1, 50, Left, true},
      {50, 0, Up, false},     {50, 1, Up, true},       {234, 239, Left, true},
  };
  WorldGame w(false);
  Game& g = *w.game;
  for (const Case& c : cases) {
    g.worldMap.viewX = c.viewX;
    g.worldMap.viewY = c.viewY;
    // The 99 must be overwritten even by a refused move, which shows that turning comes regardless
    // of the answer.
    g.personSet.leaderFacing = 99;
    EXPECT_EQ(canPartyMove(g.walking, c.d), c.moves) << c.viewX << "," << c.viewY << " dir " << c.d;
    EXPECT_EQ(g.personSet.leaderFacing, kFacingOf[c.d]);
  }
}

TEST(Walking, TheWalkTestLooksUpEveryLayerAndTheOccupant) {
  struct Case {
    const char* what;
    void (*setUp)(Game&, int cell);
    bool moves;
  };
  // An empty cell still holds number 0 in each tile layer, and that number's table entry counts: a
  // blocking tile 0 closes the cells that have nothing there.
  const Case cases[] = {
      {"all free", [](Game&, int) {}, true},
      {"object tile 0 blocking", [](Game& g, int) { g.tileBank.objectBlocks[0] = 1; }, false},
      {"animated tile 0 blocking", [](Game& g, int) { g.tileBank.animatedBlocks[0] = 1; }, false},
      {"background tile 0 blocking", [](Game& g, int) { g.tileBank.backgroundBlocks[0] = 1; },
       false},
      {"blocking background tile",
       [](Game& g, int cell) {
         g.worldMap.backgroundLayer[cell] = 17;
         g.tileBank.backgroundBlocks[17] = 1;
       },
       false},
      {"background tile 300 and up never block",
       [](Game& g, int cell) {
         g.worldMap.backgroundLayer[cell] = 300;
         g.tileBank.backgroundBlocks[0] = 0;
       },
       true},
      {"blocking object",
       [](Game& g, int cell) {
         g.worldMap.objectLayer[cell] = 299;
         g.tileBank.objectBlocks[299] = 1;
       },
       false},
      {"blocking animated base",
       [](Game& g, int cell) {
         g.worldMap.animatedLayer[cell] = 40;
         g.tileBank.animatedBlocks[40] = 1;
       },
       false},
      {"a person", [](Game& g, int cell) { g.worldMap.occupancyLayer[cell] = 7; }, false},
      {"the party's mark", [](Game& g, int cell) { g.worldMap.occupancyLayer[cell] = 254; }, false},
  };
  for (const Case& c : cases) {
    WorldGame w(false);
    Game& g = *w.game;
    g.worldMap.viewX = 50;
    g.worldMap.viewY = 60;
    c.setUp(g, WorldMap::cellIndex(61, 68));  // right of the party's cell (60, 68)
    EXPECT_EQ(g.walking.canPartyMoveRight(), c.moves) << c.what;
    // Party and person are asked about the same target cell and must get the same answer; the
    // person's test takes the cell it starts from.
    EXPECT_EQ(canPersonMove(g.walking, Right, 60, 68), c.moves) << c.what;
  }
}

TEST(Walking, APersonsWalkNeverLeavesTheMap) {
  struct Case {
    int x, y;
    Dir d;
    bool moves;
  };
  // The last two start off the map. A step right from -1 would end on column 0, which exists, but
  // it is refused all the same.
  const Case cases[] = {
      {255, 9, Right, false}, {254, 9, Right, true}, {0, 9, Left, false},   {1, 9, Left, true},
      {9, 0, Up, false},      {9, 1, Up, true},      {9, 255, Down, false}, {9, 254, Down, true},
      {-1, 9, Right, false},  {9, 300, Up, false},
  };
  WorldGame w(false);
  const std::uint8_t facing = w.game->personSet.leaderFacing;
  for (const Case& c : cases)
    EXPECT_EQ(canPersonMove(w.game->walking, c.d, c.x, c.y), c.moves) << c.x << "," << c.y;
  EXPECT_EQ(w.game->personSet.leaderFacing, facing) << "a person's test turns nobody";
}

// The scroll shown by the presented picture: which cell and which of its columns (or
// rows) lies at the screen's left (or top) edge.
int shownScroll(const WorldGame& w, bool horizontal, int viewX, int viewY) {
  // Worked for a scroll of 3 to the right: the left screen edge is canvas column 19, that is cell
  // 1, column 3. Its colour lasts 13 pixels, so the result is 16 + 3 - 16 = 3. For -3 the edge
  // lies in cell 0 at column 13, the colour lasts 3 pixels, and the result is 0 + 13 - 16 = -3.
  const Color16 first = w.backPixel(0, 0);
  int boundary = 1;
  while (boundary < 16 &&
         (horizontal ? w.backPixel(boundary, 0) : w.backPixel(0, boundary)) == first)
    ++boundary;
  const int column = first - 1;  // background tile number
  // Adding 20 before the second remainder keeps the difference from going below 0 where the
  // numbering starts again.
  const int cellOffset =
      horizontal ? (column % 20 - viewX % 20 + 20) % 20 : (column / 20 - viewY % 20 + 20) % 20;
  return 16 * cellOffset + (16 - boundary) % 16 - 16;
}

TEST(Walking, AStepScrollsInEightFramesAndMovesTheMarks) {
  for (Dir d : {Right, Left, Up, Down}) {
    WorldGame w;
    Game& g = *w.game;
    WorldMap& map = g.worldMap;
    fillCellTiles(map);
    map.viewX = 100;
    map.viewY = 100;
    const int partyCell = WorldMap::cellIndex(110, 108);
    const int targetCell = WorldMap::cellIndex(110 + kDx[d], 108 + kDy[d]);
    map.occupancyLayer[partyCell] = 254;
    g.personSet.leaderFrame = 0;
    struct Frame {
      int scroll, offsetX, offsetY, leaderFrame, target, party;
    };
    std::vector<Frame> frames;
    const bool horizontal = kDx[d] != 0;
    // Sampling at the retrace records what the player sees in each frame, along with the state at
    // that moment. The callback refers to local variables and is removed before they go.
    w.host->onRetrace = [&] {
      frames.push_back({shownScroll(w, horizontal, 100, 100), map.stepOffsetX, map.stepOffsetY,
                        g.personSet.leaderFrame, map.occupancyLayer[targetCell],
                        map.occupancyLayer[partyCell]});
    };
    stepParty(g.walking, d);
    w.host->onRetrace = nullptr;

    ASSERT_EQ(frames.size(), 8u) << "direction " << d;
    const int sign = horizontal ? kDx[d] : kDy[d];
    for (int k = 0; k < 8; ++k) {
      // Frames move 2 pixels, at scrolls 1, 3, up to 15, and the step offset runs the other way.
      // Both cells carry the party's mark throughout, so that nobody enters the one being left or
      // the one being reached; only afterwards is the old one cleared.
      const int i = 2 * k + 1;
      EXPECT_EQ(frames[k].scroll, sign * i) << "direction " << d << " frame " << k;
      EXPECT_EQ(frames[k].offsetX, -kDx[d] * i);
      EXPECT_EQ(frames[k].offsetY, -kDy[d] * i);
      EXPECT_EQ(frames[k].leaderFrame, (k >= 2 && k <= 5) ? 1 : 0) << "frame " << k;
      EXPECT_EQ(frames[k].target, 254);
      EXPECT_EQ(frames[k].party, 254);
    }
    EXPECT_EQ(map.viewX, 100 + kDx[d]);
    EXPECT_EQ(map.viewY, 100 + kDy[d]);
    EXPECT_EQ(map.stepOffsetX, 0);
    EXPECT_EQ(map.stepOffsetY, 0);
    EXPECT_EQ(map.occupancyLayer[partyCell], 0);
    EXPECT_EQ(map.occupancyLayer[targetCell], 254);
    // The frame composed last already shows the party at rest on the new cell.
    EXPECT_EQ(w.canvasPixel(16 * 10, 16 * 8),
              backgroundColour(cellTile(110 + kDx[d], 108 + kDy[d])));
  }
}

// An automatic script that runs in one of a step's frames and moves the party: the step
// goes on from where it left the party, one cell further in the step's direction, and
// the party's mark ends on the cell it stands on, and nowhere else.
TEST(Walking, AWarpOrScrollInsideAStepIsKept) {
  struct Case {
    const char* name;
    const char* inner;
    int partyX, partyY;  // where the party stands after the step to the right
    int mapsLoaded;
  };
  // Each result is the script's move and one cell to the right. The last warp can't put the party
  // on (0, 0): the view is held at the map's corner, which leaves the party on (10, 8), and the
  // step leads to (11, 8).
  const Case cases[] = {
      {"scroll down", "ScrollDown", 101, 101, 1},
      {"scroll right", "ScrollRight", 102, 100, 1},
      {"warp", "Warp 50 60 other.map up", 51, 60, 2},
      {"warp to the corner", "Warp 0 0 other.map up", 11, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldGame w(false);
    Game& g = *w.game;
    auto town = blankMap("test.map");
    // Person 4 stands in view, with an automatic script that moves the party once.
    town->occupancyLayer[WorldMap::cellIndex(95, 95)] = 4;
    town->personX[4] = 95;
    town->personY[4] = 95;
    w.writeMap("test.map", *town);
    w.writeMap("other.map", *blankMap("other.map"));
    // The script removes the flag before it moves the party. The move draws frames of its own, in
    // which the script could be started again if the flag were still set.
    w.folder.write("scripts/test/a04.bqs",
                   std::string("!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
                               "FlagNeeded Go\nRemoveFlag Go\n") +
                       c.inner + "\nend\nend\n");
    g.walking.warp(100, 100, "test.map", FacingDown);
    WorldMap& map = g.worldMap;
    // A warp sets no mark, so it is placed here as an earlier step would have left it.
    map.setOccupant(100, 100, WorldMap::kPartyMark);
    g.flagList.setFlag("Go");
    g.walking.stepPartyRight();
    EXPECT_FALSE(g.flagList.testFlag("Go")) << "the script did not run";
    EXPECT_EQ(map.viewX + 10, c.partyX);
    EXPECT_EQ(map.viewY + 8, c.partyY);
    EXPECT_EQ(std::string(map.mapPath),
              c.mapsLoaded == 2 ? ".\\maps\\other.map" : ".\\maps\\test.map");
    int marks = 0;
    // Every cell of the map is searched, so a mark left on the old cell or on the cell the step
    // first aimed at is found too.
    for (std::uint8_t who : map.occupancyLayer) marks += who == WorldMap::kPartyMark ? 1 : 0;
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(map.occupantAt(c.partyX, c.partyY), WorldMap::kPartyMark);
    EXPECT_EQ(map.stepOffsetX, 0);
    EXPECT_EQ(map.stepOffsetY, 0);
  }
}

// Each refused scroll is told, the same one once.
TEST(Walking, AScrollPastTheMapsEdgeIsRefusedAndTold) {
  WorldGame w(false);
  Game& g = *w.game;
  g.worldMap.viewX = 234;
  g.worldMap.viewY = 0;
  testing::internal::CaptureStderr();
  g.walking.stepPartyRight();
  g.walking.stepPartyUp();
  g.walking.stepPartyRight();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.worldMap.viewX, 234);
  EXPECT_EQ(g.worldMap.viewY, 0);
  EXPECT_EQ(w.host->retraces, 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find("ScrollRight would move the view past the edge"), std::string::npos) << err;
  EXPECT_NE(err.find("ScrollUp would move the view past the edge"), std::string::npos) << err;
  g.walking.stepPartyLeft();
  EXPECT_EQ(g.worldMap.viewX, 233);
}

TEST(Walking, TalkingTurnsThePersonDuringItsScriptAndBackAfterwards) {
  WorldGame w(false);
  Game& g = *w.game;
  WorldMap& map = g.worldMap;
  PersonSet& persons = g.personSet;
  map.viewX = 20;
  map.viewY = 30;
  struct Case {
    std::uint8_t leaderFacing;
    int dx, dy;
    std::uint8_t turned;
  };
  const Case cases[] = {{FacingRight, 1, 0, FacingLeft},
                        {FacingLeft, -1, 0, FacingRight},
                        {FacingUp, 0, -1, FacingDown},
                        {FacingDown, 0, 1, FacingUp}};
  for (const Case& c : cases) {
    std::fill(std::begin(map.occupancyLayer), std::end(map.occupancyLayer), 0);
    // The party stands on (20 + 10, 30 + 8), so the person is placed on the cell the leader faces.
    map.setOccupant(30 + c.dx, 38 + c.dy, 7);
    persons.personFacing[7] = 10;
    persons.leaderFacing = c.leaderFacing;
    persons.currentPerson = persons.talkPerson = 0;
    std::vector<int> seen;
    // Records the person's facing at each presented frame. The one value shows the turn, and the
    // 10 given before comes back once the talk is over.
    w.host->onRetrace = [&] { seen.push_back(persons.personFacing[7]); };
    g.walking.talkToFacing();
    w.host->onRetrace = nullptr;
    EXPECT_EQ(seen, std::vector<int>{c.turned}) << "one redraw shows the turned person";
    EXPECT_EQ(persons.personFacing[7], 10);
    EXPECT_EQ(persons.currentPerson, 7);
    EXPECT_EQ(persons.talkPerson, 7);
  }
}

TEST(Walking, TalkingRunsThePersonsScriptInTheMapsFolder) {
  struct Case {
    std::uint8_t person;
    const char* script;
  };
  // The script name is p and the person's number in two digits, 7 becoming p07.
  const Case cases[] = {{7, "scripts/harbor/p07.bqs"}, {42, "scripts/harbor/p42.bqs"}};
  for (const Case& c : cases) {
    WorldGame w(false);
    Game& g = *w.game;
    w.folder.write(c.script,
                   "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
                   "SetFlag Talked\nend\n");
    std::snprintf(g.mapGlobals.scriptFolder, sizeof g.mapGlobals.scriptFolder, "harbor");
    g.personSet.leaderFacing = FacingDown;
    g.worldMap.setOccupant(g.worldMap.viewX + 10, g.worldMap.viewY + 9, c.person);
    g.walking.talkToFacing();
    EXPECT_TRUE(g.flagList.testFlag("Talked")) << c.script;
  }
}

TEST(Walking, TalkingToNobodyOrThePartysMarkDoesNothing) {
  for (std::uint8_t occupant : {std::uint8_t{0}, std::uint8_t{254}}) {
    WorldGame w(false);
    Game& g = *w.game;
    g.personSet.leaderFacing = FacingRight;
    g.worldMap.setOccupant(g.worldMap.viewX + 11, g.worldMap.viewY + 8, occupant);
    g.walking.talkToFacing();
    EXPECT_EQ(w.host->retraces, 0);
    EXPECT_EQ(g.personSet.talkPerson, 0);
  }
}

TEST(Walking, ACounterTalksToThePersonBeyondIt) {
  WorldGame w(false);
  Game& g = *w.game;
  g.personSet.leaderFacing = FacingUp;
  const int x = g.worldMap.viewX + 10, y = g.worldMap.viewY + 7;  // the counter cell
  // Somebody stands on the counter cell as well, and is passed over: the talk goes to the next
  // cell in the leader's direction.
  g.worldMap.setOccupant(x, y, 3);
  g.worldMap.setOccupant(x, y - 1, 9);
  g.walking.talkAcrossCounter(x, y);
  EXPECT_EQ(g.personSet.talkPerson, 9);
  EXPECT_EQ(g.personSet.personFacing[9], 0) << "turned back after the talk";
}

TEST(Walking, WaitForMovesIsSixteenRedraws) {
  WorldGame w(false);
  // A redraw moves a walking person one pixel on, so sixteen of them are enough to finish a step
  // of one cell.
  w.game->walking.waitForMoves();
  EXPECT_EQ(w.host->retraces, 16);
}

// --- Screen effects --------------------------------------------------------------------

TEST(ScreenEffects, FadeOutDarkensWhiteInSixteenSteps) {
  WorldGame w(false);
  Game& g = *w.game;
  std::fill(g.pixels.backBuffer, g.pixels.backBuffer + 76800, Color16{0xFFFF});
  // This pixel has less colour than one step takes away, so it must stop at 0 in the first frame
  // and not wrap round to a bright colour.
  g.pixels.backBuffer[1] = packColor(1, 3, 1);
  std::vector<Color16> shown;
  Color16 nearlyBlack = 0xFFFF;
  w.host->onRetrace = [&] {
    if (shown.empty()) nearlyBlack = w.backPixel(1, 0);
    shown.push_back(w.backPixel(0, 0));
  };
  g.screenEffects.fadeOut();
  ASSERT_EQ(shown.size(), 16u);
  // Each step takes 2 from red and blue and 4 from green, starting at 31, 63 and 31. After fifteen
  // steps 1 and 3 are left, and the sixteenth makes them 0.
  EXPECT_EQ(colorRed(shown[0]), 29);
  EXPECT_EQ(colorGreen(shown[0]), 59);
  EXPECT_EQ(colorBlue(shown[0]), 29);
  EXPECT_EQ(colorRed(shown[14]), 1);
  EXPECT_EQ(colorGreen(shown[14]), 3);
  EXPECT_EQ(nearlyBlack, 0);
  EXPECT_TRUE(std::all_of(g.pixels.backBuffer, g.pixels.backBuffer + 76800,
                          [](Color16 p) { return p == 0; }));
}

TEST(ScreenEffects, ScatterInBringsThePictureBackInOneMoreThanTheLargestOffsetPasses) {
  for (std::uint32_t seed : {1u, 2u, 99u}) {
    WorldGame w(false);
    Game& g = *w.game;
    std::vector<Color16> picture(76800);
    // The colours differ between neighbours, and repeat only after 65536 pixels, so one misplaced
    // pixel fails the comparison.
    for (int i = 0; i < 76800; ++i) picture[i] = static_cast<Color16>(i * 7 + 3);
    std::copy(picture.begin(), picture.end(), g.pixels.backBuffer);

    // The same draws the effect makes, column first.
    RandomGenerator draws;
    // The same seed gives this copy the effect's own 153600 draws, two per pixel. Each offset lies
    // between -15 and 14; when -15 is among them, 16 passes are expected.
    draws.seed(seed);
    int largest = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        (void)x;
        const int dx = draws.next() % 30 - 15;
        const int dy = draws.next() % 30 - 15;
        largest = std::max({largest, std::abs(dx), std::abs(dy)});
      }
    }
    g.random.seed(seed);
    const int passes = g.screenEffects.scatterIn();
    EXPECT_EQ(passes, largest + 1) << "seed " << seed;
    EXPECT_EQ(w.host->retraces, largest + 1);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), g.pixels.backBuffer)) << "seed " << seed;
  }
}

// Quick effects leave the picture each effect's last step leaves, in one presented frame.
TEST(ScreenEffects, QuickEffectsEndAtTheSamePictureInOneFrame) {
  WorldGame w(false);
  Game& g = *w.game;
  g.options.quickEffects = true;
  std::vector<Color16> picture(76800);
  for (int i = 0; i < 76800; ++i) picture[i] = static_cast<Color16>(i * 7 + 3);
  std::copy(picture.begin(), picture.end(), g.pixels.backBuffer);
  EXPECT_EQ(g.screenEffects.scatterIn(), 1);
  EXPECT_EQ(w.host->retraces, 1);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), g.pixels.backBuffer));
  g.screenEffects.fadeOut();
  EXPECT_EQ(w.host->retraces, 2);
  EXPECT_TRUE(std::all_of(g.pixels.backBuffer, g.pixels.backBuffer + 76800,
                          [](Color16 p) { return p == 0; }));
}

// --- Warps -----------------------------------------------------------------------------

TEST(Warp, FadesLoadsTheMapAroundTheTargetAndScattersItIn) {
  WorldGame w;
  Game& g = *w.game;
  auto file = blankMap("harbor.map");
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y)
      file->backgroundLayer[WorldMap::cellIndex(x, y)] = static_cast<std::int16_t>(cellTile(x, y));
  w.writeMap("harbor.map", *file);
  std::fill(g.pixels.backBuffer, g.pixels.backBuffer + 76800, Color16{0xFFFF});
  g.mapGlobals.backdropOffsetX = 5;
  g.mapGlobals.backdropOffsetY = -3;
  g.mapGlobals.backdropTimer = 3;

  std::vector<Color16> shown;
  bool loaded = false;
  // The folder name is empty until the map has been loaded, so it separates the frames. Before
  // that the first pixel is recorded, and afterwards a plain 1, which keeps a later black pixel
  // from being taken for the end of the fade.
  w.host->onRetrace = [&] {
    loaded = loaded || g.mapGlobals.scriptFolder[0] != 0;
    shown.push_back(loaded ? Color16{1} : w.backPixel(0, 0));
  };
  g.walking.warp(30, 40, "harbor.map", FacingLeft);
  w.host->onRetrace = nullptr;

  EXPECT_EQ(g.worldMap.viewX, 20);
  EXPECT_EQ(g.worldMap.viewY, 32);
  EXPECT_EQ(g.personSet.leaderFacing, FacingLeft);
  EXPECT_EQ(g.worldMap.presentAfterDraw, 1);
  // The offset starts again with the new map, but the timer keeps its count.
  EXPECT_EQ(g.mapGlobals.backdropOffsetX, 0);
  EXPECT_EQ(g.mapGlobals.backdropOffsetY, 0);
  EXPECT_EQ(g.mapGlobals.backdropTimer, 3);
  EXPECT_STREQ(g.mapGlobals.scriptFolder, "harbor");
  EXPECT_EQ(g.worldMap.occupantAt(30, 40), 0) << "no party mark until the first step";
  // Sixteen darkening frames of the old picture come first.
  ASSERT_GE(shown.size(), 17u);
  EXPECT_EQ(colorGreen(shown[0]), 59);
  EXPECT_EQ(shown[15], 0);
  // Then the new view is on the screen, the party on (30, 40).
  const std::vector<std::uint16_t> screen = w.host->capturePicture();
  // Screen pixel (0, 0) is canvas pixel (16, 16), one cell inside the view at (20, 32). The last
  // pixel is canvas (335, 255), cell (20, 15) of the view, and the third lies in cell (10, 8), the
  // party's.
  EXPECT_EQ(screen[0], backgroundColour(cellTile(21, 33)));
  EXPECT_EQ(screen[239 * 320 + 319], backgroundColour(cellTile(40, 47)));
  EXPECT_EQ(screen[120 * 320 + 150], backgroundColour(cellTile(30, 40)));
}

TEST(Warp, ATargetTooNearTheEdgeHoldsTheViewOnTheMap) {
  struct Case {
    int x, y, viewX, viewY;
  };
  // The view would be the target less (10, 8). For (3, 250) that is (-7, 242), held at (0, 239);
  // (10, 8) and (244, 247) are the outermost targets that need no holding, and for them no message
  // may come.
  const Case cases[] = {{3, 250, 0, 239}, {255, 0, 234, 0}, {10, 8, 0, 0}, {244, 247, 234, 239}};
  for (const Case& c : cases) {
    WorldGame w(false);
    w.writeMap("edge.map", *blankMap("edge.map"));
    testing::internal::CaptureStderr();
    w.game->walking.warp(c.x, c.y, "edge.map", FacingDown);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.game->worldMap.viewX, c.viewX);
    EXPECT_EQ(w.game->worldMap.viewY, c.viewY);
    const bool moved = c.viewX != c.x - 10 || c.viewY != c.y - 8;
    EXPECT_EQ(err.find("too near the map's edge") != std::string::npos, moved) << err;
  }
}

TEST(Warp, ToAMissingMapFadesOutThenEndsWithAFailureStatus) {
  WorldGame w(false);
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    w.game->walking.warp(30, 40, "lost.map", FacingUp);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File missing: .\\maps\\lost.map\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(w.host->retraces, 16);
}

TEST(MapView, AViewOrTilesWrittenOutOfRangeByOthersStayInsideTheArrays) {
  WorldGame w;
  Game& g = *w.game;
  g.worldMap.viewX = 300;
  g.worldMap.viewY = -40;
  // The cells are written where the view is going to be held, at x 234 to 236 and y 0, and not at
  // the 300 and -40 that were set. They appear as the canvas tiles at 0, 16 and 32.
  g.worldMap.backgroundLayer[WorldMap::cellIndex(234, 0)] = 4000;
  g.worldMap.animatedLayer[WorldMap::cellIndex(235, 0)] = 299;  // frames past 299: nothing
  g.mapGlobals.backdropEnabled = 1;
  g.mapGlobals.backdropOffsetX = 90;
  g.mapGlobals.backdropTile = -7;
  g.worldMap.backgroundLayer[WorldMap::cellIndex(236, 0)] = 9;
  g.display.animationFrame = 3;
  g.mapView.redrawMap();
  // The view is composed as if it stood at the nearest allowed place, (234, 0); the
  // background number beyond its set is tile 0, which lets the backdrop through, and the
  // backdrop tile past its set is animated tile 0 (its offset held at 16).
  EXPECT_EQ(w.canvasPixel(32, 0), backgroundColour(9));
  EXPECT_EQ(w.canvasPixel(0, 0), animatedColour(0, 0));
  EXPECT_EQ(w.canvasPixel(16, 0), animatedColour(0, 0));
  EXPECT_EQ(w.canvasPixel(17, 0), animatedColour(0, 1));
}

// --- A look at the real thing ----------------------------------------------------------
// Not run by default: composes a small town from the demo's tile pictures while the party
// walks, and writes the frames to /tmp/world-*.png for a person to look at.
//   unit_tests --gtest_also_run_disabled_tests --gtest_filter='*WorldPicture*'

#include "host/png_codec.h"

namespace {

bool pngToRaw(const std::string& png, const TempGameFolder& folder, const std::string& raw) {
  PngImage image;
  std::string error;
  if (!readPng(png, image, error)) return false;
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    std::uint8_t r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    // Colour 0 means transparent in the game, and the low 3, 2 and 3 bits of red, green and blue
    // are dropped. An opaque (7, 3, 7) would therefore turn into 0; green 4 is the smallest green
    // that survives.
    if (image.rgba[i + 3] < 128) {
      r = g = b = 0;  // transparent
    } else if (r < 8 && g < 4 && b < 8) {
      g = 4;  // drawn black must not turn transparent
    }
    rgb.insert(rgb.end(), {r, g, b});
  }
  folder.write(raw, rgb);
  return true;
}

void savePicture(const Color16* pixels, const std::string& path) {
  std::vector<std::uint8_t> rgb;
  // Colours are spread back to 8 bits by 8, 4 and 8, so white comes out as (248, 252, 248).
  for (int i = 0; i < 76800; ++i)
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(colorRed(pixels[i]) * 8),
                           static_cast<std::uint8_t>(colorGreen(pixels[i]) * 4),
                           static_cast<std::uint8_t>(colorBlue(pixels[i]) * 8)});
  writePngRgb(path, 320, 240, rgb);
}

}  // namespace

TEST(WorldPicture, DISABLED_CapturesATownWhileWalking) {
  WorldGame w(false);
  const std::string images =
      (std::filesystem::path(BRIGHTQUILL_FIXTURES).parent_path().parent_path() / "content" /
       "images")
          .string() +
      "/";
  for (const char* name : {"tiles", "atiles", "otiles", "ftiles", "gfx"})
    ASSERT_TRUE(pngToRaw(images + name + ".png", w.folder, std::string("data/") + name + ".raw"));
  Game& g = *w.game;
  g.tileBank.loadBackgroundTiles();
  g.tileBank.loadObjectTiles();
  g.tileBank.loadForegroundTiles();
  g.tileBank.loadAnimatedTiles();
  g.personSet.loadPersonSprites();

  auto map = blankMap("town.map");
  auto at = [](int x, int y) { return WorldMap::cellIndex(x, y); };
  auto path = [](int x, int y) { return y == 28 || x == 31; };
  auto water = [](int x, int y) { return x >= 34 && x <= 38 && y >= 21 && y <= 25; };
  for (int x = 1; x < 255; ++x) {
    for (int y = 1; y < 255; ++y) {
      // A path reaches into each cell that touches it: one path cell at a corner is enough. Water
      // is the reverse and needs all four cells, so its shore lies inside the pond.
      auto cornerAny = [&](int cx, int cy) {  // corner between cells cx-1..cx, cy-1..cy
        return path(cx - 1, cy - 1) || path(cx, cy - 1) || path(cx - 1, cy) || path(cx, cy);
      };
      auto cornerAll = [&](int cx, int cy) {
        return water(cx - 1, cy - 1) && water(cx, cy - 1) && water(cx - 1, cy) && water(cx, cy);
      };
      // Each corner adds one bit. Cell (10, 27) above the path row has its two lower corners on
      // it, 4 + 8, and gets tile 32; cell (10, 28) on the path has all four and gets 35. Where no
      // corner touches a path, the remainder varies tiles 1 to 4.
      int bits = (cornerAny(x, y) ? 1 : 0) | (cornerAny(x + 1, y) ? 2 : 0) |
                 (cornerAny(x, y + 1) ? 4 : 0) | (cornerAny(x + 1, y + 1) ? 8 : 0);
      map->backgroundLayer[at(x, y)] =
          static_cast<std::int16_t>(bits ? 20 + bits : 1 + (x * 7 + y * 13) % 4);
      int wet = (cornerAll(x, y) ? 1 : 0) | (cornerAll(x + 1, y) ? 2 : 0) |
                (cornerAll(x, y + 1) ? 4 : 0) | (cornerAll(x + 1, y + 1) ? 8 : 0);
      // Each shape takes four tiles in a row for its animation frames: the pond's middle, with 15,
      // begins at 60, and its upper left cell (34, 21), with just the lower right corner, at 32.
      if (wet) map->animatedLayer[at(x, y)] = static_cast<std::int16_t>(4 * wet);
    }
  }
  for (auto [x, y] : {std::pair{24, 23}, {26, 24}, {21, 31}, {40, 32}, {45, 25}, {47, 30}}) {
    // The upper half goes into the foreground layer one cell higher, so that it covers whoever
    // walks behind it.
    map->objectLayer[at(x, y)] = 17;
    map->foregroundLayer[at(x, y - 1)] = 1;
  }
  map->objectLayer[at(32, 27)] = 21;
  map->foregroundLayer[at(32, 26)] = 5;
  const int ridge[] = {20, 21, 21, 26, 22}, eave[] = {23, 24, 24, 24, 25};
  const int under[] = {72, 73, 73, 73, 74}, upper[] = {64, 63, 61, 63, 65},
            lower[] = {66, 67, 70, 67, 68};
  // Five columns from 24 on. Rows 30 and 31 hold foreground tiles, which cover the party;
  // background tiles fill rows 31 to 33.
  for (int i = 0; i < 5; ++i) {
    map->foregroundLayer[at(24 + i, 30)] = static_cast<std::int16_t>(ridge[i]);
    map->foregroundLayer[at(24 + i, 31)] = static_cast<std::int16_t>(eave[i]);
    map->backgroundLayer[at(24 + i, 31)] = static_cast<std::int16_t>(under[i]);
    map->backgroundLayer[at(24 + i, 32)] = static_cast<std::int16_t>(upper[i]);
    map->backgroundLayer[at(24 + i, 33)] = static_cast<std::int16_t>(lower[i]);
  }
  for (int x = 18; x < 44; ++x) map->objectLayer[at(x, 36)] = x == 31 ? 0 : 1;
  // The elder by the lamp, the fisherman by the pond.
  map->occupancyLayer[at(33, 27)] = 1;
  map->personX[1] = 33;
  map->personY[1] = 27;
  map->personLook[1] = 2;
  map->personFacing[1] = FacingDown;
  map->occupancyLayer[at(36, 27)] = 2;
  map->personX[2] = 36;
  map->personY[2] = 27;
  map->personLook[2] = 6;
  map->personFacing[2] = FacingLeft;
  w.writeMap("town.map", *map);
  g.walking.warp(30, 29, "town.map", FacingRight);

  int shot = 0;
  // Saved before the callback is set, so that the many frames of the warp's fade and scattering
  // aren't written.
  savePicture(g.pixels.backBuffer, "/tmp/world-" + std::to_string(shot++) + ".png");
  int frame = 0;
  w.host->onRetrace = [&] {
    // A step has eight frames, so two of each step are saved, the third and the seventh.
    if (frame++ % 4 == 2)
      savePicture(g.pixels.backBuffer, "/tmp/world-" + std::to_string(shot++) + ".png");
  };
  for (int i = 0; i < 3; ++i) g.walking.stepPartyRight();
  for (int i = 0; i < 2; ++i) g.walking.stepPartyUp();
  w.host->onRetrace = nullptr;
  // The last picture shows the party at rest; the callback is off, or this redraw could save a
  // picture too.
  g.mapView.redrawMap();
  savePicture(g.pixels.backBuffer, "/tmp/world-" + std::to_string(shot++) + ".png");
}
