#pragma once

#include <cstdint>
#include <string_view>

#include "world/map_file.h"

class Game;

// Direction codes; persons also take the poses Laughing and SayingNo.
enum Facing : std::uint8_t { FacingUp = 0, FacingDown = 2, FacingLeft = 4, FacingRight = 6,
                             FacingLaughing = 8, FacingSayingNo = 10 };

// The map in memory: the four tile layers, who stands where, the event texts and the view.
// Every per-cell array is stored column by column, cell (x, y) at x * 256 + y.
class WorldMap {
 public:
  explicit WorldMap(Game& game);

  // Reads the map file at the game path (".\maps\town.map") and runs its start script.
  void loadMap(std::string_view path);

  static constexpr int cellIndex(int x, int y) { return x * 256 + y; }

  std::int16_t stepOffsetX = 0;
  std::int16_t stepOffsetY = 0;
  std::int16_t backgroundLayer[mapfile::kCells] = {};
  std::int16_t animatedLayer[mapfile::kCells] = {};
  std::int16_t objectLayer[mapfile::kCells] = {};
  std::int16_t foregroundLayer[mapfile::kCells] = {};
  std::uint8_t occupancyLayer[mapfile::kCells] = {};
  char cellEvents[mapfile::kCells][mapfile::kEventTextBytes] = {};
  char headerTextA[50] = {};
  char headerTextB[40] = {};
  std::int32_t viewX = 5;
  std::int32_t viewY = 7;
  std::uint8_t autoScriptsEnabled = 1;
  std::uint8_t presentAfterDraw = 1;

 private:
  Game& game_;
};
