#include "host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "base/color16.h"
#include "base/game_keys.h"
#include "host/audio_feed.h"
#include "host/player_settings.h"
#include "host/retraces.h"
#include "host/web/dom_key_table.h"
#include "host/web/web_player_store.h"

namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

// A game further behind real time than this (a long load, a tab in the background) is not
// hurried to catch up: the schedule moves on from now instead.
constexpr double kMaxLagMs = 50;
// On the game clock alone, the browser still gets the thread this often.
constexpr double kFastYieldMs = 25;
// The left stick holds a cursor key past half-way and lets go below a quarter.
constexpr double kStickPress = 0.5;
constexpr double kStickRelease = 0.25;

// Hands the thread to the browser for `ms` milliseconds (0: only until the events waiting
// now have run). A timer set from a timer's own callback is held to 4 ms or more once
// such calls nest; set from a message's callback it is not, so the wait starts with one.
// clang-format off
EM_ASYNC_JS(void, bqSleep, (double ms), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      if (ms > 0) {
        setTimeout(resolve, ms);
      } else {
        resolve();
      }
    };
    channel.port2.postMessage(0);
  });
});
// clang-format on

// clang-format off
EM_JS(int, bqPageWants, (const char* what), { return Module[UTF8ToString(what)] ? 1 : 0; });

// The canvas holds the game's picture alone, as the window shows it: mode 2's black frame
// around it is not drawn, so both modes fill the page alike.
EM_JS(void, bqOpenCanvas, (int width, int height), {
  const canvas = Module.canvas;
  canvas.width = width;
  canvas.height = height;
  Module.bqContext = canvas.getContext('2d', {alpha : false});
  Module.bqContext.fillStyle = '#000';
  Module.bqContext.fillRect(0, 0, width, height);
  if (Module.onScreenOpened) Module.onScreenOpened(width, height);
});
// clang-format on

// The player's scale (0: the largest that fits) and full screen (-1: as it is) for the page.
// clang-format off
EM_JS(void, bqApplySettings, (int scale, int fullScreen), {
  if (Module.applySettings) Module.applySettings(scale, fullScreen);
});
// clang-format on

// The names of the player's keys for the page's line about them, an action word and its
// key's name a line each.
// clang-format off
EM_JS(void, bqShowKeys, (const char* lines), {
  if (!Module.showKeys) return;
  const names = {};
  const words = UTF8ToString(lines).split('\n');
  for (let i = 0; i + 1 < words.length; i += 2) names[words[i]] = words[i + 1];
  Module.showKeys(names);
});
// clang-format on

// clang-format off
EM_JS(void, bqSetTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

// clang-format off
EM_JS(void, bqDraw, (const void* rgba, int x, int y, int w, int h), {
  const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  Module.bqContext.putImageData(image, x, y);
  if (Module.firstFrameAt === undefined) Module.firstFrameAt = performance.now();
});
// clang-format on

// clang-format off
EM_JS(void, bqRead, (void* rgba, int x, int y, int w, int h), {
  const pixels = Module.bqContext.getImageData(x, y, w, h).data;
  HEAPU8.set(pixels, rgba);
});
// clang-format on

// clang-format off
EM_JS(void, bqLogFrame, (double due, double woke, double shown, int drawn), {
  Module.frameLog.push([ due, woke, shown, drawn ]);
});
// clang-format on

}  // namespace

WebHost* WebHost::current_ = nullptr;

extern "C" {

// The page's touch buttons call this with the key's number.
EMSCRIPTEN_KEEPALIVE void brightquillTouch(int key, int down) {
  if (WebHost* host = WebHost::current()) host->touchKey(key, down != 0);
}

}  // extern "C"

