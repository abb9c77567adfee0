/*
 * Provides the tileset pictures beside an exported map, one sheet at a time: a picture of the
 * right size is kept, one of another size is an error, and a missing one is made from the game's
 * raw file or, failing that, drawn as a placeholder. Both sources give RGBA bytes of the size
 * findKnownImage tells, with an empty vector meaning that the game had nothing usable. A failed
 * sheet does not stop the others.
 */
#include "tile_sheets.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/ascii_case.h"
#include "base/color16.h"
#include "display/raw_image.h"
#include "host/headless/headless_host.h"
#include "host/path_text.h"
#include "host/png_codec.h"
#include "known_images.h"

namespace {

struct Sheet {
  const char* raw;
  const char* png;
  std::uint8_t shade[3];  // the placeholder's colour, one per layer
};

// Each raw name must be one that findKnownImage knows, since write() uses its answer unchecked.
constexpr Sheet kSheets[] = {{"tiles.raw", "tiles.png", {70, 110, 70}},
                             {"atiles.raw", "atiles.png", {60, 90, 140}},
                             {"otiles.raw", "otiles.png", {140, 100, 60}},
                             {"ftiles.raw", "ftiles.png", {120, 70, 130}}};

constexpr int kTile = 16;

// Digits three pixels wide and five high, a row of bits each (the high bit on the left).
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Each tile a square of the layer's shade with a dark edge, its number written in it.
std::vector<std::uint8_t> placeholder(const Sheet& sheet, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4);
  // Sets one opaque pixel; x and y must lie inside the picture.
  auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                            4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
  };
  const int columns = width / kTile;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Only the top row and the left column of a tile are dark; the next tile's edge closes the
      // other two sides. The edge has half the shade, so 110 becomes 55.
      const bool edge = x % kTile == 0 || y % kTile == 0;
      const int k = edge ? 2 : 1;
      put(x, y, static_cast<std::uint8_t>(sheet.shade[0] / k),
          static_cast<std::uint8_t>(sheet.shade[1] / k),
          static_cast<std::uint8_t>(sheet.shade[2] / k));
    }
  }
  // Tiles are numbered from 0, row by row, which is how Tiled counts the ids within a tileset.
  for (int tile = 0; tile < columns * (height / kTile); ++tile) {
    const std::string number = std::to_string(tile);
    // A digit takes three pixels and a gap of one, with no gap after the last: four digits are 15
    // wide and start at pixel 1, just clear of the dark edge, while one digit starts at pixel 7. A
    // fifth digit would not fit in the tile.
    const int textWidth = static_cast<int>(number.size()) * 4 - 1;
    const int left = (tile % columns) * kTile + (kTile - textWidth + 1) / 2;
    const int top = (tile / columns) * kTile + 6;
    for (std::size_t d = 0; d < number.size(); ++d) {
      const auto& glyph = kDigits[number[d] - '0'];
      for (int row = 0; row < 5; ++row) {
        for (int bit = 0; bit < 3; ++bit) {
          // 4 >> bit tests the left pixel first: a row of 6 lights the left and the middle one.
          if (glyph[row] & (4 >> bit))
            put(left + static_cast<int>(d) * 4 + bit, top + row, 255, 255, 255);
        }
      }
    }
  }
  return rgba;
}

// The game's own tile set as a picture; empty when the game folder has no such file of
// the right size.
std::vector<std::uint8_t> fromGame(const std::optional<std::filesystem::path>& root,
                                   const KnownImage& image) {
  if (!root) return {};
  HostOptions options;
  options.gameRoot = *root;
  HeadlessHost host(options);
  auto path = host.resolve(std::string(".\\data\\") + image.name);
  std::error_code ec;
  const std::size_t pixels =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // The file must hold exactly three bytes a pixel, so a 320x240 sheet is 230400 bytes. A size
  // that cannot be read comes back as the largest value and fails the same test.
  if (!path || !std::filesystem::is_regular_file(*path, ec) ||
      std::filesystem::file_size(*path, ec) != pixels * 3) {
    return {};
  }
  std::ifstream in(*path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::vector<Color16> colours(pixels);
  decodeRawImage(bytes.data(), bytes.size(), colours.data(), pixels);
  std::vector<std::uint8_t> rgba(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    const Rgb8 c = widenedRgb8(colours[i]);
    rgba[i * 4] = c.red;
    rgba[i * 4 + 1] = c.green;
    rgba[i * 4 + 2] = c.blue;
    // The test for zero is made on the decoded colour, before widening, and counts only for images
    // marked as having a transparent zero.
    rgba[i * 4 + 3] = image.zeroIsTransparent && colours[i] == 0 ? 0 : 255;
  }
  return rgba;
}

// The game folder a map file lies in: the folder above its "maps" folder, when that holds
// a "data" folder.
std::optional<std::filesystem::path> gameFolderOf(const std::string& mapPath) {
  // Made absolute first, so that a bare file name also has a parent folder to look at.
  const std::filesystem::path maps =
      std::filesystem::absolute(pathFromUtf8(mapPath)).lexically_normal().parent_path();
  if (!equalsNoCase(maps.filename().string(), "maps")) return std::nullopt;
  std::error_code ec;
  // The folder is listed, not asked for by name, so that DATA or Data is found on a file system
  // that tells case apart. A folder that cannot be listed gives no entries, and so no game folder.
  for (const auto& entry : std::filesystem::directory_iterator(maps.parent_path(), ec)) {
    if (equalsNoCase(entry.path().filename().string(), "data") && entry.is_directory(ec))
      return maps.parent_path();
  }
  return std::nullopt;
}

}  // namespace

bool TileSheets::write(const std::string& mapPath, const std::filesystem::path& folder,
                       Diagnostics& report) {
  const std::optional<std::filesystem::path> game = gameFolderOf(mapPath);
  bool ok = true;
  for (const Sheet& sheet : kSheets) {
    const KnownImage image = *findKnownImage(sheet.raw);
    const std::string target = utf8Of(folder / sheet.png);
    std::error_code ec;
    if (std::filesystem::exists(pathFromUtf8(target), ec)) {
      int width = 0, height = 0;
      std::string why;
      // Only the size is compared, so a sheet the user has redrawn is kept.
      if (readPngSize(target, width, height, why) && width == image.width && height == image.height)
        continue;
      report.error(target, 0,
                   "is in the way: the export's tileset picture must be " +
                       std::to_string(image.width) + "x" + std::to_string(image.height) +
                       "; move it, or give --images FOLDER/ to point the tilesets elsewhere");
      ok = false;
      continue;
    }
    std::vector<std::uint8_t> rgba = fromGame(game, image);
    if (rgba.empty()) {
      rgba = placeholder(sheet, image.width, image.height);
      // Without a game folder placeholders are what is expected, so the note is given only when
      // there was a folder to look in.
      if (game) {
        report.note(target, 0,
                    std::string("the game folder has no ") + image.name + " of " +
                        std::to_string(image.width) + "x" + std::to_string(image.height) +
                        "; a numbered placeholder stands in");
      }
    }
    if (!writePngRgba(target, image.width, image.height, rgba)) {
      report.error(target, 0, "cannot write the tileset picture");
      ok = false;
    }
  }
  return ok;
}
