#include "display/pixel_buffers.h"

#include <new>

namespace {

std::unique_ptr<Color16[]> allocatePixels(int count, bool cleared) {
  Color16* pixels =
      cleared ? new (std::nothrow) Color16[count]() : new (std::nothrow) Color16[count];
  return std::unique_ptr<Color16[]>(pixels);
}

}  // namespace

bool PixelBuffers::allocate() {
  backStorage_ = allocatePixels(kBackBufferPixels, true);
  if (!backStorage_) return false;
  mapStorage_ = allocatePixels(kMapCanvasPixels, true);
  if (!mapStorage_) return false;
  backdropStorage_ = allocatePixels(kBackdropCanvasPixels, true);
  if (!backdropStorage_) return false;
  scratchStorage_ = allocatePixels(kLoadScratchPixels, false);
  if (!scratchStorage_) return false;
  backBuffer = backStorage_.get();
  mapCanvas = mapStorage_.get();
  backdropCanvas = backdropStorage_.get();
  loadScratch = scratchStorage_.get();
  return true;
}
