#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/world_fixture.h"
#include "host/program_exit.h"
#include "world/packed_sprite.h"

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

struct Sprite {
  Color16 pixels[256] = {};
  void set(int column, int row, Color16 value) { pixels[row * 16 + column] = value; }
};

PackedSprite packed(const Sprite& sprite) {
  PackedSprite result;
  packInto(sprite.pixels, result);
  return result;
}

}  // namespace

// --- The packed form -------------------------------------------------------------------

TEST(PackedSprite, FullyTransparentIsOneSkipOverSixteenCanvasRows) {
  Sprite empty;
  EXPECT_EQ(pack(empty.pixels), (std::vector<std::int16_t>{0, 5632, 0}));
}

TEST(PackedSprite, FullyOpaqueIsSixteenRowRuns) {
  Sprite full;
  for (int i = 0; i < 256; ++i) full.pixels[i] = static_cast<Color16>(i + 1);
  std::vector<std::int16_t> words = pack(full.pixels);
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
  EXPECT_EQ(pack(sprite.pixels),
            (std::vector<std::int16_t>{1, 354, 3, 0x1111, 0x2222, 0x3333, 235 + 15 * 336, 0}));

  // On the back buffer the first skip becomes 322: one row of 320, then two pixels.
  std::vector<Color16> back(320 * 20, 0);
  drawPackedOnBackBuffer(packed(sprite), back.data(), 0, 0);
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
  drawPackedOnBackBuffer(packed(sprite), back.data(), 4, 2);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(back[2 * 320 + 4 + c], 0x6666);
    EXPECT_EQ(back[5 * 320 + 4 + c], 0x7777);
    EXPECT_EQ(back[3 * 320 + 4 + c], 0);
    EXPECT_EQ(back[4 * 320 + 4 + c], 0);
  }
}

// Any sprite drawn onto either target shows exactly its opaque pixels at their places and
// leaves every other pixel of the target alone.
TEST(PackedSprite, DrawingShowsExactlyTheOpaquePixelsOnBothWidths) {
  RandomGenerator random;
  random.seed(77);
  for (int trial = 0; trial < 300; ++trial) {
    Sprite sprite;
    const int density = trial % 5;  // from nearly empty to nearly full
    for (int i = 0; i < 256; ++i) {
      const bool opaque = random.next() % 4 < density;
      const bool emptyRow = (i / 16) == trial % 16 || (i / 16) == (trial / 3) % 16;
      sprite.pixels[i] = opaque && !emptyRow ? static_cast<Color16>(1 + random.next()) : 0;
    }
    PackedSprite packedSprite = packed(sprite);
    EXPECT_EQ(packedSprite.byteLength, static_cast<int>(packedSprite.words.size() * 2));
    for (int width : {352, 320}) {
      const int x = 3 + trial % 7;
      const int y = 2 + trial % 5;
      std::vector<Color16> target(static_cast<std::size_t>(width) * 24, 0xABCD);
      std::vector<Color16> expected = target;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
          if (sprite.pixels[r * 16 + c] != 0)
            expected[static_cast<std::size_t>((y + r) * width + x + c)] = sprite.pixels[r * 16 + c];
      if (width == 352)
        drawPacked(packedSprite, target.data(), x, y);
      else
        drawPackedOnBackBuffer(packedSprite, target.data(), x, y);
      ASSERT_EQ(target, expected) << "trial " << trial << " width " << width;
    }
  }
}

// --- The tile bank ---------------------------------------------------------------------

