#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `quill package GAME_DIR --windows -o NAME.zip` or `--linux -o NAME.tar.gz`: what a
// player downloads, unpacks and starts, in one folder NAME: the engine named NAME
// (NAME.exe on Windows, the program without a console window), the game folder beside it
// as game/, a short README.txt, and on Linux NAME.desktop for the desktop's menus and the
// engine's lib/ folder (the libraries it finds through its run path) as lib/.
class PackageCommand {
 public:
  // Where the engines are found when --engine names none (the Windows one beside quill
  // first, then the build folders of this source tree).
  struct Engines {
    std::filesystem::path windows;
    std::filesystem::path linux;
  };

  explicit PackageCommand(Engines engines) : engines_(std::move(engines)) {}
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  Engines engines_;
};
