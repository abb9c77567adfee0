/*
 * Plays a looping piece by pulling decoded frames on demand. Once open has accepted a file and its
 * loop, read does the work: it syncs if the place was moved, takes file frames in loop order
 * through readInput, and hands them out as they are or converts them from a sliding window. Two
 * counts run side by side: position_ in frames of the mix, nextInput_ in frames of the file with
 * the loop unrolled.
 */
#include "sound/music_stream.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// A loop point: a whole number of frames, or nothing when the comment is not there.
bool loopValue(const std::optional<std::string>& text, const char* name, std::int64_t& value,
               std::string& why) {
  // A missing comment leaves value at the caller's default, which is how open tells an absent
  // LOOPLENGTH (-1) from a written 0.
  if (!text) return true;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (text->empty() || ec != std::errc() || ptr != end || value < 0) {
    why = std::string("its ") + name + " '" + text->substr(0, 20) + "' is not a whole number";
    return false;
  }
  return true;
}

}  // namespace

bool MusicStream::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& why) {
  synced_ = false;
  position_ = 0;
  // Without a converter read gives silence. It is set again after the last check, so a failed open
  // leaves a silent stream.
  converter_.reset();
  if (bytes != nullptr && bytes->size() > kMaxFileBytes) {
    why = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  if (!decoder_.open(std::move(bytes), why)) return false;
  if (!RateConverter::supports(decoder_.rate())) {
    why = "its rate of " + std::to_string(decoder_.rate()) +
          " Hz is not one the game converts (48000, 44100, 32000, 24000, 22050, 16000, 11025 "
          "or 8000)";
    return false;
  }
  const std::int64_t total = decoder_.frames();
  std::int64_t start = 0;
  std::int64_t length = -1;
  if (!loopValue(decoder_.comment("LOOPSTART"), "LOOPSTART", start, why) ||
      !loopValue(decoder_.comment("LOOPLENGTH"), "LOOPLENGTH", length, why)) {
    return false;
  }
  // This also refuses a file of no frames. With the length check below it keeps loopEnd_ above
  // loopStart_, and fileFrameOf divides by their difference.
  if (start >= total) {
    why = "its LOOPSTART " + std::to_string(start) + " is past its end (" + std::to_string(total) +
          " frames)";
    return false;
  }
  // Comparing with total - start avoids a sum of two numbers from the file, which could overflow.
  // With 1400 frames, a start of 1000 and a length of 500, 500 is over 400 and the loop is
  // refused.
  if (length == 0 || (length > 0 && length > total - start)) {
    why = "its loop (LOOPSTART " + std::to_string(start) + ", LOOPLENGTH " +
          std::to_string(length) + ") " +
          (length == 0 ? "is empty" : "ends past its end (" + std::to_string(total) + " frames)");
    return false;
  }
  loopStart_ = start;
  loopEnd_ = length > 0 ? start + length : total;
  converter_.emplace(decoder_.rate());
  return true;
}

void MusicStream::seek(std::int64_t position) {
  position_ = std::max<std::int64_t>(position, 0);
  synced_ = false;
}

std::int64_t MusicStream::fileFrameOf(std::int64_t played) const {
  if (played < loopEnd_) return std::max<std::int64_t>(played, 0);
  // With a loop from 100 to 300, played frame 300 is file frame 100, and 550 is 100 + 250 % 200 =
  // 150.
  return loopStart_ + (played - loopEnd_) % (loopEnd_ - loopStart_);
}

void MusicStream::startInputAt(std::int64_t played) {
  nextInput_ = played;
  filePos_ = fileFrameOf(played);
  decoderLost_ = !decoder_.seek(filePos_);
}

void MusicStream::sync() {
  synced_ = true;
  if (converter_->passesThrough()) {
    startInputAt(position_);
    return;
  }
  // The taps reach back 15 frames, so at position 0 the window starts at -15 and readInput fills
  // those frames with silence.
  windowStart_ = converter_->firstInput(position_);
  windowCount_ = 0;
  startInputAt(windowStart_);
}

void MusicStream::readInput(std::int16_t* stereo, int frames) {
  while (frames > 0) {
    if (nextInput_ < 0) {
      const int silent = static_cast<int>(std::min<std::int64_t>(frames, -nextInput_));
      std::fill_n(stereo, silent * 2, std::int16_t{0});
      stereo += silent * 2;
      frames -= silent;
      nextInput_ += silent;
      continue;
    }
    if (filePos_ == loopEnd_) {
      filePos_ = loopStart_;
      decoderLost_ = !decoder_.seek(filePos_);
    }
    const int want = static_cast<int>(std::min<std::int64_t>(frames, loopEnd_ - filePos_));
    // A piece that cannot be decoded further is silent to its loop's end, which keeps
    // its frames where the loop puts them.
    const int got = decoderLost_ ? 0 : decoder_.read(stereo, want);
    if (got < want) {
      std::fill_n(stereo + got * 2, (want - got) * 2, std::int16_t{0});
      decoderLost_ = true;
    }
    stereo += want * 2;
    frames -= want;
    filePos_ += want;
    nextInput_ += want;
  }
}

void MusicStream::read(std::int16_t* stereo, int frames) {
  if (!converter_) {
    std::fill_n(stereo, frames * 2, std::int16_t{0});
    return;
  }
  if (!synced_) sync();
  if (converter_->passesThrough()) {
    readInput(stereo, frames);
    position_ += frames;
    return;
  }
  constexpr int taps = RateConverter::kTaps;
  for (int i = 0; i < frames; ++i, ++position_) {
    const std::int64_t first = converter_->firstInput(position_);
    // The input advances by at most one frame for each output frame, so a full window runs out
    // when first is 2017 past its start: 31 frames are kept and 2017 read. After sync the count is
    // 0 and the whole window is filled.
    if (first + taps > windowStart_ + windowCount_) {
      // Keep the frames from `first` on and fill the rest of the window.
      const int drop = static_cast<int>(first - windowStart_);
      std::memmove(window_.data(), window_.data() + drop * 2,
                   static_cast<std::size_t>(windowCount_ - drop) * 2 * sizeof(std::int16_t));
      windowCount_ -= drop;
      windowStart_ = first;
      readInput(window_.data() + windowCount_ * 2, kWindowFrames - windowCount_);
      windowCount_ = kWindowFrames;
    }
    const std::int16_t* at = window_.data() + (first - windowStart_) * 2;
    const int phase = converter_->phase(position_);
    stereo[i * 2] = converter_->sample(at, 2, phase);
    stereo[i * 2 + 1] = converter_->sample(at + 1, 2, phase);
  }
}
