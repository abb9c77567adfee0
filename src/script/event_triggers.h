#pragma once

#include <cstdint>

class Game;

// The triggers that run scripts during play.
class EventTriggers {
 public:
  explicit EventTriggers(Game& game);
  void runStepEvent();
  void runActionEvent();
  void runAutomaticScripts();

 private:
  Game& game_;
};