namespace {

EM_BOOL keyCallback(int eventType, const EmscriptenKeyboardEvent* event, void* host) {
  const bool shortcut = event->ctrlKey || event->metaKey || event->altKey;
  return static_cast<WebHost*>(host)->keyEvent(event->code, eventType == EMSCRIPTEN_EVENT_KEYDOWN,
                                               event->repeat, shortcut)
             ? EM_TRUE
             : EM_FALSE;
}

EM_BOOL blurCallback(int, const EmscriptenFocusEvent*, void* host) {
  static_cast<WebHost*>(host)->focusLost();
  return EM_FALSE;
}

EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* host) {
  if (event->hidden) static_cast<WebHost*>(host)->focusLost();
  return EM_FALSE;
}

EM_BOOL padCallback(int, const EmscriptenGamepadEvent*, void* host) {
  static_cast<WebHost*>(host)->padConnected();
  return EM_FALSE;
}

}  // namespace

WebHost::WebHost(HostOptions options) : Host(std::move(options)) {
  current_ = this;
  fast_ = bqPageWants("brightquillFast") != 0;
  logFrames_ = bqPageWants("frameLog") != 0;
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, EM_TRUE, keyCallback);
  emscripten_set_keyup_callback(window, this, EM_TRUE, keyCallback);
  emscripten_set_blur_callback(window, this, EM_TRUE, blurCallback);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, visibilityCallback);
  emscripten_set_gamepadconnected_callback(this, EM_TRUE, padCallback);
  if (!this->options().mute) {
    sound_ = std::make_unique<WebAudioOut>();
    audio().setDevice(sound_.get());
    playerSettings();  // the player's volumes, from the first sound on
  }
}

WebHost::~WebHost() {
  audio().setDevice(nullptr);
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  emscripten_set_gamepadconnected_callback(nullptr, EM_TRUE, nullptr);
  if (current_ == this) current_ = nullptr;
}

std::vector<ScreenSize> WebHost::availableModes() { return {{320, 240}, {640, 480}}; }

bool WebHost::keyEvent(const char* code, bool down, bool repeat, bool withShortcutModifier) {
  const int physical = keyNumberForDomCode(code);
  // The browser's own keys stay the browser's: F11 (full screen), the other function keys
  // the game has no use for, and shortcuts such as Ctrl+R. A key already held still comes
  // up, whatever is held with it.
  const std::string_view name = code;
  const bool browserKey = name == "F11" || name == "F5" || name == "F12";
  if (physical == 0 || browserKey) return false;
  const int key = bindings_.translateKey(physical);
  const bool held = key != 0 && keys_.held(key);
  // A modifier is a key of its own (it may be bound); with one held, others are shortcuts.
  const bool modifier =
      name.starts_with("Control") || name.starts_with("Alt") || name.starts_with("Meta");
  if (down && withShortcutModifier && !modifier && !held) return false;
  // A binding that waits takes any key; else only what the game looks at is the game's.
  const bool taken = capturing() || held || KeyBindings::gameLooksAt(key);
  if (!taken) return false;
  typed_.push_back({physical, down, repeat});
  return true;
}

void WebHost::focusLost() { keys_.releaseAll(); }

void WebHost::touchKey(int key, bool down) { keys_.change(key, KeyPollQueue::kTouch, down); }

std::unique_ptr<PlayerStore> WebHost::openPlayerStore(const std::filesystem::path& folder) {
  return std::make_unique<WebPlayerStore>(folder);
}

bool WebHost::openDevice(int width, int height) {
  width_ = width;
  height_ = height;
  bqOpenCanvas(kPictureWidth, kPictureHeight);
  // The tab shows the game's own name, as the window's title bar does.
  if (!windowTitle().empty()) bqSetTitle(windowTitle().c_str());
  shown_.assign(static_cast<std::size_t>(width) * height * 2, 0);
  rgba_.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
  redraw_ = true;
  // The player's scale holds from the start; full screen needs the player's own gesture.
  tellSettings(-1);
  // Real time starts with the screen.
  anchor(clockMicros());
  return true;
}

void WebHost::anchor(std::int64_t micros) {
  originMs_ = emscripten_get_now() - static_cast<double>(micros) / 1000.0;
  anchored_ = true;
}

