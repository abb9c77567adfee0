#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "host/audio_out.h"

// The window's sound: SDL's audio device, fed the game's mix a bounded time ahead.
//
// The mix comes as the game clock passes it; the device takes it in real time from a ring
// between the two. The ring is kept kLeadFrames ahead after it has run dry (at the start,
// after a stall), so that the frames the game makes in a burst of catching-up passes are
// still in time; a clock that runs ahead of the device's for long (the two are never
// quite alike) is brought back to it, once it is kMostFrames ahead, by passing over the
// oldest frames. So the frames are heard in their order, none twice, and at most about
// 60 ms after the game made them.
//
// The device opens at the first frame that is not silent, so a game without sound never
// opens it, and pauses after a second of silence. A device that cannot be opened is told
// once (through `tell`) and the game plays silent.
class SdlAudioOut : public AudioOut {
 public:
  static constexpr int kDeviceFrames = 256;
  static constexpr int kLeadFrames = 1500;
  static constexpr int kMostFrames = 2600;
  static constexpr int kQuietFrames = 48000;

  explicit SdlAudioOut(std::function<void(const std::string&)> tell);
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  void play(const std::int16_t* stereo, int frames) override;
  // One line on how far ahead the device was fed, for the pacing report.
  std::string report() const;

 private:
  static constexpr std::uint64_t kRingFrames = 8192;

  bool start();
  void put(const std::int16_t* stereo, int frames);
  void putSilence(int frames);
  static void takeFrames(void* self, std::uint8_t* stream, int bytes);

  std::function<void(const std::string&)> tell_;
  std::uint32_t device_ = 0;
  bool tried_ = false;
  bool running_ = false;
  std::int64_t quiet_ = 0;
  std::array<std::int16_t, kRingFrames * 2> ring_{};
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
  // Told by the device's thread, read for the report.
  std::atomic<std::int64_t> dry_{0};
  std::int64_t mostAhead_ = 0;
  std::int64_t passedOver_ = 0;
  std::int64_t leads_ = 0;
};
