#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/wav_writer.h"

class AudioOut;
class AudioSource;

// Takes the mix from the game as the game clock passes it (48 frames a millisecond, 800
// a retrace) and hands each frame, once and in order, to the host's device and to the
// files asked for: the whole run (--audio-out) and stretches a replay names. The device
// hears the music and the effects at the player's volumes, the files as the game makes
// them. With nobody listening the game only passes over its frames, which costs it no
// decoding.
class AudioFeed {
 public:
  static constexpr int kBlockFrames = 1024;

  AudioFeed();
  ~AudioFeed();
  AudioFeed(const AudioFeed&) = delete;
  AudioFeed& operator=(const AudioFeed&) = delete;

  void setSource(AudioSource* source) { source_ = source; }
  // The host's device, or null for none.
  void setDevice(AudioOut* device) { device_ = device; }
  // The gains (AudioSource::kUnity for 1) of the music and of the effects on the device.
  void setDeviceVolumes(int musicGain, int soundGain);
  // The whole mix from frame 0 goes to this file; false (with the reason) if it cannot.
  bool writeAll(const std::filesystem::path& file, std::string& whyNot);
  // The next `frames` frames go to this file.
  bool captureStretch(const std::filesystem::path& file, std::int64_t frames, std::string& whyNot);

  // The frame the game clock has reached at `micros`.
  static std::int64_t frameAt(std::int64_t micros) { return micros * 48 / 1000; }
  // Mixes and hands on every frame up to the game clock `micros`.
  void advanceTo(std::int64_t micros);
  std::int64_t framesDone() const { return done_; }

  // Closes the files.
  void finish();
  // What could not be written since the last call, one line each.
  bool hasProblems() const { return !problems_.empty(); }
  std::vector<std::string> takeProblems();

 private:
  struct Stretch {
    std::unique_ptr<WavWriter> file;
    std::int64_t left = 0;
  };
  void closeFile(WavWriter& file);

  AudioSource* source_ = nullptr;
  AudioOut* device_ = nullptr;
  std::unique_ptr<WavWriter> all_;
  std::vector<Stretch> stretches_;
  std::int64_t done_ = 0;
  std::vector<std::string> problems_;
  int musicGain_;
  int soundGain_;
  std::array<std::int16_t, kBlockFrames * 2> music_{};
  std::array<std::int16_t, kBlockFrames * 2> effects_{};
  std::array<std::int16_t, kBlockFrames * 2> block_{};
};
