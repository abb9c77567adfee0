#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/color16.h"
#include "base/screen_geometry.h"
#include "host/audio_feed.h"
#include "host/graphics_device.h"
#include "host/path_text.h"
#include "host/player_pictures.h"
#include "host/player_settings.h"
#include "host/program_exit.h"
#include "host/retraces.h"
#include "host/sdl/screen_texture.h"
#include "host/sdl/sdl_key_table.h"
#include "host/sdl/window_layout.h"

namespace {

constexpr int kPictureWidth = screen::kWidth;
constexpr int kPictureHeight = screen::kHeight;

// A wait longer than this listens for the window system; the last stretch is a plain
// sleep, which keeps to the moment more closely than the event wait's milliseconds.
constexpr std::int64_t kListenMicros = 2000;

// Events taken off SDL's queue during a wait, handed to the game at the wait's end.
constexpr std::size_t kHeldEvents = 256;

// For a host run without a game to name it.
std::string folderTitle(const std::filesystem::path& gameRoot) {
  const std::string name = folderName(gameRoot);
  return name.empty() ? std::string("Brightquill") : "Brightquill - " + name;
}

bool redrawsWindow(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

// True for OpenGL drawn by the processor (llvmpipe and its kin): there SDL's own software
// renderer into a plain window surface costs a fraction of the time and memory.
bool drawsGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

}  // namespace

struct SdlHost::Device {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ScreenTexture screen;
  bool redraw = true;        // the window system asked for the picture again
  bool swapPending = false;  // a frame is drawn and waits for its retrace
  // A software renderer draws into the window's own image, which keeps what was drawn:
  // there a new frame redraws, and copies to the window, only the rows that changed.
  bool software = false;
  bool dirtyAll = true;  // the next frame is drawn and copied whole
  int dirtyFirst = 0;    // else the picture rows drawn since the last copy
  int dirtyLast = -1;
  bool quitting = false;
  std::array<SDL_Event, kHeldEvents> held{};
  std::size_t heldCount = 0;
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
  if (!this->options().mute) {
    // A device that cannot be opened is told once; the game then only passes over the mix.
    sound_ = std::make_unique<SdlAudioOut>([this](const std::string& text) {
      writeErr(text);
      audio().setDevice(nullptr);
    });
    audio().setDevice(sound_.get());
    playerSettings();  // the player's volumes, from the first sound on
  }
  if (const char* log = std::getenv("BRIGHTQUILL_FRAME_LOG")) {
    if (!frameLog_.open(log))
      writeErr(std::string("brightquill: cannot write the frame log ") + log + "\n");
  }
}

SdlHost::~SdlHost() {
  audio().setDevice(nullptr);
  destroyDevice();
  recorder_.close();
  if (!recorder_.failure().empty())
    writeErr("brightquill: recording: " + recorder_.failure() + "\n");
  if (std::getenv("BRIGHTQUILL_PACING_REPORT") != nullptr) {
    writeErr(pacer_.report() + "frames drawn: " + std::to_string(framesDrawn_) + "\n" +
             (sound_ ? sound_->report() : std::string("audio: muted\n")));
  }
  sound_.reset();
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool SdlHost::startVideo() {
  if (videoTried_) return videoReady_;
  videoTried_ = true;
  // SDL's own handlers of SIGINT and SIGTERM stay: they make Ctrl+C in the terminal, a kill
  // and the end of the desktop session close the window as its close button does, so the
  // window's size is kept and a recording ends whole. The pacing is our own.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The software renderer's window surface as the window system's own image, not a
  // texture of yet another (software) OpenGL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    writeErr("brightquill: no display available" +
             (why.empty() ? std::string() : " (" + why + ")") +
             ".\nThe window needs a graphical desktop; --headless runs without one.\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoReady_ = true;
  return true;
}

std::vector<ScreenSize> SdlHost::availableModes() {
  if (!startVideo()) return {};
  return {{320, 240}, {640, 480}};
}

int SdlHost::fittingScale() const {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return fittingWindowScale(usable.w, usable.h, kPictureWidth, kPictureHeight);
}

int SdlHost::keptToDesktop(int scale) {
  const int fits = fittingScale();
  if (scale <= fits) return std::max(scale, 1);
  if (!scaleTold_) {
    scaleTold_ = true;
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    writeErr("brightquill: a window at scale " + std::to_string(scale) + " (" +
             std::to_string(kPictureWidth * scale) + "x" + std::to_string(kPictureHeight * scale) +
             ") does not fit the desktop's " + std::to_string(usable.w) + "x" +
             std::to_string(usable.h) + "; using scale " + std::to_string(fits) + "\n");
  }
  return fits;
}

bool SdlHost::createRenderer() {
  Device& d = *device_;
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
    // Someone chose the renderer by name: theirs, whatever it costs.
    d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  } else {
    if (systemHasGraphicsDevice())
      d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
    if (d.renderer != nullptr && drawsGlInSoftware(d.renderer)) {
      SDL_DestroyRenderer(d.renderer);
      d.renderer = nullptr;
    }
    if (d.renderer == nullptr) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (d.renderer == nullptr || !d.screen.create(d.renderer, SDL_GetWindowPixelFormat(d.window))) {
    return false;
  }
  SDL_RendererInfo drawn{};
  d.software =
      SDL_GetRendererInfo(d.renderer, &drawn) == 0 && (drawn.flags & SDL_RENDERER_SOFTWARE) != 0;
  d.dirtyAll = true;
  if (std::getenv("BRIGHTQUILL_PACING_REPORT") != nullptr) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d.renderer, &info);
    writeErr(std::string("window: renderer ") + (info.name != nullptr ? info.name : "?") +
             ", texture " + SDL_GetPixelFormatName(d.screen.format()) + ", scale " +
             std::to_string(scale_) + "\n");
  }
  return true;
}

