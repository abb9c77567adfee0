#pragma once

#include <cstdint>
#include <vector>

#include "base/color16.h"

// A 16x16 sprite with value 0 transparent, packed into runs of visible pixels laid out
// for the 352-pixel map canvas: word 0 the run count, then per run a skip, a length and
// the run's pixels. The words are the sprite's stored form (their size is its byte
// length).
//
// The data only: everything that holds sprites includes this; packing and drawing them
// are declared in world/sprite_packing.h.
//
// Drawing does not walk the runs: it puts rows `firstRow` to `lastRow` of the 16x16
// picture the words were packed from (the rows holding every opaque pixel) over the
// target in one masked step per row, a pixel 0 keeping the target's. That gives exactly
// the pixels the runs would copy, on either target width, without a branch per run.
struct PackedSprite {
  std::int16_t byteLength = 0;
  std::vector<std::int16_t> words;  // allocated once, at start-up
  std::vector<Color16> picture;     // 256 pixels, or none for a sprite without opaque ones
  int firstRow = 0;
  int lastRow = -1;
};
