#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/replay.h"
#include "support/test_game.h"

// A headless host with a patient reader in front of it: whenever the game has been idling
// for a few milliseconds with no key held (the text window waiting for the action key),
// the reader keeps the picture then on the screen and presses and releases space. Tests
// so see every page the text window showed, in order, without a replay of their own.
// Choices are answered by a replay (queueKeys): their loop presents frames, not idles.
class ReadingHost : public HeadlessHost {
 public:
  static constexpr int kSpace = 57;

  explicit ReadingHost(HostOptions options) : HeadlessHost(std::move(options)) {}

  std::vector<std::vector<std::uint16_t>> pages;

 protected:
  void clockPassed() override {
    HeadlessHost::clockPassed();
    std::int64_t now = clockMicros();
    bool idleStep = now - lastMicros_ == 1000;
    lastMicros_ = now;
    if (pressed_) {
      if (++heldSteps_ >= 3) {
        deliverKey(kSpace, false);
        pressed_ = false;
        idleSteps_ = 0;
      }
      return;
    }
    idleSteps_ = idleStep && !anyKeyHeld() ? idleSteps_ + 1 : 0;
    if (idleSteps_ >= 4) {
      pages.push_back(capturePicture());
      deliverKey(kSpace, true);
      pressed_ = true;
      heldSteps_ = 0;
    }
  }

 private:
  bool anyKeyHeld() const {
    for (int key = 1; key < 256; ++key) {
      if (keyHeld(key)) return true;
    }
    return false;
  }

  std::int64_t lastMicros_ = 0;
  int idleSteps_ = 0;
  bool pressed_ = false;
  int heldSteps_ = 0;
};

// A Game over a fresh game folder on a ReadingHost, its screen open and its text pen and
// window set up as start-up leaves them.
struct ReadingGame {
  ReadingGame() {
    HostOptions hostOptions;
    hostOptions.gameRoot = folder.root();
    hostOptions.maxTimeMs = 30 * 60 * 1000;
    host = std::make_unique<ReadingHost>(hostOptions);
    GameOptions options;
    options.seed = 1;
    game = std::make_unique<Game>(*host, options);
    game->allocateBuffers();
    game->openScreen(1);
    game->pointDrawersAtBackBuffer();
  }

  // The pages the text window would show for these texts, one message each, taken from
  // this same game (so on the same background).
  std::vector<std::vector<std::uint16_t>> pagesOf(const std::vector<std::string>& texts) {
    std::vector<std::vector<std::uint16_t>> before = std::move(host->pages);
    host->pages.clear();
    for (const std::string& text : texts) game->textWindow.showMessage(text.c_str());
    std::vector<std::vector<std::uint16_t>> shown = std::move(host->pages);
    host->pages = std::move(before);
    return shown;
  }

  // Key events at times counted from now: "+100 tap down", "+200 tap space".
  void queueKeys(std::string_view lines) {
    Replay replay;
    ReplayError error;
    std::string text = std::to_string(host->gameClockMs()) + " release space\n";
    text += lines;
    if (parseReplay(text, replay, error)) host->queueReplay(replay);
  }

  TempGameFolder folder;
  std::unique_ptr<ReadingHost> host;
  std::unique_ptr<Game> game;
};
