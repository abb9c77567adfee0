#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/color16.h"

class Host;

// The RawImage format: 8-bit red, green, blue triples, no header. One codec for the game
// and the content tool.

// Decodes `pixelCount` pixels from the bytes; bytes past the end count as 255.
void decodeRawImage(const std::uint8_t* bytes, std::size_t byteCount, Color16* destination,
                    std::size_t pixelCount);
// Encodes pixels: each component shifted back up, the dropped low bits written as zero.
std::vector<std::uint8_t> encodeRawImage(const Color16* pixels, std::size_t pixelCount);

// Fills `pixelCount` pixels of `destination` from the game file at `gamePath`. A file that
// cannot be opened leaves the destination as white as a short file would, and says so
// once on standard error so that a game maker sees what is missing; play goes on.
void loadRawImage(Host& host, std::string_view gamePath, Color16* destination,
                  std::size_t pixelCount);