bool SdlHost::openDevice(int width, int /*height*/) {
  if (!startVideo()) return false;
  Device& d = *device_;
  destroyDevice();
  // The command line, then the player's settings, then the display mode decide.
  const PlayerSettings& settings = playerSettings();
  fullByMode_ = width == 320;
  const bool full = settings.fullScreen.value_or(fullByMode_);
  const int asked = options().scale > 0 ? options().scale : settings.scale;
  scale_ = asked > 0 ? keptToDesktop(asked) : fittingScale();
  windowed_ = {kPictureWidth * scale_, kPictureHeight * scale_};
  // The size the player left the window at, while it fits the desktop, unless the command
  // line asks for a scale.
  const WindowSize left{settings.windowWidth, settings.windowHeight};
  SDL_Rect usable{};
  if (options().scale == 0 && left.w >= kPictureWidth && left.h >= kPictureHeight &&
      SDL_GetDisplayUsableBounds(0, &usable) == 0 && windowFits(left, usable.w, usable.h)) {
    windowed_ = left;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int openWidth = windowed_.w;
  int openHeight = windowed_.h;
  if (full) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Opened at the desktop's size, the window covers it even where nothing honours the
    // full-screen request (a bare X server without a window manager).
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      openWidth = desktop.w;
      openHeight = desktop.h;
    }
  }
  const std::string title = windowTitle().empty() ? folderTitle(gameRoot()) : windowTitle();
  d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              openWidth, openHeight, flags);
  if (d.window == nullptr || !createRenderer()) {
    writeErr(std::string("brightquill: cannot open the window: ") + SDL_GetError() + "\n");
    destroyDevice();
    return false;
  }
  // Never smaller than the picture at 1x.
  SDL_SetWindowMinimumSize(d.window, kPictureWidth, kPictureHeight);
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
  SDL_StopTextInput();
  pads_.start();
  d.redraw = true;
  d.swapPending = false;
  d.heldCount = 0;
  recorder_.start(runSeed(), full ? 1 : 2);
  // The console question may have taken a while: real time starts with the window.
  pacer_.anchor(clockMicros());
  pacedMicros_ = clockMicros();
  lastPumpMs_ = -1;
  windowOpen_ = true;
  return true;
}

void SdlHost::closeDevice() { destroyDevice(); }

