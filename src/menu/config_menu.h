#pragma once

#include "base/color16.h"
#include "menu/menu_screen.h"

class Game;
struct PlayerSettings;

// The settings panel: each action's key and gamepad button, the window's scale and full
// screen, the volumes of music and of sound effects, and the defaults, down the list of
// the item menu's picture. Confirming an action waits for the new key or button; a choice
// that would leave an action without a key, or give one key two actions, is refused with
// a message. A volume goes up a step when confirmed (from 10 back to 0), and down or up
// with the left and right arrows. The scale (only factors that fit the desktop) and full
// screen step with space or right, and back with left, round at both ends. Every change
// is used at once and kept for the next start.
class ConfigMenu : public MenuScreen {
 public:
  static constexpr int kFirstRow = 58;
  static constexpr int kRowStep = 13;
  static constexpr int kScaleRow = 8;
  static constexpr int kFullScreenRow = 9;
  static constexpr int kMusicRow = 10;
  static constexpr int kSoundRow = 11;
  static constexpr int kDefaultsRow = 12;
  static constexpr int kRows = 13;

  explicit ConfigMenu(Game& game);
  // Shows the panel; returns when the player leaves it.
  void run();

 private:
  void drawAll(int index, const char* help);
  void confirm(int index);
  // The scale or full screen row's next (1) or previous (-1) choice.
  void step(int index, int direction);
  void rebind(int action);
  // A volume row's setting moved by `step` (held within 0..10, or round from 10 to 0).
  void changeVolume(int row, int step, bool round);
  // `action` is the one just changed (-1 for none), named first in a refusal.
  void change(const PlayerSettings& settings, int action);
};
