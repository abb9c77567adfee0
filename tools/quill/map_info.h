#pragma once

#include <ostream>

#include "world/map_file.h"

// A readable summary of a game map for `quill map info`.
class MapInfo {
 public:
  static void print(const mapfile::MapData& map, std::ostream& out);
};
