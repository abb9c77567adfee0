#pragma once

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
  static bool readText(const std::string& path, std::string& text);
};
