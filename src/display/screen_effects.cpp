#include "display/screen_effects.h"

#include <cstring>

#include "frame/game.h"

ScreenEffects::ScreenEffects(Game& game) : game_(game) {}

void ScreenEffects::fadeOut() {
  if (game_.pixels.backBuffer == nullptr) return;
  if (game_.options.quickEffects) {
    // Sixteen steps darken every component past zero.
    std::memset(game_.pixels.backBuffer, 0, kPixels * sizeof(Color16));
    game_.display.presentFrame();
    return;
  }
  for (int step = 0; step < 16; ++step) {
    fadeStep();
    game_.display.presentFrame();
  }
}

void ScreenEffects::fadeStep() {
  Color16* pixels = game_.pixels.backBuffer;
  for (int i = 0; i < kPixels; ++i) {
    const int red = colorRed(pixels[i]) - 2;
    const int green = colorGreen(pixels[i]) - 4;
    const int blue = colorBlue(pixels[i]) - 2;
    pixels[i] = packColor(red > 0 ? red : 0, green > 0 ? green : 0, blue > 0 ? blue : 0);
  }
}

int ScreenEffects::scatterIn() {
  if (game_.pixels.backBuffer == nullptr) return 0;
  if (game_.options.quickEffects) {
    // The last pass leaves every pixel at home: the picture as it is.
    game_.display.presentFrame();
    return 1;
  }
  scatter();
  int passes = 0;
  bool settled = false;
  while (!settled) {
    settled = gatherPass();
    game_.display.presentFrame();
    ++passes;
  }
  return passes;
}

void ScreenEffects::scatter() {
  Color16* pixels = game_.pixels.backBuffer;
  RandomGenerator& random = game_.random;
  ScatterCell* cell = scatterCells_;
  for (int y = 0; y < screen::kHeight; ++y) {
    for (int x = 0; x < screen::kWidth; ++x, ++cell) {
      cell->colour = pixels[y * screen::kWidth + x];
      cell->homeX = x;
      cell->homeY = y;
      // The column's draw comes first.
      const int dx = random.next() % 30 - 15;
      const int dy = random.next() % 30 - 15;
      cell->x = x + dx;
      cell->y = y + dy;
    }
  }
  std::memset(pixels, 0, kPixels * sizeof(Color16));
}

bool ScreenEffects::gatherPass() {
  Color16* pixels = game_.pixels.backBuffer;
  // Without branches on the direction: in the middle of a run they go either way at
  // random, which a branch would mostly guess wrong.
  int moved = 0;
  for (ScatterCell& c : scatterCells_) {
    const int stepX = (c.x < c.homeX) - (c.x > c.homeX);
    const int stepY = (c.y < c.homeY) - (c.y > c.homeY);
    moved |= stepX | stepY;
    c.x += stepX;
    c.y += stepY;
    if (static_cast<unsigned>(c.x) < screen::kWidth && static_cast<unsigned>(c.y) < screen::kHeight)
      pixels[c.y * screen::kWidth + c.x] = c.colour;
  }
  return moved == 0;
}
