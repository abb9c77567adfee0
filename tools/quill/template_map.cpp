/*
 * Makes the JSON text of a new game's Tiled files; nothing is written to disk here, as each method
 * returns its file as a string. The kLayers table ties them together: map() numbers its cells by
 * the table's first gids, and tileset() describes the same sheets by their sizes. The tile numbers
 * come from PlaceholderArt and the places from TemplateMap's constants. The class and property
 * names map() uses are the ones project() declares, so a name changed in one has to change in the
 * other. ordered_json keeps the keys in the order they are written.
 */
#include "template_map.h"

#include <nlohmann/json.hpp>

#include "placeholder_art.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// One tile layer with its sheet; the name serves as the tileset's name and, with .tsj added, as
// its file.
struct Layer {
  const char* name;
  const char* image;
  int imageHeight;
  int tileCount;
  int firstGid;
};

// Each first gid is the one before plus its tile count, so that the ranges neither overlap nor
// leave gaps: 1 + 1200 = 1201, then 1501, then 1801. A tile count is 20 columns times the rows of
// 16 pixels: 960 / 16 = 60 rows give 1200 tiles, and 240 / 16 = 15 rows give 300.
constexpr Layer kLayers[] = {{"background", "tiles.png", 960, 1200, 1},
                             {"animated", "atiles.png", 240, 300, 1201},
                             {"object", "otiles.png", 240, 300, 1501},
                             {"foreground", "ftiles.png", 240, 300, 1801}};

// A name not in the table gets the background's row. The reference points into the constant table,
// so it stays valid.
const Layer& layerNamed(const std::string& name) {
  for (const Layer& layer : kLayers) {
    if (name == layer.name) return layer;
  }
  return kLayers[0];
}

ordered_json property(const char* name, const char* type, ordered_json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// `id` counts from 0 within its own tileset; it is not a gid, and no first gid is added. The
// explicit array() keeps the property in a list even though there is only one.
ordered_json blockingTile(int id) {
  return {{"id", id}, {"properties", ordered_json::array({property("blocks", "bool", true)})}};
}

// The cells of one layer, in map cells (the game cell less the offset), as gids.
struct Cells {
  // Gid 0 is Tiled's empty cell, so whatever is not put stays see-through in the upper layers.
  std::vector<std::uint32_t> gids =
      std::vector<std::uint32_t>(TemplateMap::kWidth * TemplateMap::kHeight, 0);
  // Cells lie row by row: (22, 5) is index 5 * 30 + 22 = 172. There is no range check, so x must
  // be 0 to 29 and y 0 to 19; game cells need kOffset taken off first.
  void put(int x, int y, int tile, int firstGid) {
    gids[static_cast<std::size_t>(y * TemplateMap::kWidth + x)] =
        static_cast<std::uint32_t>(tile + firstGid);
  }
};

ordered_json tileLayer(int id, const char* name, const Cells& cells) {
  return {{"id", id},
          {"name", name},
          {"type", "tilelayer"},
          {"x", 0},
          {"y", 0},
          {"width", TemplateMap::kWidth},
          {"height", TemplateMap::kHeight},
          {"opacity", 1},
          {"visible", true},
          {"data", cells.gids}};
}

// Takes game cells and gives the pixels Tiled wants: game cell 114 is map cell 14, which is pixel
// 224. An empty property list is left out of the object altogether.
ordered_json object(int id, const char* name, const char* type, int cellX, int cellY,
                    ordered_json properties) {
  ordered_json o = {{"id", id},
                    {"name", name},
                    {"type", type},
                    {"x", (cellX - TemplateMap::kOffset) * 16},
                    {"y", (cellY - TemplateMap::kOffset) * 16},
                    {"width", 16},
                    {"height", 16},
                    {"rotation", 0},
                    {"visible", true}};
  if (!properties.empty()) o["properties"] = std::move(properties);
  return o;
}

}  // namespace

