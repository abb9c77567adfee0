#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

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
  // The parts of the document, in the order they are written (and warned about).
  nlohmann::json mapProperties();
  // Every cell's event text, index x * 256 + y; their problems told once.
  std::vector<std::string> eventTexts();
  // The text most cells hold, "No Event" among equals: the map's default event.
  static std::string commonest(const std::vector<std::string>& events);
  nlohmann::json tileset(std::size_t layer, const std::string& imageFolder);
  nlohmann::json tileLayer(std::size_t layer, int layerId);
  // Objects are numbered on from `objectId`.
  nlohmann::json personObjects(int& objectId);
  nlohmann::json eventObjects(const std::vector<std::string>& events,
                              const std::string& defaultEvent, int& objectId);

  std::string text(const char* field, std::size_t size, const std::string& what);
  void warn(const std::string& message) { report_.warning(mapPath_, 0, message); }

  const mapfile::MapData& map_;
  std::string mapPath_;
  Diagnostics& report_;
  int* quietCount_ = nullptr;
  std::string quietFirst_;
};
