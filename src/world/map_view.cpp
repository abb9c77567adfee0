#include "world/map_view.h"

#include <algorithm>
#include <cstring>

#include "base/copy_row.h"
#include "base/screen_geometry.h"
#include "frame/game.h"
#include "world/sprite_packing.h"

namespace {

using screen::kCanvasWidth;
using screen::kViewColumns;
using screen::kViewRows;
constexpr int kBackdropWidth = 384;
constexpr int kScreenWidth = screen::kWidth;
constexpr int kScreenHeight = screen::kHeight;
// How far a window may move from its resting place at (16, 16) and stay inside its canvas.
constexpr int kReach = 16;
// The cells of the canvas that the window at its resting place shows: 1..20 and 1..15.
constexpr int kShownColumns = kScreenWidth / 16;
constexpr int kShownRows = kScreenHeight / 16;

int clampReach(int value) { return std::clamp(value, -kReach, kReach); }

// The view as composed: the walking code keeps it within 0..234 and 0..239, and any
// other writer is held there too so that every composed cell lies on the map.
int clampedViewX(const WorldMap& map) { return std::clamp(map.viewX, 0, WorldMap::kMaxViewX); }
int clampedViewY(const WorldMap& map) { return std::clamp(map.viewY, 0, WorldMap::kMaxViewY); }

}  // namespace

MapView::MapView(Game& game) : game_(game) {}

void MapView::composeView() { compose(nullptr); }

void MapView::compose(Color16* shownTo) {
  WorldMap& map = game_.worldMap;
  if (map.autoScriptsEnabled) game_.eventTriggers.runAutomaticScripts();
  game_.personSet.updatePersons();

  const bool backdropOn = game_.mapGlobals.backdropEnabled != 0;
  if (backdropOn) composeBackdrop();

  // Read the view after the scripts: they may have moved it.
  const int viewX = clampedViewX(map);
  const int viewY = clampedViewY(map);
  markPersonCells(viewX, viewY);
  composeTiles(viewX, viewY, backdropOn, shownTo);
  game_.personSet.drawPersons(&personWithTiles_[0][0]);
  composeForeground(viewX, viewY);
  if (shownTo != nullptr) showPersonCells(shownTo);
}

void MapView::markPersonCells(int viewX, int viewY) {
  std::memset(underPerson_, 0, sizeof underPerson_);
  std::memset(personWithTiles_, 0, sizeof personWithTiles_);
  const WorldMap& map = game_.worldMap;
  const PersonSet& persons = game_.personSet;
  // How many sprites reach each cell (two meaning two or more).
  std::uint8_t reach[kViewRows][kViewColumns] = {};
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j) {
      const int p = map.occupancyLayer[WorldMap::cellIndex(viewX + j, viewY + i)];
      if (p < 1 || p >= PersonSet::kPersons) continue;
      // Where drawPersons puts the sprite, if it is drawn at all (wholly in the canvas).
      const int x = 16 * j + persons.personOffsetX[p];
      const int y = 16 * i + persons.personOffsetY[p];
      if (x < 0 || x + 16 > kCanvasWidth || y < 0 || y + 16 > screen::kCanvasHeight) continue;
      for (int row = y / 16; row <= (y + 15) / 16; ++row) {
        for (int column = x / 16; column <= (x + 15) / 16; ++column) {
          if (reach[row][column] < 2) ++reach[row][column];
        }
      }
    }
  }
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j) {
      if (reach[i][j] == 0) continue;
      // A person standing still on a cell no other sprite reaches is drawn with the cell's
      // tiles, between its object and its foreground tile, as drawing it after all the
      // tiles would.
      const int p = map.occupancyLayer[WorldMap::cellIndex(viewX + j, viewY + i)];
      const PackedSprite* sprite = reach[i][j] == 1 ? persons.restingSprite(p) : nullptr;
      if (sprite != nullptr) {
        personWithTiles_[i][j] = 1;
        restingPicture_[i][j] = sprite->picture.data();
      } else {
        underPerson_[i][j] = 1;
      }
    }
  }
}

void MapView::composeBackdrop() {
  MapGlobals& g = game_.mapGlobals;
  game_.tileBank.fillBackdrop(
      static_cast<std::int16_t>(g.backdropTile + game_.display.animationFrame));
  // The window is copied cell by cell with the tiles, and only where no opaque tile
  // covers the cell, which gives the same canvas as copying it whole first.
  backdropWindow_ = game_.pixels.backdropCanvas +
                    (kReach + clampReach(g.backdropOffsetY)) * kBackdropWidth +
                    (kReach + clampReach(g.backdropOffsetX));

  if (g.backdropTimer == 0) {
    g.backdropOffsetX = static_cast<std::int16_t>(g.backdropOffsetX + g.backdropStepX);
    g.backdropOffsetY = static_cast<std::int16_t>(g.backdropOffsetY + g.backdropStepY);
    if (g.backdropOffsetX == g.backdropWrapX) g.backdropOffsetX = 0;
    if (g.backdropOffsetY == g.backdropWrapY) g.backdropOffsetY = 0;
  }
  if (++g.backdropTimer >= 5) g.backdropTimer = 0;
}

