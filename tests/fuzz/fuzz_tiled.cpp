// Any bytes as a Tiled map, in JSON and in XML, through the content tool's map builder.
#include <memory>

#include "fuzz_support.h"
#include "map_builder.h"
#include "tiled_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The external tilesets the seed maps name lie beside them.
  static const bool copied = [] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(BRIGHTQUILL_FIXTURES "/quill/maps", ec)) {
      auto ext = entry.path().extension();
      if (ext == ".tsx" || ext == ".tsj") {
        std::filesystem::copy_file(entry.path(), fuzzGameFolder() / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
      }
    }
    return true;
  }();
  (void)copied;
  for (const char* name : {"fuzz.tmj", "fuzz.tmx"}) {
    writeFuzzFile(name, data, size);
    TiledMap tiled;
    Diagnostics report;
    std::string path = (fuzzGameFolder() / name).string();
    if (!TiledFiles::readMap(path, tiled, report)) continue;
    auto map = std::make_unique<mapfile::MapData>();
    MapBuilder(tiled, report).build(*map, "fuzz");
  }
  return 0;
}
