#pragma once

#include <cstdint>

// The game's end of the sound: the mix, 48,000 stereo frames a second of game clock. The
// host asks for the frames as its clock passes them, so a sound started at a moment of
// the game clock starts at a known frame whatever the machine does.
class AudioSource {
 public:
  static constexpr int kRate = 48000;

  virtual ~AudioSource() = default;
  // The next `frames` frames, as interleaved left and right samples.
  virtual void mixFrames(std::int16_t* stereo, int frames) = 0;
  // Passes over the next `frames` frames, which nobody hears: the same state as mixing them.
  virtual void skipFrames(int frames) = 0;
};