void MapView::composeTiles(int viewX, int viewY, bool backdropOn, Color16* shownTo) {
  Color16* canvas = game_.pixels.mapCanvas;
  if (canvas == nullptr) return;
  const WorldMap& map = game_.worldMap;
  const TileBank& tiles = game_.tileBank;
  const int frame = game_.display.animationFrame;
  const Color16* window = backdropOn ? backdropWindow_ : nullptr;
  CellDraw* cell = cells_;
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j, ++cell) {
      const int at = WorldMap::cellIndex(viewX + j, viewY + i);
      const int x = 16 * j;
      const int y = 16 * i;
      const int background = map.backgroundLayer[at];
      const int animated = map.animatedLayer[at];
      // The lowest layer that covers the cell whole: an animated tile hides what lies
      // under it, and the backdrop shows where background tile 0 lets it (a background
      // number outside the set is drawn as tile 0).
      const int shown =
          static_cast<unsigned>(background) < TileBank::kBackgroundTiles ? background : 0;
      cell->underWidth = 16;
      if (animated != 0 && static_cast<unsigned>(animated + frame) < TileBank::kSetTiles) {
        cell->under = tiles.animatedTiles[animated + frame];
      } else if (!(window && shown == 0)) {
        cell->under = tiles.backgroundTiles[shown];
      } else {
        cell->under = window + y * kBackdropWidth + x;
        cell->underWidth = kBackdropWidth;
      }
      // The object tile is drawn over it in the same writing of the cell, and so are a
      // person standing there alone and the foreground tile, where no person's sprite
      // comes between them.
      int layers = 0;
      if (const PackedSprite* object = tiles.objectSprite(map.objectLayer[at]))
        cell->over[layers++] = object->picture.data();
      if (personWithTiles_[i][j]) cell->over[layers++] = restingPicture_[i][j];
      if (!underPerson_[i][j]) {
        if (const PackedSprite* foreground = tiles.foregroundSprite(map.foregroundLayer[at]))
          cell->over[layers++] = foreground->picture.data();
      }
      cell->layers = layers;
      cell->to = canvas + y * kCanvasWidth + x;
      // A cell of the shown window goes to the picture in the same writing.
      cell->alsoTo = nullptr;
      if (shownTo != nullptr && i >= 1 && i <= kShownRows && j >= 1 && j <= kShownColumns)
        cell->alsoTo = shownTo + (y - kReach) * kScreenWidth + (x - kReach);
    }
  }
  drawCells(cells_, kViewRows * kViewColumns);
}

void MapView::composeForeground(int viewX, int viewY) {
  const WorldMap& map = game_.worldMap;
  TileBank& tiles = game_.tileBank;
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j) {
      if (!underPerson_[i][j]) continue;  // drawn with the cell's tiles
      const int foreground = map.foregroundLayer[WorldMap::cellIndex(viewX + j, viewY + i)];
      if (foreground != 0) tiles.drawForegroundTile(16 * j, 16 * i, foreground);
    }
  }
}

void MapView::showPersonCells(Color16* shownTo) {
  const Color16* canvas = game_.pixels.mapCanvas;
  for (int i = 1; i <= kShownRows; ++i) {
    for (int j = 1; j <= kShownColumns; ++j) {
      if (!underPerson_[i][j]) continue;
      const Color16* from = canvas + 16 * i * kCanvasWidth + 16 * j;
      Color16* to = shownTo + (16 * i - kReach) * kScreenWidth + (16 * j - kReach);
      for (int k = 0; k < 16; ++k, from += kCanvasWidth, to += kScreenWidth)
        std::memcpy(to, from, 16 * sizeof(Color16));
    }
  }
}

void MapView::showView(int dx, int dy) {
  const Color16* from =
      game_.pixels.mapCanvas + (kReach + clampReach(dy)) * kCanvasWidth + kReach + clampReach(dx);
  Color16* to = game_.pixels.backBuffer;
  for (int k = 0; k < kScreenHeight; ++k, from += kCanvasWidth, to += kScreenWidth)
    copyRow(to, from, kScreenWidth * sizeof(Color16));
}

void MapView::finishFrame() {
  game_.personSet.drawLeader();

  const WorldMap& map = game_.worldMap;
  const int viewX = clampedViewX(map);
  const int viewY = clampedViewY(map);
  const int ox = clampReach(map.stepOffsetX);
  const int oy = clampReach(map.stepOffsetY);
  struct Neighbour {
    int column, row, x, y;
  };
  // Above, left of, on, right of and below the party's cell, in this order.
  static constexpr Neighbour kAround[] = {
      {10, 7, 144, 96}, {9, 8, 128, 112}, {10, 8, 144, 112}, {11, 8, 160, 112}, {10, 9, 144, 128}};
  TileBank& tiles = game_.tileBank;
  for (const Neighbour& n : kAround) {
    const int foreground =
        map.foregroundLayer[WorldMap::cellIndex(viewX + n.column, viewY + n.row)];
    if (foreground != 0) tiles.drawForegroundOverlay(n.x + ox, n.y + oy, foreground);
  }

  if (map.presentAfterDraw) game_.display.presentFrame();
}

void MapView::redrawMap() {
  // The same picture as composeView and showView(0, 0), without reading the canvas back:
  // the cells of the window go to the back buffer as they are composed, and the cells a
  // person reached are copied there once the persons and their foreground are drawn.
  Color16* backBuffer = game_.pixels.backBuffer;
  if (game_.pixels.mapCanvas != nullptr && backBuffer != nullptr) {
    compose(backBuffer);
  } else {
    composeView();
    showView(0, 0);
  }
  finishFrame();
}
