/*
 * Turns Tiled's JSON into the structures of tiled_map.h: a whole map, a tileset or an object
 * template. Each entry point parses its file into one json document and hands its nodes to the
 * local helpers, which fill the caller's struct and send problems to the report. External tilesets
 * and templates are fetched through TiledFiles into the same structs. A bad layer or tileset does
 * not stop the reading; it turns the result false at the end, so one run can report several
 * problems.
 */
#include "tmj_reader.h"

#include <nlohmann/json.hpp>

#include "layer_data.h"
#include "text_lines.h"
#include "tiled_files.h"

using nlohmann::json;

namespace {

// JSON keeps no line numbers once parsed; problems name the thing instead.
bool loadJson(const std::string& path, json& document, Diagnostics& report) {
  std::string text, why;
  if (!TiledFiles::readText(path, text, why)) {
    report.error(path, 0, "cannot read the file: " + why);
    return false;
  }
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    TextLines lines(text);
    // The parser counts bytes from 1 while lineAt is given an offset from 0, so an error at byte 1
    // becomes offset 0.
    report.error(path, lines.lineAt(static_cast<std::ptrdiff_t>(e.byte) - 1),
                 std::string("not a valid JSON file: ") + e.what());
    return false;
  } catch (const json::exception& e) {
    // A number too large for any type, and the like: the file is no map either way.
    report.error(path, 0, std::string("not a valid JSON file: ") + e.what());
    return false;
  }
  // A list or a bare number is valid JSON too; refused here, it cannot pass for a map whose keys
  // are merely missing.
  if (!document.is_object()) {
    report.error(path, 1, "not a Tiled file: the top level is not a JSON object");
    return false;
  }
  return true;
}

