/*
 * Moves whole map files between disk and memory and reports failures against the path as it was
 * given. Loading takes at most one map file's worth of bytes and decodes them into the caller's
 * map; saving encodes the map first and then hands the bytes over to replace the output. A wrong
 * size is only a warning, so a true result does not mean that the file was complete.
 */
#include "map_file_io.h"

#include <filesystem>
#include <fstream>

#include "host/path_text.h"
#include "output_file.h"

bool MapFileIo::readBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                          Diagnostics& report) {
  std::error_code ec;
  const std::filesystem::path file = pathFromUtf8(path);
  if (!std::filesystem::is_regular_file(file, ec)) {
    report.error(path, 0,
                 std::filesystem::exists(file, ec)
                     ? "cannot read the map file: it is not a regular file"
                     : "cannot read the map file: no such file");
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    report.error(path, 0, "cannot read the map file");
    return false;
  }
  // The game reads the fields one after the other and stops at the end of the last one.
  bytes.assign(mapfile::kFileSize, 0);
  // A file shorter than the buffer ends this read with eof and fail set but not bad, so gcount
  // gives the length to keep and only a real read error is refused below.
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    report.error(path, 0, "cannot read the map file");
    return false;
  }
  if (size != mapfile::kFileSize) {
    report.warning(
        path, 0,
        "the file holds " + std::to_string(size) + " bytes; a map file holds " +
            std::to_string(mapfile::kFileSize) +
            (size < mapfile::kFileSize
                 ? ", so the game keeps the previous map's values in the fields it does not reach"
                 : ", and the game reads no further"));
  }
  return true;
}

bool MapFileIo::load(const std::string& path, mapfile::MapData& map, Diagnostics& report) {
  std::vector<std::uint8_t> bytes;
  if (!readBytes(path, bytes, report)) return false;
  // The length passed is what was really read, which is less than a full map for a short file.
  mapfile::decodeFields(bytes.data(), bytes.size(), mapfile::fieldTargets(map));
  return true;
}

bool MapFileIo::save(const std::string& path, const mapfile::MapData& map, Diagnostics& report) {
  std::vector<std::uint8_t> bytes = mapfile::encodeMap(map);
  if (!replaceOutputFile(pathFromUtf8(path), bytes)) {
    report.error(path, 0, "cannot write the map file");
    return false;
  }
  return true;
}
