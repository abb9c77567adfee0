#include "host/sdl/sdl_audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "host/quiet_standard_error.h"

SdlAudioOut::SdlAudioOut(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}

SdlAudioOut::~SdlAudioOut() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOut::start() {
  if (tried_) return device_ != 0;
  tried_ = true;
  std::string why;
  {
    // The system's libraries may print lines of their own on the way (ALSA names every
    // card it did not find); the player is told in one line below.
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      SDL_AudioSpec wanted{};
      wanted.freq = 48000;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = 2;
      wanted.samples = kDeviceFrames;
      wanted.callback = &SdlAudioOut::takeFrames;
      wanted.userdata = this;
      // SDL converts to what the device takes; the callback always sees this format.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
      if (device_ == 0) why = SDL_GetError();
    }
  }
  if (device_ == 0) {
    tell_("brightquill: no sound (" + why + "); the game plays on silent\n");
    return false;
  }
  return true;
}

void SdlAudioOut::play(const std::int16_t* stereo, int frames) {
  bool silent = true;
  for (int i = 0; i < frames * 2 && silent; ++i) silent = stereo[i] == 0;
  quiet_ = silent ? quiet_ + frames : 0;
  if (!running_) {
    // Nothing is sent while all is silent: the device waits, paused, or is not opened.
    if (silent || !start()) return;
    read_.store(written_.load());
    putSilence(kLeadFrames);
    ++leads_;
    running_ = true;
    SDL_PauseAudioDevice(device_, 0);
  } else if (quiet_ >= kQuietFrames) {
    SDL_PauseAudioDevice(device_, 1);
    running_ = false;
    return;
  }
  const std::uint64_t ahead = written_.load() - read_.load(std::memory_order_acquire);
  if (ahead == 0) {
    // It ran dry: the next frames go after the lead again.
    putSilence(kLeadFrames);
    ++leads_;
  } else if (ahead + static_cast<std::uint64_t>(frames) > kMostFrames) {
    // Ahead by too much: the oldest of these frames are passed over, to where the lead and
    // a retrace's frames would be.
    const int keep = std::clamp<int>(
        kLeadFrames + 800 - static_cast<int>(std::min<std::uint64_t>(ahead, kLeadFrames + 800)), 0,
        frames);
    passedOver_ += frames - keep;
    stereo += (frames - keep) * 2;
    frames = keep;
  }
  put(stereo, frames);
  mostAhead_ = std::max<std::int64_t>(
      mostAhead_,
      static_cast<std::int64_t>(written_.load() - read_.load(std::memory_order_acquire)));
}

void SdlAudioOut::put(const std::int16_t* stereo, int frames) {
  std::uint64_t at = written_.load(std::memory_order_relaxed);
  for (int f = 0; f < frames; ++f, ++at) {
    const std::size_t slot = static_cast<std::size_t>(at % kRingFrames) * 2;
    ring_[slot] = stereo[f * 2];
    ring_[slot + 1] = stereo[f * 2 + 1];
  }
  written_.store(at, std::memory_order_release);
}

void SdlAudioOut::putSilence(int frames) {
  static constexpr std::array<std::int16_t, 2 * 256> zeros{};
  while (frames > 0) {
    const int n = std::min(frames, 256);
    put(zeros.data(), n);
    frames -= n;
  }
}

void SdlAudioOut::takeFrames(void* self, std::uint8_t* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOut*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int wanted = bytes / 4;
  std::uint64_t at = out.read_.load(std::memory_order_relaxed);
  const std::uint64_t there = out.written_.load(std::memory_order_acquire);
  const int got = static_cast<int>(std::min<std::uint64_t>(there - at, wanted));
  for (int f = 0; f < got; ++f, ++at) {
    const std::size_t slot = static_cast<std::size_t>(at % kRingFrames) * 2;
    samples[f * 2] = out.ring_[slot];
    samples[f * 2 + 1] = out.ring_[slot + 1];
  }
  out.read_.store(at, std::memory_order_release);
  if (got < wanted) {
    std::memset(samples + got * 2, 0, static_cast<std::size_t>(wanted - got) * 4);
    if (got > 0 || there != 0) out.dry_.fetch_add(1, std::memory_order_relaxed);
  }
}

std::string SdlAudioOut::report() const {
  if (!tried_) return "audio: nothing played\n";
  if (device_ == 0) return "audio: no device\n";
  return "audio: fed at most " + std::to_string(mostAhead_ * 1000 / 48000) + " ms ahead (" +
         std::to_string(mostAhead_) + " frames) and " + std::to_string(kDeviceFrames) +
         " in the device; started " + std::to_string(leads_) +
         " times after running dry; ran dry " + std::to_string(dry_.load()) + " times; " +
         std::to_string(passedOver_) + " frames passed over\n";
}
