#pragma once

#include <cstdint>

#include "base/game_keys.h"

class Host;
class KeyboardDriver;

// The game's seven keys and the questions asked about them.
class KeyMap {
 public:
  KeyMap(Host& host, const KeyboardDriver& keyboard) : host_(host), keyboard_(keyboard) {}

  bool escapeDown() const;
  bool leftDown() const;
  bool rightDown() const;
  bool upDown() const;
  bool downDown() const;
  bool enterDown() const;
  // True when the action key was held; waits (idling) until it has been released.
  bool actionPressed();

  std::int16_t escapeKey = gamekey::kEscape;
  std::int16_t leftKey = gamekey::kLeft;
  std::int16_t rightKey = gamekey::kRight;
  std::int16_t upKey = gamekey::kUp;
  std::int16_t downKey = gamekey::kDown;
  std::int16_t actionKey = gamekey::kSpace;
  std::int16_t enterKey = gamekey::kEnter;

  static constexpr int kScreenshotKey = gamekey::kS;
  static constexpr int kMenuKey = gamekey::kM;

 private:
  bool down(int key) const;

  Host& host_;
  const KeyboardDriver& keyboard_;
};