void WebHost::paceTo(std::int64_t micros) {
  double now = emscripten_get_now();
  if (fast_ && !replayPending()) {
    // The replay is over: from here on the player plays, on real time.
    fast_ = false;
    anchor(micros);
  }
  if (fast_) {
    if (now - lastYieldMs_ >= kFastYieldMs) {
      bqSleep(0);
      lastYieldMs_ = emscripten_get_now();
    }
    return;
  }
  if (!anchored_) anchor(micros);
  const bool retrace = retraces::isBoundary(micros);
  double target = originMs_ + static_cast<double>(micros) / 1000.0;
  if (now - target > kMaxLagMs) {
    originMs_ += now - target;
    target = now;
  }
  // A loop waiting for a key moves the clock a millisecond a call. Its sleep lasts to the
  // next retrace's moment at once, and the calls up to there catch up without sleeping:
  // one wake a frame instead of one a millisecond, and the input is taken as often.
  const double wakeAt =
      retrace ? target : originMs_ + static_cast<double>(retraces::firstAtOrAfter(micros)) / 1000.0;
  if (target - now >= 0.5) {
    bqSleep(std::round(wakeAt - now));
    lastYieldMs_ = emscripten_get_now();
  } else if (now - lastYieldMs_ >= 1000.0 / 60.0) {
    // Behind the schedule, yet a retrace's worth of waits never passes without the
    // browser getting the thread: it draws the canvas and takes the input.
    bqSleep(0);
    lastYieldMs_ = emscripten_get_now();
  }
  if (logFrames_ && retrace) {
    dueMs_ = originMs_ + static_cast<double>(micros) / 1000.0;
    wokeMs_ = emscripten_get_now();
  }
}

void WebHost::pumpEvents() {
  for (const TypedKey& typed : typed_) {
    const int key = playerKey(typed.physical, typed.down, typed.repeat);
    if (key == 0) continue;
    if (typed.repeat) {
      if (typed.down) keys_.repeat(key);
    } else {
      keys_.change(key, KeyPollQueue::kKeyboard, typed.down);
    }
  }
  typed_.clear();
  if (padsSeen_) pollPads();
  if (keys_.empty()) return;
  keys_.poll(gameClockMs(), [this](int key, bool down) { deliverKey(key, down); });
}

void WebHost::pollPads() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  std::array<bool, KeyBindings::kButtons> buttons{};
  std::array<bool, 256> stick{};
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
      continue;
    }
    // Only the standard mapping says which button is which; any pad's first stick is a stick.
    if (std::strcmp(pad.mapping, "standard") == 0) {
      for (int b = 0; b < pad.numButtons && b < 64; ++b) {
        const int button = bindingButtonForStandardPadButton(b);
        if (button >= 0 && pad.digitalButton[b]) buttons[static_cast<std::size_t>(button)] = true;
      }
    }
    if (pad.numAxes >= 2) {
      auto axis = [&](int negativeKey, int positiveKey, double value) {
        for (int side = 0; side < 2; ++side) {
          const int key = side == 0 ? negativeKey : positiveKey;
          const double push = side == 0 ? -value : value;
          if (push > kStickPress || (stickHeld_[key] && push >= kStickRelease)) stick[key] = true;
        }
      };
      axis(gamekey::kLeft, gamekey::kRight, pad.axis[0]);
      axis(gamekey::kUp, gamekey::kDown, pad.axis[1]);
    }
  }
  // A button pressed or let go is the player's, as the window's are: a binding that waits
  // takes it, else the player's bindings make it a key. The stick is the cursor keys.
  for (std::size_t b = 0; b < buttons.size(); ++b) {
    if (buttons[b] == buttonHeld_[b]) continue;
    const int key = playerButton(static_cast<int>(b), buttons[b]);
    keys_.change(key, KeyPollQueue::kPadButton, buttons[b]);
  }
  for (int key = 1; key < 256; ++key) {
    if (stick[key] != stickHeld_[key]) keys_.change(key, KeyPollQueue::kPadStick, stick[key]);
  }
  buttonHeld_ = buttons;
  stickHeld_ = stick;
}

