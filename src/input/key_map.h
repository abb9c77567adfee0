#pragma once

#include <cstdint>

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

  std::int16_t escapeKey = 1;
  std::int16_t leftKey = 203;
  std::int16_t rightKey = 205;
  std::int16_t upKey = 200;
  std::int16_t downKey = 208;
  std::int16_t actionKey = 57;
  std::int16_t enterKey = 28;

  static constexpr int kScreenshotKey = 31;  // S
  static constexpr int kMenuKey = 50;        // M

 private:
  bool down(int key) const;

  Host& host_;
  const KeyboardDriver& keyboard_;
};
