#pragma once

#include <cstdint>

#include "base/color16.h"
#include "base/screen_geometry.h"
#include "world/cell_draw.h"

class Game;

// Composes the map around the party into the map canvas and shows it.
class MapView {
 public:
  explicit MapView(Game& game);

  // The persons' automatic scripts, their walking, the backdrop, the tile layers, the
  // persons and the foreground, into the 352x272 map canvas.
  void composeView();
  // The 320x240 window at canvas pixel (16 + dx, 16 + dy) into the whole back buffer.
  void showView(int dx, int dy);
  // The leader and the foreground around the party, then presents when presentAfterDraw.
  void finishFrame();
  // composeView, showView(0, 0), finishFrame.
  void redrawMap();

 private:
  // composeView; where `shownTo` is not null, the window at its resting place goes into
  // it (the whole back buffer) as the cells are composed.
  void compose(Color16* shownTo);
  void composeBackdrop();
  // Which of the view's cells a person's sprite will cover this frame: a person standing
  // still alone on a cell is drawn with the cell's tiles, the other cells a sprite reaches
  // get their foreground tiles after the persons, the rest with their tiles.
  void markPersonCells(int viewX, int viewY);
  void composeTiles(int viewX, int viewY, bool backdropOn, Color16* shownTo);
  // The shown cells a person reached, from the canvas into `shownTo`.
  void showPersonCells(Color16* shownTo);
  void composeForeground(int viewX, int viewY);

  Game& game_;
  // The backdrop's 352x272 window for the frame being composed (rows of 384), or null.
  const Color16* backdropWindow_ = nullptr;
  static constexpr int kRows = screen::kViewRows;
  static constexpr int kColumns = screen::kViewColumns;
  // Cells reached by a sprite drawn after the tiles.
  std::uint8_t underPerson_[kRows][kColumns] = {};
  // Cells whose person is drawn with their tiles, and that person's picture.
  std::uint8_t personWithTiles_[kRows][kColumns] = {};
  const Color16* restingPicture_[kRows][kColumns] = {};
  // The cells of the view as they are written, kept so that nothing is allocated a frame.
  CellDraw cells_[kRows * kColumns] = {};
};
