#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a game maker asks the game to start, after the start script (--start).
struct StartPlace {
  std::string map;  // a map file's name under maps, as "Warp" names it
  int x = 0;
  int y = 0;
  std::optional<int> facing;  // a Facing code; else the leader keeps its facing
};

// What the command line says to the game itself (the host takes the rest).
struct GameOptions {
  int mode = 0;                       // 1 or 2 answers the display-mode question
  std::optional<std::uint32_t> seed;  // else the calendar time
  // Aids for testing a game: flags set before the start script, a place to start on, and
  // a line on standard error for each script run, command and flag change.
  std::vector<std::string> flags;
  std::optional<StartPlace> start;
  bool trace = false;
  std::optional<int> loadSlot;  // a save slot to go on from after the title
  // The fade and the scatter each end in one presented frame, at the picture their last
  // step would leave, and the scatter draws no random numbers (for runs that play many
  // warps, such as fuzzing).
  bool quickEffects = false;
};
