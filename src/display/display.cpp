#include "display/display.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "display/raw_image.h"
#include "frame/game.h"

void Display::waitRetrace() {
  if (retraceTicks == 0) {
    ++animationFrame;
    if (animationFrame >= 4) animationFrame = 0;
  }
  ++retraceTicks;
  if (retraceTicks > 10) retraceTicks = 0;
  game_.host.waitRetrace();
}

void Display::waitFrames(int count) {
  for (int i = 0; i < count; ++i) waitRetrace();
}

void Display::presentFrame() {
  waitRetrace();
  for (int line = 0; line < 240; ++line) copyLine(line);
  game_.host.markScreenChanged();
}

void Display::presentLine(int line) {
  if (line < 0 || line >= 240) return;
  copyLine(line);
  game_.host.markScreenChanged();
}

void Display::copyLine(int line) {
  Host& host = game_.host;
  const Color16* source = game_.pixels.backBuffer;
  if (source == nullptr || !host.screenOpen()) return;
  std::size_t at = screenStartOffset + static_cast<std::size_t>(line) * linePitch;
  if (at + 640 > host.frameBufferBytes()) return;
  // The frame buffer holds little-endian RGB565, the back buffer's own format.
  std::uint8_t* target = host.frameBuffer() + at;
  const Color16* row = source + static_cast<std::size_t>(line) * 320;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(target, row, 640);
  } else {
    for (int x = 0; x < 320; ++x) {
      target[x * 2] = static_cast<std::uint8_t>(row[x] & 0xFF);
      target[x * 2 + 1] = static_cast<std::uint8_t>(row[x] >> 8);
    }
  }
}

void Display::saveScreenshot() {
  const Color16* source = game_.pixels.backBuffer;
  if (source == nullptr) return;
  auto path = game_.host.resolve("sshot.raw", true);
  if (!path) return;
  for (int i = 0; i < 76800; ++i) {
    screenshotBytes_[i * 3] = static_cast<std::uint8_t>(colorRed(source[i]) * 8);
    screenshotBytes_[i * 3 + 1] = static_cast<std::uint8_t>(colorGreen(source[i]) * 4);
    screenshotBytes_[i * 3 + 2] = static_cast<std::uint8_t>(colorBlue(source[i]) * 8);
  }
  // The game never reports a failed screenshot; the previous file (or none) stays.
  if (std::FILE* out = std::fopen(path->c_str(), "wb")) {
    std::fwrite(screenshotBytes_.data(), 1, screenshotBytes_.size(), out);
    std::fclose(out);
  }
}
