#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/sound_clip.h"

// The sound of a WAV file: PCM, 8 or 16 bits, mono or stereo, at a rate the mix converts.
// The bytes are a game's, so hostile: every size is checked against the bytes there are
// before anything is read, and a sound longer than kMaxSeconds is refused.
struct WavSound {
  static constexpr int kMaxSeconds = 30;

  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, as 16-bit values

  // Reads the bytes of a file; false, with what is wrong in `why`, when they are not a
  // sound the game plays.
  static bool read(std::span<const std::uint8_t> bytes, WavSound& sound, std::string& why);
  // The sound at the mix's rate, in stereo.
  SoundClip toClip() const;
};
