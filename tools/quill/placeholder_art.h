#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The plain pictures `quill new` starts a game with: every image the game reads, at its
// size, each saying what it is, so a game maker sees at once which file to draw over.
// The tiles the new game's map uses are told apart by colour and a short label; the
// person sheet shows which column is which pose.
class PlaceholderArt {
 public:
  struct Picture {
    std::string file;  // the PNG's name in images/
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
  };

  // The background, animated, object and foreground tile numbers the new map uses.
  static constexpr int kGrass = 1, kWall = 2, kPath = 3, kFlowers = 4, kChestShut = 5,
                       kChestOpen = 6;
  static constexpr int kWater = 4;             // animated: 4 to 7 are its frames
  static constexpr int kTrunk = 1, kSign = 2;  // object
  static constexpr int kTreeTop = 1;           // foreground

  // Every picture of a new game, named after the game.
  static std::vector<Picture> all(const std::string& gameName);
};
