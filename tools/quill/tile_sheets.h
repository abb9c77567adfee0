#pragma once

#include <filesystem>
#include <string>

#include "diagnostics.h"

// The four tile-set pictures a map's export points at (tiles.png, atiles.png, otiles.png,
// ftiles.png). The map editor counts a tileset's tiles from its picture and renumbers the
// tilesets by that count, so without them an export would not survive a save.
class TileSheets {
 public:
  // Writes the sheets into `folder`: the game folder's own tile sets when the map file lies
  // in a game's maps folder beside its data folder, numbered placeholder sheets otherwise.
  // A file already there is kept when it is a picture of the sheet's size; otherwise it is
  // left alone and reported as an error.
  static bool write(const std::string& mapPath, const std::filesystem::path& folder,
                    Diagnostics& report);
};
