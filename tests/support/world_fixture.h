#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/raw_image.h"
#include "support/test_game.h"
#include "world/map_file.h"

// Tile set images whose pixels say which tile (and, for animated tiles, which column)
// they come from, so that a picture shows what was drawn where.
namespace worldfixture {

// Background tile n: every pixel n + 1.
constexpr Color16 backgroundColour(int n) { return static_cast<Color16>(n + 1); }
// Animated tile n, column c: 2000 + 16 n + c.
constexpr Color16 animatedColour(int n, int column) {
  return static_cast<Color16>(2000 + 16 * n + column);
}
// Object tile n: its diagonal (column == row) 10000 + n, the rest transparent.
constexpr Color16 objectColour(int n) { return static_cast<Color16>(10000 + n); }
// Foreground tile n: its other diagonal (column == 15 - row) 20000 + n.
constexpr Color16 foregroundColour(int n) { return static_cast<Color16>(20000 + n); }

inline std::vector<std::uint8_t> tileImage(int rows,
                                           const std::function<Color16(int, int, int)>& pixel) {
  std::vector<Color16> image(static_cast<std::size_t>(320) * 16 * rows);
  for (int n = 0; n < rows * 20; ++n)
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        image[static_cast<std::size_t>((16 * (n / 20) + r) * 320 + 16 * (n % 20) + c)] =
            pixel(n, c, r);
  return encodeRawImage(image.data(), image.size());
}

inline void writeTileSets(const TempGameFolder& folder) {
  folder.write("data/tiles.raw",
               tileImage(60, [](int n, int, int) { return backgroundColour(n); }));
  folder.write("data/atiles.raw",
               tileImage(15, [](int n, int c, int) { return animatedColour(n, c); }));
  folder.write("data/otiles.raw", tileImage(15, [](int n, int c, int r) {
                 return c == r ? objectColour(n) : Color16{0};
               }));
  folder.write("data/ftiles.raw", tileImage(15, [](int n, int c, int r) {
                 return c == 15 - r ? foregroundColour(n) : Color16{0};
               }));
}

// A headless host that lets a test look at every frame as it is presented.
class RecordingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::function<void()> onRetrace;
  int retraces = 0;

 protected:
  void showScreen(bool retrace) override {
    if (!retrace) return;
    ++retraces;
    if (onRetrace) onRetrace();
  }
};

// A game with a 320x240 screen and the four tile sets loaded from the images above.
struct WorldGame {
  // `maxTimeMs`: the game clock at which the headless host ends the run.
  explicit WorldGame(bool withTiles = true, std::int64_t maxTimeMs = HostOptions{}.maxTimeMs) {
    if (withTiles) writeTileSets(folder);
    HostOptions hostOptions;
    hostOptions.gameRoot = folder.root();
    hostOptions.maxTimeMs = maxTimeMs;
    host = std::make_unique<RecordingHost>(hostOptions);
    GameOptions options;
    options.seed = 1;
    game = std::make_unique<Game>(*host, options);
    game->allocateBuffers();
    game->openScreen(1);
    answerMessages();
    if (withTiles) game->loadTileSets();
  }

  // A player who taps the space bar every 100 ms for the first ten minutes of the game
  // clock, so that a message (such as "Script failed!") does not wait for ever.
  void answerMessages() {
    constexpr int kSpace = 57;
    Replay replay;
    for (std::int64_t t = 100; t < 600000; t += 100) {
      replay.events.push_back({t, ReplayEvent::Kind::Press, kSpace, {}});
      replay.events.push_back({t + 50, ReplayEvent::Kind::Release, kSpace, {}});
    }
    host->queueReplay(replay);
  }

  // The back buffer as it is about to be presented (read inside onRetrace).
  Color16 backPixel(int x, int y) const { return game->pixels.backBuffer[y * 320 + x]; }
  Color16 canvasPixel(int x, int y) const { return game->pixels.mapCanvas[y * 352 + x]; }

  void writeMap(const std::string& name, const mapfile::MapData& map,
                std::size_t keepBytes = mapfile::kFileSize) const {
    std::vector<std::uint8_t> bytes = mapfile::encodeMap(map);
    bytes.resize(keepBytes);
    folder.write("maps/" + name, bytes);
  }

  TempGameFolder folder;
  std::unique_ptr<RecordingHost> host;
  std::unique_ptr<Game> game;
};

// An empty map named for its script folder; large, so built on the heap.
inline std::unique_ptr<mapfile::MapData> blankMap(const char* scriptName = "test.map") {
  auto map = std::make_unique<mapfile::MapData>();
  std::snprintf(map->mapScriptName, sizeof map->mapScriptName, "%s", scriptName);
  for (auto& text : map->cellEvents) std::snprintf(text, sizeof text, "No Event");
  return map;
}

}  // namespace worldfixture
