/*
 * Loads the tile pictures through one shared scratch buffer, cuts them into 16x16 tiles and draws
 * single tiles into the map canvas, the back buffer or the backdrop canvas. Background and
 * animated tiles stay plain pixels and are copied row by row; object and foreground tiles are
 * packed at load time and drawn as packed sprites. Each load overwrites the scratch buffer, so a
 * set is cut up completely before the next picture is read.
 */
#include "world/tile_bank.h"

#include "base/screen_geometry.h"
#include "display/pixel_buffers.h"
#include "display/raw_image.h"
#include "host/host.h"
#include "world/sprite_packing.h"

TileBank::TileBank(Host& host, PixelBuffers& pixels) : host_(host), pixels_(pixels) {}

void TileBank::cutTile(const Color16* image, int n, Color16* tile) {
  // Tile 45 lies in row 2, column 5, so its first pixel is at 32 * 320 + 80 = 10320.
  const Color16* from = image + (16 * (n / 20)) * 320 + 16 * (n % 20);
  for (int k = 0; k < 16; ++k, from += 320, tile += 16) copyTileLine(tile, from);
}

void TileBank::loadBackgroundTiles() {
  Color16* scratch = pixels_.loadScratch;
  if (scratch == nullptr) return;
  loadRawImage(host_, ".\\data\\tiles.raw", scratch, 307200);
  for (int n = 0; n < kBackgroundTiles; ++n) cutTile(scratch, n, backgroundTiles[n]);
}

void TileBank::loadAnimatedTiles() {
  Color16* scratch = pixels_.loadScratch;
  if (scratch == nullptr) return;
  // The canvas may still show a tile from the old pictures; forgetting it makes the next
  // fillBackdrop draw even for the same number.
  backdropHolds_ = -1;
  loadRawImage(host_, ".\\data\\atiles.raw", scratch, 76800);
  for (int n = 0; n < kSetTiles; ++n) cutTile(scratch, n, animatedTiles[n]);
}

void TileBank::loadPackedSet(const char* gamePath, PackedSprite (&set)[kSetTiles]) {
  Color16* scratch = pixels_.loadScratch;
  if (scratch == nullptr) return;
  loadRawImage(host_, gamePath, scratch, 76800);
  Color16 raw[kTilePixels];
  for (int n = 0; n < kSetTiles; ++n) {
    cutTile(scratch, n, raw);
    packInto(raw, set[n]);
  }
}

void TileBank::loadObjectTiles() { loadPackedSet(".\\data\\otiles.raw", objectTiles); }

void TileBank::loadForegroundTiles() { loadPackedSet(".\\data\\ftiles.raw", foregroundTiles); }

void TileBank::drawBackgroundTile(int x, int y, int tile) {
  // The unsigned cast turns a negative number into a huge one, so this one comparison covers both
  // ends.
  if (static_cast<unsigned>(tile) >= kBackgroundTiles) tile = 0;
  copyOpaqueTile(backgroundTiles[tile], pixels_.mapCanvas, screen::kCanvasWidth, x, y);
}

void TileBank::drawAnimatedTile(int x, int y, int tile) {
  if (static_cast<unsigned>(tile) >= kSetTiles) return;
  copyOpaqueTile(animatedTiles[tile], pixels_.mapCanvas, screen::kCanvasWidth, x, y);
}

void TileBank::drawObjectTile(int x, int y, int tile) {
  if (static_cast<unsigned>(tile) >= kSetTiles) return;
  drawPacked(objectTiles[tile], pixels_.mapCanvas, x, y);
}

void TileBank::drawForegroundTile(int x, int y, int tile) {
  if (static_cast<unsigned>(tile) >= kSetTiles) return;
  drawPacked(foregroundTiles[tile], pixels_.mapCanvas, x, y);
}

void TileBank::drawForegroundOverlay(int x, int y, int tile) {
  if (static_cast<unsigned>(tile) >= kSetTiles) return;
  drawPackedOnBackBuffer(foregroundTiles[tile], pixels_.backBuffer, x, y);
}

void TileBank::drawBackdropTile(int x, int y, int tile) {
  backdropHolds_ = -1;
  if (static_cast<unsigned>(tile) >= kSetTiles) tile = 0;
  copyOpaqueTile(animatedTiles[tile], pixels_.backdropCanvas, 384, x, y);
}

void TileBank::fillBackdrop(int tile) {
  if (static_cast<unsigned>(tile) >= kSetTiles) tile = 0;
  Color16* canvas = pixels_.backdropCanvas;
  // The pointer is compared too: another canvas would not hold the tile, whatever its number.
  if (canvas == nullptr || (tile == backdropHolds_ && canvas == backdropHeldIn_)) return;
  for (int r = 0; r < 19; ++r)
    for (int c = 0; c < 24; ++c) drawBackdropTile(16 * c, 16 * r, tile);
  // Set only after the loop, because each drawBackdropTile call resets it to -1.
  backdropHolds_ = tile;
  backdropHeldIn_ = canvas;
}
