#pragma once

#include <cstdint>
#include <vector>

// A sound effect ready for the mix: 48,000 frames a second, interleaved left and right.
struct SoundClip {
  std::vector<std::int16_t> samples;
  std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};
