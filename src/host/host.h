#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/engine_word.h"
#include "host/screen_size.h"

class AudioFeed;
class GamePathCache;
class KeyByteSink;
class PlayerStore;
struct PlayerSettings;
struct Replay;
struct ReplayEvent;

// What a host is started with (from the command line).
struct HostOptions {
  std::filesystem::path gameRoot = ".";
  std::int64_t maxTimeMs = 3600 * 1000;                 // headless only
  int scale = 0;                                        // window only; 0 picks one
  std::optional<std::filesystem::path> picturesFolder;  // window only; else the XDG one
  std::optional<std::filesystem::path> recordFile;      // window only
  std::optional<std::filesystem::path> saveDir;         // else the player's data folder
  std::optional<std::filesystem::path> configDir;       // else the player's config folder
  std::optional<std::filesystem::path> audioOut;        // the whole mix, as WAV
  bool mute = false;                                    // no sound device
};

// The only door to the outside: the game clock, the emulated frame buffer, the keyboard
// controller, the console and the game folder. The two hosts (a real window, no window)
// share this whole mechanism and differ only in the hooks at the bottom.
//
// The game clock counts from the start: a retrace wait moves it to the next 1/60 s
// boundary, idle() by 1 ms, a delay by its milliseconds. Input reaches the game only at
// retrace waits and idle() calls, so a run replays exactly whatever the machine's speed.
class Host {
 public:
  explicit Host(HostOptions options);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // --- clock ---
  std::int64_t clockMicros() const { return clockMicros_; }
  std::int64_t gameClockMs() const { return clockMicros_ / 1000; }
  // Hundredths of a second since the start.
  std::uint32_t programClock() const { return static_cast<std::uint32_t>(clockMicros_ / 10000); }
  void waitRetrace();
  void idle();
  void delayMs(int milliseconds);
  // Seconds of calendar time, for the random seed.
  virtual std::uint32_t calendarSeconds() const;

  // --- keyboard ---
  void setKeySink(KeyByteSink* sink) { keySink_ = sink; }
  // Replay events to deliver, in order (times in game-clock milliseconds).
  void queueReplay(const Replay& replay);
  // True while replay events are still to come.
  bool replayPending() const;

  // --- screen ---
  // Asking may start the host's video (and say there is none): not a const question.
  virtual std::vector<ScreenSize> availableModes() = 0;
  // Opens a screen of exactly this size; false when the host cannot give one.
  bool openScreen(int width, int height);
  void closeScreen();
  bool screenOpen() const { return screenOpen_; }
  std::uint8_t* frameBuffer() { return frameBuffer_.data(); }
  const std::uint8_t* frameBuffer() const { return frameBuffer_.data(); }
  std::size_t frameBufferBytes() const { return frameBuffer_.size(); }
  int screenWidth() const { return screen_.width; }
  int screenHeight() const { return screen_.height; }
  int linePitch() const { return linePitch_; }
  // Where the game's 320x240 picture starts in the frame buffer (for captures and windows).
  void setPictureOffset(std::uint32_t offset) { pictureOffset_ = offset; }
  std::uint32_t pictureOffset() const { return pictureOffset_; }
  // The display code tells the host when it has written the frame buffer.
  void markScreenChanged() { screenChanged_ = true; }
  // The 320x240 picture now on the screen, as RGB565 pixels.
  virtual std::vector<std::uint16_t> capturePicture();

  // --- console ---
  virtual void writeOut(std::string_view text);
  virtual void writeErr(std::string_view text);
  // The next key typed on the console, without echo; -1 at the end of input.
  virtual int readConsoleKey();
  // Whether a player is there to answer on the console (a terminal, not a file manager's
  // or a launcher's empty input).
  virtual bool consoleCanAsk();
  // The display mode a host takes itself where no player is asked (a page), 0 for none;
  // the command line and the game's own file still choose first.
  virtual int ownDisplayMode() { return 0; }

  // --- game folder ---
  const std::filesystem::path& gameRoot() const { return options_.gameRoot; }
  std::optional<std::filesystem::path> resolve(std::string_view gamePath,
                                               bool forWriting = false) const;
  // The file system path of a game file to read, or null (the game's own lookup, with the
  // folder listings cached; see GamePathCache). Valid until the next call. With `bytes`,
  // a small file's bytes too, kept in memory until the file changes.
  const char* findForReading(std::string_view gamePath,
                             std::shared_ptr<const std::string>* bytes = nullptr);
  // While one lives, the lookups are of one moment: the folders' news is taken once, at
  // the first (the automatic pass looks up a script for every person in view, every
  // frame). Passes nest; the outermost one counts.
  class LookupPass {
   public:
    explicit LookupPass(Host& host);
    ~LookupPass();
    LookupPass(const LookupPass&) = delete;
    LookupPass& operator=(const LookupPass&) = delete;

   private:
    Host& host_;
  };
  // Writes a whole game file by the player files' writer (see player_file.h): through a
  // fresh temporary file and a rename, only over a regular file, not flushed. False, with the
  // reason in `whyNot`, when it was not written.
  bool writeGameFile(std::string_view gamePath, const void* bytes, std::size_t size,
                     std::string& whyNot);

  const HostOptions& options() const { return options_; }

  // The game's name for the window's title bar, told before the screen opens.
  void setWindowTitle(std::string title) { windowTitle_ = std::move(title); }
  const std::string& windowTitle() const { return windowTitle_; }

