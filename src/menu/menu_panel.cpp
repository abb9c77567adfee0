/*
 * Saves, restores and blends a panel through one clipped walk over its pixels, and shows it
 * opening and closing line by line. Callers save the screen before blending and restore it before
 * the closing animation, since both animations show what the target already holds.
 */
#include "menu/menu_panel.h"

#include "display/display.h"
#include "display/pixel_rect.h"

template <class Visit>
void MenuPanel::forPanel(Visit visit) {
  if (target == nullptr || targetPitch <= 0) return;
  // The target is the 320x240 back buffer: rows and columns outside it are left alone.
  PixelRect rect;
  rect.left = x;
  rect.top = y;
  rect.columns = width < kWidth ? width : kWidth;
  rect.rows = height < kHeight ? height : kHeight;
  rect.sourcePitch = kWidth;
  rect.targetColumns = targetPitch < kWidth ? targetPitch : kWidth;
  rect.targetRows = kHeight;
  rect.targetPitch = targetPitch;
  forEachPixel(rect, visit);
}

void MenuPanel::saveScreen() {
  forPanel([this](long at, long from) { savedScreen[from] = target[at]; });
}

void MenuPanel::restoreScreen() {
  forPanel([this](long at, long from) { target[at] = savedScreen[from]; });
}

void MenuPanel::blend() {
  forPanel([this](long at, long from) {
    // With the default weight of 3, a panel channel of 20 over a screen channel of 4 becomes (60 +
    // 4) / 4 = 16.
    target[at] = blendColors(panelImage[from], target[at], blendWeight);
  });
}

void MenuPanel::playOpening(Display& display) {
  for (int i = 0; i < height / 2; ++i) {
    // One wait for every three steps sets the pace: 120 steps at full height take 40 waits.
    if (i % 3 == 0) display.waitRetrace();
    display.presentLine(height / 2 + y + i);
    display.presentLine(height / 2 + y - i);
  }
  // At full height the loop covers rows 120 to 239 and 120 down to 1, so row 0 is still to be
  // shown.
  display.presentLine(0);
}

void MenuPanel::playClosing(Display& display) {
  for (int i = 0; i < height / 2; ++i) {
    if (i % 3 == 0) display.waitRetrace();
    display.presentLine(y + i);
    // At i = 0 this is the row below the picture (240), which is not shown.
    if (y + height - i < kHeight) display.presentLine(y + height - i);
  }
  // At full height the loop leaves out the middle row, 120; showing the whole frame completes the
  // picture.
  display.presentFrame();
}