TEST(TileBank, CutsEachSetFromItsImageAndDrawsTiles) {
  WorldGame w;
  TileBank& tiles = w.game->tileBank;
  Color16* canvas = w.game->pixels.mapCanvas;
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

TEST(TileBank, TileNumbersOutsideTheirSetsDrawNothing) {
  WorldGame w;
  TileBank& tiles = w.game->tileBank;
  Color16* canvas = w.game->pixels.mapCanvas;
  std::fill(canvas, canvas + 352 * 272, Color16{0x0F0F});
  for (int tile : {1200, -1, 32767, -32768}) tiles.drawBackgroundTile(16, 16, tile);
  for (int tile : {300, 302, -1}) {
    tiles.drawAnimatedTile(16, 16, tile);
    tiles.drawObjectTile(16, 16, tile);
    tiles.drawForegroundTile(16, 16, tile);
    tiles.drawBackdropTile(0, 0, tile);
    tiles.drawForegroundOverlay(16, 16, tile);
  }
  EXPECT_TRUE(std::all_of(canvas, canvas + 352 * 272, [](Color16 p) { return p == 0x0F0F; }));
}

TEST(TileBank, BlockingFollowsTheMapsTablesAndHighBackgroundTilesNeverBlock) {
  WorldGame w(false);
  TileBank& tiles = w.game->tileBank;
  tiles.backgroundBlocks[0] = 1;
  tiles.backgroundBlocks[299] = 1;
  tiles.animatedBlocks[7] = 2;
  tiles.objectBlocks[0] = 255;
  struct Case {
    const char* what;
    bool blocks;
  };
  const Case cases[] = {
      {"background 0", tiles.blocksBackground(0)},     {"background 299", tiles.blocksBackground(299)},
      {"background 1", !tiles.blocksBackground(1)},    {"background 300", !tiles.blocksBackground(300)},
      {"background 1199", !tiles.blocksBackground(1199)}, {"background -1", !tiles.blocksBackground(-1)},
      {"animated 7", tiles.blocksAnimated(7)},         {"animated 0", !tiles.blocksAnimated(0)},
      {"object 0", tiles.blocksObject(0)},             {"object 7", !tiles.blocksObject(7)},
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
  g.worldMap.viewX = 40;
  g.worldMap.viewY = 50;
  testing::internal::CaptureStderr();
  g.worldMap.loadMap(".\\maps\\TOWN.MAP");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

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
  try {
    w.game->worldMap.loadMap(".\\maps\\nowhere.map");
    ADD_FAILURE() << "loadMap returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File missing: .\\maps\\nowhere.map\n");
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
  file->occupancyLayer[WorldMap::cellIndex(20, 30)] = 150;
  file->occupancyLayer[WorldMap::cellIndex(21, 30)] = 255;
  file->occupancyLayer[WorldMap::cellIndex(22, 30)] = 254;  // the party's mark is kept
  file->occupancyLayer[WorldMap::cellIndex(12, 13)] = 8;
  file->personX[8] = 300;  // off the map, but its cell is in the occupancy layer
  file->personY[8] = -2;
  file->personX[9] = -5;  // off the map and nowhere in the layer
  file->personY[9] = 400;
  std::memset(file->cellEvents[77], 'x', 51);
  std::memset(file->mapScriptName, 'y', 50);
  file->backdropEnabled = 1;
  file->backdropStepX = 3;   // 0, 3, ..., 15, 18: never meets 16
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
  EXPECT_EQ(map.animatedLayer[4], 297);
  EXPECT_EQ(map.objectLayer[5], 0);
  EXPECT_EQ(map.foregroundLayer[6], 0);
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
  EXPECT_EQ(w.game->mapGlobals.backdropStepX, 0);
  EXPECT_EQ(w.game->mapGlobals.backdropStepY, -2);

  const char* expectedLines[] = {
      "Map .\\maps\\bad.map: 1 event texts have no ending zero byte",
      "Map .\\maps\\bad.map: the script name has no ending zero byte",
      "Map .\\maps\\bad.map: 2 background tile numbers outside 0..1199 set to 0",
      "Map .\\maps\\bad.map: 1 animated tile numbers outside 0..299",
      "Map .\\maps\\bad.map: 1 object tile numbers outside 0..299",
      "Map .\\maps\\bad.map: 1 foreground tile numbers outside 0..299",
      "Map .\\maps\\bad.map: 1 animated tile numbers 297..299",
      "Map .\\maps\\bad.map: 2 occupancy values outside 0..99 and 254 cleared",
      "Map .\\maps\\bad.map: 2 persons stand off the map",
      "Map .\\maps\\bad.map: backdrop step x 3 never meets wrap x 16",
  };
  for (const char* line : expectedLines) EXPECT_NE(err.find(line), std::string::npos) << line;
  EXPECT_EQ(err.find("backdrop step y"), std::string::npos);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 10) << err;

  // The same map again: the same report, not a growing one.
  testing::internal::CaptureStderr();
  w.game->worldMap.loadMap(".\\maps\\bad.map");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), err);
}