// Draws the four layers cell by cell, later puts replacing earlier ones in the same layer, then
// wraps them with the objects and the map's properties. The script's name must be valid UTF-8, or
// dump() throws.
std::string TemplateMap::map(const std::string& scriptName) {
  using Art = PlaceholderArt;
  Cells background, animated, objects, foreground;
  const int bg = layerNamed("background").firstGid, an = layerNamed("animated").firstGid,
            ob = layerNamed("object").firstGid, fg = layerNamed("foreground").firstGid;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
      // The flowers follow a fixed sum, not chance, so every new game gets the same map: (1, 5)
      // gives 7 + 15 = 22, a multiple of 11, and has flowers; (2, 1) gives 17 and is grass.
      int t = edge ? Art::kWall : ((x * 7 + y * 3) % 11 == 0 ? Art::kFlowers : Art::kGrass);
      background.put(x, y, t, bg);
    }
  }
  // A path from the start to the chest, a pond, a tree and the sign.
  for (int x = kStartX - kOffset; x <= kChestX - kOffset; ++x)
    background.put(x, kStartY - kOffset, Art::kPath, bg);
  // The path runs along row 10 from column 10 to 18, then down column 18 to row 12.
  for (int y = kStartY - kOffset; y <= kChestY - kOffset; ++y)
    background.put(kChestX - kOffset, y, Art::kPath, bg);
  // Must follow the path, whose last cell (18, 12) it replaces.
  background.put(kChestX - kOffset, kChestY - kOffset, Art::kChestShut, bg);
  // These are map cells already, with no offset to take off: a pond five cells wide and four high.
  for (int y = 13; y <= 16; ++y) {
    for (int x = 4; x <= 8; ++x) animated.put(x, y, Art::kWater, an);
  }
  objects.put(kSignX - kOffset, kSignY - kOffset, Art::kSign, ob);
  // The treetop goes one row above the trunk and in another layer, the foreground, whose tileset
  // marks no blocking tiles.
  objects.put(22, 5, Art::kTrunk, ob);
  foreground.put(22, 4, Art::kTreeTop, fg);

  // Only the number and the look are set; the other members of the person class are left to their
  // defaults.
  ordered_json persons = ordered_json::array(
      {object(1, "Guide", "person", 114, 108,
              ordered_json::array({property("number", "int", 1), property("look", "int", 1)}))});
  // The events lie on the very cells where the sign and chest tiles were put, since both use the
  // same constants. Object ids run on across the two groups.
  ordered_json events =
      ordered_json::array({object(2, "sign", "event", kSignX, kSignY, ordered_json::array()),
                           object(3, "chest", "event", kChestX, kChestY, ordered_json::array())});

  // The sources have no folder, so Tiled looks for the .tsj files beside the map.
  ordered_json tilesets = ordered_json::array();
  for (const Layer& layer : kLayers) {
    tilesets.push_back(
        {{"firstgid", layer.firstGid}, {"source", std::string(layer.name) + ".tsj"}});
  }
  // nextlayerid and nextobjectid must stay above the ids in use, here layers 1 to 6 and objects 1
  // to 3; raise them when adding one. fillTile is the wall's number within the background sheet,
  // without the first gid.
  ordered_json map = {
      {"type", "map"},
      {"version", "1.10"},
      {"orientation", "orthogonal"},
      {"renderorder", "right-down"},
      {"infinite", false},
      {"width", kWidth},
      {"height", kHeight},
      {"tilewidth", 16},
      {"tileheight", 16},
      {"nextlayerid", 7},
      {"nextobjectid", 4},
      {"class", "map"},
      {"properties",
       ordered_json::array(
           {property("script", "string", scriptName), property("offsetX", "int", kOffset),
            property("offsetY", "int", kOffset), property("fillTile", "int", Art::kWall)})},
      {"tilesets", tilesets},
      {"layers", ordered_json::array({tileLayer(1, "background", background),
                                      tileLayer(2, "animated", animated),
                                      tileLayer(3, "object", objects),
                                      tileLayer(4, "foreground", foreground),
                                      {{"id", 5},
                                       {"name", "persons"},
                                       {"type", "objectgroup"},
                                       {"visible", true},
                                       {"opacity", 1},
                                       {"objects", persons}},
                                      {{"id", 6},
                                       {"name", "events"},
                                       {"type", "objectgroup"},
                                       {"visible", true},
                                       {"opacity", 1},
                                       {"objects", events}}})}};
  return map.dump(1) + "\n";
}

