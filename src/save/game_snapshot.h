#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/color16.h"

class Game;

// What a save holds of a game at rest (in the main menu, with no script running): the
// map as it is in memory, the persons, the party, the flags, the items, the view, the
// frame counters, the random generator and the play time, and the picture under the
// menus. Nothing of a script's stack: there is none at rest.
//
// The bytes are a save's to read, so they are hostile: every field is checked against
// the bounds the game keeps, and a snapshot is checked whole before any of it is used.
class GameSnapshot {
 public:
  static constexpr int kPicturePixels = 320 * 240;

  // The oldest layout that holds the game now: a game without music is saved as the
  // version before saves kept it (2), which older programs load too.
  static int layoutFor(const Game& game);
  // The bytes of the game now, in the layout `version`; `picture` is the screen under the
  // menus.
  static std::vector<std::uint8_t> take(Game& game, const Color16* picture, int version);
  // True when the bytes are exactly one snapshot of that layout version with every field
  // within its bounds; the game is not changed.
  static bool check(Game& game, std::span<const std::uint8_t> bytes, int version);
  // Puts a checked snapshot into the game (the play clock goes on from the saved time)
  // and its picture into `picture`. What an older version does not hold is set as a new
  // game has it.
  static void apply(Game& game, std::span<const std::uint8_t> bytes, int version, Color16* picture);
};
