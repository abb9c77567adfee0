#pragma once

#include <algorithm>
#include <cstdint>

// The game's end of the sound: the mix, 48,000 stereo frames a second of game clock. The
// host asks for the frames as its clock passes them, so a sound started at a moment of
// the game clock starts at a known frame whatever the machine does.
//
// The mix comes as two stems, the music and the effects, each held to 16 bits, so that a
// host gives each the player's volume; at full volume the two together (combineStems)
// are what the game makes, whatever the player set.
class AudioSource {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kUnity = 1 << 15;  // a gain of 1

  virtual ~AudioSource() = default;
  // The next `frames` frames of each stem, as interleaved left and right samples.
  virtual void mixFrames(std::int16_t* music, std::int16_t* effects, int frames) = 0;
  // Passes over the next `frames` frames, which nobody hears: the same state as mixing them.
  virtual void skipFrames(int frames) = 0;
};

// A sample at a gain (kUnity for 1), rounded to nearest: at kUnity the sample itself.
constexpr std::int32_t gainOf(std::int32_t sample, std::int32_t gain) {
  return (sample * gain + (1 << 14)) >> 15;
}

// The two stems at their gains, summed and held to 16 bits.
inline void combineStems(const std::int16_t* music, const std::int16_t* effects, int frames,
                         int musicGain, int soundGain, std::int16_t* out) {
  for (int i = 0; i < frames * 2; ++i) {
    const std::int32_t sum = gainOf(music[i], musicGain) + gainOf(effects[i], soundGain);
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum, -32768, 32767));
  }
}
