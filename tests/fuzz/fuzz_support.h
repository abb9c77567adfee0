#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/game.h"
#include "host/headless/headless_host.h"

// One game folder per fuzz process, reused for every input.
inline const std::filesystem::path& fuzzGameFolder() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("bq-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path / "data");
    std::filesystem::create_directories(path / "maps");
    std::filesystem::create_directories(path / "scripts");
    return path;
  }();
  return root;
}

inline void writeFuzzFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  auto path = fuzzGameFolder() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A headless host whose player answers every message at once: the space bar goes down at
// one wait and up at the next, so no text window waits for ever and no queue of answers
// piles up from one input to the next.
class AnsweringHost : public HeadlessHost {
 public:
  explicit AnsweringHost(HostOptions options) : HeadlessHost(std::move(options)) {}

 protected:
  void pumpEvents() override {
    spaceDown_ = !spaceDown_;
    deliverKey(57, spaceDown_);
  }

 private:
  bool spaceDown_ = false;
};

// One game for the whole fuzz run, as start-up leaves it (buffers, a 320x240 screen, the
// keyboard, every drawer pointed at the back buffer): building one costs more than
// playing an input. Its clock never ends a run.
inline Game& fuzzGame() {
  static HeadlessHost* host = [] {
    HostOptions options;
    options.gameRoot = fuzzGameFolder();
    options.maxTimeMs = std::int64_t{1} << 50;
    return new AnsweringHost(options);
  }();
  static Game* game = [] {
    GameOptions options;
    options.seed = 1;
    auto* g = new Game(*host, options);
    g->allocateBuffers();
    g->vbeScreen.chooseDisplayMode(1);
    g->keyboard.installKeyboard();
    g->textPen.setColor(0xFFFF);
    g->textPen.setTarget(g->pixels.backBuffer, 320);
    g->textWindow.setTarget(g->pixels.backBuffer, 320);
    g->mainMenu.setTarget(g->pixels.backBuffer, 320);
    g->itemMenu.setTarget(g->pixels.backBuffer, 320);
    return g;
  }();
  return *game;
}
