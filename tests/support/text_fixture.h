#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/test_game.h"

// A game with a 320x240 screen, a known window frame and hand, and the pen set up as in
// play (white, spacing 2, target the back buffer) over a plain background.
namespace textfixture {

constexpr Color16 kWhite = 0xFFFF;
constexpr Color16 kBackground = packColor(8, 16, 8);
// The frame picture: a light border two pixels wide around a dark blue fill.
constexpr Color16 kFrameFill = packColor(0, 0, 16);      // from (0, 0, 128)
constexpr Color16 kFrameBorder = packColor(24, 48, 24);  // from (192, 192, 192)
// The hand: a 16x16 square of this colour with a transparent (0) top-left pixel.
constexpr Color16 kHandColour = packColor(31, 40, 0);  // from (248, 160, 0)

inline std::vector<std::uint8_t> framePicture() {
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < 72; ++y) {
    for (int x = 0; x < 288; ++x) {
      bool border = x < 2 || y < 2 || x >= 286 || y >= 70;
      std::uint8_t rgb[3] = {0, 0, 128};
      if (border) rgb[0] = rgb[1] = rgb[2] = 192;
      bytes.insert(bytes.end(), rgb, rgb + 3);
    }
  }
  // The corner pixel is transparent: the blend leaves what lies under it.
  bytes[0] = bytes[1] = bytes[2] = 0;
  return bytes;
}

inline std::vector<std::uint8_t> handPicture() {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) {
    std::uint8_t rgb[3] = {248, 160, 0};
    if (i == 0) rgb[0] = rgb[1] = rgb[2] = 0;
    bytes.insert(bytes.end(), rgb, rgb + 3);
  }
  return bytes;
}

struct TextGame {
  TextGame() {
    folder.write("data/textwin.raw", framePicture());
    folder.write("data/hand.raw", handPicture());
    test = std::make_unique<TestGame>(folder.root());
    test->openScreen();
    test->game->pointDrawersAtBackBuffer();
    test->game->textPen.setColor(kWhite);
    fillBack(kBackground);
  }

  Game& game() { return *test->game; }
  Color16 back(int x, int y) { return game().pixels.backBuffer[y * 320 + x]; }
  void fillBack(Color16 colour) {
    std::fill(game().pixels.backBuffer, game().pixels.backBuffer + 76800, colour);
  }
  // Replay text with times counted from now ("+500 tap space").
  void keys(const std::string& text) {
    std::string absolute;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line[0] == '+') {
        std::size_t space = line.find(' ');
        long long when = test->host->gameClockMs() + std::stoll(line.substr(1, space - 1));
        line = std::to_string(when) + line.substr(space);
      }
      absolute += line + "\n";
      at = end + 1;
    }
    test->queueKeys(absolute);
  }
  // A capture of the screen written at a time from now, read back later.
  std::string captureAt(int afterMs, const std::string& name) {
    std::string path = (folder.root() / (name + ".raw")).string();
    keys("+" + std::to_string(afterMs) + " capture " + path);
    return path;
  }

  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
};

// A RawImage capture as pixels.
inline std::vector<Color16> readCapture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Color16> pixels;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    pixels.push_back(packColor(static_cast<std::uint8_t>(bytes[i]) >> 3,
                               static_cast<std::uint8_t>(bytes[i + 1]) >> 2,
                               static_cast<std::uint8_t>(bytes[i + 2]) >> 3));
  }
  return pixels;
}

}  // namespace textfixture
