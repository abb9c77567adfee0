#pragma once

#include <memory>
#include <string>

#include "diagnostics.h"
#include "world/map_file.h"

// Reading and writing whole map files with the engine's one description of the format.
class MapFileIo {
 public:
  // A file of the wrong size is read as the game reads it (the fields it does not reach
  // stay zero) and reported as a warning. False when the file cannot be read.
  static bool load(const std::string& path, mapfile::MapData& map, Diagnostics& report);
  static bool save(const std::string& path, const mapfile::MapData& map, Diagnostics& report);
  static std::unique_ptr<mapfile::MapData> blank() { return std::make_unique<mapfile::MapData>(); }
};
