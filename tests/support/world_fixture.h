#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/test_game.h"
#include "support/world_files.h"

namespace worldfixture {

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

}  // namespace worldfixture
