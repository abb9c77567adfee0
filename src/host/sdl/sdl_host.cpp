#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/color16.h"
#include "base/screen_geometry.h"
#include "host/program_exit.h"
#include "host/sdl/sdl_key_table.h"
#include "host/sdl/window_layout.h"

namespace {

constexpr std::uint8_t kKeyboard = 1;
constexpr std::uint8_t kPadButton = 2;
constexpr std::uint8_t kPadStick = 4;

// The left stick holds a cursor key past half-way and lets go below a quarter, so that
// a stick resting near the edge of its dead zone does not flutter.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

constexpr int kPictureWidth = screen::kWidth;
constexpr int kPictureHeight = screen::kHeight;

// Where the game's 320x240 picture lies on an emulated screen of that size and pitch.
SDL_Rect pictureRect(std::uint32_t offset, int pitch, int width, int height) {
  if (pitch <= 0) pitch = 1;
  SDL_Rect rect{static_cast<int>(offset % static_cast<std::uint32_t>(pitch)) / 2,
                static_cast<int>(offset / static_cast<std::uint32_t>(pitch)), kPictureWidth,
                kPictureHeight};
  rect.w = std::max(0, std::min(rect.w, width - rect.x));
  rect.h = std::max(0, std::min(rect.h, height - rect.y));
  return rect;
}

// For a host run without a game to name it.
std::string folderTitle(const std::filesystem::path& gameRoot) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(gameRoot, ec).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  std::string name = folder.filename().string();
  return name.empty() ? std::string("Brightquill") : "Brightquill - " + name;
}

}  // namespace

struct SdlHost::Device {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<SDL_GameController*> pads;
  bool padsStarted = false;
  int width = 0;
  int height = 0;
  int windowedWidth = 0;
  int windowedHeight = 0;
  bool redraw = true;
  // The frame buffer as last uploaded: a retrace that finds it unchanged shows nothing
  // new, which spares a software renderer a full scaled copy 60 times a second.
  std::vector<std::uint8_t> shown;
  std::vector<std::uint8_t> swapped;  // big-endian machines only
  std::vector<std::uint32_t> readBack;
};

SdlHost::SdlHost(HostOptions options)
    : Host(std::move(options)), device_(std::make_unique<Device>()) {
  if (this->options().recordFile && !recorder_.open(*this->options().recordFile)) {
    writeErr("brightquill: cannot write the recording " + this->options().recordFile->string() +
             "\n");
    throw ProgramExit{2};
  }
  pacer_.anchor(0);
  if (const char* log = std::getenv("BRIGHTQUILL_FRAME_LOG")) {
    frameLog_ = std::fopen(log, "w");
    if (frameLog_ == nullptr) {
      writeErr(std::string("brightquill: cannot write the frame log ") + log + "\n");
    } else {
      std::fputs("# due_us woke_us shown_us drawn\n", frameLog_);
    }
  }
}

