#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "world/map_file.h"

// Reading and writing whole map files with the engine's one description of the format.
class MapFileIo {
 public:
  // A file of the wrong size is read as the game reads it (the fields it does not reach
  // stay zero) and reported as a warning. False when the file cannot be read.
  static bool load(const std::string& path, mapfile::MapData& map, Diagnostics& report);
  // The bytes of a map file that the game reads, no more than a map file holds, whatever
  // the file's size (which is reported as a warning when it is wrong). False, after an
  // error, when the file is no regular file or cannot be read.
  static bool readBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                        Diagnostics& report);
  static bool save(const std::string& path, const mapfile::MapData& map, Diagnostics& report);
  static std::unique_ptr<mapfile::MapData> blank() { return std::make_unique<mapfile::MapData>(); }
};
