/*
 * Drives the game's time and, through it, input, sound and display. Each wait (waitRetrace, idle,
 * delayMs) ends in advanceTo, which moves the clock, sends out the sound mix, lets the host really
 * wait, collects device input and delivers due replay events. Device keys pass through playerKey,
 * where a capture or the player's bindings may change them, while replay keys skip the bindings;
 * deliverKey then turns either kind into keyboard bytes. Game name, stores and settings are made
 * at first use and kept, so a name or folder must be settled before something asks for them.
 */
#include "host/host.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/ascii_case.h"
#include "base/color16.h"
#include "base/screen_geometry.h"
#include "host/audio_feed.h"
#include "host/console_input.h"
#include "host/folder_player_store.h"
#include "host/game_path_cache.h"
#include "host/game_paths.h"
#include "host/key_byte_sink.h"
#include "host/open_file.h"
#include "host/player_folders.h"
#include "host/player_settings.h"
#include "host/player_store.h"
#include "host/png_codec.h"
#include "host/program_exit.h"
#include "host/replay.h"
#include "host/retraces.h"

namespace {

constexpr int kPictureWidth = screen::kWidth;
constexpr int kPictureHeight = screen::kHeight;

}  // namespace

// The parameter is moved from in the first initializer, so the rest must read options_, which is
// declared before audio_ and pathCache_ and therefore built first. When the sound file cannot be
// set up, the throw leaves a host whose destructor does not run.
Host::Host(HostOptions options)
    : options_(std::move(options)),
      audio_(std::make_unique<AudioFeed>()),
      pathCache_(std::make_unique<GamePathCache>(options_.gameRoot)) {
  std::string whyNot;
  if (options_.audioOut && !audio_->writeAll(*options_.audioOut, whyNot)) {
    writeErr("brightquill: --audio-out: " + whyNot + "\n");
    throw ProgramExit{2};
  }
}

// finish() comes first so that problems it meets are still reported. The derived part is already
// gone here, so writeErr is this class's own, not an override.
Host::~Host() {
  audio_->finish();
  reportAudioProblems();
}

void Host::reportAudioProblems() {
  for (const std::string& problem : audio_->takeProblems()) writeErr("audio: " + problem + "\n");
}

std::uint32_t Host::calendarSeconds() const {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void Host::waitRetrace() { advanceTo(retraces::firstAfter(clockMicros_), true); }

// Not a retrace: the retrace count stays, and the screen is shown only when the frame buffer was
// marked changed.
void Host::idle() { advanceTo(clockMicros_ + 1000, false); }

// Zero or less returns without a wait, so no input is delivered either. Widening before the
// multiplication matters: 3,000,000 ms is 3,000,000,000 microseconds, more than a 32-bit int
// holds.
void Host::delayMs(int milliseconds) {
  if (milliseconds <= 0) return;
  advanceTo(clockMicros_ + static_cast<std::int64_t>(milliseconds) * 1000, false);
}

void Host::advanceTo(std::int64_t micros, bool retrace) {
  clockMicros_ = micros;
  if (retrace) ++retraceCount_;
  pathCache_->clockMoved();
  // The mix of the time just passed goes out before the wait, to be heard meanwhile.
  audio_->advanceTo(micros);
  if (audio_->hasProblems()) reportAudioProblems();
  clockPassed();
  // Read after clockPassed, so a mark made there still counts, and cleared before the hooks below,
  // so a mark made in them is kept for the next wait.
  const bool changed = screenChanged_;
  screenChanged_ = false;
  if (changed) screenReady();
  paceTo(micros);
  // Device input goes in ahead of replay events due at the same time. An End event throws out of
  // deliverDue, and showScreen is then not reached.
  pumpEvents();
  deliverDue();
  if (retrace || changed) showScreen(retrace);
}

void Host::queueReplay(const Replay& replay) {
  // Delivered events are dropped first, so a host fed many times keeps only what is due.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_));
  nextPending_ = 0;
  pending_.insert(pending_.end(), replay.events.begin(), replay.events.end());
  // Stable, so events of the same millisecond keep their order: a press and a release both at 500
  // stay in that order, and events queued earlier come before those added now.
  std::stable_sort(pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_), pending_.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.timeMs < b.timeMs; });
}

