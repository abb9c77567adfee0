#pragma once

#include <cstdint>
#include <string_view>

#include "world/map_file.h"

class Game;

// Direction codes; persons also take the poses Laughing and SayingNo.
enum Facing : std::uint8_t {
  FacingUp = 0,
  FacingDown = 2,
  FacingLeft = 4,
  FacingRight = 6,
  FacingLaughing = 8,
  FacingSayingNo = 10
};

// The map in memory: the four tile layers, who stands where, the event texts and the view.
// Every per-cell array is stored column by column, cell (x, y) at x * 256 + y.
class WorldMap {
 public:
  // The view's top-left cell stays within these so that all 22x17 composed cells lie on
  // the map.
  static constexpr int kMaxViewX = 234;
  static constexpr int kMaxViewY = 239;
  static constexpr std::uint8_t kPartyMark = 254;

  explicit WorldMap(Game& game);

  // Reads the map file at the game path (".\maps\town.map") and runs its start script.
  // A missing file ends the program with status 1.
  void loadMap(std::string_view path);

  static constexpr int cellIndex(int x, int y) { return x * 256 + y; }
  static constexpr bool onMap(int x, int y) {
    return static_cast<unsigned>(x) < 256 && static_cast<unsigned>(y) < 256;
  }

  struct ViewPosition {
    std::int32_t x, y;
  };
  ViewPosition viewPosition() const { return {viewX, viewY}; }

  // Cell readers; a cell off the map reads as empty (0) and is never written.
  std::int16_t backgroundAt(int x, int y) const { return layerAt(backgroundLayer, x, y); }
  std::int16_t animatedAt(int x, int y) const { return layerAt(animatedLayer, x, y); }
  std::int16_t objectAt(int x, int y) const { return layerAt(objectLayer, x, y); }
  std::int16_t foregroundAt(int x, int y) const { return layerAt(foregroundLayer, x, y); }
  std::uint8_t occupantAt(int x, int y) const {
    return onMap(x, y) ? occupancyLayer[cellIndex(x, y)] : 0;
  }
  void setOccupant(int x, int y, std::uint8_t value) {
    if (onMap(x, y)) occupancyLayer[cellIndex(x, y)] = value;
  }
  void setAutoScripts(std::uint8_t on) { autoScriptsEnabled = on; }

  // Where each field of a map file goes in the game's objects (the content tool draws
  // maps with the game's own code and fills them the same way).
  mapfile::FieldTargets fieldTargets();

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

  // The map loaded last: its game path (for messages to the game maker) and the file
  // name of its start script ("harbor.bqs").
  char mapPath[300] = {};
  char startScriptName[16] = {};

 private:
  static std::int16_t layerAt(const std::int16_t (&layer)[mapfile::kCells], int x, int y) {
    return onMap(x, y) ? layer[cellIndex(x, y)] : 0;
  }

  Game& game_;
};
