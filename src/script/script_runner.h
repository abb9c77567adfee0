#pragma once

#include <cstdint>
#include <string_view>
#include "script/script_status.h"

class Game;

// Runs one event script file.
class ScriptRunner {
 public:
  explicit ScriptRunner(Game& game);
  ScriptStatus runScript(std::string_view path);

 private:
  Game& game_;
};
