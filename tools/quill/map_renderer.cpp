/*
 * Turns a map file into an RGB picture by letting a headless Game compose its map view piece by
 * piece. The map's bytes are read before the Game is built, so an unreadable map fails early. Then
 * the pictures are loaded, the fields decoded into the Game's world and repaired, and what the
 * host collected meanwhile is sifted into warnings. Last, the view is moved over the wanted cells
 * in steps of its own size, and each composed canvas is copied out before the next one is drawn.
 */
#include "map_renderer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/color16.h"
#include "base/screen_geometry.h"
#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "map_file_io.h"
#include "world/map_checks.h"

namespace {

constexpr int kBlockColumns = screen::kViewColumns;  // the composed view, cells
constexpr int kBlockRows = screen::kViewRows;
using screen::kCanvasWidth;

// Building a Game reads every picture of the folder; only the tile sets and the person
// sprites matter to a map's picture, so only what is said about them is passed on.
class CollectingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  // Text may arrive in pieces, so it is only joined here and split into lines once loading is
  // over.
  void writeErr(std::string_view text) override { said += text; }
  std::string said;
};

constexpr const char* kDrawingImages[] = {"tiles.raw", "otiles.raw", "ftiles.raw", "atiles.raw",
                                          "gfx.raw"};

}  // namespace

bool MapRenderer::render(const std::string& mapPath, const std::string& gameDir, const Cells& cells,
                         std::vector<std::uint8_t>& rgb, Diagnostics& report) {
  std::vector<std::uint8_t> bytes;
  if (!MapFileIo::readBytes(mapPath, bytes, report)) return false;

  HostOptions options;
  options.gameRoot = gameDir;
  CollectingHost host(options);
  GameOptions gameOptions;
  gameOptions.seed = 1;
  // The host is declared before the Game and so outlives it.
  auto game = std::make_unique<Game>(host, gameOptions);
  game->allocateBuffers();
  game->loadMapPictures();

  WorldMap& world = game->worldMap;
  mapfile::decodeFields(bytes.data(), bytes.size(), world.fieldTargets());
  std::string faults = repairLoadedMap(*game, mapPath);
  if (!faults.empty())
    report.warning(mapPath, 0, "the game repairs this map as it loads it: " + faults);
  std::size_t start = 0;
  while (start < host.said.size()) {
    std::size_t end = host.said.find('\n', start);
    if (end == std::string::npos) end = host.said.size();
    std::string line = host.said.substr(start, end - start);
    start = end + 1;
    // Other messages pass as they are; a missing image counts only if the line ends in one of the
    // names above. The name must fill the line or follow a backslash, so that a longer name such
    // as xtiles.raw is not taken for tiles.raw.
    bool matters = line.rfind("Image file missing", 0) != 0;
    for (const char* image : kDrawingImages) {
      matters |=
          line.size() >= std::strlen(image) &&
          line.compare(line.size() - std::strlen(image), std::string::npos, image) == 0 &&
          (line.size() == std::strlen(image) || line[line.size() - std::strlen(image) - 1] == '\\');
    }
    if (matters && !line.empty()) report.warning(gameDir, 0, line);
  }
  world.setAutoScripts(0);
  world.presentAfterDraw = 0;

  const int width = cells.width * 16;
  rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(cells.height) * 16 * 3, 0);
  MapGlobals& globals = game->mapGlobals;
  for (int by = cells.y; by < cells.y + cells.height; by += kBlockRows) {
    for (int bx = cells.x; bx < cells.x + cells.width; bx += kBlockColumns) {
      // Near the right and bottom edges the view stops at its furthest position, so it can start
      // before the block. If it starts 3 columns early, the block's first cell lies 48 pixels into
      // the canvas, which the subtraction of viewX below accounts for.
      world.viewX = std::min(bx, WorldMap::kMaxViewX);
      world.viewY = std::min(by, WorldMap::kMaxViewY);
      // Every block sees the backdrop at rest, so the blocks join without a seam.
      globals.backdropOffsetX = 0;
      globals.backdropOffsetY = 0;
      game->mapView.composeView();
      const Color16* canvas = game->pixels.mapCanvas;
      for (int cy = by; cy < std::min(by + kBlockRows, cells.y + cells.height); ++cy) {
        for (int cx = bx; cx < std::min(bx + kBlockColumns, cells.x + cells.width); ++cx) {
          for (int py = 0; py < 16; ++py) {
            const Color16* from =
                canvas + ((cy - world.viewY) * 16 + py) * kCanvasWidth + (cx - world.viewX) * 16;
            // Canvas rows are kCanvasWidth pixels apart, picture rows `width`. For the whole map
            // `width` is 4096, so pixel row 5 of the cell two right and one down from the first
            // starts at (21 * 4096 + 32) * 3 = 258144.
            std::uint8_t* to =
                &rgb[((static_cast<std::size_t>(cy - cells.y) * 16 + static_cast<std::size_t>(py)) *
                          static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(cx - cells.x) * 16) *
                     3];
            for (int px = 0; px < 16; ++px, to += 3) {
              const Rgb8 colour = widenedRgb8(from[px]);
              to[0] = colour.red;
              to[1] = colour.green;
              to[2] = colour.blue;
            }
          }
        }
      }
    }
  }
  return true;
}