bool Host::replayPending() const { return nextPending_ < pending_.size(); }

// Delivers each event whose time has come, in order. The clock is cut to whole milliseconds: at
// 16,900 microseconds it reads 16, so an event for 17 waits for a later call.
void Host::deliverDue() {
  while (nextPending_ < pending_.size() && pending_[nextPending_].timeMs <= gameClockMs()) {
    // Copied, and the index moved on, before handling: the event stays valid if pending_ changes
    // meanwhile, and it is not delivered twice when handling throws.
    const ReplayEvent event = pending_[nextPending_++];
    switch (event.kind) {
      case ReplayEvent::Kind::Press:
        if (!offerCapture(Captured::Kind::Key, event.key, true)) deliverKey(event.key, true);
        break;
      case ReplayEvent::Kind::Release:
        if (!offerCapture(Captured::Kind::Key, event.key, false)) deliverKey(event.key, false);
        break;
      case ReplayEvent::Kind::Button:
        // Only a binding takes it: with none waiting, it does nothing.
        offerCapture(Captured::Kind::Button, event.key, true);
        break;
      case ReplayEvent::Kind::Capture: writeCapture(event.file); break;
      case ReplayEvent::Kind::CaptureAudio: captureAudio(event); break;
      case ReplayEvent::Kind::End: throw ProgramExit{0};
    }
  }
}

// Keys from 128 up go out as 0xE0 and then the low seven bits; a release sets the top bit. Key 200
// sends E0 48 when pressed and E0 C8 when released. The held state and keyDelivered are updated
// even with no sink set.
void Host::deliverKey(int key, bool down) {
  if (!keyCanBeSent(key)) return;
  held_[key] = down;
  keyDelivered(key, down);
  if (keySink_ == nullptr) return;
  if (key >= 128) keySink_->receiveByte(0xE0);
  auto code = static_cast<std::uint8_t>(key & 0x7F);
  keySink_->receiveByte(down ? code : static_cast<std::uint8_t>(code | 0x80));
}

// With no sink there is nobody to read the key, so it counts as read.
bool Host::keyReadDown(int key) const { return keySink_ == nullptr || keySink_->readDown(key); }

// deliverKey clears held_ as it goes, so a second call sends nothing.
void Host::releaseAllKeys() {
  for (int key = 1; key < 256; ++key) {
    if (held_[key]) deliverKey(key, false);
  }
}

// The size must be one the host lists and the device must accept it; until both hold, the present
// screen's fields stay untouched. Pixels take two bytes: 640x480 gives a pitch of 1280 and a
// buffer of 614,400 zeroed bytes. Refilling the buffer may move it, so pointers from frameBuffer()
// must be fetched again.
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

