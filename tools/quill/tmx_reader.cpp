/*
 * Reads Tiled's XML maps, tilesets and templates with pugixml into the structures of tiled_map.h.
 * An XmlFile carries the text, the parsed document, the line table and the report through the
 * helpers, so that a problem can be pinned to the line of its node. Each entry point loads the
 * file, then builds the line table from the loaded text, and only then walks the nodes. Missing
 * nodes and attributes are null handles that read as defaults, so many lookups need no test. A
 * refused tileset or layer turns the result false while its neighbours are still read.
 */
#include "tmx_reader.h"

#include <cstring>
#include <pugixml.hpp>

#include "layer_data.h"
#include "text_lines.h"
#include "tiled_files.h"

namespace {

// One XML file being read: its path, its lines and the report.
struct XmlFile {
  std::string path;
  // Kept beside the document because the table that turns node offsets into lines is made from it.
  std::string text;
  pugi::xml_document document;
  // Null until the entry point sets it after loadXml. lineOf, error and warning go through it, so
  // none of them may be called before that.
  TextLines* lines = nullptr;
  Diagnostics* report = nullptr;

  int lineOf(const pugi::xml_node& node) const { return lines->lineAt(node.offset_debug()); }
  void error(const pugi::xml_node& node, const std::string& message) const {
    report->error(path, lineOf(node), message);
  }
  void warning(const pugi::xml_node& node, const std::string& message) const {
    report->warning(path, lineOf(node), message);
  }
};

bool loadXml(XmlFile& xml, const std::string& path, Diagnostics& report) {
  xml.path = path;
  xml.report = &report;
  std::string why;
  if (!TiledFiles::readText(path, xml.text, why)) {
    report.error(path, 0, "cannot read the file: " + why);
    return false;
  }
  pugi::xml_parse_result result = xml.document.load_buffer(xml.text.data(), xml.text.size());
  if (!result) {
    // The shared line table does not exist yet at this point, so one is made for this message and
    // the report is called directly.
    TextLines lines(xml.text);
    report.error(path, lines.lineAt(result.offset),
                 std::string("not a valid XML file: ") + result.description());
    return false;
  }
  return true;
}

void readProperties(const XmlFile& xml, const pugi::xml_node& owner, TiledProperties& properties) {
  for (pugi::xml_node p : owner.child("properties").children("property")) {
    TiledProperty property;
    property.name = p.attribute("name").as_string();
    property.line = xml.lineOf(p);
    std::string type = p.attribute("type").as_string("string");
    pugi::xml_attribute value = p.attribute("value");
    // Tiled writes a string with line breaks as the element's text instead of a value attribute.
    std::string text = value ? value.as_string() : p.text().as_string();
    // A property of type object holds an object's id, a whole number, and so is kept as Int.
    if (type == "int" || type == "object") {
      property.kind = TiledProperty::Kind::Int;
      property.number = static_cast<double>(value.as_llong());
    } else if (type == "float") {
      property.kind = TiledProperty::Kind::Float;
      property.number = value.as_double();
    } else if (type == "bool") {
      property.kind = TiledProperty::Kind::Bool;
      property.flag = text == "true" || text == "1";
    } else {
      // Types without a branch above, such as color or file, are kept as their text.
      property.kind = TiledProperty::Kind::String;
      property.text = text;
    }
    properties.push_back(property);
  }
}

// Records the path of the file being read, which for an external tileset is not the map's, and
// leaves firstGid to the caller.
void readTilesetBody(const XmlFile& xml, const pugi::xml_node& node, TiledTileset& tileset) {
  tileset.name = node.attribute("name").as_string();
  tileset.tileCount = node.attribute("tilecount").as_int();
  tileset.file = xml.path;
  tileset.line = xml.lineOf(node);
  for (pugi::xml_node tile : node.children("tile")) {
    TiledProperties properties;
    readProperties(xml, tile, properties);
    if (!properties.empty()) tileset.tileProperties[tile.attribute("id").as_int()] = properties;
  }
}

bool readLayer(const XmlFile& xml, const TiledMap& map, const pugi::xml_node& node,
               TiledTileLayer& layer) {
  layer.name = node.attribute("name").as_string();
  // A layer that gives no size of its own takes the map's.
  layer.width = node.attribute("width").as_int(map.width);
  layer.height = node.attribute("height").as_int(map.height);
  layer.line = xml.lineOf(node);
  std::string where = "layer \"" + layer.name + "\": ";
  // Checked before the data is touched, so that the tile count computed below is at most 65536.
  if (layer.width <= 0 || layer.height <= 0 || layer.width > 256 || layer.height > 256) {
    xml.error(node, where + "the size " + std::to_string(layer.width) + "x" +
                        std::to_string(layer.height) + " does not fit a 256x256 map");
    return false;
  }
  pugi::xml_node data = node.child("data");
  if (!data) {
    xml.error(node, where + "no <data> element");
    return false;
  }
  if (data.child("chunk")) {
    xml.error(data, where + "the layer is stored in chunks (an infinite map); make the map finite");
    return false;
  }
  std::size_t count =
      static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
  std::string encoding = data.attribute("encoding").as_string();
  std::string compression = data.attribute("compression").as_string();
  std::string error;
  bool ok = true;
  if (encoding == "csv") {
    ok = LayerData::decodeCsv(data.text().as_string(), count, layer.gids, error);
  } else if (encoding == "base64") {
    ok = LayerData::decodeBase64(data.text().as_string(), compression, count, layer.gids, error);
  } else if (encoding.empty()) {
    // Without an encoding each tile is an element of its own; one that has no gid reads as 0, the
    // empty tile.
    layer.gids.clear();
    for (pugi::xml_node tile : data.children("tile")) {
      layer.gids.push_back(static_cast<std::uint32_t>(tile.attribute("gid").as_ullong()));
    }
    // The two decoders are handed the expected count, while this form has to be compared here: a
    // 4x3 layer needs 12 elements.
    if (layer.gids.size() != count) {
      ok = false;
      error = "the layer data holds " + std::to_string(layer.gids.size()) +
              " tiles, but the layer has " + std::to_string(count);
    }
  } else {
    ok = false;
    error = "unknown layer encoding \"" + encoding + "\"";
  }
  if (!ok) xml.error(data, where + error);
  return ok;
}

// The attributes the node sets, over what `object` holds (a template's object, or nothing).
// `lines` is false for a template, whose lines are not the map's.
void readObjectFields(const XmlFile& xml, const pugi::xml_node& node, TiledObject& object,
                      bool lines) {
  // An absent attribute must leave its field alone; reading it regardless would put a default over
  // the template's value.
  if (node.attribute("id")) object.id = node.attribute("id").as_int();
  if (node.attribute("name")) object.name = node.attribute("name").as_string();
  if (node.attribute("type") || node.attribute("class")) {
    object.className = node.attribute("type").as_string();
    if (object.className.empty()) object.className = node.attribute("class").as_string();
  }
  if (node.attribute("x")) object.x = node.attribute("x").as_double();
  if (node.attribute("y")) object.y = node.attribute("y").as_double();
  if (node.attribute("width")) object.width = node.attribute("width").as_double();
  if (node.attribute("height")) object.height = node.attribute("height").as_double();
  // Read as an unsigned 64-bit number because flip bits fill the top of a gid: 2147483649, tile 1
  // with the highest bit set, does not fit an int.
  if (node.attribute("gid"))
    object.gid = static_cast<std::uint32_t>(node.attribute("gid").as_ullong());
  TiledProperties properties;
  readProperties(xml, node, properties);
  // These lines count within the template's file and would point to the wrong place in the map, so
  // they become 0, not known.
  if (!lines) {
    for (TiledProperty& p : properties) p.line = 0;
  }
  // The properties were read into a list of their own so that one of the same name replaces the
  // template's instead of standing beside it.
  mergeProperties(object.properties, properties);
}

void readObjects(const XmlFile& xml, const pugi::xml_node& group, TiledMap& map) {
  std::string layerName = group.attribute("name").as_string();
  for (pugi::xml_node node : group.children("object")) {
    TiledObject object;
    if (node.attribute("template")) {
      // Done before the object's own attributes are read, so that those win. The line of the
      // referring object goes along, as the reference stands in the map.
      object.hasTemplate = !TiledFiles::readTemplate(
          xml.path, node.attribute("template").as_string(), object, *xml.report, xml.lineOf(node));
    }
    readObjectFields(xml, node, object, true);
    object.layerName = layerName;
    // Set here because readObjectFields also serves templates and leaves the object's line alone.
    object.line = xml.lineOf(node);
    map.objects.push_back(object);
  }
}

// Visits the children in file order, so tile layers and objects keep that order even when groups
// are flattened. Elements of other kinds, such as properties and tilesets, are passed over.
bool readLayers(const XmlFile& xml, const pugi::xml_node& parent, TiledMap& map, int depth) {
  bool ok = true;
  for (pugi::xml_node node : parent.children()) {
    std::string kind = node.name();
    if (kind == "layer") {
      TiledTileLayer layer;
      if (readLayer(xml, map, node, layer)) {
        map.tileLayers.push_back(std::move(layer));
      } else {
        ok = false;
      }
    } else if (kind == "objectgroup") {
      readObjects(xml, node, map);
    } else if (kind == "group") {
      if (depth >= TiledFiles::kMaxGroupDepth) {
        xml.error(node, "group layer \"" + std::string(node.attribute("name").as_string()) +
                            "\" is nested " + "deeper than " +
                            std::to_string(TiledFiles::kMaxGroupDepth) + " groups");
        // Gives up the rest of this level; the levels above go on with their next element and
        // still return false.
        return false;
      }
      // The recursive call comes first in the condition, so the group is read even after an
      // earlier failure.
      ok = readLayers(xml, node, map, depth + 1) && ok;
    } else if (kind == "imagelayer") {
      xml.warning(node, "image layer \"" + std::string(node.attribute("name").as_string()) +
                            "\" ignored: the game's maps have no image layers");
    }
  }
  return ok;
}

}  // namespace

