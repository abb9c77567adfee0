#pragma once

#include <string>

// The Tiled files of a new game: its one map, the four tilesets the map takes its tiles
// from (with the tiles that block walking marked), and the project file whose custom
// types make the editor offer the properties the map builder reads.
class TemplateMap {
 public:
  static constexpr int kOffset = 100;  // the map lies at cells (100, 100) of the game's 256x256
  static constexpr int kWidth = 30;
  static constexpr int kHeight = 20;
  // Game cells of what the new game's scripts refer to.
  static constexpr int kStartX = 110, kStartY = 110;
  static constexpr int kSignX = 106, kSignY = 106;
  static constexpr int kChestX = 118, kChestY = 112;

  static std::string map(const std::string& scriptName);
  // "background", "animated", "object" or "foreground".
  static std::string tileset(const std::string& layer);
  static std::string project();
};
