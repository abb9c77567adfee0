/*
 * Works out in whole pixels where the picture goes in an output and how large a window the desktop
 * can take. The functions keep no state, and the two that judge the desktop allow for the same
 * window frame.
 */
#include "host/sdl/window_layout.h"

#include <algorithm>
#include <cstdint>

PixelRect placeScreen(int outWidth, int outHeight, int width, int height) {
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return {0, 0, width, height};
  int factor = std::min(outWidth / width, outHeight / height);
  int w = width * factor;
  int h = height * factor;
  // Factor 0 means one side is too small. A 320x240 picture in 300x240 compares 72000 with 76800,
  // so width is the limit: 300x225, placed at (0, 7).
  if (factor < 1) {
    // Compare the proportions in 64 bits: outputs can be large.
    if (static_cast<std::int64_t>(outWidth) * height <=
        static_cast<std::int64_t>(outHeight) * width) {
      w = outWidth;
      h = static_cast<int>(static_cast<std::int64_t>(outWidth) * height / width);
    } else {
      h = outHeight;
      w = static_cast<int>(static_cast<std::int64_t>(outHeight) * width / height);
    }
  }
  return {(outWidth - w) / 2, (outHeight - h) / 2, w, h};
}

int fittingWindowScale(int usableWidth, int usableHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const int factor = std::min((usableWidth - kWindowFrameWidth) / width,
                              (usableHeight - kWindowFrameHeight) / height);
  // A desktop smaller than the frame gives a negative factor, which also becomes 1.
  return std::max(factor, 1);
}

bool windowFits(WindowSize window, int usableWidth, int usableHeight) {
  return window.w > 0 && window.h > 0 && window.w + kWindowFrameWidth <= usableWidth &&
         window.h + kWindowFrameHeight <= usableHeight;
}
