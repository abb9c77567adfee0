#pragma once

#include <array>
#include <cstdint>

#include "base/color16.h"
#include "base/screen_geometry.h"

class Host;
class PixelBuffers;

// Presentation of the back buffer, paced by the retrace, and the two frame counters that
// time every animation in the game.
class Display {
 public:
  Display(Host& host, PixelBuffers& pixels) : host_(host), pixels_(pixels) {}

  // Advances the frame counters, then waits for the next retrace.
  void waitRetrace();
  void waitFrames(int count);
  // waitRetrace, then the whole back buffer to the screen.
  void presentFrame();
  // One line (0..239) of the back buffer to the screen at once, without waiting.
  void presentLine(int line);
  // Writes the back buffer to "sshot.raw" in the game folder, replacing the whole file.
  void saveScreenshot();

  int retraceTicks = 0;    // 0..10
  int animationFrame = 0;  // 0..3, advanced once every 11 retrace waits
  std::uint32_t screenStartOffset = 0;
  std::uint32_t linePitch = 0;

 private:
  void copyLine(int line);

  Host& host_;
  PixelBuffers& pixels_;
  std::array<std::uint8_t, screen::kPixels * 3> screenshotBytes_{};
  bool reportedScreenshotFailure_ = false;
};
