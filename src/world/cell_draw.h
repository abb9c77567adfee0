#pragma once

#include "base/color16.h"

// One cell of the map view to be written: a 16x16 opaque picture with up to three
// pictures put over it in turn (an object tile, a person standing there, a foreground
// tile), where a pixel 0 lets what is under it show. The cell is written once, into the
// map canvas and, where it is in the shown window, into the picture too.
struct CellDraw {
  static constexpr int kMostLayers = 3;

  // The opaque picture, in rows `underWidth` pixels apart (16 for a tile of a set).
  const Color16* under;
  int underWidth;
  // The pictures put over it, over[0] first: each a packed sprite's 16x16 picture.
  int layers;
  const Color16* over[kMostLayers];
  // The cell's top-left pixel in the map canvas (rows 352 apart) and in the picture (rows
  // 320 apart), or null where it is not shown.
  Color16* to;
  Color16* alsoTo;
};
