/*
 * Keeps a list of open pads in step with SDL's controller events and passes left-stick movement on
 * to the key sources. Starting opens no pad itself: each is opened when its arrival event is
 * handled.
 */
#include "host/sdl/sdl_gamepads.h"

#include <SDL.h>

#include <cstddef>

#include "base/game_keys.h"
void SdlGamepads::start() {
  // A failed start leaves the flag false, so the next call tries again; a repeated one after
  // success adds no second reference for stop() to drop.
  if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlGamepads::stop() {
  // Pads close while their subsystem is still up; a second stop() finds nothing left to do.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool SdlGamepads::handle(const SDL_Event& event, KeySources& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        pads_.push_back(pad);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (std::size_t i = 0; i < pads_.size(); ++i) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(pads_[i]);
        // On removal `which` is an instance id, whereas on arrival it is a device index.
        if (SDL_JoystickInstanceID(stick) == event.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
      // An unplugged pad lets go of everything it held.
      keys.releaseAll(KeySources::kPadButton | KeySources::kPadStick);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        keys.stickAxis(gamekey::kLeft, gamekey::kRight, event.caxis.value);
      // SDL's Y axis grows downwards, so up is the negative key.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        keys.stickAxis(gamekey::kUp, gamekey::kDown, event.caxis.value);
      return true;
    default: return false;
  }
}
