#pragma once

#include <cstdint>

// The door through which a host lets the game be heard: a sound device, the browser's
// audio, a file. It is handed the mix in order, each frame once, as the game clock passes
// it; where and when the frames are heard is the host's.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Interleaved left and right samples at 48,000 frames a second.
  virtual void play(const std::int16_t* stereo, int frames) = 0;
};
