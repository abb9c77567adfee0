#pragma once

// The shape of the game's screen and of the map view composed for it.
namespace screen {

// The back buffer, and every picture the host shows or captures.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kPixels = kWidth * kHeight;

// Map cells and tiles are this many pixels square.
constexpr int kTileSize = 16;

// The cells composed for one frame: one tile more than the screen on every side.
constexpr int kViewColumns = 22;
constexpr int kViewRows = 17;

// The map canvas the view is composed into.
constexpr int kCanvasWidth = kViewColumns * kTileSize;  // 352
constexpr int kCanvasHeight = kViewRows * kTileSize;    // 272

// Where the party stands inside the view.
constexpr int kPartyColumn = 10;
constexpr int kPartyRow = 8;

}  // namespace screen

struct MapCell {
  int x;
  int y;
};

// The cell the party stands on, for a view whose top-left cell is (viewX, viewY).
constexpr MapCell partyCell(int viewX, int viewY) {
  return {viewX + screen::kPartyColumn, viewY + screen::kPartyRow};
}
