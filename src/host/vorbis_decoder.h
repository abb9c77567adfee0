#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stb_vorbis;

// Decodes Ogg Vorbis from a file's bytes, a little at a time: stb_vorbis, built into the
// program with settings that make the same samples on every machine (see CMakeLists).
// Its memory is one arena of kArenaBytes, so that no file, however made, makes it take
// more; a file that needs more is refused.
class VorbisDecoder {
 public:
  static constexpr std::size_t kArenaBytes = 1u << 20;
  // stb_vorbis counts the bytes in an int.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  VorbisDecoder();
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  // The decoder keeps the bytes. False, with the reason, when they are not Ogg Vorbis of
  // one or two channels.
  bool open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& why);
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // The frames of the whole piece.
  std::int64_t frames() const { return frames_; }
  // The value of the comment "KEY=value" whose key is `key` (without regard to case).
  std::optional<std::string> comment(std::string_view key) const;

  // The next frame read is `frame` (0 <= frame < frames()).
  bool seek(std::int64_t frame);
  // Up to `frames` frames as stereo (a mono piece on both sides); fewer only at the end
  // of the piece or where it cannot be decoded.
  int read(std::int16_t* stereo, int frames);

 private:
  void close();

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::unique_ptr<char[]> arena_;
  stb_vorbis* stream_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t frames_ = 0;
  std::vector<std::string> comments_;
};
