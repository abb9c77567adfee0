#pragma once

#include <cstdint>

// The game clock's retraces, 60 a second: the k-th lies at k * 50000 / 3 microseconds,
// rounded up to a whole one. Every host keeps to these, so that a run replays alike.
namespace retraces {

constexpr std::int64_t boundary(std::int64_t k) { return (k * 50000 + 2) / 3; }

// The first boundary at or after `micros`.
constexpr std::int64_t firstAtOrAfter(std::int64_t micros) {
  std::int64_t k = micros * 3 / 50000;
  while (boundary(k) < micros) ++k;
  return boundary(k);
}

// The first boundary after `micros`.
constexpr std::int64_t firstAfter(std::int64_t micros) { return firstAtOrAfter(micros + 1); }

constexpr bool isBoundary(std::int64_t micros) { return firstAtOrAfter(micros) == micros; }

}  // namespace retraces
