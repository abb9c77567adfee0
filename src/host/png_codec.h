#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGBA pixels, row by row.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Writes 8-bit RGB pixels (width * height * 3 bytes) as a PNG file.
bool writePngRgb(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb);

// 8-bit RGB pixels (width * height * 3 bytes) as the bytes of a PNG file.
bool encodePngRgb(int width, int height, const std::vector<std::uint8_t>& rgb,
                  std::vector<std::uint8_t>& png);

// Writes 8-bit RGBA pixels (width * height * 4 bytes) as a PNG file.
bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

// A picture wider or taller than this is refused before its pixels are decoded (far above
// any picture of a game), so that no decode needs more than 64 MB.
constexpr int kMaxPngSide = 4096;

// Reads any PNG into 8-bit RGBA: 16-bit samples are cut to 8 bits as samples (no gamma or
// colour-space chunk changes them). On failure returns false and says why in `error`.
bool readPng(const std::string& path, PngImage& image, std::string& error);

// The picture's size from its header alone, nothing decoded.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error);
