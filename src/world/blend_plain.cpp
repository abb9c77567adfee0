// The blends one pixel at a time, in plain loops: the build every compiler makes, and the
// one the vector builds are checked against.

#include <cstring>
#include <span>

#include "base/screen_geometry.h"
#include "world/blend_clone.h"

namespace {

constexpr int kSide = 16;

// One row of `mine` over `row`: where a pixel of mine is 0, the row keeps its own.
void putRowOver(Color16* row, const Color16* mine) {
  for (int c = 0; c < kSide; ++c) {
    if (mine[c] != 0) row[c] = mine[c];
  }
}

void drawCells(const CellDraw* cells, int count) {
  for (const CellDraw& cell : std::span(cells, static_cast<std::size_t>(count))) {
    for (int r = 0; r < kSide; ++r) {
      Color16 row[kSide];
      std::memcpy(row, cell.under + r * cell.underWidth, sizeof row);
      for (int layer = 0; layer < cell.layers; ++layer)
        putRowOver(row, cell.over[layer] + r * kSide);
      std::memcpy(cell.to + r * screen::kCanvasWidth, row, sizeof row);
      if (cell.alsoTo != nullptr) std::memcpy(cell.alsoTo + r * screen::kWidth, row, sizeof row);
    }
  }
}

void drawOnto(const PackedSprite& sprite, Color16* at, int width) {
  if (sprite.picture.empty()) return;
  for (int r = sprite.firstRow; r <= sprite.lastRow; ++r)
    putRowOver(at + r * width, sprite.picture.data() + r * kSide);
}

void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  drawOnto(sprite, target + y * screen::kCanvasWidth + x, screen::kCanvasWidth);
}

void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y) {
  drawOnto(sprite, backBuffer + y * screen::kWidth + x, screen::kWidth);
}

constexpr BlendClone kPlain = {"plain", &drawCells, &drawPacked, &drawPackedOnBackBuffer};

}  // namespace

const BlendClone* plainBlendClone() { return &kPlain; }
