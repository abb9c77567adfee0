// A sound effect's WAV file, as the game reads it for PlaySound, over any bytes: nothing
// may be read outside the bytes, and what it makes of them stays within its limits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WavSound sound;
  std::string why;
  if (!WavSound::read(std::span(data, size), sound, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (sound.samples.empty()) std::abort();
  const SoundClip clip = sound.toClip();
  // Converted to 48,000 Hz, at most as long as the longest sound allowed (and a frame).
  if (clip.frames() > std::int64_t{WavSound::kMaxSeconds} * 48000 + 1) std::abort();
  return 0;
}
