// The content tool's map editor readers and the map build over any bytes, in both forms,
// with the map's external tilesets.
#include "diagnostics.h"
#include "fuzz_support.h"
#include "map_builder.h"
#include "map_file_io.h"
#include "tiled_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses the form; the rest is the file.
  if (size == 0) return 0;
  const char* name = (data[0] & 1) ? "maps/fuzz.tmx" : "maps/fuzz.tmj";
  writeFuzzFile(name, data + 1, size - 1);
  // The same bytes are the tileset files fuzz.tsx and fuzz.tsj, for a map that names them.
  writeFuzzFile("maps/fuzz.tsx", data + 1, size - 1);
  writeFuzzFile("maps/fuzz.tsj", data + 1, size - 1);
  Diagnostics report;
  TiledMap tiled;
  if (!TiledFiles::readMap((fuzzGameFolder() / name).string(), tiled, report)) return 0;
  static auto map = MapFileIo::blank();
  *map = mapfile::MapData{};
  MapBuilder(tiled, report).build(*map, "fuzz.map");
  return 0;
}
