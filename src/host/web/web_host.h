#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/host.h"
#include "host/key_bindings.h"
#include "host/web/key_poll_queue.h"
#include "host/web/web_audio_out.h"

// The game in a browser page: the emulated screen drawn on the page's canvas (the page
// scales it by whole factors, crisp), the keyboard of the whole window, gamepads through
// the Gamepad API and the page's touch buttons fed into the key table; the game clock kept
// on real time at a fixed 60 retraces a second.
//
// Every wait hands the thread back to the browser (the program is built with Asyncify), so
// the page stays alive and an idle game costs one timer a retrace. A page that asks for it
// plays a replay on the game clock alone, without waiting for real time, as the headless
// host does, yet lets the browser in every few tens of milliseconds; once the replay's
// last event is delivered, play goes on in real time.
class WebHost : public Host {
 public:
  explicit WebHost(HostOptions options);
  ~WebHost() override;

  std::vector<ScreenSize> availableModes() override;
  // The picture as the canvas shows it, read back from the canvas.
  std::vector<std::uint16_t> capturePicture() override;
  // A page has no console to ask on: the display mode is mode 1 unless --mode, a replay's
  // mode or the game's own file chooses, and the question is never put.
  int ownDisplayMode() override { return 1; }
  int readConsoleKey() override { return -1; }
  bool consoleCanAsk() override { return false; }

  // What the page tells the host, from the browser's event handlers. A key event is
  // taken (its default action prevented) when it returns true: a key the game looks at
  // once the player's bindings have made it the game's, or any key a new binding waits
  // for. The rest stay the browser's (Tab leaves the page).
  bool keyEvent(const char* code, bool down, bool repeat, bool withShortcutModifier);
  void focusLost();
  void padConnected() { padsSeen_ = true; }
  void touchKey(int key, bool down);
  static WebHost* current() { return current_; }

 protected:
  // The player's files are kept in the browser's IndexedDB.
  std::unique_ptr<PlayerStore> openPlayerStore(const std::filesystem::path& folder) override;
  bool openDevice(int width, int height) override;
  void paceTo(std::int64_t micros) override;
  void pumpEvents() override;
  void showScreen(bool retrace) override;
  void settingsChanged(const PlayerSettings& before) override;

 private:
  struct Rect {
    int x, y, w, h;
  };

  void anchor(std::int64_t micros);
  // The page is told the player's keys and scale, and full screen unless -1.
  void tellSettings(int fullScreen);
  void pollPads();
  bool uploadIfChanged();
  Rect pictureRect() const;

  // A key as the browser reported it, taken at the next poll as the window takes its
  // events: offered to a binding that waits, then translated by the player's bindings.
  struct TypedKey {
    int physical;
    bool down;
    bool repeat;
  };

  static WebHost* current_;

  // The page's sound, unless --mute.
  std::unique_ptr<WebAudioOut> sound_;

  std::vector<TypedKey> typed_;
  // The player's bindings as the game has them, for deciding in an event handler whether
  // a key is the game's (the handler cannot wait for the store to read them).
  KeyBindings bindings_;
  KeyPollQueue keys_;
  bool fast_ = false;
  bool logFrames_ = false;
  bool anchored_ = false;
  double originMs_ = 0;  // real time (the page's clock) at game-clock time 0
  double lastYieldMs_ = 0;
  double dueMs_ = -1;  // the last retrace, for the frame log
  double wokeMs_ = 0;
  bool padsSeen_ = false;
  std::array<bool, KeyBindings::kButtons> buttonHeld_{};  // on any pad at the last poll
  std::array<bool, 256> stickHeld_{};                     // by a pad's left stick
  int width_ = 0;
  int height_ = 0;
  bool redraw_ = true;
  // The frame buffer as last drawn: a retrace that finds it unchanged draws nothing.
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint32_t> rgba_;
};
