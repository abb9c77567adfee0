/*
 * Takes a sound in two steps: read walks the chunks of a WAV file and leaves 16-bit samples at the
 * file's own rate, then toClip brings them to the mix's rate in stereo. The walk needs the format
 * chunk before the data chunk, since the checks that follow count frames from the channels and
 * bits found there. Mono is kept as one channel until toClip doubles it.
 */
#include "sound/wav_reader.h"

#include <algorithm>
#include <cstring>

#include "sound/rate_converter.h"

namespace {

// Little-endian number of up to 4 bytes; the caller checks that they are there. The bytes 0x44
// 0xAC give 0xAC44, which is 44100.
std::uint32_t le(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) value |= std::uint32_t{bytes[at + k]} << (8 * k);
  return value;
}

bool tagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* four) {
  return std::memcmp(bytes.data() + at, four, 4) == 0;
}

}  // namespace

bool WavSound::read(std::span<const std::uint8_t> bytes, WavSound& sound, std::string& why) {
  // Clears what an earlier read left. After a refusal rate and channels may be set, but samples is
  // still empty, as it is filled after the last check.
  sound = WavSound{};
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    why = "it is not a WAV file";
    return false;
  }
  // The RIFF size is not trusted: the chunks are read as far as the bytes go.
  bool haveFormat = false;
  int format = 0;
  int bits = 0;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;
  // at stays within the size, so this unsigned subtraction cannot wrap; the break at the loop's
  // end keeps it so.
  while (bytes.size() - at >= 8) {
    const std::uint32_t size = le(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t left = bytes.size() - body;
    if (tagIs(bytes, at, "fmt ")) {
      if (size < 16 || size > left) {
        why = "its format chunk is cut short";
        return false;
      }
      format = static_cast<int>(le(bytes, body, 2));
      sound.channels = static_cast<int>(le(bytes, body + 2, 2));
      // The cap keeps a huge rate from turning negative as an int; it is still far above what
      // supports accepts, so it is refused below.
      sound.rate = static_cast<int>(std::min<std::uint32_t>(le(bytes, body + 4, 4), 1u << 30));
      const int blockAlign = static_cast<int>(le(bytes, body + 12, 2));
      bits = static_cast<int>(le(bytes, body + 14, 2));
      // WAVE_FORMAT_EXTENSIBLE names the PCM format in its sub-format's first two bytes.
      if (format == 0xFFFE && size >= 26) format = static_cast<int>(le(bytes, body + 24, 2));
      if (format != 1) {
        why = "it is not plain PCM (format " + std::to_string(format) + ")";
        return false;
      }
      if (bits != 8 && bits != 16) {
        why = "it has " + std::to_string(bits) + " bits a sample; the game plays 8 or 16";
        return false;
      }
      if (sound.channels != 1 && sound.channels != 2) {
        why = "it has " + std::to_string(sound.channels) + " channels; the game plays 1 or 2";
        return false;
      }
      if (blockAlign != sound.channels * bits / 8) {
        why = "its format chunk does not add up (" + std::to_string(blockAlign) + " bytes a frame)";
        return false;
      }
      if (!RateConverter::supports(sound.rate)) {
        why = "its rate of " + std::to_string(sound.rate) +
              " Hz is not one the game converts (48000, 44100, 32000, 24000, 22050, 16000, "
              "11025 or 8000)";
        return false;
      }
      haveFormat = true;
    } else if (tagIs(bytes, at, "data")) {
      if (size > left) {
        why = "it is cut short: its data claims " + std::to_string(size) + " bytes, " +
              std::to_string(left) + " are there";
        return false;
      }
      data = bytes.subspan(body, size);
      haveData = true;
      // Chunks after the data are not looked at, so a format chunk there does not count.
      break;
    }
    if (size > left) break;
    // Chunks are padded to an even size.
    at = body + size + (size & 1);
    // The last chunk may lack its padding byte: with 5 bytes left and a size of 5, at lands one
    // past the end.
    if (at > bytes.size()) break;
  }
  if (!haveFormat) {
    why = "it has no format chunk before its data";
    return false;
  }
  if (!haveData) {
    why = "it has no data chunk";
    return false;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(sound.channels * bits / 8);
  // A partial frame at the end is dropped: 10 bytes at 4 bytes a frame make 2 frames.
  const std::size_t frames = data.size() / frameBytes;
  if (frames == 0) {
    why = "it holds no sound";
    return false;
  }
  if (frames > static_cast<std::size_t>(kMaxSeconds) * static_cast<std::size_t>(sound.rate)) {
    why = "it is longer than " + std::to_string(kMaxSeconds) +
          " seconds (music is played from Ogg files under music)";
    return false;
  }
  const std::size_t count = frames * static_cast<std::size_t>(sound.channels);
  sound.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    sound.samples[i] = bits == 8 ? static_cast<std::int16_t>((data[i] - 128) * 256)
                                 : static_cast<std::int16_t>(le(data, i * 2, 2));
  }
  return true;
}

// Divides by channels, so it needs a sound that read has accepted, not a default one.
SoundClip WavSound::toClip() const {
  SoundClip clip;
  const std::int64_t inFrames = static_cast<std::int64_t>(samples.size()) / channels;
  const RateConverter converter(rate);
  if (converter.passesThrough()) {
    clip.samples.resize(static_cast<std::size_t>(inFrames) * 2);
    for (std::int64_t f = 0; f < inFrames; ++f) {
      for (int c = 0; c < 2; ++c) {
        clip.samples[static_cast<std::size_t>(f * 2 + c)] =
            samples[static_cast<std::size_t>(f * channels + (channels == 2 ? c : 0))];
      }
    }
    return clip;
  }
  // The input with silence on both sides, as many frames as the taps reach.
  constexpr int reach = RateConverter::kTaps;
  // Output frame 0 reads from input frame -15, which is index 17 here, and the last one reads at
  // most 16 frames past the last input frame. The padding so keeps the taps inside the vector
  // without a test for each sample.
  const std::size_t padded = static_cast<std::size_t>(inFrames + 2 * reach) * channels;
  std::vector<std::int16_t> input(padded, 0);
  std::copy(samples.begin(), samples.end(), input.begin() + reach * channels);
  // Rounded up: at 22050 Hz the ratio is 320 to 147, so 100 frames make 218, where 100 * 320 / 147
  // is 217.7.
  const std::int64_t outFrames = converter.outputFrames(inFrames);
  clip.samples.resize(static_cast<std::size_t>(outFrames) * 2);
  for (std::int64_t n = 0; n < outFrames; ++n) {
    const std::int16_t* first =
        &input[static_cast<std::size_t>((converter.firstInput(n) + reach) * channels)];
    const int phase = converter.phase(n);
    for (int c = 0; c < 2; ++c) {
      clip.samples[static_cast<std::size_t>(n * 2 + c)] =
          converter.sample(first + (channels == 2 ? c : 0), channels, phase);
    }
  }
  return clip;
}
