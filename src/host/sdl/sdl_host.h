#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/host.h"
#include "host/replay_recorder.h"
#include "host/sdl/frame_pacer.h"

// A real window through SDL2: the emulated screen in a streaming RGB565 texture, scaled
// by a whole factor and centred; the keyboard and a gamepad fed into the key table; the
// game clock kept on real time at a fixed 60 retraces a second.
//
// Mode 1 (320x240) opens full screen on the desktop, mode 2 (640x480) a window of the
// screen at --scale (or a factor that fits the desktop). F11 switches between the two
// ways of showing either; closing the window ends the program with status 0.
class SdlHost : public Host {
 public:
  explicit SdlHost(HostOptions options);
  ~SdlHost() override;

  // Both sizes when SDL can show a window here, none otherwise (with a message saying why).
  std::vector<ScreenSize> availableModes() const override;
  // The picture as the window shows it, read back from the renderer.
  std::vector<std::uint16_t> capturePicture() override;

 protected:
  bool openDevice(int width, int height) override;
  void closeDevice() override;
  void paceTo(std::int64_t micros) override;
  void pumpEvents() override;
  void showScreen(bool retrace) override;
  void keyDelivered(int key, bool down) override;

 private:
  struct Device;

  bool startVideo() const;
  void destroyDevice();
  void uploadIfChanged();
  void render();
  // A key source (the keyboard, the pad's buttons, its stick) holds or lets go of a key;
  // the game sees a key held while any source holds it.
  void setSource(int key, std::uint8_t source, bool down);
  void stickAxis(int negativeKey, int positiveKey, int value);
  void toggleFullScreen();

  std::unique_ptr<Device> device_;
  mutable bool videoTried_ = false;
  mutable bool videoReady_ = false;
  FramePacer pacer_;
  ReplayRecorder recorder_;
  std::array<std::uint8_t, 256> sources_{};
  std::int64_t lastPumpMs_ = -1;
  std::int64_t framesDrawn_ = 0;  // for the pacing report
  // BRIGHTQUILL_FRAME_LOG names a file that gets one line per retrace: when it was due,
  // when the wait came back and when the frame was on its way to the screen (real time
  // as game-clock microseconds), and whether anything was drawn.
  std::FILE* frameLog_ = nullptr;
  std::int64_t dueMicros_ = -1;
  std::int64_t wokeMicros_ = 0;
};
