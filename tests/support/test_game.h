#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frame/game.h"
#include "host/headless/headless_host.h"

// A fresh, empty game folder under the system's temporary directory, removed afterwards.
class TempGameFolder {
 public:
  TempGameFolder() {
    std::random_device device;
    root_ = std::filesystem::temp_directory_path() /
            ("bq-test-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "maps");
    std::filesystem::create_directories(root_ / "scripts");
  }
  ~TempGameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes a file (its folders made as needed); `relative` uses slashes.
  void write(const std::string& relative, std::string_view bytes) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

// A Game on a headless host over a game folder, built on the heap as the program does.
struct TestGame {
  explicit TestGame(const std::filesystem::path& root, GameOptions options = {}) {
    HostOptions hostOptions;
    hostOptions.gameRoot = root;
    host = std::make_unique<HeadlessHost>(hostOptions);
    if (!options.seed) options.seed = 1;
    game = std::make_unique<Game>(*host, options);
  }
  // Allocates the buffers and opens a 320x240 screen, as start-up steps 2 and 4 would.
  void openScreen() {
    game->allocateBuffers();
    game->vbeScreen.chooseDisplayMode(1);
    game->keyboard.installKeyboard();
  }

  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Game> game;
};
