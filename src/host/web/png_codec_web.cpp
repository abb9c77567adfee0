// The browser build has no libpng: pictures are read and written as game image files
// (.raw) there, and PNG files are refused with a message that says so.
#include "host/png_codec.h"

namespace {

constexpr char kNoPng[] = "PNG files are not available in the browser; use .raw";

}  // namespace

bool encodePngRgb(int, int, const std::vector<std::uint8_t>&, std::vector<std::uint8_t>& png) {
  png.clear();
  return false;
}

bool writePngRgb(const std::string&, int, int, const std::vector<std::uint8_t>&) { return false; }

bool writePngRgba(const std::string&, int, int, const std::vector<std::uint8_t>&) { return false; }

bool readPng(const std::string&, PngImage&, std::string& error) {
  error = kNoPng;
  return false;
}
