#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A Tiled map as read from either of its file forms (XML or JSON), reduced to what the
// game's map file can hold. `line` is where the thing stands in its file (0: not known).

struct TiledProperty {
  enum class Kind { String, Int, Float, Bool };
  std::string name;
  Kind kind = Kind::String;
  std::string text;   // String
  double number = 0;  // Int, Float
  bool flag = false;  // Bool
  int line = 0;
};

using TiledProperties = std::vector<TiledProperty>;

struct TiledTileset {
  std::string name;
  std::uint32_t firstGid = 1;
  int tileCount = 0;
  std::map<int, TiledProperties> tileProperties;  // by local tile id
  std::string file;  // where it was defined (the map itself, or the .tsx/.tsj)
  int line = 0;
};

struct TiledTileLayer {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> gids;  // row by row, flip bits included
  int line = 0;
};

struct TiledObject {
  int id = 0;
  std::string name;
  std::string className;  // "type" or "class", whichever the file uses
  std::string layerName;
  double x = 0, y = 0, width = 0, height = 0;
  std::uint32_t gid = 0;  // a tile object stands on its bottom-left corner
  // Made from a template whose file could not be read (already reported): its class,
  // tile and properties are not known.
  bool hasTemplate = false;
  TiledProperties properties;
  int line = 0;
};

struct TiledMap {
  std::string file;
  std::string orientation = "orthogonal";
  int width = 0;
  int height = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  bool infinite = false;
  TiledProperties properties;
  std::vector<TiledTileset> tilesets;
  std::vector<TiledTileLayer> tileLayers;
  std::vector<TiledObject> objects;
};

// The property called `name`, or null.
const TiledProperty* findProperty(const TiledProperties& properties, const std::string& name);

// Puts `more` over `properties`: a property of the same name is replaced, others added.
void mergeProperties(TiledProperties& properties, const TiledProperties& more);