// An absent key and a value of another type both give an empty string, so callers need to test for
// emptiness alone: a name written as 5 reads as no name.
std::string stringOf(const json& owner, const char* key) {
  auto it = owner.find(key);
  return it != owner.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double numberOf(const json& owner, const char* key, double fallback = 0) {
  auto it = owner.find(key);
  return it != owner.end() && it->is_number() ? it->get<double>() : fallback;
}

// A whole number from the file, kept within [low, high] so that no cast can overflow.
long long wholeOf(const json& owner, const char* key, long long fallback,
                  long long low = -(1LL << 31), long long high = (1LL << 31) - 1) {
  // A double holds whole numbers up to 2^53 exactly, so bounds as high as 0xFFFFFFFF lose nothing
  // on the way. Fractions are cut towards zero: 12.7 gives 12. With the default range 3000000000
  // gives 2147483647.
  double v = numberOf(owner, key, static_cast<double>(fallback));
  if (!(v >= static_cast<double>(low))) return low;
  if (!(v <= static_cast<double>(high))) return high;
  return static_cast<long long>(v);
}

// Appends without looking for names already in the list. An entry without a "value" is dropped.
void readProperties(const json& owner, TiledProperties& properties) {
  auto list = owner.find("properties");
  if (list == owner.end() || !list->is_array()) return;
  for (const json& p : *list) {
    if (!p.is_object()) continue;
    TiledProperty property;
    property.name = stringOf(p, "name");
    auto value = p.find("value");
    if (value == p.end()) continue;
    if (value->is_boolean()) {
      property.kind = TiledProperty::Kind::Bool;
      property.flag = value->get<bool>();
    } else if (value->is_number_integer()) {
      property.kind = TiledProperty::Kind::Int;
      property.number = value->get<double>();
    } else if (value->is_number()) {
      // A number written as 3.0 is a float to the parser, so the declared type decides: Int if it
      // says "int", otherwise Float.
      property.kind =
          stringOf(p, "type") == "int" ? TiledProperty::Kind::Int : TiledProperty::Kind::Float;
      property.number = value->get<double>();
    } else if (value->is_string()) {
      property.kind = TiledProperty::Kind::String;
      property.text = value->get<std::string>();
    } else {
      continue;  // class-typed values hold nothing the game uses
    }
    properties.push_back(property);
  }
}

// Serves both a tileset embedded in a map and one in its own file, so it leaves firstGid alone:
// that number belongs to the map using the tileset.
void readTilesetBody(const std::string& path, const json& node, TiledTileset& tileset) {
  tileset.name = stringOf(node, "name");
  tileset.tileCount = static_cast<int>(wholeOf(node, "tilecount", 0));
  tileset.file = path;
  auto tiles = node.find("tiles");
  if (tiles == node.end() || !tiles->is_array()) return;
  for (const json& tile : *tiles) {
    if (!tile.is_object()) continue;
    TiledProperties properties;
    readProperties(tile, properties);
    // Tiles without properties get no entry. The key is the id within the tileset, not the gid:
    // with firstGid 100, tile 3 is gid 103 on the map. If an id comes twice, the later one
    // replaces the earlier.
    if (!properties.empty())
      tileset.tileProperties[static_cast<int>(wholeOf(tile, "id", 0))] = properties;
  }
}

bool readLayer(const std::string& path, const TiledMap& map, const json& node,
               TiledTileLayer& layer, Diagnostics& report) {
  layer.name = stringOf(node, "name");
  layer.width = static_cast<int>(wholeOf(node, "width", map.width));
  layer.height = static_cast<int>(wholeOf(node, "height", map.height));
  std::string where = "layer \"" + layer.name + "\": ";
  // Tested before size and data, since a chunked layer keeps its tiles under this key and could
  // otherwise be refused for a less telling reason.
  if (node.contains("chunks")) {
    report.error(path, 0,
                 where + "the layer is stored in chunks (an infinite map); make the map finite");
    return false;
  }
  if (layer.width <= 0 || layer.height <= 0 || layer.width > 256 || layer.height > 256) {
    report.error(path, 0,
                 where + "the size " + std::to_string(layer.width) + "x" +
                     std::to_string(layer.height) + " does not fit a 256x256 map");
    return false;
  }
  std::size_t count =
      static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
  auto data = node.find("data");
  std::string error;
  bool ok = true;
  if (data == node.end()) {
    ok = false;
    error = "no \"data\"";
  } else if (data->is_array()) {
    layer.gids.clear();
    for (const json& v : *data) {
      // Fractions, booleans, strings and negative numbers stop here, which makes the unsigned read
      // below valid. The message counts from 1: after 4 accepted tiles the bad one is tile 5.
      if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0)) {
        ok = false;
        error =
            "tile " + std::to_string(layer.gids.size() + 1) + " of the data is not a tile number";
        break;
      }
      std::uint64_t gid = v.get<std::uint64_t>();
      // A gid has 32 bits, flip bits at the top, so 4294967295 still fits; 4294967296 would be cut
      // to 0 by the cast.
      if (gid > 0xFFFFFFFFull) {
        ok = false;
        error = "tile " + std::to_string(layer.gids.size() + 1) + " of the data is too large";
        break;
      }
      layer.gids.push_back(static_cast<std::uint32_t>(gid));
    }
    // The length is compared only if the list was read to its end, so that an error about one tile
    // is not replaced by one about the total. A 10x10 layer needs exactly 100 entries.
    if (ok && layer.gids.size() != count) {
      ok = false;
      error = "the layer data holds " + std::to_string(layer.gids.size()) +
              " tiles, but the layer has " + std::to_string(count);
    }
  } else if (data->is_string()) {
    std::string encoding = stringOf(node, "encoding");
    if (encoding != "base64") {
      ok = false;
      error = "the data is a string but the encoding is \"" + encoding + "\", not base64";
    } else {
      ok = LayerData::decodeBase64(data->get<std::string>(), stringOf(node, "compression"), count,
                                   layer.gids, error);
    }
  } else {
    ok = false;
    error = "\"data\" is neither a list of tiles nor a base64 text";
  }
  if (!ok) report.error(path, 0, where + error);
  return ok;
}

// The fields the node sets, over what `object` holds (a template's object, or nothing).
void readObjectFields(const json& node, TiledObject& object) {
  if (node.contains("id")) object.id = static_cast<int>(wholeOf(node, "id", 0));
  if (node.contains("name")) object.name = stringOf(node, "name");
  // A "type" that has text wins over "class"; with neither key in the node, the template's class
  // stays.
  if (node.contains("type") || node.contains("class")) {
    object.className = stringOf(node, "type");
    if (object.className.empty()) object.className = stringOf(node, "class");
  }
  if (node.contains("x")) object.x = numberOf(node, "x");
  if (node.contains("y")) object.y = numberOf(node, "y");
  if (node.contains("width")) object.width = numberOf(node, "width");
  if (node.contains("height")) object.height = numberOf(node, "height");
  // The range is widened to the full 32 bits: the default upper bound would turn a gid with its
  // top flip bit set into 2147483647.
  if (node.contains("gid"))
    object.gid = static_cast<std::uint32_t>(wholeOf(node, "gid", 0, 0, 0xFFFFFFFFLL));
  TiledProperties properties;
  readProperties(node, properties);
  mergeProperties(object.properties, properties);
}

// An unreadable template does not fail the map: the object is still added, with hasTemplate set.
void readObjects(const std::string& path, const json& group, TiledMap& map, Diagnostics& report) {
  auto objects = group.find("objects");
  if (objects == group.end() || !objects->is_array()) return;
  for (const json& node : *objects) {
    if (!node.is_object()) continue;
    TiledObject object;
    // The template has to come first, as its values are the base that the node's own fields then
    // cover.
    if (node.contains("template")) {
      object.hasTemplate =
          !TiledFiles::readTemplate(path, stringOf(node, "template"), object, report, 0);
    }
    readObjectFields(node, object);
    object.layerName = stringOf(group, "name");
    map.objects.push_back(object);
  }
}

