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
  // The walk tests of a person standing on (x, y); they turn nobody.
  bool canPersonMoveRight(int x, int y);
  bool canPersonMoveLeft(int x, int y);
  bool canPersonMoveUp(int x, int y);
  bool canPersonMoveDown(int x, int y);

 private:
  Game& game_;
};
