#pragma once

#include <cstdint>

#include "base/color16.h"
#include "menu/menu_screen.h"

class Game;

// The main menu: nine commands down the right, the party's status on the left, the play
// time and the gold in the bottom-right corner, over the frozen map.
class MainMenu : public MenuScreen {
 public:
  static constexpr int kClockBoxX = 248;
  static constexpr int kClockBoxY = 184;
  static constexpr int kClockBoxWidth = 72;
  static constexpr int kClockBoxHeight = 56;

  static constexpr Color16 kYellow = packColor(31, 61, 5);
  static constexpr Color16 kCyan = packColor(0, 62, 31);
  static constexpr Color16 kLightRed = packColor(31, 16, 16);
  static constexpr Color16 kWhite = packColor(31, 63, 31);

  explicit MainMenu(Game& game);
  // Shows the menu; returns when the player has left it.
  void run();

  void openPanel();
  void saveClockBox();
  void restoreClockBox();
  void drawTimeAndGold();
  void drawStatus();

  Color16 clockBoxSave[kClockBoxWidth * kClockBoxHeight] = {};
};

// The play time as the clock shows it: hours (0..255), minutes and seconds, as 0:05:07.
// `text` needs room for 10 bytes.
void formatPlayTime(std::uint32_t hundredths, char* text, int size);
