#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The checksum and the packing of the player's own files, through zlib.
std::uint32_t checksum32(std::span<const std::uint8_t> bytes, std::uint32_t start = 0);

// Packs the bytes; false only if zlib cannot.
bool packBytes(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& packed);

// Unpacks into exactly `size` bytes; false if the packed bytes are damaged or unpack to
// any other size (so a crafted input never makes more than `size` bytes).
bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t size,
                 std::vector<std::uint8_t>& bytes);
