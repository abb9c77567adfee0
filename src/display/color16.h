#pragma once

#include <cstdint>

// A pixel: red in bits 15-11, green in bits 10-5, blue in bits 4-0.
using Color16 = std::uint16_t;

// The components are not masked: callers pass red 0-31, green 0-63, blue 0-31.
constexpr Color16 packColor(int red, int green, int blue) {
  return static_cast<Color16>(red * 2048 + green * 32 + blue);
}
constexpr int colorRed(Color16 pixel) { return (pixel >> 11) & 31; }
constexpr int colorGreen(Color16 pixel) { return (pixel >> 5) & 63; }
constexpr int colorBlue(Color16 pixel) { return pixel & 31; }
