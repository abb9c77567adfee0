#include "world/map_file.h"

#include <bit>
#include <cstring>

namespace mapfile {

namespace {

template <typename T, std::size_t N>
std::span<std::uint8_t> bytesOf(T (&array)[N]) {
  return {reinterpret_cast<std::uint8_t*>(array), sizeof array};
}
template <typename T>
std::span<std::uint8_t> bytesOfValue(T& value) {
  return {reinterpret_cast<std::uint8_t*>(&value), sizeof value};
}

}  // namespace

static_assert(std::endian::native == std::endian::little,
              "the map file is read straight into little-endian fields");

FieldTargets fieldTargets(MapData& map) {
  return {bytesOf(map.headerTextA),      bytesOf(map.headerTextB),
          bytesOf(map.backgroundLayer),  bytesOf(map.objectLayer),
          bytesOf(map.animatedLayer),    bytesOf(map.foregroundLayer),
          bytesOf(map.occupancyLayer),   bytesOf(map.cellEvents),
          bytesOf(map.backgroundBlocks), bytesOf(map.animatedBlocks),
          bytesOf(map.objectBlocks),     bytesOf(map.personX),
          bytesOf(map.personY),          bytesOf(map.personLook),
          bytesOf(map.personFacing),     bytesOf(map.personWanderChance),
          bytesOf(map.personAnimates),   bytesOf(map.mapScriptName),
          bytesOf(map.personLabels),     bytesOfValue(map.backdropWrapX),
          bytesOfValue(map.backdropWrapY), bytesOfValue(map.backdropStepX),
          bytesOfValue(map.backdropStepY), bytesOfValue(map.backdropEnabled),
          bytesOfValue(map.backdropTile)};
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
    if (n < want) break;
  }
  return at;
}

std::vector<std::uint8_t> encodeMap(const MapData& map) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFileSize);
  FieldTargets targets = fieldTargets(const_cast<MapData&>(map));
  for (const auto& target : targets) bytes.insert(bytes.end(), target.begin(), target.end());
  return bytes;
}

}  // namespace mapfile
