#pragma once

#include <cstdint>

#include "base/color16.h"
#include "menu/menu_screen.h"

class Game;

// The item menu: a top row of three commands and the list of carried items with the
// description of the item under the hand, read from the items file as it is needed.
class ItemMenu : public MenuScreen {
 public:
  static constexpr int kListFirstRow = 24;  // back-buffer rows 24..239 are the list area
  static constexpr int kListRows = 216;
  static constexpr int kBandRows = 24;  // the description band, rows 24..47

  explicit ItemMenu(Game& game);
  // Shows the item menu; returns when the player leaves it.
  void run();

  void openPanel();
  void runItemList();
  // The description of the named item in the band, or the name itself when the items file
  // has none for it. An empty name leaves the band as it is.
  void showDescription(const char* name);

  // Rows 0..215 hold back-buffer rows 24..239 as they were when the list was entered.
  Color16 listSnapshot[MenuPanel::kPixels] = {};

 private:
  // Copies `rows` rows of the snapshot back to the back buffer from row 24.
  void restoreListArea(int rows);

  // True while the list of this opening is still on the screen (after it was left), so
  // that entering it again does not take the old list into the snapshot.
  bool listOnScreen_ = false;
  bool reportedMissingFile_ = false;
};
