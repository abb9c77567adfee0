#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/replay_recorder.h"
#include "host/sdl/frame_log.h"
#include "host/sdl/frame_pacer.h"
#include "host/sdl/key_sources.h"
#include "host/sdl/sdl_audio_out.h"
#include "host/sdl/sdl_gamepads.h"
#include "host/sdl/window_layout.h"
#include "host/tap_hold.h"

union SDL_Event;
struct SDL_Rect;

// A real window through SDL2: the game's picture in a streaming texture, scaled by a whole
// factor and centred on black; the keyboard and a gamepad fed into the key table; the
// game clock kept on real time at a fixed 60 retraces a second.
//
// A frame the game presents is made ready before the next wait and goes to the screen at
// the retrace that ends it. Whatever the game is doing, a wait answers the window system
// at once: an exposed, resized, restored or full-screen window is drawn again.
//
// Mode 1 (320x240) opens full screen on the desktop, mode 2 (640x480) a window. Both show
// the picture alone, without mode 2's black frame, at --scale or the largest factor that
// fits the desktop. F11 switches between window and full screen, F12 saves the picture
// in the player's pictures folder; closing the window ends the program with status 0.
// The window's size as the player left it and full screen are kept in the settings for
// the next start; the window is never smaller than the picture at 1x.
class SdlHost : public Host {
 public:
  explicit SdlHost(HostOptions options);
  ~SdlHost() override;

  // Both sizes when SDL can show a window here, none otherwise (with a message saying why).
  std::vector<ScreenSize> availableModes() override;
  // The picture as the window shows it, read back from the renderer.
  std::vector<std::uint16_t> capturePicture() override;

  // The window's scale factor when it is not full screen, kept to what fits the desktop
  // (a larger one is said on standard error and made smaller).
  void setWindowScale(int scale);
  int windowScale() const { return scale_; }
  void setFullScreen(bool on);
  bool fullScreen() const;
  // The largest scale at which the window fits the desktop.
  int largestWindowScale() override;

 protected:
  bool openDevice(int width, int height) override;
  void closeDevice() override;
  void paceTo(std::int64_t micros) override;
  void pumpEvents() override;
  void screenReady() override;
  void keyDelivered(int key, bool down) override;
  void buttonCaptured(int button) override;
  void settingsChanged(const PlayerSettings& before) override;

 private:
  struct Device;

  bool startVideo();
  void destroyDevice();
  // The window's size and full screen into the settings, for the next start.
  void keepWindow();
  bool createRenderer();
  int fittingScale() const;
  int keptToDesktop(int scale);
  const std::uint8_t* picture() const;
  void render();
  // Only the picture's rows first..last, where the window keeps the rest.
  void renderRows(int first, int last);
  PixelRect placement() const;
  SDL_Rect rowsOnScreen(int first, int last) const;
  void swap();
  void redrawNow();
  // Waits until game-clock time `micros` has come in real time, answering the window
  // system meanwhile; other events are kept for pumpEvents. With `untilInput` the wait
  // ends early at the first of them. False when it ended early.
  bool waitUntil(std::int64_t micros, bool untilInput);
  void handleEvent(const SDL_Event& event);
  void savePicture();

  std::unique_ptr<Device> device_;
  bool videoTried_ = false;
  bool videoReady_ = false;
  FramePacer pacer_;
  ReplayRecorder recorder_;
  // A key's change from the keyboard or a pad, on its way to the game past taps_.
  void passKey(int key, bool down);
  KeySources keys_{[this](int key, bool down) { passKey(key, down); }};
  TapHold taps_;
  SdlGamepads pads_;
  std::int64_t lastPumpMs_ = -1;
  std::int64_t lastPollMicros_ = -1'000'000;  // real time of the last look at SDL's queue
  std::int64_t pacedMicros_ = 0;              // where the last wait took the clock
  std::int64_t framesDrawn_ = 0;              // for the pacing report
  std::int64_t swapMicros_ = 0;               // how long a copy to the window takes, smoothed
  std::int64_t wakeMicros_ = 0;               // how late a retrace wait comes back, smoothed
  int scale_ = 1;
  bool scaleTold_ = false;
  WindowSize windowed_{0, 0};  // the window's size when it is not full screen
  bool fullByMode_ = false;    // what the display mode says of full screen
  bool windowOpen_ = false;
  // The sound device, unless --mute.
  std::unique_ptr<SdlAudioOut> sound_;
  // BRIGHTQUILL_FRAME_LOG names a file that gets one line per retrace.
  FrameLog frameLog_;
};
