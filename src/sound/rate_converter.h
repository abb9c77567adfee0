#pragma once

#include <cstdint>
#include <vector>

// Converts sound from its own rate to the mix's 48,000 frames a second, in integers, so
// that every machine makes the same samples of it: a windowed sinc of kTaps taps in one
// phase for each of the up/down ratio's output positions between two input frames.
//
// Output frame n stands at input position n * down / up: between input frames base(n)
// and base(n) + 1, at phase(n) / up of the way. It is made from the input frames
// base(n) - kTaps/2 + 1 .. base(n) + kTaps/2; frames before the first count as silence.
class RateConverter {
 public:
  static constexpr int kOutRate = 48000;
  static constexpr int kTaps = 32;
  static constexpr int kMaxPhases = 640;
  static constexpr int kFractionBits = 14;

  // Rates from 8,000 to 48,000 frames a second whose ratio to 48,000 needs at most
  // kMaxPhases phases: 8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000 and others.
  static bool supports(int rate);

  explicit RateConverter(int rate);

  int rate() const { return rate_; }
  // 48,000: the frames are used as they are.
  bool passesThrough() const { return up_ == down_; }
  std::int64_t base(std::int64_t n) const { return n * down_ / up_; }
  int phase(std::int64_t n) const { return static_cast<int>(n * down_ % up_); }
  // The output frames that `inputFrames` input frames make.
  std::int64_t outputFrames(std::int64_t inputFrames) const {
    return (inputFrames * up_ + down_ - 1) / down_;
  }
  // The first input frame output frame n is made from.
  std::int64_t firstInput(std::int64_t n) const { return base(n) - (kTaps / 2 - 1); }

  // One output sample of one channel: `input` points at its first input sample (see
  // firstInput), the next ones `stride` samples apart.
  std::int16_t sample(const std::int16_t* input, int stride, int phase) const {
    const std::int16_t* taps = &table_[static_cast<std::size_t>(phase) * kTaps];
    std::int64_t sum = 0;
    for (int k = 0; k < kTaps; ++k) sum += std::int32_t{input[k * stride]} * taps[k];
    sum = (sum + (1 << (kFractionBits - 1))) >> kFractionBits;
    if (sum > 32767) return 32767;
    if (sum < -32768) return -32768;
    return static_cast<std::int16_t>(sum);
  }

  // The coefficients of one phase (kTaps of them, summing to 1 << kFractionBits).
  const std::int16_t* phaseTaps(int phase) const {
    return &table_[static_cast<std::size_t>(phase) * kTaps];
  }

 private:
  int rate_;
  int up_;
  int down_;
  std::vector<std::int16_t> table_;
};
