#pragma once

#include <cstdint>
#include <string>

#include "diagnostics.h"
#include "tiled_map.h"

// Chooses the reader by the file's name: .tmx/.tsx are XML, anything else JSON.
class TiledFiles {
 public:
  // Group layers may nest this deep; deeper is refused (each level is a call of the reader).
  static constexpr int kMaxGroupDepth = 100;

  static bool readMap(const std::string& path, TiledMap& map, Diagnostics& report);
  static bool readExternalTileset(const std::string& mapPath, const std::string& source,
                                  TiledTileset& tileset, Diagnostics& report, int line);
  // An object template (.tx XML, .tj JSON), named relative to the map: the object it
  // holds, from which an object made from it takes what it does not set itself.
  static bool readTemplate(const std::string& mapPath, const std::string& source,
                           TiledObject& object, Diagnostics& report, int line);
  // Maps and tilesets are read whole, so a larger file is refused before it is read.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

  // Reads a regular file of at most kMaxFileBytes; anything else fails, saying why.
  static bool readText(const std::string& path, std::string& text, std::string& why);
};
