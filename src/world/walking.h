#pragma once

#include <cstdint>

class Game;

// Walking, scrolling, warps and the talk action.
class Walking {
 public:
  explicit Walking(Game& game);
  bool canPartyMoveRight();
  bool canPartyMoveLeft();
  bool canPartyMoveUp();
  bool canPartyMoveDown();
  void stepPartyRight();
  void stepPartyLeft();
  void stepPartyUp();
  void stepPartyDown();
  void talkToFacing();

 private:
  Game& game_;
};
