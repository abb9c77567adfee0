#pragma once

#include <cstdint>

#include "base/color16.h"
#include "menu/menu_screen.h"
#include "save/save_slots.h"

class Game;

// The save and load panel: the slots down the list of the item menu's picture, each with
// the map's header text, the play time and the date of its save. Saving over a slot
// asks first; loading puts the saved screen under the panel, so that closing it shows
// the loaded game.
class SlotMenu : public MenuScreen {
 public:
  enum class Purpose { Save, Load };
  static constexpr int kFirstRow = 58;
  static constexpr int kRowStep = 30;  // two list rows a slot

  explicit SlotMenu(Game& game);
  // Shows the slots; returns when the player leaves the panel, true when a game was
  // loaded. Without a game in progress (the title menu) a load closes the panel at once.
  bool run(Purpose purpose, bool gameInProgress = true);
  // Loads a slot without the panel (the command line's --load); the saved screen is put
  // on the back buffer. False with the message shown when it cannot be loaded.
  bool loadAtStart(int slot);

 private:
  void readSlots();
  // The panel over the saved screen, the texts and the hand on `index`; `help` in place
  // of the line that says what to do.
  void drawAll(Purpose purpose, int index, const char* help = nullptr);
  void drawSlot(int slot, int y);
  // True when a game was loaded.
  bool confirm(Purpose purpose, int index, bool gameInProgress);

  SaveSlots::Slot slots_[SaveSlots::kSlots];
};
