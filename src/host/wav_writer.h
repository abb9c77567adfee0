#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Writes 48,000 Hz 16-bit stereo frames to a WAV file as they come; the sizes in its
// header are filled in at close. A write that fails is kept in failure() and nothing
// more is written.
class WavWriter {
 public:
  // The most frames a WAV file's 32-bit sizes can count.
  static constexpr std::int64_t kMaxFrames = (0xFFFFFFFFll - 36) / 4;

  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool open(const std::filesystem::path& file);
  bool isOpen() const { return file_ != nullptr; }
  void write(const std::int16_t* stereo, int frames);
  // Fills in the header and closes; false when anything was not written.
  bool close();
  std::int64_t framesWritten() const { return frames_; }
  const std::string& failure() const { return failure_; }

 private:
  void writeHeader();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::int64_t frames_ = 0;
  std::string failure_;
};
