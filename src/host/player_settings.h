#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/key_bindings.h"

// What a player sets for every game: the keys and buttons, the window's scale and full
// screen, the loudness of music and of sound effects. Kept as text, one setting a line:
//
//   key up 200          the key number for an action (see KeyBindings)
//   button up 11        the gamepad button for it, or "none"
//   scale 2             the window's scale factor, 0 for the largest that fits
//   fullscreen yes      yes or no; without it, the display mode decides
//   music 7             the music's volume, 0 (none) to 10 (as the game made it)
//   sound 10            the sound effects' volume, the same
//   window 700 500      the window's size as the player left it (not full screen)
struct PlayerSettings {
  static constexpr int kMaxScale = 8;
  static constexpr int kMaxVolume = 10;
  static constexpr int kMaxWindowSide = 16384;

  KeyBindings bindings;
  int scale = 0;
  std::optional<bool> fullScreen;
  int musicVolume = kMaxVolume;
  int soundVolume = kMaxVolume;

  // The gain of a volume, 1 << 15 for 1: the square of volume / 10, so that each step
  // sounds about as much quieter as the last.
  static int volumeGain(int volume);
  // 0 by 0 when the window has the size its scale gives.
  int windowWidth = 0;
  int windowHeight = 0;

  bool operator==(const PlayerSettings&) const = default;

  std::string toText() const;
  // Reads the text over the defaults. A line it cannot use is skipped; bindings with a
  // key twice or an action without one are refused whole (the defaults stay). Each
  // fault is one line in `problems`.
  static PlayerSettings fromText(const std::string& text, std::vector<std::string>& problems);
};
