#pragma once

#include <array>
#include <cstdint>

// The window's keys reach the game at its waits: a key pressed and let go between two of
// them (a quick tap, or a tap while the game is busy walking a step) would come and go
// unseen. A key let go before the game has read it down is kept down until the game has,
// or until kLongestHoldMs of game time after it went down (a key the game does not read
// now must not stay down for a later loop to find).
class TapHold {
 public:
  static constexpr std::int64_t kLongestHoldMs = 150;

  // The key goes down at `nowMs`: true when that is to reach the game, false when the
  // game still has it down from before (its kept release is given up).
  bool wentDown(int key, std::int64_t nowMs);
  // The key is let go: true when its release is to reach the game now, false when it is
  // kept (`seen` says whether the game has read it down since it went down).
  bool letGo(int key, bool seen, std::int64_t nowMs);
  // Calls release(key) for each kept release whose key the game has seen down (asked of
  // seen(key)) or whose time is up, and forgets it.
  template <class Seen, class Release>
  void releaseDue(std::int64_t nowMs, Seen seen, Release release) {
    if (keptCount_ == 0) return;
    for (int key = 1; key < 256; ++key) {
      if (!kept_[key] || (!seen(key) && nowMs - downAtMs_[key] < kLongestHoldMs)) continue;
      kept_[key] = false;
      --keptCount_;
      release(key);
    }
  }
  // Every kept release is given up (the keys are let go elsewhere).
  void forget();

 private:
  std::array<std::int64_t, 256> downAtMs_{};
  std::array<bool, 256> kept_{};
  int keptCount_ = 0;
};
