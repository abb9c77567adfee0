#include "host/host.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/ascii_case.h"
#include "base/color16.h"
#include "base/screen_geometry.h"
#include "host/console_input.h"
#include "host/file_replacer.h"
#include "host/game_path_cache.h"
#include "host/game_paths.h"
#include "host/key_byte_sink.h"
#include "host/player_folders.h"
#include "host/player_store.h"
#include "host/png_codec.h"
#include "host/posix/posix_player_store.h"
#include "host/program_exit.h"

namespace {

constexpr int kPictureWidth = screen::kWidth;
constexpr int kPictureHeight = screen::kHeight;

// The k-th 1/60 s boundary, in whole microseconds (rounded up).
std::int64_t retraceBoundary(std::int64_t k) { return (k * 50000 + 2) / 3; }

}  // namespace

Host::Host(HostOptions options)
    : options_(std::move(options)),
      pathCache_(std::make_unique<GamePathCache>(options_.gameRoot)) {}

Host::~Host() = default;

std::uint32_t Host::calendarSeconds() const {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void Host::waitRetrace() {
  std::int64_t k = clockMicros_ * 3 / 50000 + 1;
  while (retraceBoundary(k) <= clockMicros_) ++k;
  advanceTo(retraceBoundary(k), true);
}

void Host::idle() { advanceTo(clockMicros_ + 1000, false); }

void Host::delayMs(int milliseconds) {
  if (milliseconds <= 0) return;
  advanceTo(clockMicros_ + static_cast<std::int64_t>(milliseconds) * 1000, false);
}

void Host::advanceTo(std::int64_t micros, bool retrace) {
  clockMicros_ = micros;
  if (retrace) ++retraceCount_;
  pathCache_->clockMoved();
  clockPassed();
  const bool changed = screenChanged_;
  screenChanged_ = false;
  if (changed) screenReady();
  paceTo(micros);
  pumpEvents();
  deliverDue();
  if (retrace || changed) showScreen(retrace);
}

void Host::queueReplay(const Replay& replay) {
  // Delivered events are dropped first, so a host fed many times keeps only what is due.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_));
  nextPending_ = 0;
  pending_.insert(pending_.end(), replay.events.begin(), replay.events.end());
  std::stable_sort(pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_), pending_.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.timeMs < b.timeMs; });
}

void Host::deliverDue() {
  while (nextPending_ < pending_.size() && pending_[nextPending_].timeMs <= gameClockMs()) {
    const ReplayEvent event = pending_[nextPending_++];
    switch (event.kind) {
      case ReplayEvent::Kind::Press: deliverKey(event.key, true); break;
      case ReplayEvent::Kind::Release: deliverKey(event.key, false); break;
      case ReplayEvent::Kind::Capture: writeCapture(event.file); break;
      case ReplayEvent::Kind::End: throw ProgramExit{0};
    }
  }
}

void Host::deliverKey(int key, bool down) {
  if (!keyCanBeSent(key)) return;
  held_[key] = down;
  keyDelivered(key, down);
  if (keySink_ == nullptr) return;
  if (key >= 128) keySink_->receiveByte(0xE0);
  auto code = static_cast<std::uint8_t>(key & 0x7F);
  keySink_->receiveByte(down ? code : static_cast<std::uint8_t>(code | 0x80));
}

void Host::releaseAllKeys() {
  for (int key = 1; key < 256; ++key) {
    if (held_[key]) deliverKey(key, false);
  }
}

bool Host::openScreen(int width, int height) {
  bool offered = false;
  for (const ScreenSize& size : availableModes()) {
    if (size.width == width && size.height == height) offered = true;
  }
  if (!offered || !openDevice(width, height)) return false;
  screen_ = {width, height};
  linePitch_ = width * 2;
  frameBuffer_.assign(static_cast<std::size_t>(linePitch_) * height, 0);
  screenOpen_ = true;
  return true;
}

void Host::closeScreen() {
  if (!screenOpen_) return;
  closeDevice();
  screenOpen_ = false;
}

std::vector<std::uint16_t> Host::capturePicture() {
  std::vector<std::uint16_t> picture(kPictureWidth * kPictureHeight, 0);
  if (!screenOpen_) return picture;
  for (int line = 0; line < kPictureHeight; ++line) {
    std::size_t start = pictureOffset_ + static_cast<std::size_t>(line) * linePitch_;
    for (int x = 0; x < kPictureWidth; ++x) {
      std::size_t at = start + static_cast<std::size_t>(x) * 2;
      if (at + 1 >= frameBuffer_.size()) break;
      picture[static_cast<std::size_t>(line) * kPictureWidth + x] =
          static_cast<std::uint16_t>(frameBuffer_[at] | (frameBuffer_[at + 1] << 8));
    }
  }
  return picture;
}

void Host::writeCapture(const std::string& file) {
  std::vector<std::uint16_t> picture = capturePicture();
  std::vector<std::uint8_t> rgb(picture.size() * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const Rgb8 colour = shiftedRgb8(picture[i]);
    rgb[i * 3] = colour.red;
    rgb[i * 3 + 1] = colour.green;
    rgb[i * 3 + 2] = colour.blue;
  }
  bool ok;
  if (endsWithNoCase(file, ".png")) {
    ok = writePngRgb(file, kPictureWidth, kPictureHeight, rgb);
  } else {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ok = out != nullptr && std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) writeErr("capture: cannot write " + file + "\n");
}

void Host::writeOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Host::writeErr(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int Host::readConsoleKey() { return readConsoleKeyNoEcho(); }

std::optional<std::filesystem::path> Host::resolve(std::string_view gamePath,
                                                   bool forWriting) const {
  return resolveGamePath(options_.gameRoot, gamePath, forWriting);
}

Host::LookupPass::LookupPass(Host& host) : host_(host) { host_.pathCache_->beginPass(); }

Host::LookupPass::~LookupPass() { host_.pathCache_->endPass(); }

const char* Host::findForReading(std::string_view gamePath,
                                 std::shared_ptr<const std::string>* bytes) {
  return pathCache_->findForReading(gamePath, bytes);
}

bool Host::writeGameFile(std::string_view gamePath, const void* bytes, std::size_t size,
                         std::string& whyNot) {
  const std::optional<std::filesystem::path> path = resolve(gamePath, true);
  if (!path) {
    whyNot = "the name is a link or leads outside the game folder";
    return false;
  }
  return replaceFile(*path, bytes, size, whyNot);
}

const std::string& Host::gameName() {
  if (gameName_.empty()) gameName_ = gameNameFromFolder(options_.gameRoot);
  return gameName_;
}

PlayerStore& Host::saves() {
  if (!saves_) {
    saves_ = openPlayerStore(options_.saveDir ? *options_.saveDir : defaultSaveFolder(gameName()));
  }
  return *saves_;
}

PlayerStore& Host::settings() {
  if (!settings_) settings_ = openPlayerStore(defaultSettingsFolder());
  return *settings_;
}

std::unique_ptr<PlayerStore> Host::openPlayerStore(const std::filesystem::path& folder) {
  return std::make_unique<PosixPlayerStore>(folder);
}
