#include "map_file_io.h"

#include <fstream>
#include <iterator>
#include <vector>

bool MapFileIo::load(const std::string& path, mapfile::MapData& map, Diagnostics& report) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report.error(path, 0, "cannot read the map file");
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != mapfile::kFileSize) {
    report.warning(path, 0,
                   "the file holds " + std::to_string(bytes.size()) + " bytes; a map file holds " +
                       std::to_string(mapfile::kFileSize) +
                       (bytes.size() < mapfile::kFileSize
                            ? ", so the game keeps the previous map's values in the fields it does not reach"
                            : ", and the game reads no further"));
  }
  mapfile::decodeFields(bytes.data(), bytes.size(), mapfile::fieldTargets(map));
  return true;
}

bool MapFileIo::save(const std::string& path, const mapfile::MapData& map, Diagnostics& report) {
  std::vector<std::uint8_t> bytes = mapfile::encodeMap(map);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    report.error(path, 0, "cannot write the map file");
    return false;
  }
  return true;
}
