#pragma once

#include <string>

#include "diagnostics.h"
#include "tiled_map.h"
#include "world/map_file.h"

// Turns a Tiled map into the game's map, by the conventions in README.md: the tile layers
// background, animated, object and foreground, each fed by the tileset of the same name
// (tile id = tile number, an empty cell 0); persons and events as objects; the map-wide
// values as map properties; the blocking flags as tileset tile properties.
class MapBuilder {
 public:
  MapBuilder(const TiledMap& tiled, Diagnostics& report) : tiled_(tiled), report_(report) {}

  // Fills `map` (which must start zeroed). `scriptName` is the script name used when the map
  // has no "script" property. False when anything was wrong; every problem is reported.
  bool build(mapfile::MapData& map, const std::string& scriptName);

 private:
  struct LayerTarget {
    const char* name;
    std::int16_t* cells;
    int tileLimit;
    std::uint8_t* blocks;  // null: the layer has no blocking table
  };

  bool readMapProperties(mapfile::MapData& map, const std::string& scriptName);
  void buildLayer(const TiledTileLayer& layer, const LayerTarget& target,
                  const TiledTileset* tileset);
  void readBlocking(const TiledTileset& tileset, const LayerTarget& target);
  void placeObject(const TiledObject& object, mapfile::MapData& map);
  void placePerson(const TiledObject& object, int cellX, int cellY, mapfile::MapData& map);
  void placeEvent(const TiledObject& object, int cellX, int cellY, mapfile::MapData& map);

  bool intProperty(const TiledProperties& properties, const std::string& name, std::int64_t low,
                   std::int64_t high, std::int64_t& value, int line, const std::string& where);
  bool textProperty(const TiledProperties& properties, const std::string& name, std::size_t limit,
                    std::string& value, const std::string& where);
  void error(int line, const std::string& message) { report_.error(tiled_.file, line, message); }

  const TiledMap& tiled_;
  Diagnostics& report_;
  int offsetX_ = 0;
  int offsetY_ = 0;
  bool eventPlaced_[mapfile::kCells] = {};
  int personObject_[mapfile::kPersons] = {};
};
