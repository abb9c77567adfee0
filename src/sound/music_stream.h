#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/vorbis_decoder.h"
#include "sound/rate_converter.h"

// A piece of music played from its Ogg Vorbis file a little at a time, looping for ever:
// the whole piece once, then from its loop start to its loop end again and again. The
// loop is the one game makers' tools write in the file's comments (LOOPSTART and
// LOOPLENGTH, in frames of the file), else the whole piece. It comes out at the mix's
// rate, converted across the loop's seam as across any other frames, so the seam is not
// heard.
//
// Its place is counted in frames of the mix from the start of the piece: a stream
// sought to a place plays on from there exactly as one that got there by playing.
class MusicStream {
 public:
  static constexpr std::size_t kMaxFileBytes = 32u << 20;

  MusicStream() = default;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // False, with the reason, when the bytes are not music the game plays.
  bool open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& why);

  int rate() const { return decoder_.rate(); }
  std::int64_t fileFrames() const { return decoder_.frames(); }
  std::int64_t loopStart() const { return loopStart_; }
  std::int64_t loopEnd() const { return loopEnd_; }

  // Frames of the mix played since the start of the piece.
  std::int64_t position() const { return position_; }
  void seek(std::int64_t position);
  void skip(std::int64_t frames) { seek(position_ + frames); }
  // The next `frames` frames, interleaved stereo.
  void read(std::int16_t* stereo, int frames);

 private:
  // Frames of the file as the loop plays them: 0 .. loopEnd, then loopStart .. loopEnd
  // again and again; before 0, silence.
  std::int64_t fileFrameOf(std::int64_t played) const;
  void startInputAt(std::int64_t played);
  void readInput(std::int16_t* stereo, int frames);
  void sync();

  static constexpr int kWindowFrames = 2048;

  VorbisDecoder decoder_;
  std::optional<RateConverter> converter_;
  std::int64_t loopStart_ = 0;
  std::int64_t loopEnd_ = 0;
  std::int64_t position_ = 0;
  bool synced_ = false;
  // Where the input goes on: its place in the loop's order, and the decoder's in the file.
  std::int64_t nextInput_ = 0;
  std::int64_t filePos_ = 0;
  bool decoderLost_ = false;
  // The input frames the converter reads, from windowStart_.
  std::array<std::int16_t, kWindowFrames * 2> window_{};
  std::int64_t windowStart_ = 0;
  int windowCount_ = 0;
};
