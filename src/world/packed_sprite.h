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
  // The 16x16 picture, held in the sprite itself so that a set's pictures lie together,
  // on a cache line boundary (the picture is eight whole lines, and a row, one vector,
  // never straddles two); empty, and all 0, for a sprite without opaque pixels.
  class Picture {
   public:
    bool empty() const { return !held_; }
    const Color16* data() const { return pixels_; }
    // The sprite's 256 pixels, in row order.
    void assign(const Color16* pixels) {
      for (int i = 0; i < 256; ++i) pixels_[i] = pixels[i];
      held_ = true;
    }
    void clear() {
      for (Color16& pixel : pixels_) pixel = 0;
      held_ = false;
    }

   private:
    alignas(64) Color16 pixels_[256] = {};
    bool held_ = false;
  };

  std::int16_t byteLength = 0;
  std::vector<std::int16_t> words;  // allocated once, at start-up
  Picture picture;
  int firstRow = 0;
  int lastRow = -1;
};
