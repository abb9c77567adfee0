/*
 * Converts between a map's bytes and its fields through one ordered list of byte spans, which
 * decoding writes through and encoding reads in turn, so both directions share the same layout.
 */
#include "world/map_file.h"

#include <bit>
#include <cstring>

namespace mapfile {

static_assert(std::endian::native == std::endian::little,
              "the map file is read straight into little-endian fields");

// The spans point into `map`, which must outlive them. Order matters: swapping two fields of equal
// size, such as personX and personY (400 bytes each), still compiles.
FieldTargets fieldTargets(MapData& map) {
  return targetsOf(map.headerTextA, map.headerTextB, map.backgroundLayer, map.objectLayer,
                   map.animatedLayer, map.foregroundLayer, map.occupancyLayer, map.cellEvents,
                   map.backgroundBlocks, map.animatedBlocks, map.objectBlocks, map.personX,
                   map.personY, map.personLook, map.personFacing, map.personWanderChance,
                   map.personAnimates, map.mapScriptName, map.personLabels, map.backdropWrapX,
                   map.backdropWrapY, map.backdropStepX, map.backdropStepY, map.backdropEnabled,
                   map.backdropTile);
}

std::size_t decodeFields(const std::uint8_t* bytes, std::size_t size, const FieldTargets& targets) {
  std::size_t at = 0;
  for (int field = 0; field < kFieldCount; ++field) {
    std::span<std::uint8_t> target = targets[static_cast<std::size_t>(field)];
    std::size_t want = kFieldSizes[static_cast<std::size_t>(field)];
    std::size_t have = at < size ? size - at : 0;
    std::size_t n = have < want ? have : want;
    if (n > target.size()) n = target.size();
    if (n > 0) std::memcpy(target.data(), bytes + at, n);
    at += n;
    // A short field ends the loop, since later ones would start at the wrong offset: 60 bytes fill
    // field 0 (50), put 10 into field 1 and return 60.
    if (n < want) break;
  }
  return at;
}

std::vector<std::uint8_t> encodeMap(const MapData& map) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFileSize);
  // The cast is only to build the writable spans; they are just read here.
  FieldTargets targets = fieldTargets(const_cast<MapData&>(map));
  for (const auto& target : targets) bytes.insert(bytes.end(), target.begin(), target.end());
  return bytes;
}

}  // namespace mapfile