std::string TemplateMap::tileset(const std::string& name) {
  using Art = PlaceholderArt;
  const Layer& layer = layerNamed(name);
  ordered_json tiles = ordered_json::array();
  // The ids must belong to the sheet named. Both chest tiles block, though map() places only the
  // shut one.
  if (name == "background") {
    tiles.push_back(blockingTile(Art::kWall));
    tiles.push_back(blockingTile(Art::kChestShut));
    tiles.push_back(blockingTile(Art::kChestOpen));
  } else if (name == "animated") {
    tiles.push_back(blockingTile(Art::kWater));
  } else if (name == "object") {
    tiles.push_back(blockingTile(Art::kTrunk));
    tiles.push_back(blockingTile(Art::kSign));
  }
  // The image path is relative to the tileset file. The width of 320 is 20 columns of 16 pixels,
  // the same for all four sheets.
  ordered_json set = {{"type", "tileset"},
                      {"name", layer.name},
                      {"image", std::string("../images/") + layer.image},
                      {"imagewidth", 320},
                      {"imageheight", layer.imageHeight},
                      {"tilewidth", 16},
                      {"tileheight", 16},
                      {"columns", 20},
                      {"tilecount", layer.tileCount},
                      {"margin", 0},
                      {"spacing", 0}};
  // The foreground has no tiles to mark, so its file goes without the key.
  if (!tiles.empty()) set["tiles"] = tiles;
  return set.dump(1) + "\n";
}

// Declares one enum and four classes; each needs an id of its own.
std::string TemplateMap::project() {
  auto member = [](const char* name, const char* type, ordered_json value) {
    return ordered_json{{"name", name}, {"type", type}, {"value", std::move(value)}};
  };
  // The value is stored as a string, and propertyType names the enum that limits the choice, so
  // the enum must be among the types too.
  auto enumMember = [](const char* name, const char* enumType, const char* value) {
    return ordered_json{
        {"name", name}, {"type", "string"}, {"propertyType", enumType}, {"value", value}};
  };
  // The defaults are those the map builder takes for a property the map leaves out, as
  // the editor writes only what was changed.
  ordered_json types = ordered_json::array();
  types.push_back({{"id", 1},
                   {"name", "facing"},
                   {"type", "enum"},
                   {"storageType", "string"},
                   {"values", {"up", "down", "left", "right"}},
                   {"valuesAsFlags", false}});
  types.push_back(
      {{"id", 2},
       {"name", "person"},
       {"type", "class"},
       {"useAs", {"object"}},
       {"color", "#ff3c5adc"},
       {"drawFill", true},
       {"members", ordered_json::array(
                       {member("number", "int", 0), member("look", "int", 0),
                        enumMember("facing", "facing", "down"), member("wanderChance", "int", 0),
                        member("animates", "bool", false), member("label", "string", "")})}});
  types.push_back({{"id", 3},
                   {"name", "event"},
                   {"type", "class"},
                   {"useAs", {"object"}},
                   {"color", "#ffe0c040"},
                   {"drawFill", true},
                   {"members", ordered_json::array({member("text", "string", "")})}});
  // Of these members map() sets script, offsetX, offsetY and fillTile; their types must agree with
  // the ones given there.
  types.push_back(
      {{"id", 4},
       {"name", "map"},
       {"type", "class"},
       {"useAs", {"map"}},
       {"color", "#ff808080"},
       {"drawFill", false},
       {"members", ordered_json::array(
                       {member("script", "string", ""), member("headerTextA", "string", ""),
                        member("headerTextB", "string", ""), member("offsetX", "int", 0),
                        member("offsetY", "int", 0), member("fillTile", "int", 0),
                        member("defaultEvent", "string", "No Event"),
                        member("backdropEnabled", "int", 0), member("backdropTile", "int", 0),
                        member("backdropStepX", "int", 0), member("backdropStepY", "int", 0),
                        member("backdropWrapX", "int", 0), member("backdropWrapY", "int", 0)})}});
  types.push_back({{"id", 5},
                   {"name", "tile"},
                   {"type", "class"},
                   {"useAs", {"tile"}},
                   {"color", "#ff808080"},
                   {"drawFill", false},
                   {"members", ordered_json::array({member("blocks", "bool", false)})}});
  ordered_json project = {{"automappingRulesFile", ""},
                          {"commands", ordered_json::array()},
                          {"extensionsPath", "extensions"},
                          {"folders", {"."}},
                          {"propertyTypes", types}};
  return project.dump(1) + "\n";
}
