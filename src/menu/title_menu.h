#pragma once

#include "base/color16.h"
#include "base/screen_geometry.h"

class Game;

// The title menu a game's own file may ask for, on the black under the title picture:
// New game, Continue (the most recent save; left out when there is none), Load, Config
// and Quit, chosen with the hand.
class TitleMenu {
 public:
  enum class Outcome { NewGame, Loaded, Quit };
  static constexpr int kTop = 135;  // the title picture's 135 lines are above
  static constexpr int kRowStep = 15;

  explicit TitleMenu(Game& game) : game_(game) {}
  // Shows the menu over the screen as it is; returns what the player chose. On NewGame
  // the screen is as it was; on Loaded it shows the loaded game.
  Outcome run();

 private:
  enum Command { kNewGame, kContinue, kLoad, kConfig, kQuit, kCommands };

  // The slot of the most recent good save, 0 for none.
  int latestSave();
  // The title screen with the commands and the hand on entry `index`, presented.
  void draw(int index);

  Game& game_;
  Color16 title_[screen::kPixels] = {};
  Command shown_[kCommands] = {};
  int count_ = 0;
};
