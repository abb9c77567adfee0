#pragma once

#include <cstdint>
#include <optional>

// What the command line says to the game itself (the host takes the rest).
struct GameOptions {
  int mode = 0;                        // 1 or 2 answers the display-mode question
  std::optional<std::uint32_t> seed;   // else the calendar time
};
