#pragma once

#include <array>
#include <cstdint>
#include <functional>

// What holds each key: the keyboard, a gamepad's buttons, its stick. The game sees a key
// held while any source holds it, so letting go of the D-pad keeps a cursor key held that
// the keyboard still holds.
class KeySources {
 public:
  static constexpr std::uint8_t kKeyboard = 1;
  static constexpr std::uint8_t kPadButton = 2;
  static constexpr std::uint8_t kPadStick = 4;

  // `deliver` is told of each change the game is to see.
  explicit KeySources(std::function<void(int key, bool down)> deliver)
      : deliver_(std::move(deliver)) {}

  void set(int key, std::uint8_t source, bool down);
  // A stick axis between two keys (-32768..32767): past half-way it holds the key of
  // its side, below a quarter it lets go, so a stick resting near the edge of its dead
  // zone does not flutter.
  void stickAxis(int negativeKey, int positiveKey, int value);
  // Every key lets go of `sources` (an unplugged pad).
  void releaseAll(std::uint8_t sources);
  // Forgets every source without telling anyone (the game's keys are let go elsewhere).
  void forget() { held_.fill(0); }

 private:
  std::function<void(int, bool)> deliver_;
  std::array<std::uint8_t, 256> held_{};
};
