#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "known_images.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"

// A game's sources as a game maker keeps them: a picture for every image the game reads,
// the fixture town as a Tiled map and the fixture's scripts.
class SourceFolder {
 public:
  SourceFolder() {
    std::filesystem::copy(fixture("game/scripts"), path("scripts"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(path("maps"));
    std::filesystem::copy_file(fixture("town_game.tmj"), path("maps/town.tmj"));
    std::filesystem::create_directories(path("images"));
    for (const KnownImage* image = knownImagesBegin(); image != knownImagesEnd(); ++image) {
      std::string stem(image->name);
      stem.resize(stem.size() - 4);
      std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image->width * image->height * 3),
                                    0x40);
      EXPECT_TRUE(
          writePngRgb(path("images/" + stem + ".png").string(), image->width, image->height, rgb));
    }
  }
  std::filesystem::path path(const std::string& relative) const {
    return sources_.root() / relative;
  }
  std::filesystem::path game(const std::string& relative = "") const {
    return (output_.root() / "game" / relative).lexically_normal();
  }
  QuillRun build() const {
    return runQuill({"build", sources_.root().string(), "-o", game().string()});
  }
  // Dates the sources two hours back and what the build made a little ahead (past quill
  // itself, which here is the test program), as if the build had come after every edit.
  void settle() const {
    auto now = std::filesystem::file_time_type::clock::now();
    date(now - std::chrono::hours(2), now + std::chrono::minutes(5));
  }
  void date(std::filesystem::file_time_type sources, std::filesystem::file_time_type made) const {
    for (auto& entry : std::filesystem::recursive_directory_iterator(sources_.root())) {
      if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), sources);
    }
    for (auto& entry : std::filesystem::recursive_directory_iterator(game())) {
      if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), made);
    }
  }
  // Marks a source as edited after the last build.
  void touch(const std::string& relative) const {
    std::filesystem::last_write_time(
        path(relative), std::filesystem::file_time_type::clock::now() + std::chrono::minutes(10));
  }

 private:
  TempGameFolder sources_;
  TempGameFolder output_;
};
