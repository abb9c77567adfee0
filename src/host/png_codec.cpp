#include "host/png_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              int channels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(channels)) {
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * channels,
                                   nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

bool writePngRgb(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb) {
  return writePng(path, width, height, rgb, 3);
}

bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  return writePng(path, width, height, rgba, 4);
}

bool readPng(const std::string& path, PngImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message[0] != '\0' ? image.message : "not a PNG file";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  return true;
}
