#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.h"

// Draws a game map with the game's own code: a Game over the game folder loads the tile
// sets and person sprites, takes the map's fields as the game's loader does (with the
// game's repair of unsound values, but without running any script) and composes the map
// view block by block over the whole map.
class MapRenderer {
 public:
  struct Cells {
    int x = 0, y = 0, width = 256, height = 256;
  };

  // The picture of `cells`, 8-bit RGB, 16 pixels to a cell. False (reported) on failure.
  static bool render(const std::string& mapPath, const std::string& gameDir, const Cells& cells,
                     std::vector<std::uint8_t>& rgb, Diagnostics& report);
};