void SdlHost::keepWindow() {
  SDL_Window* window = device_->window;
  if (window == nullptr || !windowOpen_) return;
  const bool full = fullScreen();
  if (!full) SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
  PlayerSettings kept = playerSettings();
  if (windowed_ != WindowSize{kPictureWidth * scale_, kPictureHeight * scale_}) {
    kept.windowWidth = windowed_.w;
    kept.windowHeight = windowed_.h;
  } else if (options().scale == 0) {
    // The size its scale gives: the scale says it, on whatever desktop comes next.
    kept.windowWidth = 0;
    kept.windowHeight = 0;
  }
  // Full screen as the display mode has it stays the mode's to say.
  if (kept.fullScreen || full != fullByMode_) kept.fullScreen = full;
  keepSettings(kept);
}

void SdlHost::destroyDevice() {
  Device& d = *device_;
  keepWindow();
  windowOpen_ = false;
  pads_.stop();
  d.screen.destroy();
  if (d.renderer != nullptr) SDL_DestroyRenderer(d.renderer);
  if (d.window != nullptr) SDL_DestroyWindow(d.window);
  d.renderer = nullptr;
  d.window = nullptr;
}

bool SdlHost::fullScreen() const {
  return device_->window != nullptr &&
         (SDL_GetWindowFlags(device_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlHost::setFullScreen(bool on) {
  SDL_Window* window = device_->window;
  if (window == nullptr || on == fullScreen()) return;
  // The window's size, which leaving full screen gives back.
  if (on) SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
  SDL_DisplayMode desktop{};
  if (on &&
      SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop) == 0) {
    // Made the desktop's size first, the window covers it even where nothing honours the
    // full-screen request (an X server without a window manager), and SDL's idea of its
    // size is the window's own.
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
  }
  SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on) {
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  device_->redraw = true;
}

void SdlHost::setWindowScale(int scale) {
  scaleTold_ = false;
  scale_ = keptToDesktop(scale);
  windowed_ = {kPictureWidth * scale_, kPictureHeight * scale_};
  SDL_Window* window = device_->window;
  if (window == nullptr || fullScreen()) return;
  SDL_SetWindowSize(window, kPictureWidth * scale_, kPictureHeight * scale_);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  device_->redraw = true;
}

const std::uint8_t* SdlHost::picture() const {
  const std::size_t end = pictureOffset() +
                          static_cast<std::size_t>(kPictureHeight - 1) * linePitch() +
                          kPictureWidth * 2;
  if (linePitch() < kPictureWidth * 2 || end > frameBufferBytes()) return nullptr;
  return frameBuffer() + pictureOffset();
}

void SdlHost::screenReady() {
  Device& d = *device_;
  const std::uint8_t* pixels = picture();
  if (d.renderer == nullptr || pixels == nullptr) return;
  // A frame like the one on the screen changes nothing there; a software renderer is
  // spared its scaled copy.
  if (!d.screen.update(pixels, linePitch())) return;
  if (d.software && !d.dirtyAll) {
    renderRows(d.screen.firstChanged(), d.screen.lastChanged());
    if (d.dirtyFirst > d.dirtyLast) d.dirtyFirst = d.screen.firstChanged();
    d.dirtyFirst = std::min(d.dirtyFirst, d.screen.firstChanged());
    d.dirtyLast = std::max(d.dirtyLast, d.screen.lastChanged());
  } else {
    render();
    d.dirtyAll = true;
  }
  d.swapPending = true;
}

PixelRect SdlHost::placement() const {
  int outWidth = 0;
  int outHeight = 0;
  SDL_GetRendererOutputSize(device_->renderer, &outWidth, &outHeight);
  return placeScreen(outWidth, outHeight, kPictureWidth, kPictureHeight);
}

SDL_Rect SdlHost::rowsOnScreen(int first, int last) const {
  const PixelRect place = placement();
  const int top =
      place.y + static_cast<int>(static_cast<long long>(first) * place.h / kPictureHeight);
  const int bottom =
      place.y + static_cast<int>(static_cast<long long>(last + 1) * place.h / kPictureHeight);
  return {place.x, top, place.w, bottom - top};
}

void SdlHost::renderRows(int first, int last) {
  const SDL_Rect rows{0, first, kPictureWidth, last - first + 1};
  const SDL_Rect target = rowsOnScreen(first, last);
  SDL_RenderCopy(device_->renderer, device_->screen.texture(), &rows, &target);
}

void SdlHost::render() {
  Device& d = *device_;
  int outWidth = 0;
  int outHeight = 0;
  SDL_GetRendererOutputSize(d.renderer, &outWidth, &outHeight);
  const PixelRect place = placeScreen(outWidth, outHeight, kPictureWidth, kPictureHeight);
  // The whole output, as it is now: a renderer told of a resize late (a window going
  // full screen before its first frame) would otherwise draw into the old size.
  SDL_RenderSetViewport(d.renderer, nullptr);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  // Black only around the picture, which covers the rest.
  const SDL_Rect bands[4] = {{0, 0, outWidth, place.y},
                             {0, place.y + place.h, outWidth, outHeight - place.y - place.h},
                             {0, place.y, place.x, place.h},
                             {place.x + place.w, place.y, outWidth - place.x - place.w, place.h}};
  for (const SDL_Rect& band : bands) {
    if (band.w > 0 && band.h > 0) SDL_RenderFillRect(d.renderer, &band);
  }
  const SDL_Rect target{place.x, place.y, place.w, place.h};
  SDL_RenderCopy(d.renderer, d.screen.texture(), nullptr, &target);
}

void SdlHost::swap() {
  Device& d = *device_;
  const std::int64_t start = pacer_.nowMicros();
  if (d.software && !d.dirtyAll && d.dirtyFirst <= d.dirtyLast) {
    const SDL_Rect rows = rowsOnScreen(d.dirtyFirst, d.dirtyLast);
    SDL_RenderFlush(d.renderer);
    SDL_UpdateWindowSurfaceRects(d.window, &rows, 1);
  } else {
    SDL_RenderPresent(d.renderer);
  }
  d.dirtyAll = false;
  d.dirtyFirst = 0;
  d.dirtyLast = -1;
  d.swapPending = false;
  ++framesDrawn_;
  // What a copy to the window takes, smoothed; never more than half a frame.
  const std::int64_t took = std::clamp<std::int64_t>(pacer_.nowMicros() - start, 0, 8000);
  swapMicros_ += (took - swapMicros_) / 8;
}

void SdlHost::redrawNow() {
  Device& d = *device_;
  d.redraw = false;
  if (d.renderer == nullptr) return;
  render();
  d.dirtyAll = true;
  swap();
}

bool SdlHost::waitUntil(std::int64_t micros, bool untilInput) {
  Device& d = *device_;
  for (;;) {
    if (d.quitting) return false;
    const std::int64_t left = pacer_.untilMicros(micros);
    if (left <= 0) return true;
    if (left < kListenMicros + 1000 || d.heldCount == kHeldEvents) {
      pacer_.sleepUntil(micros);
      return true;
    }
    SDL_Event event;
    // The event wait counts whole milliseconds and may wake one late: it ends early
    // enough for the sleep to finish on time.
    if (SDL_WaitEventTimeout(&event, static_cast<int>((left - kListenMicros) / 1000)) == 0)
      continue;
    bool input = false;
    do {
      if (event.type == SDL_WINDOWEVENT && redrawsWindow(event.window.event)) {
        d.redraw = true;
        continue;
      }
      // Keys and the rest reach the game at the wait's end, in their order.
      d.held[d.heldCount++] = event;
      input = true;
      if (event.type == SDL_QUIT) d.quitting = true;
    } while (d.heldCount < kHeldEvents && SDL_PollEvent(&event) != 0);
    if (d.redraw) redrawNow();
    if (input && untilInput) return false;
  }
}

void SdlHost::paceTo(std::int64_t micros) {
  Device& d = *device_;
  const std::int64_t from = pacedMicros_;
  pacedMicros_ = micros;
  if (d.window == nullptr) {
    pacer_.paceTo(micros);
    return;
  }
  const bool retrace = retraces::isBoundary(micros);
  const int reanchors = pacer_.reanchorCount();
  std::int64_t woke = 0;
  std::int64_t shown = -1;
  // A new frame is on the screen at the first retrace of this wait: its copy to the
  // window starts as long before as copies have been taking, and as waits come back late.
  const std::int64_t boundary = retraces::firstAfter(from);
  if (d.swapPending && boundary <= micros) {
    waitUntil(boundary - swapMicros_ - wakeMicros_, false);
    swap();
    shown = pacer_.nowMicros();
  }
  waitUntil(micros, false);
  woke = pacer_.nowMicros();
  if (retrace) {
    if (pacer_.reanchorCount() == reanchors) {
      pacer_.noteRetrace(micros);
      // Smoothed, and never more than a millisecond: a wait that came back very late
      // says more about that moment than about the next.
      const std::int64_t late = std::clamp<std::int64_t>(woke - micros, 0, 1000);
      wakeMicros_ += (late - wakeMicros_) / 8;
    }
    frameLog_.retrace(micros, woke, shown >= 0 ? shown : woke, shown >= 0);
  } else if (micros - from <= 1000) {
    // A loop waiting for a key: rather than wake every millisecond, sleep on until input
    // comes or the next retrace (which shows a frame drawn meanwhile). The game clock
    // stays behind real time for those waits and catches up without sleeping.
    const std::int64_t next = retraces::firstAfter(micros);
    if (waitUntil(next - (d.swapPending ? swapMicros_ : 0), true) && d.swapPending) swap();
  }
}

void SdlHost::keyDelivered(int key, bool down) { recorder_.key(gameClockMs(), key, down); }

void SdlHost::buttonCaptured(int button) { recorder_.button(gameClockMs(), button); }

void SdlHost::pumpEvents() {
  // A replay delivers an event at the first wait whose millisecond is at or past its
  // stamp. Two waits can share a millisecond (an idle at 16.0 ms, the retrace at 16.667);
  // input taken at the second would replay at the first, so it waits one more step.
  const std::int64_t now = gameClockMs();
  const bool sameMillisecond = now == lastPumpMs_;
  lastPumpMs_ = now;
  Device& d = *device_;
  if (sameMillisecond || d.window == nullptr) return;

  const std::size_t held = d.heldCount;
  d.heldCount = 0;
  for (std::size_t i = 0; i < held; ++i) handleEvent(d.held[i]);
  // A game clock catching up after a wait (a loop waiting for a key moves it 1 ms a pass)
  // runs many passes within microseconds: the window system is asked at their retrace,
  // not at each of them.
  const std::int64_t real = pacer_.nowMicros();
  if (real - lastPollMicros_ >= 1000 || retraces::isBoundary(clockMicros())) {
    lastPollMicros_ = real;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event);
  }
  // Taps the game has seen by now, or has had long enough to see, come up.
  taps_.releaseDue(
      gameClockMs(), [this](int key) { return keyReadDown(key); },
      [this](int key) { deliverKey(key, false); });
  if (d.redraw) redrawNow();
}

void SdlHost::passKey(int key, bool down) {
  if (down) {
    if (taps_.wentDown(key, gameClockMs())) deliverKey(key, true);
  } else if (taps_.letGo(key, keyReadDown(key), gameClockMs())) {
    deliverKey(key, false);
  }
}

void SdlHost::handleEvent(const SDL_Event& event) {
  Device& d = *device_;
  switch (event.type) {
    case SDL_QUIT: recorder_.end(gameClockMs()); throw ProgramExit{0};
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      // The host's own keys: the game never sees them.
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (down && event.key.repeat == 0) setFullScreen(!fullScreen());
        break;
      }
      if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
        if (down && event.key.repeat == 0) savePicture();
        break;
      }
      const int key =
          playerKey(keyNumberForScancode(event.key.keysym.scancode), down, event.key.repeat != 0);
      if (key == 0) break;
      if (event.key.repeat != 0) {
        // The keyboard's auto-repeat sends the make code again; it only sets the key.
        if (down && keyHeld(key)) deliverKey(key, true);
        break;
      }
      keys_.set(key, KeySources::kKeyboard, down);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      keys_.set(playerButton(event.cbutton.button, down), KeySources::kPadButton, down);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys let go while another window has the keyboard would stay held forever.
        keys_.forget();
        taps_.forget();
        releaseAllKeys();
      }
      if (redrawsWindow(event.window.event)) d.redraw = true;
      break;
    default: pads_.handle(event, keys_); break;
  }
}

