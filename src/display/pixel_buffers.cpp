/*
 * Allocates the aligned pixel buffers and publishes them as plain pointers, while the private
 * unique_ptr members keep ownership.
 */
#include "display/pixel_buffers.h"

#include <algorithm>

PixelBuffers::Storage PixelBuffers::allocatePixels(int count, bool cleared) {
  // Aligned new must pair with the aligned delete in Release; nothrow turns exhaustion into the
  // null that allocate() tests.
  auto* pixels = static_cast<Color16*>(::operator new[](
      static_cast<std::size_t>(count) * sizeof(Color16), kAlignment, std::nothrow));
  if (pixels != nullptr && cleared) std::fill(pixels, pixels + count, Color16{0});
  return Storage(pixels);
}

bool PixelBuffers::allocate() {
  backStorage_ = allocatePixels(kBackBufferPixels, true);
  if (!backStorage_) return false;
  mapStorage_ = allocatePixels(kMapCanvasPixels, true);
  if (!mapStorage_) return false;
  backdropStorage_ = allocatePixels(kBackdropCanvasPixels, true);
  if (!backdropStorage_) return false;
  scratchStorage_ = allocatePixels(kLoadScratchPixels, false);
  if (!scratchStorage_) return false;
  // Set only after the fourth allocation succeeds, so a failed first call leaves the public
  // pointers null.
  backBuffer = backStorage_.get();
  mapCanvas = mapStorage_.get();
  backdropCanvas = backdropStorage_.get();
  loadScratch = scratchStorage_.get();
  return true;
}
