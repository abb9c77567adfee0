#include "tiled_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ascii_case.h"
#include "tmj_reader.h"
#include "tmx_reader.h"

bool TiledFiles::readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool TiledFiles::readMap(const std::string& path, TiledMap& map, Diagnostics& report) {
  if (endsWithNoCase(path, ".tmx") || endsWithNoCase(path, ".xml")) {
    return TmxReader::readMap(path, map, report);
  }
  return TmjReader::readMap(path, map, report);
}

bool TiledFiles::readExternalTileset(const std::string& mapPath, const std::string& source,
                                     TiledTileset& tileset, Diagnostics& report, int line) {
  std::filesystem::path full = std::filesystem::path(mapPath).parent_path() / source;
  std::string file = full.lexically_normal().string();
  if (!std::filesystem::exists(full)) {
    report.error(mapPath, line, "the tileset file " + source + " does not exist");
    return false;
  }
  if (endsWithNoCase(source, ".tsx") || endsWithNoCase(source, ".xml")) {
    return TmxReader::readTileset(file, tileset, report);
  }
  return TmjReader::readTileset(file, tileset, report);
}
