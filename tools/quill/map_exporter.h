#pragma once

#include <string>

#include "diagnostics.h"
#include "world/map_file.h"

// Writes a game map as a Tiled JSON map by the same conventions `map build` reads, so that
// building the export gives the same bytes. What the conventions cannot carry is reported
// as a warning and left out.
class MapExporter {
 public:
  MapExporter(const mapfile::MapData& map, const std::string& mapPath, Diagnostics& report)
      : map_(map), mapPath_(mapPath), report_(report) {}

  // `imageFolder` is put before the tileset picture names (tiles.png, ...).
  std::string toJson(const std::string& imageFolder);

 private:
  std::string text(const char* field, std::size_t size, const std::string& what);
  void warn(const std::string& message) { report_.warning(mapPath_, 0, message); }

  const mapfile::MapData& map_;
  std::string mapPath_;
  Diagnostics& report_;
  int* quietCount_ = nullptr;
  std::string quietFirst_;
};
