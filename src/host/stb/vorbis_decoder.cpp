/*
 * Decodes an Ogg Vorbis file held in memory into 16-bit stereo, through stb_vorbis. A successful
 * open() leaves the stream at frame 0 with its rate, length and comments known; seek() and read()
 * then move through it. A failed open() leaves no stream, and both calls then refuse.
 */
#include "host/vorbis_decoder.h"

#include <algorithm>
#include <climits>

#include "base/ascii_case.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace {

std::string errorText(int error) {
  switch (error) {
    case VORBIS_outofmem: return "it needs more memory to decode than music may use";
    case VORBIS_too_many_channels: return "it has more than two channels";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_stream: return "it is not an Ogg Vorbis file";
    case VORBIS_unexpected_eof: return "it is cut short";
    case VORBIS_invalid_setup: return "its headers are damaged or cut short";
    default: return "it is damaged (decoder error " + std::to_string(error) + ")";
  }
}

}  // namespace

VorbisDecoder::VorbisDecoder() = default;

VorbisDecoder::~VorbisDecoder() { close(); }

// Leaves arena_ and bytes_ in place; the arena is used again by the next open().
void VorbisDecoder::close() {
  if (stream_ != nullptr) stb_vorbis_close(stream_);
  stream_ = nullptr;
  rate_ = channels_ = 0;
  frames_ = 0;
  comments_.clear();
}

bool VorbisDecoder::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string& why) {
  close();
  // Kept as a member because the decoder reads from these bytes for as long as the stream is open,
  // without copying them.
  bytes_ = std::move(bytes);
  if (bytes_ == nullptr || bytes_->size() > kMaxFileBytes) {
    why = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  if (bytes_->empty()) {
    why = "it is empty";
    return false;
  }
  // The decoder takes its memory from this block alone, so a file that needs more fails with
  // VORBIS_outofmem instead of growing the heap.
  if (!arena_) arena_ = std::make_unique<char[]>(kArenaBytes);
  stb_vorbis_alloc arena{arena_.get(), static_cast<int>(kArenaBytes)};
  int error = 0;
  stream_ =
      stb_vorbis_open_memory(bytes_->data(), static_cast<int>(bytes_->size()), &error, &arena);
  if (stream_ == nullptr) {
    why = errorText(error);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(stream_);
  rate_ = static_cast<int>(std::min<unsigned>(info.sample_rate, INT_MAX));
  channels_ = info.channels;
  if (channels_ != 1 && channels_ != 2) {
    // The text is made before close(), which sets channels_ back to 0.
    why = "it has " + std::to_string(channels_) + " channels; the game plays 1 or 2";
    close();
    return false;
  }
  const stb_vorbis_comment comments = stb_vorbis_get_comment(stream_);
  for (int i = 0; i < comments.comment_list_length; ++i) {
    // Copied, since the strings belong to the stream and go with it.
    if (comments.comment_list[i] != nullptr) comments_.emplace_back(comments.comment_list[i]);
  }
  frames_ = stb_vorbis_stream_length_in_samples(stream_);
  // Asking for the error also clears it, so it is read once and kept.
  const int lengthError = stb_vorbis_get_error(stream_);
  if (frames_ == 0) {
    why = lengthError != 0 ? errorText(lengthError) : "it holds no sound";
    close();
    return false;
  }
  // Has to follow the setting of frames_, which seek() checks against.
  if (!seek(0)) {
    why = errorText(stb_vorbis_get_error(stream_));
    close();
    return false;
  }
  return true;
}

// The first match wins, and only the first equals sign splits: "TITLE=a=b" gives "a=b".
std::optional<std::string> VorbisDecoder::comment(std::string_view key) const {
  for (const std::string& entry : comments_) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && equalsNoCase(std::string_view(entry).substr(0, equals), key))
      return entry.substr(equals + 1);
  }
  return std::nullopt;
}

bool VorbisDecoder::seek(std::int64_t frame) {
  if (stream_ == nullptr || frame < 0 || frame >= frames_) return false;
  return stb_vorbis_seek(stream_, static_cast<unsigned>(frame)) != 0;
}

int VorbisDecoder::read(std::int16_t* stereo, int frames) {
  if (stream_ == nullptr || frames <= 0) return 0;
  // The length is counted in shorts, two to a frame, but the result is in frames. Mono is written
  // to both sides.
  const int got = stb_vorbis_get_samples_short_interleaved(stream_, 2, stereo, frames * 2);
  return got < 0 ? 0 : got;
}
