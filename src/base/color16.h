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

// 8-bit components (0-255) to a pixel: the low bits of each are dropped.
constexpr Color16 colorFromRgb8(int red, int green, int blue) {
  return packColor((red & 255) >> 3, (green & 255) >> 2, (blue & 255) >> 3);
}

struct Rgb8 {
  std::uint8_t red, green, blue;
};

// The game's own 8-bit form (raw images, the screenshot): the dropped low bits come back
// as zero, so colorFromRgb8 gives exactly the pixel again.
constexpr Rgb8 shiftedRgb8(Color16 pixel) {
  return {static_cast<std::uint8_t>(colorRed(pixel) << 3),
          static_cast<std::uint8_t>(colorGreen(pixel) << 2),
          static_cast<std::uint8_t>(colorBlue(pixel) << 3)};
}

// The full 0-255 range, for pictures people look at: the top bits repeat in the low
// ones, so white stays white. colorFromRgb8 still gives the pixel again.
constexpr Rgb8 widenedRgb8(Color16 pixel) {
  const int r = colorRed(pixel), g = colorGreen(pixel), b = colorBlue(pixel);
  return {static_cast<std::uint8_t>((r << 3) | (r >> 2)),
          static_cast<std::uint8_t>((g << 2) | (g >> 4)),
          static_cast<std::uint8_t>((b << 3) | (b >> 2))};
}

// `over` laid on `under` with `weight` parts to one: each channel becomes
// (over x weight + under) / (weight + 1). The weight is held to 0..65535, so that no
// value of it divides by zero or overflows.
constexpr Color16 blendColors(Color16 over, Color16 under, int weight) {
  const int w = weight < 0 ? 0 : weight > 0xFFFF ? 0xFFFF : weight;
  return packColor((colorRed(over) * w + colorRed(under)) / (w + 1),
                   (colorGreen(over) * w + colorGreen(under)) / (w + 1),
                   (colorBlue(over) * w + colorBlue(under)) / (w + 1));
}