  // --- the player's own files, outside the game folder ---
  // The game's stable name, under which its saves are kept: the game's own where it
  // names one (set before the first save is touched), else one made from its folder.
  void setGameName(std::string name) { gameName_ = std::move(name); }
  const std::string& gameName();
  PlayerStore& saves();
  PlayerStore& settings();

  // --- the player's keys and window, read from the settings folder at first use ---
  const PlayerSettings& playerSettings();
  // Uses the settings at once (keys, window) and writes them; none, or the word that
  // tells the player what went wrong.
  std::optional<EngineWord> changeSettings(const PlayerSettings& settings);
  // What the player is to be told of settings that could not be read (once: none after).
  std::optional<EngineWord> takeSettingsNotice();
  // The largest window scale the player may choose (what fits the desktop).
  virtual int largestWindowScale() { return 6; }
  // While capturing, the next key or button pressed is kept for the player's choice of a
  // binding instead of reaching the game (from a replay: its key, as a keyboard's).
  struct Captured {
    enum class Kind { None, Key, Button } kind = Kind::None;
    int code = 0;
  };
  void setCapturing(bool on);
  bool capturing() const { return capturing_; }
  Captured takeCaptured();

  // --- sound: the mix goes out as the clock passes it (see AudioFeed) ---
  AudioFeed& audio() { return *audio_; }

  // What main knows of the run (the seed it chose), for a recording to say.
  void setRunInfo(std::uint32_t seed) { runSeed_ = seed; }
  std::optional<std::uint32_t> runSeed() const { return runSeed_; }

 protected:
  // Hooks of the two hosts.
  virtual bool openDevice(int /*width*/, int /*height*/) { return true; }
  virtual void closeDevice() {}
  // Called with the clock already moved: wait (really) until that time has come.
  virtual void paceTo(std::int64_t /*micros*/) {}
  // Collects the device's own input and window events; delivers keys with deliverKey.
  virtual void pumpEvents() {}
  // The frame buffer holds a new frame, to be on the screen at the coming retrace: called
  // before the wait, so that the wait ends with the frame ready to show.
  virtual void screenReady() {}
  // After a wait that ended at a retrace or followed a new frame; `retrace` is true at a
  // retrace wait.
  virtual void showScreen(bool /*retrace*/) {}
  virtual void clockPassed() {}
  // Told of every key that reached the game, from the device or from a replay.
  virtual void keyDelivered(int /*key*/, bool /*down*/) {}
  // A gamepad button a binding took (a recording keeps it as a "button" line).
  virtual void buttonCaptured(int /*button*/) {}

  // The store of a folder of the player's files (a browser keeps them elsewhere).
  virtual std::unique_ptr<PlayerStore> openPlayerStore(const std::filesystem::path& folder);

  // A physical key or button: true when a capture took it (the game must not see it).
  bool offerCapture(Captured::Kind kind, int code, bool down);
  // What a physical key (numbered as the game numbers keys) or gamepad button (numbered as
  // KeyBindings numbers them) is to the game: offered to a capture first (a key's
  // auto-repeat is not), then turned into the game's key by the player's bindings. 0 when
  // the game is not to see it.
  int playerKey(int physical, bool down, bool repeat);
  int playerButton(int button, bool down);
  // The settings changed from `before`: the window and the keys follow them.
  virtual void settingsChanged(const PlayerSettings& /*before*/) {}
  // Keeps what the host itself changed of the settings (the window's size and full
  // screen) for the next start, without the settings being applied again.
  void keepSettings(const PlayerSettings& settings);

  // Sends a key's make or break bytes to the game, as the keyboard controller would.
  void deliverKey(int key, bool down);
  void releaseAllKeys();
  bool keyHeld(int key) const { return key >= 0 && key < 256 && held_[key]; }
  // Whether the game has read the key down since it last went down.
  bool keyReadDown(int key) const;

 private:
  void advanceTo(std::int64_t micros, bool retrace);
  void setSettings(const PlayerSettings& settings);
  std::optional<EngineWord> writeSettings();
  void deliverDue();
  void writeCapture(const std::string& file);
  void captureAudio(const ReplayEvent& event);
  void reportAudioProblems();
  // The device hears music and effects at the player's volumes.
  void useVolumes();

  HostOptions options_;
  std::optional<std::uint32_t> runSeed_;
  std::string windowTitle_;
  std::int64_t clockMicros_ = 0;
  std::int64_t retraceCount_ = 0;
  KeyByteSink* keySink_ = nullptr;
  std::vector<ReplayEvent> pending_;
  std::size_t nextPending_ = 0;
  std::array<bool, 256> held_{};

  bool screenOpen_ = false;
  ScreenSize screen_{0, 0};
  int linePitch_ = 0;
  std::uint32_t pictureOffset_ = 0;
  std::vector<std::uint8_t> frameBuffer_;
  bool screenChanged_ = false;
  std::unique_ptr<AudioFeed> audio_;
  std::unique_ptr<GamePathCache> pathCache_;
  std::string gameName_;
  std::unique_ptr<PlayerStore> saves_;
  std::unique_ptr<PlayerStore> settings_;
  std::unique_ptr<PlayerSettings> playerSettings_;  // null until first read
  std::optional<EngineWord> settingsNotice_;
  bool capturing_ = false;
  Captured captured_;
};
