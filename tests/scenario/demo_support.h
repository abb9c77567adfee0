#pragma once

// What the demo's scenario tests share: the walkthrough with captures put in at chosen
// moments, and reading the captured pictures.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "scenario_support.h"

// A picture to take: its file name (without .png) and its game-clock time.
struct DemoMoment {
  const char* name;
  std::int64_t time;
};

// The demo's walkthrough (or another replay of content/) with a capture of each moment
// into `work`, in time order among its lines (the moments must be in time order too).
inline std::string walkthroughWithCaptures(const std::filesystem::path& work,
                                           const std::vector<DemoMoment>& moments,
                                           const char* replay = "walkthrough.replay") {
  std::istringstream in(readWholeFile(std::string(BRIGHTQUILL_SOURCE "/content/") + replay));
  std::string out, line;
  std::size_t next = 0;
  while (std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[start] != '#' && line[start] != '+') {
      std::int64_t time = std::atoll(line.c_str() + start);
      while (next < moments.size() && moments[next].time <= time) {
        out += std::to_string(moments[next].time) + " capture " +
               (work / (std::string(moments[next].name) + ".png")).string() + "\n";
        ++next;
      }
    }
    out += line + "\n";
  }
  return out;
}

inline PngImage loadPng(const std::filesystem::path& file) {
  PngImage image;
  std::string error;
  EXPECT_TRUE(readPng(file.string(), image, error)) << file << ": " << error;
  return image;
}

inline std::uint32_t rgbAt(const PngImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
}

// An RGBA pixel of a source picture as the screen shows it (reduced to 5-6-5).
inline std::uint32_t shownRgb(const std::uint8_t* rgba) {
  return static_cast<std::uint32_t>((rgba[0] & 0xF8) << 16 | (rgba[1] & 0xFC) << 8 |
                                    (rgba[2] & 0xF8));
}
