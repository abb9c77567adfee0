#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/program_exit.h"

// One game folder per fuzz process, reused for every input; in memory where the system
// has a memory file system, since every input rewrites its files.
inline const std::filesystem::path& fuzzGameFolder() {
  static const std::filesystem::path root = [] {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // libFuzzer ends a run without the exit handlers: the folders of runs that are gone
    // are removed here, at the start of the next.
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("bq-fuzz-", 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
      if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::filesystem::remove_all(entry.path(), ec);
      }
    }
    auto path = base / ("bq-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path / "data");
    std::filesystem::create_directories(path / "maps");
    std::filesystem::create_directories(path / "scripts");
    // Removed when the run ends normally (a crash leaves it, with the input that caused it).
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fuzzGameFolder(), ignored);
    });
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
// piles up from one input to the next. What the game says on the console is dropped, and
// each input may be given a deadline on the game clock.
class AnsweringHost : public HeadlessHost {
 public:
  explicit AnsweringHost(HostOptions options) : HeadlessHost(std::move(options)) {}

  // The run ends (ProgramExit 3) once the game clock passes `ms` from now.
  void setDeadlineAfter(std::int64_t ms) { deadline_ = gameClockMs() + ms; }
  void writeOut(std::string_view) override {}
  void writeErr(std::string_view) override {}

 protected:
  void pumpEvents() override {
    spaceDown_ = !spaceDown_;
    deliverKey(57, spaceDown_);
  }
  void clockPassed() override {
    if (gameClockMs() > deadline_) throw ProgramExit{3};
  }

 private:
  bool spaceDown_ = false;
  std::int64_t deadline_ = std::int64_t{1} << 50;
};

inline AnsweringHost& fuzzHost() {
  static AnsweringHost* host = [] {
    HostOptions options;
    options.gameRoot = fuzzGameFolder();
    options.maxTimeMs = std::int64_t{1} << 50;
    return new AnsweringHost(options);
  }();
  return *host;
}

// One game for the whole fuzz run, as start-up leaves it (buffers, a 320x240 screen, the
// keyboard, every drawer pointed at the back buffer): building one costs more than
// playing an input. Its clock never ends a run, and its fade and scatter take one frame
// each (their steps are fuzzed by every warp all the same).
inline Game& fuzzGame() {
  static Game* game = [] {
    GameOptions options;
    options.seed = 1;
    options.quickEffects = true;
    auto* g = new Game(fuzzHost(), options);
    g->allocateBuffers();
    g->openScreen(1);
    g->textPen.setColor(0xFFFF);
    g->textPen.setTarget(g->pixels.backBuffer, 320);
    g->textWindow.setTarget(g->pixels.backBuffer, 320);
    g->mainMenu.setTarget(g->pixels.backBuffer, 320);
    g->itemMenu.setTarget(g->pixels.backBuffer, 320);
    return g;
  }();
  return *game;
}
