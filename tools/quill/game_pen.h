#pragma once

#include "display/display.h"
#include "display/pixel_buffers.h"
#include "host/headless/headless_host.h"
#include "text/text_pen.h"

// The game's own pen, drawing nowhere: to measure and wrap texts as the game will.
struct GamePen {
  explicit GamePen(bool latin1) { pen.setLatin1(latin1); }
  GamePen(const GamePen&) = delete;
  GamePen& operator=(const GamePen&) = delete;

  HeadlessHost host{HostOptions{}};
  PixelBuffers pixels;
  Display display{host, pixels};
  TextPen pen{display, nullptr};
};
