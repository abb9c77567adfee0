#pragma once

#include <vector>

#include "host/sdl/key_sources.h"

union SDL_Event;
struct _SDL_GameController;

// The gamepads SDL finds: opened as they come, closed as they go (letting go of what they
// held), their left stick as the cursor keys. Their buttons, which the player may bind,
// are the host's to turn into keys.
class SdlGamepads {
 public:
  SdlGamepads() = default;
  ~SdlGamepads() { stop(); }
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Gamepads are a bonus: without SDL's subsystem for them the keyboard still works.
  void start();
  void stop();
  // Takes a pad's arrival, departure or stick into `keys`; false for any other event.
  bool handle(const SDL_Event& event, KeySources& keys);

 private:
  std::vector<_SDL_GameController*> pads_;
  bool started_ = false;
};