void SdlHost::savePicture() {
  Device& d = *device_;
  int outWidth = 0;
  int outHeight = 0;
  if (d.renderer != nullptr) SDL_GetRendererOutputSize(d.renderer, &outWidth, &outHeight);
  const PixelRect place = placeScreen(outWidth, outHeight, kPictureWidth, kPictureHeight);
  const int scale = std::max(place.w / kPictureWidth, 1);
  const std::filesystem::path folder =
      options().picturesFolder ? *options().picturesFolder : playerPicturesFolder();
  const SavedPicture saved = savePlayerPicture(folder, pictureStem(gameName()), std::time(nullptr),
                                               Host::capturePicture(), scale);
  if (!saved.error.empty()) {
    writeErr("brightquill: the picture was not saved: " + saved.error + "\n");
    return;
  }
  std::string where = "brightquill: picture saved as " + utf8Of(saved.files.front());
  if (saved.files.size() > 1) where += " and " + utf8Of(saved.files.back());
  writeErr(where + "\n");
}

std::vector<std::uint16_t> SdlHost::capturePicture() {
  Device& d = *device_;
  const std::uint8_t* pixels = picture();
  if (d.renderer == nullptr || pixels == nullptr) return Host::capturePicture();
  // What the game wrote since its last wait is on its screen already.
  if (d.screen.update(pixels, linePitch())) d.swapPending = true;
  render();

  int outWidth = 0;
  int outHeight = 0;
  SDL_GetRendererOutputSize(d.renderer, &outWidth, &outHeight);
  const PixelRect place = placeScreen(outWidth, outHeight, kPictureWidth, kPictureHeight);
  // Each picture pixel's centre in the output; the scaled copy repeats a pixel over a
  // block, and its centre is inside.
  auto outX = [&](int x) {
    return place.x + static_cast<int>((2LL * x + 1) * place.w / (2LL * kPictureWidth));
  };
  auto outY = [&](int y) {
    return place.y + static_cast<int>((2LL * y + 1) * place.h / (2LL * kPictureHeight));
  };
  SDL_Rect area{};
  area.x = std::max(outX(0), 0);
  area.y = std::max(outY(0), 0);
  area.w = std::min(outX(kPictureWidth - 1), outWidth - 1) - area.x + 1;
  area.h = std::min(outY(kPictureHeight - 1), outHeight - 1) - area.y + 1;

  std::vector<std::uint16_t> captured(kPictureWidth * kPictureHeight, 0);
  if (area.w <= 0 || area.h <= 0) return captured;
  d.readBack.assign(static_cast<std::size_t>(area.w) * area.h, 0);
  if (SDL_RenderReadPixels(d.renderer, &area, SDL_PIXELFORMAT_ARGB8888, d.readBack.data(),
                           area.w * 4) != 0) {
    writeErr(std::string("capture: cannot read the window back: ") + SDL_GetError() + "\n");
  }
  for (int y = 0; y < kPictureHeight; ++y) {
    const int row = outY(y) - area.y;
    if (row < 0 || row >= area.h) continue;
    for (int x = 0; x < kPictureWidth; ++x) {
      const int column = outX(x) - area.x;
      if (column < 0 || column >= area.w) continue;
      const std::uint32_t argb = d.readBack[static_cast<std::size_t>(row) * area.w + column];
      captured[static_cast<std::size_t>(y) * kPictureWidth + x] = colorFromRgb8(
          static_cast<int>(argb >> 16), static_cast<int>(argb >> 8), static_cast<int>(argb));
    }
  }
  return captured;
}

int SdlHost::largestWindowScale() {
  return videoReady_ ? std::min(fittingScale(), PlayerSettings::kMaxScale)
                     : Host::largestWindowScale();
}

void SdlHost::settingsChanged(const PlayerSettings& before) {
  const PlayerSettings& settings = playerSettings();
  // Only what changed: a new key leaves the window as the player sized it.
  if (settings.scale != before.scale)
    setWindowScale(settings.scale > 0 ? settings.scale : fittingScale());
  if (settings.fullScreen != before.fullScreen)
    setFullScreen(settings.fullScreen.value_or(fullByMode_));
  // A key held across a change of bindings would come up as another key.
  keys_.forget();
  taps_.forget();
  releaseAllKeys();
}
