#pragma once

#include <cstdint>

#include "base/color16.h"
#include "save/save_file.h"

class Game;

// The player's save slots: what each holds, saving the game at rest into one, and
// loading one back. Every failure leaves the running game as it was and is told in the
// text window's words, which these operations return (null when there is nothing to say).
class SaveSlots {
 public:
  static constexpr int kSlots = 6;

  enum class State : std::uint8_t { Empty, Good, Damaged, OtherGame, NewerVersion, Unreadable };
  struct Slot {
    State state = State::Empty;
    SaveSummary summary;
  };

  explicit SaveSlots(Game& game) : game_(game) {}

  // Slots are numbered 1..kSlots.
  Slot describe(int slot);
  // `picture` is the screen under the menus, shown again when the save is loaded.
  const char* save(int slot, const Color16* picture);
  // On success the game is the saved one and `picture` its screen; `loaded` says so.
  const char* load(int slot, Color16* picture, bool& loaded);

 private:
  SaveFingerprint fingerprint();
  std::uint32_t fileChecksum(const char* gamePath);

  Game& game_;
};
