#pragma once

#include <cstdint>
#include <cstring>

#include "base/color16.h"
#include "world/packed_sprite.h"

class Host;
class PixelBuffers;

// The four tile sets, the walking tables and single-tile drawing.
//
// Tile numbers come from map files and scripts, so no number indexes outside its set: a
// background or backdrop tile outside its set draws tile 0 (every canvas pixel is still
// written, nothing of the previous frame shows), an animated, object or foreground tile
// outside its set draws nothing (their tile 0 is no tile), and every blocking query
// answers false for a number outside its table; within range the drawing is plain copying.
class TileBank {
 public:
  static constexpr int kBackgroundTiles = 1200;
  static constexpr int kSetTiles = 300;  // animated, object and foreground sets
  static constexpr int kTilePixels = 256;

  TileBank(Host& host, PixelBuffers& pixels);

  void loadBackgroundTiles();
  void loadObjectTiles();
  void loadForegroundTiles();
  void loadAnimatedTiles();

  // Into the 352-pixel map canvas, top-left pixel at (x, y).
  void drawBackgroundTile(int x, int y, int tile);
  void drawAnimatedTile(int x, int y, int tile);
  void drawObjectTile(int x, int y, int tile);
  // The sprite of object or foreground tile `tile`, null for tile 0 and for a number
  // outside the set (neither draws anything).
  const PackedSprite* objectSprite(int tile) const { return inSet(objectTiles, tile); }
  const PackedSprite* foregroundSprite(int tile) const { return inSet(foregroundTiles, tile); }
  void drawForegroundTile(int x, int y, int tile);
  // Into the 320-pixel back buffer.
  void drawForegroundOverlay(int x, int y, int tile);
  // An animated tile into the 384-pixel backdrop canvas.
  void drawBackdropTile(int x, int y, int tile);
  // The whole backdrop canvas, 24x19 times that animated tile. It changes only with the
  // tile's number, so a canvas that already holds it is not drawn again.
  void fillBackdrop(int tile);

  bool blocksBackground(int tile) const { return blocks(backgroundBlocks, tile); }
  bool blocksAnimated(int tile) const { return blocks(animatedBlocks, tile); }
  bool blocksObject(int tile) const { return blocks(objectBlocks, tile); }

  // Cuts tile n of a 320-pixel-wide image (20 tiles to a row) into 256 pixels.
  static void cutTile(const Color16* image, int n, Color16* tile);
  // Copies a 16x16 opaque tile into a target of the given width.
  static void copyOpaqueTile(const Color16* tile, Color16* target, int width, int x, int y) {
    Color16* row = target + y * width + x;
    for (int k = 0; k < 16; ++k, row += width, tile += 16) copyTileLine(row, tile);
  }

  Color16 backgroundTiles[kBackgroundTiles][kTilePixels] = {};
  Color16 animatedTiles[kSetTiles][kTilePixels] = {};
  PackedSprite objectTiles[kSetTiles];
  PackedSprite foregroundTiles[kSetTiles];
  // Filled by each map file; entry t nonzero: tile t of that layer blocks walking.
  // Background tiles 300 and above have no entry and never block.
  std::uint8_t backgroundBlocks[kSetTiles] = {};
  std::uint8_t animatedBlocks[kSetTiles] = {};
  std::uint8_t objectBlocks[kSetTiles] = {};

 private:
  static const PackedSprite* inSet(const PackedSprite (&set)[kSetTiles], int tile) {
    return tile != 0 && static_cast<unsigned>(tile) < kSetTiles ? &set[tile] : nullptr;
  }
  static bool blocks(const std::uint8_t (&table)[kSetTiles], int tile) {
    return static_cast<unsigned>(tile) < kSetTiles && table[tile] != 0;
  }
  static void copyTileLine(Color16* to, const Color16* from) {
    std::memcpy(to, from, 16 * sizeof(Color16));
  }
  void loadPackedSet(const char* gamePath, PackedSprite (&set)[kSetTiles]);

  // The tile that fillBackdrop last drew over the whole backdrop canvas; none (-1) once
  // anything else was drawn there or the animated tiles were loaded again.
  int backdropHolds_ = -1;
  const Color16* backdropHeldIn_ = nullptr;

  Host& host_;
  PixelBuffers& pixels_;
};