SdlHost::~SdlHost() {
  if (frameLog_ != nullptr) std::fclose(frameLog_);
  destroyDevice();
  recorder_.close();
  if (!recorder_.failure().empty())
    writeErr("brightquill: recording: " + recorder_.failure() + "\n");
  if (std::getenv("BRIGHTQUILL_PACING_REPORT") != nullptr) {
    writeErr(pacer_.report() + "frames drawn: " + std::to_string(framesDrawn_) + "\n");
  }
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool SdlHost::startVideo() const {
  if (videoTried_) return videoReady_;
  videoTried_ = true;
  // Ctrl+C in the terminal ends the program the ordinary way; the pacing is our own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetNumVideoDisplays() >= 1;
  std::string why = ready ? "" : SDL_GetError();
  // Without any display SDL falls back to drawing nowhere: a game nobody can see that
  // never ends. That counts as no display, unless someone asked for it by name.
  const char* driver = ready ? SDL_GetCurrentVideoDriver() : nullptr;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
    ready = false;
    why = "no X11 or Wayland display found";
  }
  if (!ready) {
    const_cast<SdlHost*>(this)->writeErr(
        "brightquill: no display available" + (why.empty() ? std::string() : " (" + why + ")") +
        ".\nThe window needs a graphical desktop; --headless runs without one.\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoReady_ = true;
  return true;
}

std::vector<ScreenSize> SdlHost::availableModes() const {
  if (!startVideo()) return {};
  return {{320, 240}, {640, 480}};
}

bool SdlHost::openDevice(int width, int height) {
  if (!startVideo()) return false;
  Device& d = *device_;
  destroyDevice();
  d.width = width;
  d.height = height;
  const bool fullScreen = width == 320;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = desktop.h = 0;
  int scale = options().scale > 0 ? options().scale
                                  : defaultWindowScale(desktop.w, desktop.h, width, height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  d.windowedWidth = width * scale;
  d.windowedHeight = height * scale;
  int openWidth = d.windowedWidth;
  int openHeight = d.windowedHeight;
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Opened at the desktop's size, the window covers it even where nothing honours the
    // full-screen request (a bare X server without a window manager).
    if (desktop.w > 0 && desktop.h > 0) {
      openWidth = desktop.w;
      openHeight = desktop.h;
    }
  }
  std::string title = windowTitle().empty() ? folderTitle(gameRoot()) : windowTitle();
  d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              openWidth, openHeight, flags);
  if (d.window != nullptr) {
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    if (d.renderer == nullptr) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (d.renderer != nullptr) {
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
  }
  if (d.texture == nullptr) {
    writeErr(std::string("brightquill: cannot open the window: ") + SDL_GetError() + "\n");
    destroyDevice();
    return false;
  }
  SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
  SDL_StopTextInput();
  // Gamepads are a bonus: without the subsystem the keyboard still works.
  d.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  const std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
  d.shown.assign(bytes, 0);
  d.swapped.assign(std::endian::native == std::endian::little ? 0 : bytes, 0);
  d.redraw = true;
  recorder_.start(runSeed(), fullScreen ? 1 : 2);
  // The console question may have taken a while: real time starts with the window.
  pacer_.anchor(clockMicros());
  lastPumpMs_ = -1;
  return true;
}

void SdlHost::closeDevice() { destroyDevice(); }

void SdlHost::destroyDevice() {
  Device& d = *device_;
  for (SDL_GameController* pad : d.pads) SDL_GameControllerClose(pad);
  d.pads.clear();
  if (d.padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  d.padsStarted = false;
  if (d.texture != nullptr) SDL_DestroyTexture(d.texture);
  if (d.renderer != nullptr) SDL_DestroyRenderer(d.renderer);
  if (d.window != nullptr) SDL_DestroyWindow(d.window);
  d.texture = nullptr;
  d.renderer = nullptr;
  d.window = nullptr;
}

void SdlHost::paceTo(std::int64_t micros) {
  pacer_.paceTo(micros);
  if (frameLog_ != nullptr && FramePacer::onRetraceBoundary(micros)) {
    dueMicros_ = micros;
    wokeMicros_ = pacer_.nowMicros();
  }
}

void SdlHost::keyDelivered(int key, bool down) { recorder_.key(gameClockMs(), key, down); }

void SdlHost::setSource(int key, std::uint8_t source, bool down) {
  if (key < 1 || key > 255) return;
  const bool wasHeld = sources_[key] != 0;
  if (down) {
    sources_[key] |= source;
  } else {
    sources_[key] &= static_cast<std::uint8_t>(~source);
  }
  const bool held = sources_[key] != 0;
  if (held != wasHeld) deliverKey(key, held);
}

void SdlHost::stickAxis(int negativeKey, int positiveKey, int value) {
  auto apply = [this](int key, int push) {
    const bool held = (sources_[key] & kPadStick) != 0;
    if (!held && push > kStickPress) setSource(key, kPadStick, true);
    if (held && push < kStickRelease) setSource(key, kPadStick, false);
  };
  apply(negativeKey, -value);
  apply(positiveKey, value);
}

void SdlHost::toggleFullScreen() {
  SDL_Window* window = device_->window;
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full) {
    SDL_SetWindowSize(window, device_->windowedWidth, device_->windowedHeight);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  device_->redraw = true;
}

void SdlHost::pumpEvents() {
  // A replay delivers an event at the first wait whose millisecond is at or past its
  // stamp. Two waits can share a millisecond (an idle at 16.0 ms, the retrace at 16.667);
  // input taken at the second would replay at the first, so it waits one more step.
  const std::int64_t now = gameClockMs();
  const bool sameMillisecond = now == lastPumpMs_;
  lastPumpMs_ = now;
  Device& d = *device_;
  if (sameMillisecond || d.window == nullptr) return;

  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: recorder_.end(now); throw ProgramExit{0};
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
          // The host's own key: the game never sees it.
          if (down && event.key.repeat == 0) toggleFullScreen();
          break;
        }
        const int key = keyNumberForScancode(event.key.keysym.scancode);
        if (key == 0) break;
        if (event.key.repeat != 0) {
          // The keyboard's auto-repeat sends the make code again; it only sets the key.
          if (down && keyHeld(key)) deliverKey(key, true);
          break;
        }
        setSource(key, kKeyboard, down);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
          d.pads.push_back(pad);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (std::size_t i = 0; i < d.pads.size(); ++i) {
          SDL_Joystick* stick = SDL_GameControllerGetJoystick(d.pads[i]);
          if (SDL_JoystickInstanceID(stick) == event.cdevice.which) {
            SDL_GameControllerClose(d.pads[i]);
            d.pads.erase(d.pads.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
        // An unplugged pad lets go of everything it held.
        for (int key = 1; key < 256; ++key) {
          setSource(key, static_cast<std::uint8_t>(kPadButton | kPadStick), false);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        setSource(keyNumberForPadButton(event.cbutton.button), kPadButton,
                  event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          stickAxis(kLeft, kRight, event.caxis.value);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickAxis(kUp, kDown, event.caxis.value);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the keyboard would stay held forever.
            sources_.fill(0);
            releaseAllKeys();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: d.redraw = true; break;
          default: break;
        }
        break;
      default: break;
    }
  }
}

void SdlHost::uploadIfChanged() {
  Device& d = *device_;
  if (frameBufferBytes() != d.shown.size()) return;
  if (std::memcmp(frameBuffer(), d.shown.data(), d.shown.size()) == 0 && !d.redraw) return;
  std::memcpy(d.shown.data(), frameBuffer(), d.shown.size());
  const std::uint8_t* pixels = d.shown.data();
  if constexpr (std::endian::native != std::endian::little) {
    // The frame buffer is little-endian RGB565; the texture takes native 16-bit words.
    for (std::size_t i = 0; i + 1 < d.shown.size(); i += 2) {
      d.swapped[i] = d.shown[i + 1];
      d.swapped[i + 1] = d.shown[i];
    }
    pixels = d.swapped.data();
  }
  // Only the game's picture is ever written; the rest of the screen stays black, so only
  // the picture goes to the texture (and, in render, to the window).
  const SDL_Rect picture = pictureRect(pictureOffset(), linePitch(), d.width, d.height);
  SDL_UpdateTexture(d.texture, &picture,
                    pixels + static_cast<std::size_t>(picture.y) * linePitch() + picture.x * 2,
                    linePitch());
  d.redraw = true;
}

void SdlHost::render() {
  Device& d = *device_;
  int outWidth = 0;
  int outHeight = 0;
  SDL_GetRendererOutputSize(d.renderer, &outWidth, &outHeight);
  const PixelRect place = placeScreen(outWidth, outHeight, d.width, d.height);
  const SDL_Rect target{place.x, place.y, place.w, place.h};
  // The whole output, as it is now: a renderer told of a resize late (a window going
  // full screen before its first frame) would otherwise draw into the old size.
  SDL_RenderSetViewport(d.renderer, nullptr);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  // The picture's part of the scaled screen: drawing the black around it again on every
  // frame would only cost the renderer time.
  const SDL_Rect picture = pictureRect(pictureOffset(), linePitch(), d.width, d.height);
  const SDL_Rect shown{
      target.x + static_cast<int>(static_cast<long long>(picture.x) * target.w / d.width),
      target.y + static_cast<int>(static_cast<long long>(picture.y) * target.h / d.height),
      static_cast<int>(static_cast<long long>(picture.w) * target.w / d.width),
      static_cast<int>(static_cast<long long>(picture.h) * target.h / d.height)};
  SDL_RenderCopy(d.renderer, d.texture, &picture, &shown);
}

void SdlHost::showScreen(bool retrace) {
  Device& d = *device_;
  bool drawn = false;
  if (d.texture != nullptr) {
    uploadIfChanged();
    if (d.redraw) {
      render();
      SDL_RenderPresent(d.renderer);
      ++framesDrawn_;
      d.redraw = false;
      drawn = true;
    }
  }
  if (frameLog_ != nullptr && retrace && dueMicros_ >= 0) {
    std::fprintf(frameLog_, "%lld %lld %lld %d\n", static_cast<long long>(dueMicros_),
                 static_cast<long long>(wokeMicros_), static_cast<long long>(pacer_.nowMicros()),
                 drawn ? 1 : 0);
    dueMicros_ = -1;
  }
}

std::vector<std::uint16_t> SdlHost::capturePicture() {
  Device& d = *device_;
  if (d.texture == nullptr || linePitch() <= 0) return Host::capturePicture();
  // What the game wrote since the last retrace is on its screen already: show it first.
  uploadIfChanged();
  render();

  int outWidth = 0;
  int outHeight = 0;
  SDL_GetRendererOutputSize(d.renderer, &outWidth, &outHeight);
  const PixelRect place = placeScreen(outWidth, outHeight, d.width, d.height);
  // The picture's corner on the emulated screen, then each of its pixels' centres in the
  // output; the scaled copy repeats a pixel over a block, and its centre is inside.
  const int left = static_cast<int>(pictureOffset() % static_cast<std::uint32_t>(linePitch())) / 2;
  const int top = static_cast<int>(pictureOffset() / static_cast<std::uint32_t>(linePitch()));
  auto outX = [&](int x) {
    return place.x + static_cast<int>((2LL * x + 1) * place.w / (2LL * d.width));
  };
  auto outY = [&](int y) {
    return place.y + static_cast<int>((2LL * y + 1) * place.h / (2LL * d.height));
  };
  SDL_Rect area{};
  area.x = std::max(outX(left), 0);
  area.y = std::max(outY(top), 0);
  area.w = std::min(outX(left + kPictureWidth - 1), outWidth - 1) - area.x + 1;
  area.h = std::min(outY(top + kPictureHeight - 1), outHeight - 1) - area.y + 1;

  std::vector<std::uint16_t> picture(kPictureWidth * kPictureHeight, 0);
  if (area.w > 0 && area.h > 0) {
    d.readBack.assign(static_cast<std::size_t>(area.w) * area.h, 0);
    if (SDL_RenderReadPixels(d.renderer, &area, SDL_PIXELFORMAT_ARGB8888, d.readBack.data(),
                             area.w * 4) != 0) {
      writeErr(std::string("capture: cannot read the window back: ") + SDL_GetError() + "\n");
    }
    for (int y = 0; y < kPictureHeight; ++y) {
      const int row = outY(top + y) - area.y;
      if (row < 0 || row >= area.h) continue;
      for (int x = 0; x < kPictureWidth; ++x) {
        const int column = outX(left + x) - area.x;
        if (column < 0 || column >= area.w) continue;
        const std::uint32_t argb = d.readBack[static_cast<std::size_t>(row) * area.w + column];
        picture[static_cast<std::size_t>(y) * kPictureWidth + x] = colorFromRgb8(
            static_cast<int>(argb >> 16), static_cast<int>(argb >> 8), static_cast<int>(argb));
      }
    }
  }
  SDL_RenderPresent(d.renderer);
  d.redraw = false;
  return picture;
}
