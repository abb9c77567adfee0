/*
 * Turns the game clock into sound output: an advance pulls the frames now due from the source,
 * block by block, and passes them to the device, the whole-run file and the open stretches. A
 * listener joins at done_, so writeAll has to come before the first advance for its file to begin
 * at frame 0. Failures on closing gather in problems_, so finish goes before the last
 * takeProblems.
 */
#include "host/audio_feed.h"

#include <algorithm>

#include "host/audio_out.h"
#include "host/audio_source.h"

AudioFeed::AudioFeed() : musicGain_(AudioSource::kUnity), soundGain_(AudioSource::kUnity) {}

AudioFeed::~AudioFeed() = default;

void AudioFeed::setDeviceVolumes(int musicGain, int soundGain) {
  musicGain_ = std::clamp(musicGain, 0, AudioSource::kUnity);
  soundGain_ = std::clamp(soundGain, 0, AudioSource::kUnity);
}

bool AudioFeed::writeAll(const std::filesystem::path& file, std::string& whyNot) {
  // Opened as a local first, so a failed open leaves all_ as it was.
  auto writer = std::make_unique<WavWriter>();
  if (!writer->open(file)) {
    whyNot = writer->failure();
    return false;
  }
  all_ = std::move(writer);
  return true;
}

bool AudioFeed::captureStretch(const std::filesystem::path& file, std::int64_t frames,
                               std::string& whyNot) {
  Stretch stretch{std::make_unique<WavWriter>(), frames};
  if (!stretch.file->open(file)) {
    whyNot = stretch.file->failure();
    return false;
  }
  stretches_.push_back(std::move(stretch));
  return true;
}

void AudioFeed::advanceTo(std::int64_t micros) {
  const std::int64_t due = frameAt(micros);
  while (done_ < due) {
    // From frame 0 to 50 ms, 2400 frames are due: blocks of 1024, 1024 and 352. The cap keeps a
    // block within the arrays.
    const int frames = static_cast<int>(std::min<std::int64_t>(due - done_, kBlockFrames));
    done_ += frames;
    const bool heard = device_ != nullptr || all_ != nullptr || !stretches_.empty();
    if (!heard) {
      if (source_ != nullptr) source_->skipFrames(frames);
      continue;
    }
    if (source_ != nullptr) {
      source_->mixFrames(music_.data(), effects_.data(), frames);
    } else {
      // Without a source the listeners get silence, so a file still keeps pace with the game
      // clock.
      std::fill_n(music_.begin(), frames * 2, std::int16_t{0});
      std::fill_n(effects_.begin(), frames * 2, std::int16_t{0});
    }
    if (device_ != nullptr) {
      combineStems(music_.data(), effects_.data(), frames, musicGain_, soundGain_, block_.data());
      device_->play(block_.data(), frames);
    }
    constexpr int unity = AudioSource::kUnity;
    // The files' mix overwrites block_, so the device is given its own mix first.
    combineStems(music_.data(), effects_.data(), frames, unity, unity, block_.data());
    if (all_ != nullptr) all_->write(block_.data(), frames);
    for (Stretch& stretch : stretches_) {
      // A stretch with 1500 frames left takes 1024 from one full block and 476 from the next, then
      // is closed.
      const int part = static_cast<int>(std::min<std::int64_t>(stretch.left, frames));
      stretch.file->write(block_.data(), part);
      stretch.left -= part;
    }
    const bool ended = std::any_of(stretches_.begin(), stretches_.end(),
                                   [](const Stretch& stretch) { return stretch.left == 0; });
    if (ended) {
      std::erase_if(stretches_, [this](Stretch& stretch) {
        if (stretch.left > 0) return false;
        closeFile(*stretch.file);
        return true;
      });
    }
  }
}

void AudioFeed::closeFile(WavWriter& file) {
  if (!file.close()) problems_.push_back(file.failure());
}

void AudioFeed::finish() {
  // A stretch still waiting for frames is closed with those it has.
  for (Stretch& stretch : stretches_) closeFile(*stretch.file);
  stretches_.clear();
  if (all_ != nullptr) closeFile(*all_);
  all_.reset();
}

std::vector<std::string> AudioFeed::takeProblems() {
  std::vector<std::string> taken;
  taken.swap(problems_);
  return taken;
}