// Walks the tree depth first and flattens it: layers inside groups land in the same lists as
// top-level ones, in file order. False means that a layer was refused or a group was nested too
// deep; a parent without "layers" is fine.
bool readLayers(const std::string& path, const json& parent, TiledMap& map, Diagnostics& report,
                int depth) {
  auto layers = parent.find("layers");
  if (layers == parent.end() || !layers->is_array()) return true;
  bool ok = true;
  for (const json& node : *layers) {
    if (!node.is_object()) continue;
    std::string type = stringOf(node, "type");
    if (type == "tilelayer") {
      TiledTileLayer layer;
      if (readLayer(path, map, node, layer, report)) {
        map.tileLayers.push_back(std::move(layer));
      } else {
        ok = false;
      }
    } else if (type == "objectgroup") {
      readObjects(path, node, map, report);
    } else if (type == "group") {
      // The top level is depth 0, so with a limit of 2 a group within a group is read and a third
      // one inside them is refused. This bounds the recursion.
      if (depth >= TiledFiles::kMaxGroupDepth) {
        report.error(path, 0,
                     "group layer \"" + stringOf(node, "name") + "\" is nested deeper than " +
                         std::to_string(TiledFiles::kMaxGroupDepth) + " groups");
        return false;
      }
      // The call stands before ok so that an earlier failure cannot short-circuit it and hide the
      // problems inside the group.
      ok = readLayers(path, node, map, report, depth + 1) && ok;
    } else if (type == "imagelayer") {
      report.warning(path, 0,
                     "image layer \"" + stringOf(node, "name") +
                         "\" ignored: the game's maps have no image layers");
    }
  }
  return ok;
}

}  // namespace

bool TmjReader::readTileset(const std::string& path, TiledTileset& tileset, Diagnostics& report) {
  json document;
  if (!loadJson(path, document, report)) return false;
  readTilesetBody(path, document, tileset);
  return true;
}

// Takes over the template's id and position too if it has them; the caller lays the map's own
// fields on top afterwards.
bool TmjReader::readTemplate(const std::string& path, TiledObject& object, Diagnostics& report) {
  json document;
  if (!loadJson(path, document, report)) return false;
  auto node = document.find("object");
  if (node == document.end() || !node->is_object()) {
    report.error(path, 0, "not an object template: it holds no \"object\"");
    return false;
  }
  readObjectFields(*node, object);
  return true;
}

bool TmjReader::readMap(const std::string& path, TiledMap& map, Diagnostics& report) {
  json document;
  if (!loadJson(path, document, report)) return false;
  map.file = path;
  map.orientation = stringOf(document, "orientation");
  // With the key missing, stringOf has just overwritten the struct's default with an empty string,
  // so the default is put back.
  if (map.orientation.empty()) map.orientation = "orthogonal";
  map.width = static_cast<int>(wholeOf(document, "width", 0));
  map.height = static_cast<int>(wholeOf(document, "height", 0));
  map.tileWidth = static_cast<int>(wholeOf(document, "tilewidth", 0));
  map.tileHeight = static_cast<int>(wholeOf(document, "tileheight", 0));
  auto infinite = document.find("infinite");
  map.infinite =
      infinite != document.end() && ((infinite->is_boolean() && infinite->get<bool>()) ||
                                     (infinite->is_number() && infinite->get<double>() != 0));
  if (map.infinite) {
    report.error(path, 0,
                 "the map is infinite; the game's maps are 256x256 at most "
                 "(Map > Map Properties > Infinite off)");
    return false;
  }
  readProperties(document, map.properties);
  bool ok = true;
  auto tilesets = document.find("tilesets");
  if (tilesets != document.end() && tilesets->is_array()) {
    for (const json& node : *tilesets) {
      if (!node.is_object()) continue;
      TiledTileset tileset;
      // The first gid stands in the map's node even when the tiles are defined in another file, so
      // it is read before the two cases part.
      tileset.firstGid = static_cast<std::uint32_t>(wholeOf(node, "firstgid", 1, 0, 0xFFFFFFFFLL));
      if (node.contains("source")) {
        if (!TiledFiles::readExternalTileset(path, stringOf(node, "source"), tileset, report, 0)) {
          ok = false;
          continue;
        }
      } else {
        readTilesetBody(path, node, tileset);
      }
      map.tilesets.push_back(std::move(tileset));
    }
  }
  return readLayers(path, document, map, report, 0) && ok;
}