bool TmxReader::readTileset(const std::string& path, TiledTileset& tileset, Diagnostics& report) {
  XmlFile xml;
  if (!loadXml(xml, path, report)) return false;
  // Made after loadXml, which fills the text, and set before a helper asks for a line.
  TextLines lines(xml.text);
  xml.lines = &lines;
  pugi::xml_node node = xml.document.child("tileset");
  if (!node) {
    report.error(path, 1, "not a Tiled tileset: no <tileset> element");
    return false;
  }
  readTilesetBody(xml, node, tileset);
  return true;
}

bool TmxReader::readTemplate(const std::string& path, TiledObject& object, Diagnostics& report) {
  XmlFile xml;
  if (!loadXml(xml, path, report)) return false;
  TextLines lines(xml.text);
  xml.lines = &lines;
  // Asking a missing <template> for its child gives another null node, so the one test below
  // covers both elements.
  pugi::xml_node node = xml.document.child("template").child("object");
  if (!node) {
    report.error(path, 0, "not an object template: it holds no <object>");
    return false;
  }
  readObjectFields(xml, node, object, false);
  return true;
}

bool TmxReader::readMap(const std::string& path, TiledMap& map, Diagnostics& report) {
  XmlFile xml;
  if (!loadXml(xml, path, report)) return false;
  TextLines lines(xml.text);
  xml.lines = &lines;
  pugi::xml_node root = xml.document.child("map");
  if (!root) {
    report.error(path, 1, "not a Tiled map: no <map> element");
    return false;
  }
  map.file = path;
  map.orientation = root.attribute("orientation").as_string("orthogonal");
  map.width = root.attribute("width").as_int();
  map.height = root.attribute("height").as_int();
  map.tileWidth = root.attribute("tilewidth").as_int();
  map.tileHeight = root.attribute("tileheight").as_int();
  map.infinite = root.attribute("infinite").as_int() != 0;
  // Stops before any layer is read, as an infinite map stores its layers in chunks and each of
  // them would bring an error of its own.
  if (map.infinite) {
    xml.error(root,
              "the map is infinite; the game's maps are 256x256 at most "
              "(Map > Map Properties > Infinite off)");
    return false;
  }
  readProperties(xml, root, map.properties);
  bool ok = true;
  for (pugi::xml_node node : root.children("tileset")) {
    TiledTileset tileset;
    // Without the attribute the tileset starts at 1, since gid 0 stands for no tile.
    tileset.firstGid = static_cast<std::uint32_t>(node.attribute("firstgid").as_ullong(1));
    if (node.attribute("source")) {
      if (!TiledFiles::readExternalTileset(path, node.attribute("source").as_string(), tileset,
                                           report, xml.lineOf(node))) {
        // The tileset is left out and the map will be refused, but later tilesets and the layers
        // are still read for their own problems.
        ok = false;
        continue;
      }
    } else {
      readTilesetBody(xml, node, tileset);
    }
    map.tilesets.push_back(std::move(tileset));
  }
  return readLayers(xml, root, map, 0) && ok;
}
