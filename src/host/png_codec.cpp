/*
 * Encodes and decodes PNG pictures with libpng. Writing uses its simplified interface: the picture
 * is encoded in memory first and only then put in a file. Reading uses the row interface in a
 * fixed order: open the file and read the header, set the conversions to RGBA, then decode the
 * rows; asking for the size stops after the first step. A PngReader carries the libpng state, the
 * open file and the error text through these steps and releases what it holds when its owner
 * returns.
 */
#include "host/png_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/open_file.h"
#include "host/path_text.h"

namespace {

// The PNG file of 8-bit pixels of `channels` (3 RGB, 4 RGBA) bytes each.
bool encodePng(int width, int height, const std::vector<std::uint8_t>& pixels, int channels,
               std::vector<std::uint8_t>& png) {
  // Emptied first, so a refused picture leaves no old bytes behind. The sides are widened before
  // they are multiplied, so the product is not computed in int; more pixels than needed are
  // accepted.
  png.clear();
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
  // Asked once for the size, then written.
  png_alloc_size_t size = 0;
  // With no buffer libpng only reports the size. The row stride is width * channels, so rows must
  // follow each other without padding: 320 RGB pixels take 960 bytes.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), width * channels,
                                      nullptr) != 0;
  if (ok) {
    png.resize(size);
    ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), width * channels,
                                   nullptr) != 0;
    // The second call sets size to what it really wrote.
    png.resize(ok ? size : 0);
  }
  png_image_free(&image);
  return ok;
}

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& pixels, int channels) {
  std::vector<std::uint8_t> png;
  // Encoding comes before opening, because "wb" empties a file that is already there; a picture
  // that cannot be encoded leaves it alone.
  if (!encodePng(width, height, pixels, channels, png)) return false;
  std::FILE* file = openFile(path, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose stands first so that it runs even after a short write. It can fail itself, when the
  // last buffered bytes do not reach the file.
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  // A partly written file is removed; with ec a failed removal does not throw.
  if (!ok) std::filesystem::remove(pathFromUtf8(path), ec);
  return ok;
}

}  // namespace

bool encodePngRgb(int width, int height, const std::vector<std::uint8_t>& rgb,
                  std::vector<std::uint8_t>& png) {
  return encodePng(width, height, rgb, 3, png);
}

bool writePngRgb(const std::string& path, int width, int height,
                 const std::vector<std::uint8_t>& rgb) {
  return writePng(path, width, height, rgb, 3);
}

bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
  return writePng(path, width, height, rgba, 4);
}

namespace {

// libpng reports failures by a long jump: these steps hold nothing that needs a destructor,
// and each sets its own jump point.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  // Empty until a step records a reason; failure() then falls back to its caller's words.
  char message[128] = "";

  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng does not allow an error handler to return. The text is kept in the reader, cut to fit,
// before the jump to the point last set with png_jmpbuf.
void onPngError(png_structp png, png_const_charp text) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", text);
  png_longjmp(png, 1);
}

// Given to libpng so that it does not print warnings to stderr, as it does by default.
void onPngWarning(png_structp, png_const_charp) {}

bool openPng(PngReader& reader, const char* path) {
  reader.file = openFile(path, "rb");
  if (!reader.file) {
    std::snprintf(reader.message, sizeof reader.message, "cannot open the file");
    return false;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, sizeof signature, reader.file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    std::snprintf(reader.message, sizeof reader.message, "not a PNG file");
    return false;
  }
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngError, onPngWarning);
  if (!reader.png) return false;
  reader.info = png_create_info_struct(reader.png);
  if (!reader.info) return false;
  // Set before the calls below that can fail; an error in one of them comes back here and returns
  // false.
  if (setjmp(png_jmpbuf(reader.png))) return false;
  // Text and profile chunks are bounded too; no picture needs more.
  png_set_chunk_malloc_max(reader.png, 16u << 20);
  png_init_io(reader.png, reader.file);
  // The signature has already been read from the file, so libpng must be told not to look for it
  // again.
  png_set_sig_bytes(reader.png, sizeof signature);
  // Reads up to the pixel data, so the size, the palette and any transparency chunk are known
  // afterwards.
  png_read_info(reader.png, reader.info);
  return true;
}

// Every form becomes 8-bit RGBA. Samples are taken as they stand: 16-bit samples are cut to
// their high byte, and no gamma or colour-space chunk changes them.
bool startDecoding(PngReader& reader) {
  // The jump point set in openPng died when that function returned, so this step needs its own.
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_structp png = reader.png;
  png_infop info = reader.info;
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // Scales the samples to the full range as well: a 1-bit 1 becomes 255.
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // Opaque alpha is added only where neither an alpha channel nor a tRNS chunk supplies one.
  // colorType is still the file's own type, unchanged by the requests above.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // readPng lays out its buffer at four bytes a pixel, so any other row size is refused here
  // before a row is written.
  return png_get_rowbytes(png, info) ==
         static_cast<std::size_t>(png_get_image_width(png, info)) * 4;
}

bool decodeRows(PngReader& reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_read_image(reader.png, rows);
  // Reads on to the end of the PNG, so a file cut off after its last row is refused too.
  png_read_end(reader.png, nullptr);
  return true;
}

std::string failure(const PngReader& reader, const char* fallback) {
  return reader.message[0] != '\0' ? reader.message : fallback;
}

}  // namespace

// kMaxPngSide is not applied here, so this can report a size that readPng refuses.
bool readPngSize(const std::string& path, int& width, int& height, std::string& error) {
  PngReader reader;
  if (!openPng(reader, path.c_str())) {
    error = failure(reader, "not a PNG file");
    return false;
  }
  // libpng refuses sides past a million; both fit an int.
  width = static_cast<int>(png_get_image_width(reader.png, reader.info));
  height = static_cast<int>(png_get_image_height(reader.png, reader.info));
  return true;
}

bool readPng(const std::string& path, PngImage& out, std::string& error) {
  PngReader reader;
  if (!openPng(reader, path.c_str())) {
    error = failure(reader, "not a PNG file");
    return false;
  }
  const png_uint_32 width = png_get_image_width(reader.png, reader.info);
  const png_uint_32 height = png_get_image_height(reader.png, reader.info);
  // Checked before the buffer is made: at the limit it takes 4096 * 4096 * 4 bytes, which is 64
  // MB.
  if (width > kMaxPngSide || height > kMaxPngSide) {
    error = std::to_string(width) + "x" + std::to_string(height) + " pixels is more than the " +
            std::to_string(kMaxPngSide) + "x" + std::to_string(kMaxPngSide) + " a picture may have";
    return false;
  }
  if (!startDecoding(reader)) {
    error = failure(reader, "an unusual PNG form");
    return false;
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // Both vectors live here and not in decodeRows, so a jump there skips no destructor. The
  // pointers lead into the one block: at width 100, row 2 starts at byte 800.
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  if (!decodeRows(reader, rows.data())) {
    error = failure(reader, "the picture data is damaged");
    return false;
  }
  // Reached only after a full decode; on a failure out keeps what it held.
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba = std::move(rgba);
  return true;
}
