#pragma once

#include <string_view>

#include "base/color16.h"
#include "menu/menu_panel.h"

class Game;

// What the full-screen menus share: their panel picture, read at construction, the
// target it is drawn on, the screen saved under it and put back, and the animations that
// open and close it.
class MenuScreen {
 public:
  void setTarget(Color16* target, int pitch);

  void saveScreen() { panel.saveScreen(); }
  void restoreScreen() { panel.restoreScreen(); }
  void playOpening();
  void playClosing();

  MenuPanel panel;

 protected:
  // Reads the panel's picture from `imagePath`; the target is the back buffer.
  MenuScreen(Game& game, std::string_view imagePath);
  // The same picture as another menu's.
  MenuScreen(Game& game, const MenuPanel& pictureOf);
  ~MenuScreen() = default;

  Game& game_;
};
