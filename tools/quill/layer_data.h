#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The tile data of a Tiled layer in its written forms: CSV, or base64 of little-endian
// 32-bit ids, uncompressed or compressed with zlib, gzip or zstd.
class LayerData {
 public:
  // Each returns false with the reason in `error` when the text does not give exactly
  // `count` ids.
  static bool decodeCsv(std::string_view text, std::size_t count, std::vector<std::uint32_t>& gids,
                        std::string& error);
  static bool decodeBase64(std::string_view text, std::string_view compression, std::size_t count,
                           std::vector<std::uint32_t>& gids, std::string& error);

  // For writing maps: base64 of the zlib-compressed ids.
  static std::string encodeBase64Zlib(const std::vector<std::uint32_t>& gids);

  static bool base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
  static std::string base64Encode(const std::vector<std::uint8_t>& bytes);
};
