#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "base/color16.h"
#include "display/raw_image.h"
#include "support/temp_game_folder.h"
#include "world/map_file.h"

// Tile set images whose pixels say which tile (and, for animated tiles, which column)
// they come from, so that a picture shows what was drawn where.
namespace worldfixture {

// Background tile n: every pixel n + 1.
constexpr Color16 backgroundColour(int n) { return static_cast<Color16>(n + 1); }
// Animated tile n, column c: 2000 + 16 n + c.
constexpr Color16 animatedColour(int n, int column) {
  return static_cast<Color16>(2000 + 16 * n + column);
}
// Object tile n: its diagonal (column == row) 10000 + n, the rest transparent.
constexpr Color16 objectColour(int n) { return static_cast<Color16>(10000 + n); }
// Foreground tile n: its other diagonal (column == 15 - row) 20000 + n.
constexpr Color16 foregroundColour(int n) { return static_cast<Color16>(20000 + n); }

inline std::vector<std::uint8_t> tileImage(int rows,
                                           const std::function<Color16(int, int, int)>& pixel) {
  std::vector<Color16> image(static_cast<std::size_t>(320) * 16 * rows);
  for (int n = 0; n < rows * 20; ++n)
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        image[static_cast<std::size_t>((16 * (n / 20) + r) * 320 + 16 * (n % 20) + c)] =
            pixel(n, c, r);
  return encodeRawImage(image.data(), image.size());
}

inline void writeTileSets(const TempGameFolder& folder) {
  folder.write("data/tiles.raw",
               tileImage(60, [](int n, int, int) { return backgroundColour(n); }));
  folder.write("data/atiles.raw",
               tileImage(15, [](int n, int c, int) { return animatedColour(n, c); }));
  folder.write("data/otiles.raw", tileImage(15, [](int n, int c, int r) {
                 return c == r ? objectColour(n) : Color16{0};
               }));
  folder.write("data/ftiles.raw", tileImage(15, [](int n, int c, int r) {
                 return c == 15 - r ? foregroundColour(n) : Color16{0};
               }));
}

// An empty map named for its script folder; large, so built on the heap.
inline std::unique_ptr<mapfile::MapData> blankMap(const char* scriptName = "test.map") {
  auto map = std::make_unique<mapfile::MapData>();
  std::snprintf(map->mapScriptName, sizeof map->mapScriptName, "%s", scriptName);
  for (auto& text : map->cellEvents) std::snprintf(text, sizeof text, "No Event");
  return map;
}

}  // namespace worldfixture
