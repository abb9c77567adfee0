#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes_of.h"

// The map file: 25 fixed-size fields, little-endian, no header, 3,939,412 bytes in all.
// This is the one description of the format, shared by the game's loader and the tools.
namespace mapfile {

constexpr std::size_t kCells = 65536;
constexpr std::size_t kEventTextBytes = 51;
constexpr std::size_t kBlockTableBytes = 300;
constexpr std::size_t kPersons = 100;
constexpr std::size_t kFileSize = 3939412;

enum Field : int {
  HeaderTextA,
  HeaderTextB,
  BackgroundLayer,
  ObjectLayer,
  AnimatedLayer,
  ForegroundLayer,
  OccupancyLayer,
  CellEvents,
  BackgroundBlocks,
  AnimatedBlocks,
  ObjectBlocks,
  PersonX,
  PersonY,
  PersonLook,
  PersonFacing,
  PersonWanderChance,
  PersonAnimates,
  MapScriptName,
  PersonLabels,
  BackdropWrapX,
  BackdropWrapY,
  BackdropStepX,
  BackdropStepY,
  BackdropEnabled,
  BackdropTile,
  kFieldCount
};

// The size in bytes of each field, in file order.
constexpr std::array<std::size_t, kFieldCount> kFieldSizes{
    50,  40,  131072, 131072, 131072, 131072, 65536, 3342336, 300, 300, 300, 400, 400,
    100, 100, 100,    100,    50,     5000,   2,     2,       2,   2,   2,   2};

constexpr std::size_t fieldOffset(int field) {
  std::size_t offset = 0;
  for (int i = 0; i < field; ++i) offset += kFieldSizes[static_cast<std::size_t>(i)];
  return offset;
}
static_assert(fieldOffset(kFieldCount) == kFileSize);
static_assert(fieldOffset(CellEvents) == 589914);
static_assert(fieldOffset(MapScriptName) == 3934350);

// Where each field goes: one destination of exactly its size.
using FieldTargets = std::array<std::span<std::uint8_t>, kFieldCount>;

// The targets from the places that hold the fields, named in file order. The build
// refuses a list that misses a field or puts one where another of a different size goes.
template <typename... Places>
FieldTargets targetsOf(Places&... places) {
  static_assert(sizeof...(Places) == kFieldCount, "one place for each field of the file");
  static_assert(std::array<std::size_t, kFieldCount>{sizeof(Places)...} == kFieldSizes,
                "each place as large as the field it holds");
  return {bytesOf(places)...};
}

// A whole map in the file's own layout, for the tools (the game loads into its objects).
struct MapData {
  char headerTextA[50] = {};
  char headerTextB[40] = {};
  std::int16_t backgroundLayer[kCells] = {};  // index x * 256 + y
  std::int16_t objectLayer[kCells] = {};
  std::int16_t animatedLayer[kCells] = {};
  std::int16_t foregroundLayer[kCells] = {};
  std::uint8_t occupancyLayer[kCells] = {};
  char cellEvents[kCells][kEventTextBytes] = {};
  std::uint8_t backgroundBlocks[kBlockTableBytes] = {};
  std::uint8_t animatedBlocks[kBlockTableBytes] = {};
  std::uint8_t objectBlocks[kBlockTableBytes] = {};
  std::int32_t personX[kPersons] = {};
  std::int32_t personY[kPersons] = {};
  std::uint8_t personLook[kPersons] = {};
  std::uint8_t personFacing[kPersons] = {};
  std::uint8_t personWanderChance[kPersons] = {};
  std::uint8_t personAnimates[kPersons] = {};
  char mapScriptName[50] = {};
  char personLabels[kPersons][50] = {};
  std::int16_t backdropWrapX = 0;
  std::int16_t backdropWrapY = 0;
  std::int16_t backdropStepX = 0;
  std::int16_t backdropStepY = 0;
  std::int16_t backdropEnabled = 0;
  std::int16_t backdropTile = 0;
};

FieldTargets fieldTargets(MapData& map);

// Fills the targets from the bytes in file order; a field the bytes do not reach (wholly
// or in part) keeps what its target held. Returns the number of bytes used.
std::size_t decodeFields(const std::uint8_t* bytes, std::size_t size, const FieldTargets& targets);

// The 3,939,412 bytes of a map.
std::vector<std::uint8_t> encodeMap(const MapData& map);

}  // namespace mapfile
