#pragma once

#include <memory>
#include <new>

#include "base/color16.h"

// The four large pixel buffers, allocated once at start-up and shared by every drawer.
class PixelBuffers {
 public:
  static constexpr int kBackBufferPixels = 153600;      // 307200 bytes allocated
  static constexpr int kMapCanvasPixels = 153600;       // 352x272 used
  static constexpr int kBackdropCanvasPixels = 153600;  // rows of 384
  static constexpr int kLoadScratchPixels = 307200;     // rows of 320, up to 960 rows

  // Allocates them in the order back buffer, map canvas, backdrop canvas, load scratch,
  // clearing the first three. False when an allocation fails.
  bool allocate();

  Color16* backBuffer = nullptr;
  Color16* mapCanvas = nullptr;
  Color16* backdropCanvas = nullptr;
  Color16* loadScratch = nullptr;

 private:
  // Each buffer starts on a cache line, so that a cell's 32-byte rows (at offsets that
  // are multiples of 32) never straddle two lines.
  static constexpr std::align_val_t kAlignment{64};
  struct Release {
    void operator()(Color16* pixels) const { ::operator delete[](pixels, kAlignment); }
  };
  using Storage = std::unique_ptr<Color16[], Release>;
  static Storage allocatePixels(int count, bool cleared);

  Storage backStorage_, mapStorage_, backdropStorage_, scratchStorage_;
};
