#pragma once

#include <string>

#include "diagnostics.h"
#include "tiled_map.h"

// Reads Tiled's XML forms: maps (.tmx) and tilesets (.tsx).
class TmxReader {
 public:
  // False when the file could not be read into `map`; every problem goes to `report`.
  static bool readMap(const std::string& path, TiledMap& map, Diagnostics& report);
  // Reads an external tileset; `tileset.firstGid` is kept.
  static bool readTileset(const std::string& path, TiledTileset& tileset, Diagnostics& report);
  // Reads an object template into `object` (its class, name, size, tile and properties).
  static bool readTemplate(const std::string& path, TiledObject& object, Diagnostics& report);
};
