/*
 * Stands between a file's name and the XML or JSON reader that understands it. Maps go straight to
 * their reader; tilesets and templates are first found relative to the map's folder, and what is
 * wrong with their names is reported at the map's own line. readText applies the limits on what
 * may be read and gives its reason as text, leaving the report to the caller.
 */
#include "tiled_files.h"

#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"
#include "host/path_text.h"
#include "tmj_reader.h"
#include "tmx_reader.h"

bool TiledFiles::readText(const std::string& path, std::string& text, std::string& why) {
  // A folder, a pipe or a device is never a map: opening a pipe would wait for ever and a
  // device may never end.
  std::error_code ec;
  const std::filesystem::path file = pathFromUtf8(path);
  // status() follows links, so a link to a regular file is accepted.
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    why = "no such file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    why = std::filesystem::is_directory(status) ? "it is a folder, not a file"
                                                : "it is not a regular file";
    return false;
  }
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    // Shifting by 20 turns bytes into megabytes: the cap reads as 64.
    why = "it is larger than " + std::to_string(kMaxFileBytes >> 20) +
          " MB, far more than any map or tileset";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "it cannot be opened";
    return false;
  }
  // Read no more than the cap, even if the file grows while it is read.
  text.assign(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A file that shrank since its size was taken gives fewer bytes; without this the text would end
  // in zeros.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Reading short sets the fail and end bits but not the bad bit, so a shrunken file still counts
  // as read.
  if (in.bad()) {
    why = "it cannot be read";
    return false;
  }
  return true;
}

bool TiledFiles::readMap(const std::string& path, TiledMap& map, Diagnostics& report) {
  if (endsWithNoCase(path, ".tmx") || endsWithNoCase(path, ".xml")) {
    return TmxReader::readMap(path, map, report);
  }
  return TmjReader::readMap(path, map, report);
}

bool TiledFiles::readExternalTileset(const std::string& mapPath, const std::string& source,
                                     TiledTileset& tileset, Diagnostics& report, int line) {
  // An absolute source replaces the map's folder when joined. Normalising folds the dots:
  // maps/../tiles/a.tsx becomes tiles/a.tsx.
  std::filesystem::path full = pathFromUtf8(mapPath).parent_path() / pathFromUtf8(source);
  std::string file = utf8Of(full.lexically_normal());
  std::error_code ec;
  // An empty source would otherwise stand for the map's own folder.
  if (source.empty()) {
    report.error(mapPath, line, "a tileset's source is empty: it names no tileset file");
    return false;
  }
  if (!std::filesystem::exists(full, ec)) {
    report.error(mapPath, line, "the tileset file " + source + " does not exist");
    return false;
  }
  if (!std::filesystem::is_regular_file(full, ec)) {
    report.error(mapPath, line, "the tileset source " + source + " is not a regular file");
    return false;
  }
  // When the size cannot be read, file_size gives the largest value, so the tileset is refused
  // here too.
  if (std::filesystem::file_size(full, ec) > kMaxFileBytes) {
    report.error(mapPath, line,
                 "the tileset file " + source + " is larger than " +
                     std::to_string(kMaxFileBytes >> 20) + " MB, far more than any tileset");
    return false;
  }
  if (endsWithNoCase(source, ".tsx") || endsWithNoCase(source, ".xml")) {
    return TmxReader::readTileset(file, tileset, report);
  }
  return TmjReader::readTileset(file, tileset, report);
}

bool TiledFiles::readTemplate(const std::string& mapPath, const std::string& source,
                              TiledObject& object, Diagnostics& report, int line) {
  if (source.empty()) {
    report.error(mapPath, line, "an object's template is empty: it names no template file");
    return false;
  }
  std::string file =
      (std::filesystem::path(mapPath).parent_path() / source).lexically_normal().string();
  // As with tilesets, the ending of the source decides, in any case of letters; all but .tx and
  // .xml are read as JSON.
  if (endsWithNoCase(source, ".tx") || endsWithNoCase(source, ".xml")) {
    return TmxReader::readTemplate(file, object, report);
  }
  return TmjReader::readTemplate(file, object, report);
}
