#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/replay.h"
#include "support/temp_game_folder.h"

// A Game on a headless host over a game folder, built on the heap as the program does.
struct TestGame {
  explicit TestGame(const std::filesystem::path& root, GameOptions options = {}) {
    HostOptions hostOptions;
    hostOptions.gameRoot = root;
    host = std::make_unique<HeadlessHost>(hostOptions);
    if (!options.seed) options.seed = 1;
    game = std::make_unique<Game>(*host, options);
  }
  // Allocates the buffers and opens a 320x240 screen, as start-up does.
  void openScreen() {
    game->allocateBuffers();
    game->openScreen(1);
  }

  // Installs the keyboard and queues replay lines ("1000 tap space\n..."), delivered at
  // retrace waits and idle calls as in play. A message waits for the action key, so a
  // test that makes the game show messages queues a tap for each.
  void queueKeys(std::string_view replayText) {
    Replay replay;
    ReplayError error;
    if (!parseReplay(replayText, replay, error)) {
      throw std::runtime_error("bad replay line " + std::to_string(error.line) + ": " +
                               error.message);
    }
    game->keyboard.installKeyboard();
    host->queueReplay(replay);
  }
  // One tap of the space bar every `periodMs` from `periodMs` on, `count` times.
  void tapSpaceEvery(int periodMs, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i * periodMs) + " tap space\n";
    queueKeys(text);
  }

  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Game> game;
};
