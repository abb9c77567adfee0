#include "menu/menu_panel.h"

#include "display/display.h"

template <class Visit>
void MenuPanel::forPanel(Visit visit) {
  if (target == nullptr || targetPitch <= 0) return;
  // The target is the 320x240 back buffer: rows and columns outside it are left alone.
  for (int row = 0; row < height && row < kHeight; ++row) {
    int targetRow = y + row;
    if (targetRow < 0 || targetRow >= kHeight) continue;
    for (int column = 0; column < width && column < kWidth; ++column) {
      int targetColumn = x + column;
      if (targetColumn < 0 || targetColumn >= targetPitch || targetColumn >= kWidth) continue;
      visit(targetRow * targetPitch + targetColumn, row * kWidth + column);
    }
  }
}

void MenuPanel::saveScreen() {
  forPanel([this](int at, int from) { savedScreen[from] = target[at]; });
}

void MenuPanel::restoreScreen() {
  forPanel([this](int at, int from) { target[at] = savedScreen[from]; });
}

void MenuPanel::blend() {
  const int weight = blendWeight;
  const int divisor = weight + 1 != 0 ? weight + 1 : 1;
  forPanel([this, weight, divisor](int at, int from) {
    Color16 p = panelImage[from];
    Color16 s = target[at];
    int r = (colorRed(p) * weight + colorRed(s)) / divisor;
    int g = (colorGreen(p) * weight + colorGreen(s)) / divisor;
    int b = (colorBlue(p) * weight + colorBlue(s)) / divisor;
    target[at] = packColor(r & 31, g & 63, b & 31);
  });
}

void MenuPanel::playOpening(Display& display) {
  for (int i = 0; i < height / 2; ++i) {
    if (i % 3 == 0) display.waitRetrace();
    display.presentLine(height / 2 + y + i);
    display.presentLine(height / 2 + y - i);
  }
  display.presentLine(0);
}

void MenuPanel::playClosing(Display& display) {
  for (int i = 0; i < height / 2; ++i) {
    if (i % 3 == 0) display.waitRetrace();
    display.presentLine(y + i);
    // At i = 0 this is the row below the picture (240), which is not shown.
    if (y + height - i < kHeight) display.presentLine(y + height - i);
  }
  display.presentFrame();
}
