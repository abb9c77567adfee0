#include "display/display.h"

#include <bit>
#include <cstring>
#include <string>

#include "base/copy_row.h"
#include "base/screen_geometry.h"
#include "display/pixel_buffers.h"
#include "display/raw_image.h"
#include "host/host.h"

void Display::waitRetrace() {
  if (retraceTicks == 0) {
    ++animationFrame;
    if (animationFrame >= 4) animationFrame = 0;
  }
  ++retraceTicks;
  if (retraceTicks > 10) retraceTicks = 0;
  host_.waitRetrace();
}

void Display::waitFrames(int count) {
  for (int i = 0; i < count; ++i) waitRetrace();
}

void Display::presentFrame() {
  waitRetrace();
  for (int line = 0; line < screen::kHeight; ++line) copyLine(line);
  host_.markScreenChanged();
}

void Display::presentLine(int line) {
  if (line < 0 || line >= screen::kHeight) return;
  copyLine(line);
  host_.markScreenChanged();
}

void Display::copyLine(int line) {
  Host& host = host_;
  const Color16* source = pixels_.backBuffer;
  if (source == nullptr || !host.screenOpen()) return;
  std::size_t at = screenStartOffset + static_cast<std::size_t>(line) * linePitch;
  if (at + 640 > host.frameBufferBytes()) return;
  // The frame buffer holds little-endian RGB565, the back buffer's own format.
  std::uint8_t* target = host.frameBuffer() + at;
  const Color16* row = source + static_cast<std::size_t>(line) * screen::kWidth;
  if constexpr (std::endian::native == std::endian::little) {
    copyRow(target, row, 640);
  } else {
    for (int x = 0; x < screen::kWidth; ++x) {
      target[x * 2] = static_cast<std::uint8_t>(row[x] & 0xFF);
      target[x * 2 + 1] = static_cast<std::uint8_t>(row[x] >> 8);
    }
  }
}

void Display::saveScreenshot() {
  const Color16* source = pixels_.backBuffer;
  if (source == nullptr) return;
  for (int i = 0; i < screen::kPixels; ++i) {
    const Rgb8 rgb = shiftedRgb8(source[i]);
    screenshotBytes_[i * 3] = rgb.red;
    screenshotBytes_[i * 3 + 1] = rgb.green;
    screenshotBytes_[i * 3 + 2] = rgb.blue;
  }
  // The player is never told of a failed screenshot (the previous file, or none, stays);
  // the game maker is, once, since the key writes again on every pass while it is held.
  std::string whyNot;
  if (host_.writeGameFile("sshot.raw", screenshotBytes_.data(), screenshotBytes_.size(), whyNot) ||
      reportedScreenshotFailure_)
    return;
  reportedScreenshotFailure_ = true;
  host_.writeErr("Screenshot sshot.raw not written: " + whyNot + "\n");
}