// The result has the same size whatever the state: all zero with no screen open, and zero wherever
// the picture runs past the buffer.
std::vector<std::uint16_t> Host::capturePicture() {
  std::vector<std::uint16_t> picture(kPictureWidth * kPictureHeight, 0);
  if (!screenOpen_) return picture;
  for (int line = 0; line < kPictureHeight; ++line) {
    std::size_t start = pictureOffset_ + static_cast<std::size_t>(line) * linePitch_;
    for (int x = 0; x < kPictureWidth; ++x) {
      std::size_t at = start + static_cast<std::size_t>(x) * 2;
      // setPictureOffset takes any offset, so the end of the buffer is checked for each pixel.
      if (at + 1 >= frameBuffer_.size()) break;
      // The low byte comes first: bytes 00 F8 make F800, full red in RGB565.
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
    // Any name not ending in .png gets the bare RGB bytes, without a header or size.
    std::FILE* out = openFile(file, "wb");
    ok = out != nullptr && std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    // The close stands before "&& ok" so that it happens even after a failed write; it can itself
    // fail, when buffered bytes cannot be written out.
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) writeErr("capture: cannot write " + file + "\n");
}

void Host::captureAudio(const ReplayEvent& event) {
  std::string whyNot;
  if (!audio_->captureStretch(event.file, event.lengthMs * 48, whyNot))
    writeErr("capture-audio: " + whyNot + "\n");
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

bool Host::consoleCanAsk() { return consoleIsTerminal(); }

// Walks the folders afresh on each call, unlike findForReading, which goes through the cache.
std::optional<std::filesystem::path> Host::resolve(std::string_view gamePath,
                                                   bool forWriting) const {
  return resolveGamePath(options_.gameRoot, gamePath, forWriting);
}

// The destructor ends the pass even when an exception such as ProgramExit leaves the scope, which
// keeps the cache's count of nested passes balanced.
Host::LookupPass::LookupPass(Host& host) : host_(host) { host_.pathCache_->beginPass(); }

Host::LookupPass::~LookupPass() { host_.pathCache_->endPass(); }

const char* Host::findForReading(std::string_view gamePath,
                                 std::shared_ptr<const std::string>* bytes) {
  return pathCache_->findForReading(gamePath, bytes);
}

// An existing file keeps its own spelling: writing "shot.bin" where "SHOT.BIN" exists goes to
// "SHOT.BIN".
bool Host::writeGameFile(std::string_view gamePath, const void* bytes, std::size_t size,
                         std::string& whyNot) {
  const std::optional<std::filesystem::path> path = resolve(gamePath, true);
  if (!path) {
    whyNot = "the name is a link or leads outside the game folder";
    return false;
  }
  // Unflushed: the screenshot key writes again on every pass while it is held, and a
  // flush each time would stall the frames; a power cut can cost at most that picture.
  PlayerFileWrite how;
  how.flush = false;
  return writePlayerFile(*path, std::span(static_cast<const std::uint8_t*>(bytes), size), how,
                         &whyNot) == PlayerFileResult::Ok;
}

const std::string& Host::gameName() {
  if (gameName_.empty()) gameName_ = gameNameFromFolder(options_.gameRoot);
  return gameName_;
}

// The folder is fixed at the first call, so a later setGameName no longer moves the saves. With a
// saveDir given, the name plays no part.
PlayerStore& Host::saves() {
  if (!saves_) {
    saves_ = openPlayerStore(options_.saveDir ? *options_.saveDir : defaultSaveFolder(gameName()));
  }
  return *saves_;
}

PlayerStore& Host::settings() {
  if (!settings_)
    settings_ = openPlayerStore(options_.configDir ? *options_.configDir : defaultSettingsFolder());
  return *settings_;
}

// Called at first use rather than in the constructor, where a derived host's override would not
// yet be in effect.
std::unique_ptr<PlayerStore> Host::openPlayerStore(const std::filesystem::path& folder) {
  return std::make_unique<FolderPlayerStore>(folder);
}

namespace {
constexpr char kSettingsFile[] = "settings";
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
}  // namespace

// Reads the file once; each outcome leaves settings in place, so later calls return at the top. A
// missing file is the normal first start and gives defaults without a notice.
const PlayerSettings& Host::playerSettings() {
  if (playerSettings_) return *playerSettings_;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> problems;
  switch (settings().read(kSettingsFile, bytes, kMaxSettingsBytes)) {
    case PlayerStore::Result::Ok:
      playerSettings_ = std::make_unique<PlayerSettings>(
          PlayerSettings::fromText(std::string(bytes.begin(), bytes.end()), problems));
      break;
    case PlayerStore::Result::Missing: playerSettings_ = std::make_unique<PlayerSettings>(); break;
    case PlayerStore::Result::TooLarge:
      playerSettings_ = std::make_unique<PlayerSettings>();
      problems.push_back("is too large (over " + std::to_string(kMaxSettingsBytes / 1024) +
                         " KB); the defaults are used");
      break;
    default:
      playerSettings_ = std::make_unique<PlayerSettings>();
      problems.push_back("cannot be read; the defaults are used");
      break;
  }
  // The details go to standard error; the player is told in a word, once.
  bool keys = false;
  for (const std::string& problem : problems) {
    writeErr("brightquill: settings " + settings().where() + "/" + kSettingsFile + ": " + problem +
             "\n");
    // A fault of one line is told by its line; the others leave the default keys.
    if (problem.rfind("line ", 0) != 0) keys = true;
  }
  if (!problems.empty()) {
    settingsNotice_ = keys ? EngineWord::SettingsUnreadable : EngineWord::SomeSettingsUnreadable;
  }
  // The player's volumes reach the sound only here, at the first request for settings, and at each
  // later change.
  useVolumes();
  return *playerSettings_;
}

std::optional<EngineWord> Host::takeSettingsNotice() {
  const std::optional<EngineWord> notice = settingsNotice_;
  settingsNotice_.reset();
  return notice;
}

// Needs playerSettings_ to be set already.
void Host::useVolumes() {
  audio_->setDeviceVolumes(PlayerSettings::volumeGain(playerSettings_->musicVolume),
                           PlayerSettings::volumeGain(playerSettings_->soundVolume));
}

void Host::setSettings(const PlayerSettings& settings) {
  // In place: what playerSettings() gave stays valid.
  if (playerSettings_) {
    *playerSettings_ = settings;
  } else {
    playerSettings_ = std::make_unique<PlayerSettings>(settings);
  }
  useVolumes();
}

// The old settings are copied because setSettings overwrites the object playerSettings() refers
// to. A failed write does not undo the change: the new settings stay in use for this run.
std::optional<EngineWord> Host::changeSettings(const PlayerSettings& changed) {
  const PlayerSettings before = playerSettings();
  setSettings(changed);
  settingsChanged(before);
  return writeSettings();
}

// Unlike changeSettings, this does not call settingsChanged, so a window reporting its new size is
// not told to change again. Equal settings cost no write.
void Host::keepSettings(const PlayerSettings& settings) {
  if (playerSettings() == settings) return;
  setSettings(settings);
  if (const std::optional<EngineWord> failure = writeSettings()) {
    // Standard error is no window: the words stay English, on one line.
    std::string plain = engineWordInfo(*failure).english;
    for (char& c : plain) {
      if (c == '`') c = ' ';
    }
    // The parameter hides the method of the same name, hence "this->".
    writeErr("brightquill: settings " + this->settings().where() + "/" + kSettingsFile + ": " +
             plain + "\n");
  }
}

std::optional<EngineWord> Host::writeSettings() {
  const std::string text = playerSettings_->toText();
  switch (settings().replace(
      kSettingsFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
    case PlayerStore::Result::Ok: return std::nullopt;
    case PlayerStore::Result::DiskFull: return EngineWord::SettingsDiskFull;
    default: return EngineWord::SettingsNotWritten;
  }
}

// Switching either way forgets a captured choice, so it must be taken before capturing is turned
// off.
void Host::setCapturing(bool on) {
  capturing_ = on;
  captured_ = Captured{};
}

Host::Captured Host::takeCaptured() {
  const Captured taken = captured_;
  captured_ = Captured{};
  return taken;
}

// The first press is kept until takeCaptured; further presses meanwhile are swallowed but not
// kept. A release is not taken, so a key held since before capturing began can still be let go in
// the game.
bool Host::offerCapture(Captured::Kind kind, int code, bool down) {
  if (!capturing_) return false;
  if (down && captured_.kind == Captured::Kind::None) {
    captured_ = {kind, code};
    // A recording keeps the key, so that it replays the same choice. It is let go at
    // once: its real release never reaches the game, and a key the recording left down
    // would lose its next press.
    if (kind == Captured::Kind::Key) {
      keyDelivered(code, true);
      keyDelivered(code, false);
    } else {
      buttonCaptured(code);
    }
  }
  return down;
}

// A repeat is not offered, so a key still held from before capturing began does not become the
// player's choice.
int Host::playerKey(int physical, bool down, bool repeat) {
  if (physical == 0) return 0;
  if (!repeat && offerCapture(Captured::Kind::Key, physical, down)) return 0;
  return playerSettings().bindings.translateKey(physical);
}

int Host::playerButton(int button, bool down) {
  if (offerCapture(Captured::Kind::Button, button, down)) return 0;
  return playerSettings().bindings.translateButton(button);
}
