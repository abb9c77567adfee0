#pragma once

#include <cstdint>

// The game's one pseudo-random generator, with the C library's rand interface
// (non-negative values up to kMax) but the same sequence on every platform and compiler,
// so that a replay with a given seed gives the same run everywhere.
class RandomGenerator {
 public:
  static constexpr int kMax = 32767;

  void seed(std::uint32_t value) { state_ = value; }
  // Where the sequence stands; seeding with it goes on from there (a save keeps it).
  std::uint32_t state() const { return state_; }
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

 private:
  std::uint32_t state_ = 1;
};