void WebHost::tellSettings(int fullScreen) {
  const PlayerSettings& settings = playerSettings();
  bindings_ = settings.bindings;
  std::string keys;
  for (int action = 0; action < KeyBindings::kActionCount; ++action) {
    keys += KeyBindings::actionWord(action);
    keys += '\n';
    keys += KeyBindings::keyName(bindings_.keys[static_cast<std::size_t>(action)]);
    keys += '\n';
  }
  bqShowKeys(keys.c_str());
  bqApplySettings(settings.scale, fullScreen);
}

void WebHost::settingsChanged(const PlayerSettings& /*before*/) {
  // A key held across a change of bindings would come up as another key.
  keys_.forget();
  releaseAllKeys();
  const PlayerSettings& settings = playerSettings();
  tellSettings(settings.fullScreen ? (*settings.fullScreen ? 1 : 0) : -1);
}

WebHost::Rect WebHost::pictureRect() const {
  const int pitch = std::max(linePitch(), 1);
  Rect rect{static_cast<int>(pictureOffset() % static_cast<std::uint32_t>(pitch)) / 2,
            static_cast<int>(pictureOffset() / static_cast<std::uint32_t>(pitch)), kPictureWidth,
            kPictureHeight};
  rect.w = std::max(0, std::min(rect.w, width_ - rect.x));
  rect.h = std::max(0, std::min(rect.h, height_ - rect.y));
  return rect;
}

bool WebHost::uploadIfChanged() {
  if (frameBufferBytes() != shown_.size()) return false;
  if (!redraw_ && std::memcmp(frameBuffer(), shown_.data(), shown_.size()) == 0) return false;
  std::memcpy(shown_.data(), frameBuffer(), shown_.size());
  redraw_ = false;
  const Rect picture = pictureRect();
  if (picture.w <= 0 || picture.h <= 0) return false;
  for (int y = 0; y < picture.h; ++y) {
    const std::uint8_t* line =
        shown_.data() + static_cast<std::size_t>(picture.y + y) * linePitch() + picture.x * 2;
    std::uint32_t* out = rgba_.data() + static_cast<std::size_t>(y) * picture.w;
    for (int x = 0; x < picture.w; ++x) {
      // Widened, so white is 255 and reading back is exact.
      const Rgb8 c = widenedRgb8(static_cast<Color16>(line[x * 2] | (line[x * 2 + 1] << 8)));
      out[x] = c.red | (std::uint32_t{c.green} << 8) | (std::uint32_t{c.blue} << 16) | 0xFF000000u;
    }
  }
  bqDraw(rgba_.data(), 0, 0, picture.w, picture.h);
  return true;
}

void WebHost::showScreen(bool retrace) {
  const bool drawn = uploadIfChanged();
  if (logFrames_ && retrace && dueMs_ >= 0) {
    bqLogFrame(dueMs_, wokeMs_, emscripten_get_now(), drawn ? 1 : 0);
    dueMs_ = -1;
  }
}

std::vector<std::uint16_t> WebHost::capturePicture() {
  if (width_ == 0 || linePitch() <= 0) return Host::capturePicture();
  // What the game wrote since the last retrace is on its screen already: show it first.
  uploadIfChanged();
  std::vector<std::uint16_t> picture(kPictureWidth * kPictureHeight, 0);
  const Rect area = pictureRect();
  if (area.w <= 0 || area.h <= 0) return picture;
  std::vector<std::uint32_t> read(static_cast<std::size_t>(area.w) * area.h);
  bqRead(read.data(), 0, 0, area.w, area.h);
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      const std::uint32_t rgba = read[static_cast<std::size_t>(y) * area.w + x];
      picture[static_cast<std::size_t>(y) * kPictureWidth + x] =
          colorFromRgb8(static_cast<int>(rgba & 0xFF), static_cast<int>((rgba >> 8) & 0xFF),
                        static_cast<int>((rgba >> 16) & 0xFF));
    }
  }
  return picture;
}
