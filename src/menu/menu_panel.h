#pragma once

#include <cstdint>

#include "base/color16.h"
#include "base/screen_geometry.h"

class Display;

// A full-screen menu panel: the screen under it saved and put back, a picture blended
// over it, and the animations that open it from the middle row outward and close it from
// the edges inward. The main menu and the item menu each own one.
struct MenuPanel {
  static constexpr int kWidth = screen::kWidth;
  static constexpr int kHeight = screen::kHeight;
  static constexpr int kPixels = screen::kPixels;

  void saveScreen();
  void restoreScreen();
  // Each channel becomes (panel x weight + screen) / (weight + 1); a panel pixel of 0 is
  // blended like any other.
  void blend();
  void playOpening(Display& display);
  void playClosing(Display& display);

  std::int32_t x = 0;
  std::int32_t y = 0;
  Color16 panelImage[kPixels] = {};
  Color16 savedScreen[kPixels] = {};
  std::int32_t height = kHeight;
  std::int32_t width = kWidth;
  Color16* target = nullptr;
  std::int32_t targetPitch = kWidth;
  std::int32_t blendWeight = 3;

 private:
  // Calls visit(targetIndex, panelIndex) for the panel's pixels that lie on the target.
  template <class Visit>
  void forPanel(Visit visit);
};
