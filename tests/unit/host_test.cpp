#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "host/folder_watch.h"
#include "host/game_file.h"
#include "host/game_path_cache.h"
#include "host/game_paths.h"
#include "host/kept_file.h"
#include "host/key_bindings.h"
#include "host/path_text.h"
#include "host/player_folders.h"
#include "host/player_pictures.h"
#include "host/player_settings.h"
#include "host/png_codec.h"
#include "host/replay.h"
#include "host/replay_recorder.h"
#include "host/retraces.h"
#include "host/tap_hold.h"
#include "support/environment.h"
#include "support/test_game.h"

#ifdef BRIGHTQUILL_HAVE_SDL
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "host/program_exit.h"
#include "host/sdl/frame_pacer.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_key_table.h"
#include "host/sdl/window_layout.h"
#include "input/keyboard_driver.h"
#endif

namespace {

// Binary mode keeps carriage returns and other bytes as they are, so the comparisons are exact. A
// file that cannot be opened reads as an empty string rather than as an error.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// --- recording ---

TEST(ReplayRecorder, WritesHeaderAndKeyChangesThatReplayAsRecorded) {
  TempGameFolder folder;
  const auto file = folder.root() / "rec.txt";
  ReplayRecorder recorder;
  ASSERT_TRUE(recorder.open(file));
  recorder.start(42u, 2);
  recorder.start(7u, 1);  // a second start changes nothing
  recorder.key(1200, 203, true);
  recorder.key(1217, 203, true);  // auto-repeat: still held, no new line
  recorder.key(1300, 57, false);  // never went down: nothing to say
  recorder.key(1300, 203, false);
  recorder.key(1400, 156, true);  // keypad Enter, a key without a name
  recorder.end(1500);

  // Every line is on disk before the recorder closes: a crash would keep them.
  EXPECT_EQ(readText(file),
            "#! seed 42\n#! mode 2\n1200 press left\n1300 release left\n1400 press 156\n"
            "1500 end\n");
  recorder.close();

  Replay replay;
  ReplayError error;
  ASSERT_TRUE(parseReplay(readText(file), replay, error)) << error.message;
  EXPECT_EQ(replay.seed, 42u);
  EXPECT_EQ(replay.mode, 2);
  ASSERT_EQ(replay.events.size(), 4u);
  EXPECT_EQ(replay.events[0].timeMs, 1200);
  EXPECT_EQ(replay.events[0].kind, ReplayEvent::Kind::Press);
  EXPECT_EQ(replay.events[0].key, 203);
  EXPECT_EQ(replay.events[1].kind, ReplayEvent::Kind::Release);
  EXPECT_EQ(replay.events[2].key, 156);
  EXPECT_EQ(replay.events[3].kind, ReplayEvent::Kind::End);
}

TEST(ReplayRecorder, KeysBeforeTheScreenOpensStillMakeAValidFile) {
  TempGameFolder folder;
  const auto file = folder.root() / "rec.txt";
  ReplayRecorder recorder;
  ASSERT_TRUE(recorder.open(file));
  // Key number 1 is written under its name, escape, at time 0 although no header has been written
  // yet.
  recorder.key(0, 1, true);
  recorder.start(3u, 1);  // too late to come first: left out rather than misplaced
  recorder.close();
  EXPECT_EQ(readText(file), "0 press escape\n");
}

TEST(ReplayRecorder, AFileThatCannotBeCreatedIsReported) {
  TempGameFolder folder;
  ReplayRecorder recorder;
  // The parent folder does not exist and open does not create it, so the recorder stays closed.
  EXPECT_FALSE(recorder.open(folder.root() / "no-such-folder" / "rec.txt"));
  EXPECT_FALSE(recorder.isOpen());
  recorder.key(10, 30, true);  // harmless when closed
}

#ifdef BRIGHTQUILL_HAVE_SDL

// --- the key table ---

TEST(SdlKeyTable, TranslatesScancodesToSetOneKeyNumbers) {
  struct Case {
    SDL_Scancode scancode;
    int key;
    const char* what;
  };
  // Prefixed keys carry the plain number plus 128. Keypad 8 is 72 and cursor up is 72 + 128 = 200;
  // main Enter is 28 and keypad Enter 156; left Ctrl is 29 and right Ctrl 157. Mixing up a pair
  // would make the game take one key for the other.
  const Case cases[] = {
      {SDL_SCANCODE_UP, 200, "cursor up"},
      {SDL_SCANCODE_LEFT, 203, "cursor left"},
      {SDL_SCANCODE_RIGHT, 205, "cursor right"},
      {SDL_SCANCODE_DOWN, 208, "cursor down"},
      {SDL_SCANCODE_KP_8, 72, "keypad up, no prefix"},
      {SDL_SCANCODE_KP_4, 75, "keypad left"},
      {SDL_SCANCODE_KP_6, 77, "keypad right"},
      {SDL_SCANCODE_KP_2, 80, "keypad down"},
      {SDL_SCANCODE_RETURN, 28, "main Enter"},
      {SDL_SCANCODE_KP_ENTER, 156, "keypad Enter"},
      {SDL_SCANCODE_SPACE, 57, "action key"},
      {SDL_SCANCODE_ESCAPE, 1, "escape"},
      {SDL_SCANCODE_S, 31, "screenshot key"},
      {SDL_SCANCODE_M, 50, "menu key"},
      {SDL_SCANCODE_A, 30, "a"},
      {SDL_SCANCODE_Q, 16, "q"},
      {SDL_SCANCODE_P, 25, "p"},
      {SDL_SCANCODE_L, 38, "l"},
      {SDL_SCANCODE_Z, 44, "z"},
      {SDL_SCANCODE_1, 2, "1"},
      {SDL_SCANCODE_0, 11, "0"},
      {SDL_SCANCODE_F1, 59, "F1"},
      {SDL_SCANCODE_F10, 68, "F10"},
      {SDL_SCANCODE_F11, 87, "F11 is not after F10"},
      {SDL_SCANCODE_F12, 88, "F12"},
      {SDL_SCANCODE_LCTRL, 29, "left Ctrl"},
      {SDL_SCANCODE_RCTRL, 157, "right Ctrl, prefixed"},
      {SDL_SCANCODE_LALT, 56, "left Alt"},
      {SDL_SCANCODE_RALT, 184, "right Alt, prefixed"},
      {SDL_SCANCODE_LSHIFT, 42, "left Shift"},
      {SDL_SCANCODE_RSHIFT, 54, "right Shift, not prefixed"},
      {SDL_SCANCODE_SLASH, 53, "slash"},
      {SDL_SCANCODE_KP_DIVIDE, 181, "keypad slash, prefixed"},
      {SDL_SCANCODE_KP_MULTIPLY, 55, "keypad star, not prefixed"},
      {SDL_SCANCODE_HOME, 199, "Home"},
      {SDL_SCANCODE_KP_7, 71, "keypad Home"},
      {SDL_SCANCODE_DELETE, 211, "Delete"},
      {SDL_SCANCODE_KP_PERIOD, 83, "keypad Delete"},
      {SDL_SCANCODE_INSERT, 210, "Insert"},
      {SDL_SCANCODE_KP_0, 82, "keypad Insert"},
      {SDL_SCANCODE_NUMLOCKCLEAR, 69, "Num Lock"},
      {SDL_SCANCODE_NONUSBACKSLASH, 86, "102nd key"},
      {SDL_SCANCODE_UNKNOWN, 0, "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyNumberForScancode(c.scancode), c.key) << c.what;
  }
  // Numbers outside SDL's range, below the first or from SDL_NUM_SCANCODES on, must give 0, the
  // answer for no key, and not index past the table.
  EXPECT_EQ(keyNumberForScancode(-1), 0);
  EXPECT_EQ(keyNumberForScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(keyNumberForScancode(100000), 0);
}

TEST(SdlKeyTable, AgreesWithTheKeyNamesOfReplays) {
  // A key typed in the window and the same key named in a replay must be one number,
  // or a recording would not replay.
  std::map<std::string, SDL_Scancode> names = {
      {"escape", SDL_SCANCODE_ESCAPE},
      {"enter", SDL_SCANCODE_RETURN},
      {"space", SDL_SCANCODE_SPACE},
      {"up", SDL_SCANCODE_UP},
      {"down", SDL_SCANCODE_DOWN},
      {"left", SDL_SCANCODE_LEFT},
      {"right", SDL_SCANCODE_RIGHT},
      {"tab", SDL_SCANCODE_TAB},
      {"backspace", SDL_SCANCODE_BACKSPACE},
      {"lshift", SDL_SCANCODE_LSHIFT},
      {"rshift", SDL_SCANCODE_RSHIFT},
      {"lctrl", SDL_SCANCODE_LCTRL},
      {"kp0", SDL_SCANCODE_KP_0},
      {"0", SDL_SCANCODE_0},
  };
  for (int i = 0; i < 26; ++i) {
    names[std::string(1, static_cast<char>('a' + i))] =
        static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
  }
  for (int i = 1; i <= 9; ++i) {
    names[std::to_string(i)] = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1);
    names["kp" + std::to_string(i)] = static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i - 1);
  }
  for (int i = 1; i <= 12; ++i) {
    names["f" + std::to_string(i)] = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i - 1);
  }
  for (const auto& [name, scancode] : names) {
    EXPECT_EQ(keyNumberForScancode(scancode), replayKeyNumber(name)) << name;
  }
}

TEST(SdlKeyTable, DistinctKeysGetDistinctValidNumbers) {
  // Only these pairs are one key under two names.
  const std::multimap<int, SDL_Scancode> aliases = {{43, SDL_SCANCODE_NONUSHASH},
                                                    {160, SDL_SCANCODE_AUDIOMUTE}};
  std::map<int, SDL_Scancode> seen;
  int mapped = 0;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int key = keyNumberForScancode(scancode);
    if (key == 0) continue;
    ++mapped;
    EXPECT_TRUE((key >= 1 && key <= 127) || (key >= 129 && key <= 255))
        << "scancode " << scancode << " gives " << key;
    auto [it, fresh] = seen.emplace(key, static_cast<SDL_Scancode>(scancode));
    if (!fresh) {
      bool allowed = false;
      for (auto [a, b] = aliases.equal_range(key); a != b; ++a) allowed |= a->second == scancode;
      EXPECT_TRUE(allowed) << "scancodes " << it->second << " and " << scancode << " both give "
                           << key;
    }
  }
  // A full PC keyboard: 104 keys and the extras; far from every key missing.
  EXPECT_GE(mapped, 104);
}

// The default bindings number the buttons as SDL's standard gamepad does.
TEST(SdlKeyTable, GamepadButtonsStandForTheGameKeysByDefault) {
  struct Case {
    SDL_GameControllerButton button;
    int key;
  };
  // The value 0 means the button stands for no game key, as Y and Guide do by default. INVALID and
  // MAX lie just outside SDL's buttons on either side, so they check the bounds as well.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 200},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 208},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 203}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 205},
      {SDL_CONTROLLER_BUTTON_A, 57},          {SDL_CONTROLLER_BUTTON_B, 28},
      {SDL_CONTROLLER_BUTTON_START, 50},      {SDL_CONTROLLER_BUTTON_BACK, 1},
      {SDL_CONTROLLER_BUTTON_X, 31},          {SDL_CONTROLLER_BUTTON_Y, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},       {SDL_CONTROLLER_BUTTON_INVALID, 0},
      {SDL_CONTROLLER_BUTTON_MAX, 0},
  };
  const KeyBindings defaults;
  for (const Case& c : cases) EXPECT_EQ(defaults.translateButton(c.button), c.key) << c.button;
}

// --- the window's layout ---

TEST(WindowLayout, PlacesTheScreenAtTheLargestWholeFactorCentred) {
  struct Case {
    int outW, outH, w, h;
    PixelRect want;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},        // the window at scale 1
      {1920, 1440, 640, 480, {0, 0, 1920, 1440}},    // scale 3
      {1280, 1024, 640, 480, {0, 32, 1280, 960}},    // 5:4 desktop: bands above and below
      {1920, 1080, 320, 240, {320, 60, 1280, 960}},  // 16:9 full screen, factor 4
      {1000, 800, 640, 480, {180, 160, 640, 480}},   // a resized window: factor stays 1
      {1279, 959, 640, 480, {319, 239, 640, 480}},   // one pixel short of factor 2
      {500, 300, 640, 480, {50, 0, 400, 300}},       // too small: shrunk, proportions kept
      {400, 600, 640, 480, {0, 150, 400, 300}},
      {0, 0, 640, 480, {0, 0, 640, 480}},  // a minimised window
  };
  for (const Case& c : cases) {
    PixelRect got = placeScreen(c.outW, c.outH, c.w, c.h);
    EXPECT_EQ(got.x, c.want.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(got.y, c.want.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(got.w, c.want.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(got.h, c.want.h) << c.outW << "x" << c.outH;
  }
}

TEST(WindowLayout, DefaultScaleIsTheLargestThatFitsTheUsableDesktopWithItsFrame) {
  struct Case {
    int usableW, usableH, scale;
  };
  const Case cases[] = {
      {1920, 1080, 4},  // 1280x960 and a title bar: a 1080p desktop gets at least 3x
      {1920, 1053, 4},  // less a panel
      {1280, 1024, 3},  // 4x would be the desktop's whole width, with no room for a border
      {1366, 740, 2},   // a small laptop: 3x plus the title bar is taller than 740
      {2560, 1400, 5}, {3840, 2112, 8}, {800, 600, 2},
      {640, 480, 1},   {0, 0, 1},  // no desktop to measure
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fittingWindowScale(c.usableW, c.usableH, 320, 240), c.scale)
        << c.usableW << "x" << c.usableH;
  }
}

// --- pacing ---

TEST(Retraces, LieEvery1Over60SecondOfTheGameClockRoundedUp) {
  struct Case {
    std::int64_t micros;
    bool boundary;
    std::int64_t nextAfter;
  };
  const Case cases[] = {{0, true, 16667},
                        {16000, false, 16667},
                        {16666, false, 16667},
                        {16667, true, 33334},
                        {33333, false, 33334},
                        {33334, true, 50000},
                        {50000, true, 66667},
                        {1000000, true, 1016667},
                        {1016667, true, 1033334},
                        {1017667, false, 1033334},
                        {3600000000LL, true, 3600016667LL}};
  for (const Case& c : cases) {
    EXPECT_EQ(retraces::isBoundary(c.micros), c.boundary) << c.micros;
    EXPECT_EQ(retraces::firstAfter(c.micros), c.nextAfter) << c.micros;
    EXPECT_EQ(retraces::firstAtOrAfter(c.micros), c.boundary ? c.micros : c.nextAfter) << c.micros;
  }
}

TEST(FramePacerTiming, HoldsSixtyRetracesASecondWithoutSpinningACore) {
  FramePacer pacer;
  // Ties game time 0 to the present moment; the times given to paceTo are measured from here.
  pacer.anchor(0);
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  // Adding 2 before dividing by 3 rounds up to the boundaries the pacer knows: k = 1 gives 50002 /
  // 3 = 16667, and k = 30 gives 500000, half a second.
  for (int k = 1; k <= 30; ++k) pacer.paceTo((k * 50000 + 2) / 3);
  // std::clock counts processor time, not time passed. A pacer that waited in a busy loop would
  // use about as much of it as wall time and break the quarter allowed below.
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  EXPECT_GE(wall, 0.499);  // thirty retraces are half a second of real time
  EXPECT_LT(cpu, 0.25 * wall) << "cpu " << cpu << " s over " << wall << " s";
  // A paced retrace either has its lateness measured or moves the schedule, so the two counts
  // together account for all thirty calls, even on a slow machine.
  EXPECT_EQ(pacer.retraceLateness().count() + pacer.reanchorCount(), 30);
}

TEST(FramePacerTiming, AGameFarBehindIsNotHurriedToCatchUp) {
  FramePacer pacer;
  pacer.anchor(0);
  // As if a load took a tenth of a second: the first retrace is long overdue.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pacer.paceTo(16667);
  EXPECT_EQ(pacer.reanchorCount(), 1);
  // The schedule moved on from there: the next retrace waits its full 1/60 s instead of
  // coming at once to make up for lost time.
  const auto start = std::chrono::steady_clock::now();
  pacer.paceTo(33334);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(wall, 0.0160);
  EXPECT_EQ(pacer.reanchorCount(), 1);
}

// --- the window host, on SDL's offscreen video (no display needed) ---

namespace {

// An SdlHost with a 640x480 screen drawn nowhere, its keys going into a key-down table
// as the game's would, and a recording.
class OffscreenHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked for by name, the offscreen video stands in for a display.
    setEnvironment("SDL_VIDEODRIVER", "offscreen");
    setEnvironment("SDL_RENDER_DRIVER", "software");
    // No GL behind the software renderer's window surface either.
    setEnvironment("SDL_FRAMEBUFFER_ACCELERATION", "0");
    // The player's own settings stay out of the test; a test gives its own.
    HostOptions options;
    options.gameRoot = folder.root();
    options.configDir = folder.root() / "config" / "brightquill";
    options.scale = 3;
    options.recordFile = folder.root() / "rec.txt";
    host = std::make_unique<SdlHost>(options);
    host->setRunInfo(99);
    if (!host->openScreen(640, 480)) GTEST_SKIP() << "SDL has no offscreen video here";
    host->setPictureOffset(153920);
    keyboard = std::make_unique<KeyboardDriver>(*host);
    keyboard->installKeyboard();
    SDL_Event drop;
    host->waitRetrace();  // the window's own first events
    while (SDL_PollEvent(&drop) != 0) {
    }
  }
  void TearDown() override {
    keyboard.reset();
    host.reset();
    unsetEnvironment("SDL_VIDEODRIVER");
    unsetEnvironment("SDL_RENDER_DRIVER");
    unsetEnvironment("SDL_FRAMEBUFFER_ACCELERATION");
  }

  // Queues an event as SDL would deliver it. SDL copies the event, so the local variable may end
  // here. Nothing reaches the host until it next waits or idles. A repeat is a key-down with the
  // repeat mark set, which is how SDL reports a held key.
  static void pushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }
  static void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
  }
  // Can be called while the host is still running, because the recorder puts each line on disk as
  // it writes it.
  std::string recording() { return readText(folder.root() / "rec.txt"); }

  // Declared first and so destroyed last: the host keeps its recording open inside this folder.
  TempGameFolder folder;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<KeyboardDriver> keyboard;
};

}  // namespace

TEST_F(OffscreenHost, KeysReachTheTableAtTheNextWaitAsTheirSetOneNumbers) {
  struct Case {
    SDL_Scancode scancode;
    int key;
    int notKey;
  };
  const Case cases[] = {{SDL_SCANCODE_UP, 200, 72},       {SDL_SCANCODE_KP_8, 72, 200},
                        {SDL_SCANCODE_KP_ENTER, 156, 28}, {SDL_SCANCODE_RETURN, 28, 156},
                        {SDL_SCANCODE_RCTRL, 157, 29},    {SDL_SCANCODE_M, 50, 0}};
  for (const Case& c : cases) {
    pushKey(c.scancode, true);
    EXPECT_FALSE(keyboard->isKeyDown(c.key)) << "input arrives only at a wait";
    host->waitRetrace();
    EXPECT_TRUE(keyboard->isKeyDown(c.key)) << c.key;
    if (c.notKey != 0) {
      EXPECT_FALSE(keyboard->isKeyDown(c.notKey)) << c.key;
    }
    pushKey(c.scancode, false);
    host->idle();
    EXPECT_FALSE(keyboard->isKeyDown(c.key)) << c.key;
  }
}

TEST_F(OffscreenHost, RepeatSetsAHeldKeyAgainAndFocusLossReleasesEverything) {
  pushKey(SDL_SCANCODE_LEFT, true);
  pushKey(SDL_SCANCODE_SPACE, true);
  host->waitRetrace();
  pushKey(SDL_SCANCODE_LEFT, true, true);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(203));
  // A repeat of a key the game never saw go down (it went down in another window)
  // does not invent a press.
  pushKey(SDL_SCANCODE_A, true, true);
  host->waitRetrace();
  EXPECT_FALSE(keyboard->isKeyDown(30));

  // Losing the focus stands in for the releases that the window will no longer receive. Without it
  // a key let go in another window would stay down in the game.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  host->waitRetrace();
  EXPECT_FALSE(keyboard->isKeyDown(203));
  EXPECT_FALSE(keyboard->isKeyDown(57));
  // The key's own release, when it comes later, changes nothing.
  pushKey(SDL_SCANCODE_LEFT, false);
  host->waitRetrace();
  // The waits after set-up end at 33, 50, 66, 83 and 100 ms. The repeats at 50 and 66 leave no
  // line, the focus loss at 83 releases both keys, and the late release at 100 adds nothing.
  EXPECT_EQ(recording(),
            "#! seed 99\n#! mode 2\n33 press left\n33 press space\n83 release space\n"
            "83 release left\n");
}

TEST_F(OffscreenHost, AGamepadAndTheKeyboardHoldAKeyTogether) {
  // Puts a button event straight into the queue, so no gamepad has to be connected.
  auto button = [](SDL_GameControllerButton which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(which);
    SDL_PushEvent(&event);
  };
  auto stick = [](SDL_GameControllerAxis axis, int value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = static_cast<Sint16>(value);
    SDL_PushEvent(&event);
  };
  // The D-pad and the cursor key both hold "up": letting go of one keeps it held.
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  pushKey(SDL_SCANCODE_UP, true);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(200));
  // The game key goes up only when its last holder lets go. If a button's release simply cleared
  // the key, the cursor key still held down would be lost here.
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(200));
  pushKey(SDL_SCANCODE_UP, false);
  host->waitRetrace();
  EXPECT_FALSE(keyboard->isKeyDown(200));

  // The stick: past half-way holds, below a quarter lets go, in between keeps the state.
  struct Step {
    int value;
    bool left;
    bool right;
  };
  // Full travel is 32768, so the stick presses beyond about 16384 and lets go below about 8192.
  // The value -10000 lies in between and appears twice: after rest it leaves the key up, after
  // -20000 it leaves it down. The jump from 32767 to -32768 must release right and press left in
  // one step.
  const Step steps[] = {{-10000, false, false}, {-20000, true, false}, {-10000, true, false},
                        {-5000, false, false},  {32767, false, true},  {-32768, true, false},
                        {0, false, false}};
  for (const Step& step : steps) {
    stick(SDL_CONTROLLER_AXIS_LEFTX, step.value);
    host->waitRetrace();
    EXPECT_EQ(keyboard->isKeyDown(203), step.left) << step.value;
    EXPECT_EQ(keyboard->isKeyDown(205), step.right) << step.value;
  }
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_START, true);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(57));
  EXPECT_TRUE(keyboard->isKeyDown(50));
}

TEST(SdlHostFrameLog, OneLinePerRetraceWithItsDueTimeAndWhenItCameAndWasShown) {
  TempGameFolder folder;
  const std::filesystem::path log = folder.root() / "frames.log";
  setEnvironment("SDL_VIDEODRIVER", "offscreen");
  setEnvironment("SDL_RENDER_DRIVER", "software");
  setEnvironment("SDL_FRAMEBUFFER_ACCELERATION", "0");
  setEnvironment("BRIGHTQUILL_FRAME_LOG", log.string());
  {
    HostOptions options;
    options.gameRoot = folder.root();
    SdlHost host(options);
    unsetEnvironment("BRIGHTQUILL_FRAME_LOG");
    if (host.openScreen(640, 480)) {
      for (int i = 0; i < 6; ++i) {
        host.waitRetrace();
        host.idle();  // not a retrace: no line
      }
    }
  }
  unsetEnvironment("SDL_VIDEODRIVER");
  unsetEnvironment("SDL_RENDER_DRIVER");
  unsetEnvironment("SDL_FRAMEBUFFER_ACCELERATION");
  std::istringstream lines(readText(log));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "# due_us woke_us shown_us drawn");
  std::vector<long long> due;
  long long d, woke, shown;
  int drawn;
  while (lines >> d >> woke >> shown >> drawn) {
    due.push_back(d);
    EXPECT_GE(woke, d);
    // A drawn frame is on the screen by its retrace; an undrawn one says when it woke.
    if (drawn == 0) {
      EXPECT_EQ(shown, woke);
    }
    EXPECT_TRUE(drawn == 0 || drawn == 1);
  }
  if (due.empty()) GTEST_SKIP() << "SDL has no offscreen video here";
  // Six retraces, each on its 1/60 s boundary after an idle millisecond.
  EXPECT_EQ(due, (std::vector<long long>{16667, 33334, 50000, 66667, 83334, 100000}));
}

TEST_F(OffscreenHost, FElevenIsTheHostsOwnAndClosingTheWindowEndsTheRun) {
  pushKey(SDL_SCANCODE_F11, true);
  host->waitRetrace();
  // F11 would be key 87 in the table, but the host keeps it for itself.
  EXPECT_FALSE(keyboard->isKeyDown(87));
  pushKey(SDL_SCANCODE_F11, false);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The host ends a run by throwing ProgramExit out of the wait. Reaching the line after the wait
  // means that closing the window was ignored.
  try {
    host->waitRetrace();
    ADD_FAILURE() << "closing the window did not end the run";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  // The end line carries the time of the wait that saw the window close, the second after set-up.
  // F11 has left no trace in the recording.
  EXPECT_EQ(recording(), "#! seed 99\n#! mode 2\n50 end\n");
}

TEST_F(OffscreenHost, InputAtAWaitSharingThePreviousWaitsMillisecondIsHeldOneStep) {
  // The set-up left the clock at the retrace of 16.667 ms.
  host->delayMs(16);  // 32.667 ms
  EXPECT_EQ(host->gameClockMs(), 32);
  host->waitRetrace();  // 33.334 ms
  EXPECT_EQ(host->gameClockMs(), 33);
  host->idle();       // 34.334 ms
  host->delayMs(15);  // 49.334 ms
  pushKey(SDL_SCANCODE_D, true);
  host->waitRetrace();  // 50.000 ms: ms 50, after ms 49: delivered here
  EXPECT_TRUE(keyboard->isKeyDown(32));
  host->delayMs(16);  // 66.000 ms
  pushKey(SDL_SCANCODE_D, false);
  host->waitRetrace();  // 66.667 ms: ms 66 again, so a replay would see it at 66.000
  EXPECT_TRUE(keyboard->isKeyDown(32)) << "delivered at a wait that replays can not tell apart";
  host->waitRetrace();  // 83.334 ms
  EXPECT_FALSE(keyboard->isKeyDown(32));
  EXPECT_EQ(recording(), "#! seed 99\n#! mode 2\n50 press d\n83 release d\n");
}

TEST_F(OffscreenHost, CaptureReadsThePictureBackFromTheScaledWindow) {
  // Every 16-bit value appears: the picture's pixel i holds i * 7 + 3, written where the
  // game writes mode 2's picture, around it a colour that must not leak in.
  std::uint8_t* screen = host->frameBuffer();
  for (std::size_t i = 0; i < host->frameBufferBytes(); i += 2) {
    screen[i] = 0x1F;
    screen[i + 1] = 0xF8;
  }
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      auto value = static_cast<std::uint16_t>((y * 320 + x) * 7 + 3);
      std::size_t at =
          153920 + static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x) * 2;
      screen[at] = static_cast<std::uint8_t>(value & 0xFF);
      screen[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  host->markScreenChanged();
  std::vector<std::uint16_t> picture = host->capturePicture();
  ASSERT_EQ(picture.size(), 320u * 240u);
  int wrong = 0;
  for (int i = 0; i < 320 * 240; ++i) {
    if (picture[i] != static_cast<std::uint16_t>(i * 7 + 3) && ++wrong <= 5) {
      ADD_FAILURE() << "pixel " << i % 320 << "," << i / 320 << ": " << picture[i];
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(OffscreenHost, ThePlayersBindingsTurnKeysAndButtonsIntoTheGamesBeforeTheGameSeesThem) {
  PlayerSettings settings;
  settings.bindings.keys[KeyBindings::Confirm] = 44;    // Z
  settings.bindings.buttons[KeyBindings::Confirm] = 3;  // Y
  ASSERT_EQ(host->changeSettings(settings), std::nullopt);
  auto button = [](SDL_GameControllerButton which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(which);
    SDL_PushEvent(&event);
  };
  struct Case {
    std::function<void(bool)> press;
    int gameKey;  // what the game sees, 0 nothing
  };
  const Case cases[] = {
      {[](bool d) { pushKey(SDL_SCANCODE_Z, d); }, 57},
      {[](bool d) { pushKey(SDL_SCANCODE_SPACE, d); }, 0},  // no longer the action's key
      {[](bool d) { pushKey(SDL_SCANCODE_UP, d); }, 200},
      {[](bool d) { pushKey(SDL_SCANCODE_ESCAPE, d); }, 1},  // never bound: leaves the game
      {[&](bool d) { button(SDL_CONTROLLER_BUTTON_Y, d); }, 57},
      {[&](bool d) { button(SDL_CONTROLLER_BUTTON_A, d); }, 0},
  };
  for (const Case& c : cases) {
    c.press(true);
    host->waitRetrace();
    int held = 0;
    for (int key = 1; key < 256; ++key) held += keyboard->isKeyDown(key) ? 1 : 0;
    EXPECT_EQ(held, c.gameKey == 0 ? 0 : 1);
    if (c.gameKey != 0) {
      EXPECT_TRUE(keyboard->isKeyDown(c.gameKey)) << c.gameKey;
    }
    c.press(false);
    host->waitRetrace();
  }
  // The recording holds the game's keys, so it replays alike whatever is bound.
  EXPECT_NE(recording().find("press space"), std::string::npos);
  EXPECT_EQ(recording().find("press z"), std::string::npos);
  EXPECT_NE(readText(folder.root() / "config" / "brightquill" / "settings").find("key action 44"),
            std::string::npos);
}

TEST_F(OffscreenHost, ACapturedKeyOrButtonGoesToTheBindingAndNotToTheGame) {
  host->setCapturing(true);
  pushKey(SDL_SCANCODE_Q, true);
  host->waitRetrace();
  EXPECT_FALSE(keyboard->isKeyDown(16));
  Host::Captured captured = host->takeCaptured();
  EXPECT_EQ(captured.kind, Host::Captured::Kind::Key);
  // The capture reports the physical key number, 16 for Q, which is what a binding stores.
  EXPECT_EQ(captured.code, 16);
  SDL_Event event{};
  event.type = SDL_CONTROLLERBUTTONDOWN;
  event.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  SDL_PushEvent(&event);
  host->waitRetrace();
  captured = host->takeCaptured();
  EXPECT_EQ(captured.kind, Host::Captured::Kind::Button);
  // Buttons are reported by SDL's own numbering, in which X is 2.
  EXPECT_EQ(captured.code, 2);
  host->setCapturing(false);
  // Q is still down from the capture, so it is let go first. The press after it is then a new one,
  // and both are handled in order at the same wait.
  pushKey(SDL_SCANCODE_Q, false);
  pushKey(SDL_SCANCODE_Q, true);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(16)) << "after the capture, keys reach the game again";
}

TEST_F(OffscreenHost, AButtonTakenByACaptureIsRecordedAndItsReplayBindsTheSameButton) {
  host->setCapturing(true);
  SDL_Event event{};
  event.type = SDL_CONTROLLERBUTTONDOWN;
  event.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  SDL_PushEvent(&event);
  host->waitRetrace();
  ASSERT_EQ(host->takeCaptured().kind, Host::Captured::Kind::Button);
  host->setCapturing(false);
  const std::string text = recording();
  // The line has a time in front, hence the leading space in the search. The button is recorded
  // although the game did not see it, since a replay could not repeat the binding otherwise.
  EXPECT_NE(text.find(" button 3\n"), std::string::npos) << text;

  // Replayed on the headless host, a binding waiting there takes button 3; a button line
  // that comes while none waits does nothing, and is not kept for a later one.
  Replay replay;
  ReplayError error;
  ASSERT_TRUE(parseReplay(text, replay, error)) << error.message;
  TempGameFolder other;
  TestGame test(other.root());
  test.host->queueReplay(replay);
  // The capture must already be waiting when the replay reaches the button line. That line lies at
  // 33 ms, well inside the 200 ms that are let pass.
  test.host->setCapturing(true);
  while (test.host->gameClockMs() < 200) test.host->idle();
  const Host::Captured replayed = test.host->takeCaptured();
  EXPECT_EQ(replayed.kind, Host::Captured::Kind::Button);
  EXPECT_EQ(replayed.code, 3);
  test.host->setCapturing(false);
  // Button 1 comes at 300 ms while no capture waits. The next capture begins at 400 ms and is
  // given 100 ms, in which an old button kept by mistake would turn up.
  ASSERT_TRUE(parseReplay("300 button 1\n", replay, error));
  test.host->queueReplay(replay);
  while (test.host->gameClockMs() < 400) test.host->idle();
  test.host->setCapturing(true);
  while (test.host->gameClockMs() < 500) test.host->idle();
  EXPECT_EQ(test.host->takeCaptured().kind, Host::Captured::Kind::None);
}

TEST_F(OffscreenHost, AKeyTakenByACaptureIsLetGoInTheRecordingSoItsNextPressReplays) {
  // Escape cancels a rebinding, then leaves the game from the map: a replay of the
  // recording must see that second press, or it never ends.
  host->setCapturing(true);
  pushKey(SDL_SCANCODE_ESCAPE, true);
  host->waitRetrace();
  // Key number 1 is Escape. It goes to the capture and not to the game, yet it is recorded so that
  // a replay cancels the rebinding too.
  ASSERT_EQ(host->takeCaptured().code, 1);
  host->setCapturing(false);
  pushKey(SDL_SCANCODE_ESCAPE, false);
  host->waitRetrace();
  EXPECT_FALSE(keyboard->isKeyDown(1));
  pushKey(SDL_SCANCODE_ESCAPE, true);
  host->waitRetrace();
  EXPECT_TRUE(keyboard->isKeyDown(1));
  // The release at 33 is written together with the press that the capture took. The physical
  // release at 50 adds no line, because the recorder already has the key up. Without that early
  // release, the press at 66 would look like an auto-repeat and be dropped.
  EXPECT_EQ(recording(),
            "#! seed 99\n#! mode 2\n33 press escape\n33 release escape\n66 press escape\n");
}
#endif  // BRIGHTQUILL_HAVE_SDL

// --- folders' names ---

TEST(FolderName, IsTheLastComponentHoweverThePathIsWritten) {
  const TempGameFolder folder;
  const std::filesystem::path game = folder.root() / "My Game";
  std::filesystem::create_directories(game / "scripts");
  const std::string named = gameNameFromFolder(game);
  EXPECT_EQ(named.rfind("My_Game-", 0), 0u) << named;
  for (const std::filesystem::path& written : {game / "", game / ".", game / "scripts" / "..",
                                               std::filesystem::path(game.string() + "//")}) {
    EXPECT_EQ(folderName(written), "My Game") << written;
    EXPECT_EQ(gameNameFromFolder(written), named) << written;
  }
  EXPECT_EQ(folderName("/"), "");
}

// --- the player's pictures (F12) ---

#ifndef _WIN32
TEST(PlayerPictures, TheFolderIsXdgsPicturesFolder) {
  TempGameFolder home;
  const char* saved[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
  std::map<std::string, std::string> before;
  for (const char* name : saved) {
    if (const char* value = std::getenv(name)) before[name] = value;
  }
  setEnvironment("HOME", home.root().string());
  unsetEnvironment("XDG_CONFIG_HOME");
  unsetEnvironment("XDG_PICTURES_DIR");
  EXPECT_EQ(playerPicturesFolder(), home.root() / "Pictures");
  home.write(".config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(playerPicturesFolder(), home.root() / "Bilder");
  setEnvironment("XDG_PICTURES_DIR", "/srv/shots");
  EXPECT_EQ(playerPicturesFolder(), std::filesystem::path("/srv/shots"));
  for (const char* name : saved) {
    if (before.count(name) != 0) {
      setEnvironment(name, before[name]);
    } else {
      unsetEnvironment(name);
    }
  }
}
#endif  // _WIN32

TEST(PlayerPictures, NamesCarryTheGameAndTheTime) {
  const std::pair<const char*, const char*> stems[] = {
      {"The Lantern of Brightquill", "The-Lantern-of-Brightquill"},
      {"Brightquill - game", "Brightquill-game"},
      {"../../etc/passwd", "etcpasswd"},
      {"  ", "brightquill"},
  };
  for (const auto& [name, stem] : stems) EXPECT_EQ(pictureStem(name), stem) << name;

  TempGameFolder folder;
  const auto pictures = folder.root() / "made" / "Pictures";
  std::vector<std::uint16_t> picture(320 * 240, 0);
  picture[0] = 0xFFFF;                // white, top left
  picture[239 * 320 + 319] = 0xF800;  // red, bottom right
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 21;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t time = std::mktime(&when);
  SavedPicture first = savePlayerPicture(pictures, "Lantern", time, picture, 3);
  ASSERT_EQ(first.error, "");
  ASSERT_EQ(first.files.size(), 2u);
  EXPECT_EQ(first.files[0], pictures / "Lantern-2026-12-24-210509.png");
  EXPECT_EQ(first.files[1], pictures / "Lantern-2026-12-24-210509-3x.png");
  struct Expect {
    int which, width, x, y;
    std::uint8_t r, g, b;
  };
  const Expect pixels[] = {{0, 320, 0, 0, 255, 255, 255}, {0, 320, 319, 239, 255, 0, 0},
                           {0, 320, 1, 0, 0, 0, 0},       {1, 960, 2, 2, 255, 255, 255},
                           {1, 960, 3, 0, 0, 0, 0},       {1, 960, 957, 717, 255, 0, 0}};
  for (const Expect& e : pixels) {
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPng(first.files[e.which].string(), image, error)) << error;
    EXPECT_EQ(image.width, e.width);
    const std::size_t at = (static_cast<std::size_t>(e.y) * image.width + e.x) * 4;
    EXPECT_EQ(image.rgba[at], e.r) << e.which << " " << e.x << "," << e.y;
    EXPECT_EQ(image.rgba[at + 1], e.g) << e.which << " " << e.x << "," << e.y;
    EXPECT_EQ(image.rgba[at + 2], e.b) << e.which << " " << e.x << "," << e.y;
  }
  // A second picture in the same second keeps the first; nothing half-written is left.
  SavedPicture second = savePlayerPicture(pictures, "Lantern", time, picture, 1);
  ASSERT_EQ(second.files.size(), 1u);
  EXPECT_EQ(second.files[0], pictures / "Lantern-2026-12-24-210509-2.png");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 3u);
  // A folder that cannot be made says so.
  folder.write("file", "x");
  EXPECT_NE(savePlayerPicture(folder.root() / "file" / "sub", "Lantern", time, picture, 1).error,
            "");
}

// --- the cached game-folder lookup ---

namespace {

using Checking = GamePathCache::Checking;

// Runs each test below under both ways of noticing changes: watching the folders and comparing
// their times.
class PathCacheTest : public ::testing::TestWithParam<Checking> {};

// Normalising makes two spellings of one path compare equal, and a hyphen stands for not found.
// The cache and the plain walk can then be compared as strings, misses included.
std::string cachedPath(GamePathCache& cache, std::string_view gamePath) {
  const char* found = cache.findForReading(gamePath);
  return found ? std::filesystem::path(found).lexically_normal().string() : std::string("-");
}

std::string walkedPath(const std::filesystem::path& root, std::string_view gamePath) {
  auto found = resolveGamePath(root, gamePath);
  return found ? found->lexically_normal().string() : std::string("-");
}

}  // namespace

// Links and letter case as POSIX systems have them (two names that differ only in case;
// links the test makes itself). Windows has its own rules, tested in tests/windows.
#ifndef _WIN32
TEST_P(PathCacheTest, AnswersAsTheWalkOverTheFolderDoes) {
  TempGameFolder outside;
  outside.write("secret.bqs", "x");
  TempGameFolder folder;
  folder.write("scripts/Town/P07.BQS", "x");
  folder.write("scripts/Town/p08.bqs", "x");
  folder.write("scripts/Town/P08.bqs", "x");  // an exact name wins over the other case
  folder.write("scripts/items.bqs", "x");
  folder.write("data/title.raw", "x");
  std::filesystem::create_directory_symlink(outside.root(), folder.root() / "scripts" / "out");
  std::filesystem::create_symlink(outside.root() / "secret.bqs",
                                  folder.root() / "scripts" / "Town" / "a01.bqs");
  GamePathCache cache(folder.root(), GetParam());
  using namespace std::string_view_literals;
  const std::string_view paths[] = {".\\scripts\\town\\p07.bqs",
                                    "SCRIPTS/TOWN/P07.bqs",
                                    "scripts//town//P07.BQS",
                                    ".\\scripts\\Town\\p08.bqs",
                                    ".\\scripts\\Town\\P08.bqs",
                                    ".\\scripts\\town\\p09.bqs",
                                    ".\\scripts\\items.bqs\\x",
                                    "scripts\\items.bqs\\",
                                    ".\\scripts\\.\\\\items.bqs",
                                    "data\\TITLE.RAW",
                                    "data\\title.raw\0x"sv,
                                    ".\\scripts\\out\\secret.bqs",
                                    ".\\scripts\\town\\a01.bqs",
                                    ".\\scripts\\..\\scripts\\items.bqs",
                                    "scripts\\..",
                                    "..\\x",
                                    "C:\\data\\title.raw",
                                    "\\data\\title.raw",
                                    "",
                                    ".",
                                    ".\\nothing\\at\\all"};
  for (std::string_view path : paths) {
    SCOPED_TRACE(path);
    // Twice: the second answer comes from the listings kept by the first.
    EXPECT_EQ(cachedPath(cache, path), walkedPath(folder.root(), path));
    EXPECT_EQ(cachedPath(cache, path), walkedPath(folder.root(), path));
  }
}

#endif  // _WIN32

TEST_P(PathCacheTest, AFileCreatedOrRemovedBetweenTwoLookupsIsSeenAtTheNext) {
  TempGameFolder folder;
  folder.write("scripts/town/town.bqs", "x");
  GamePathCache cache(folder.root(), GetParam());
  const char* a07 = ".\\scripts\\town\\a07.bqs";
  // Repeating the round checks both directions: a remembered miss must give way when the file
  // appears, and a remembered hit when it is gone.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Right after a lookup, as on the next frame: no time for a coarse clock to tick.
    EXPECT_EQ(cache.findForReading(a07), nullptr);
    folder.write("scripts/town/A07.BQS", "x");
    EXPECT_EQ(cachedPath(cache, a07), walkedPath(folder.root(), a07));
    EXPECT_NE(cache.findForReading(a07), nullptr);
    std::filesystem::remove(folder.root() / "scripts" / "town" / "A07.BQS");
    EXPECT_EQ(cache.findForReading(a07), nullptr);
  }
  // A folder that appears, and one that is replaced by a file of the same name.
  EXPECT_EQ(cache.findForReading(".\\scripts\\pier\\p01.bqs"), nullptr);
  folder.write("scripts/Pier/p01.bqs", "x");
  EXPECT_NE(cache.findForReading(".\\scripts\\pier\\p01.bqs"), nullptr);
  // The cache has a listing for this folder by now. With a file in its place, a path through it
  // must fail while the name itself is found.
  std::filesystem::remove_all(folder.root() / "scripts" / "Pier");
  folder.write("scripts/pier", "x");
  EXPECT_EQ(cache.findForReading(".\\scripts\\pier\\p01.bqs"), nullptr);
  EXPECT_NE(cache.findForReading(".\\scripts\\pier"), nullptr);
}

TEST_P(PathCacheTest, AnUnchangedFolderIsNotReadAgain) {
  TempGameFolder folder;
  folder.write("scripts/town/p01.bqs", "x");
  // Checked by times, a listing is trusted once its folder's last change is two seconds
  // old; this clock says it is.
  GamePathCache cache(folder.root(), GetParam(), [] {
    // Runs ten seconds ahead of the real clock, in nanoseconds, so files written a moment ago
    // already count as older than two seconds.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           10'000'000'000;
  });
  ASSERT_NE(cache.findForReading(".\\scripts\\town\\p01.bqs"), nullptr);
  const std::int64_t read = cache.listingsRead();
  // One listing is read for each folder on the way to the file.
  EXPECT_EQ(read, 3);  // the game folder, scripts, town
  for (int i = 0; i < 100; ++i) {
    EXPECT_NE(cache.findForReading(".\\scripts\\town\\p01.bqs"), nullptr);
    // A missing name is answered from the kept listing as well, so a file that the game keeps
    // asking for in vain costs no further reading.
    EXPECT_EQ(cache.findForReading(".\\scripts\\town\\a01.bqs"), nullptr);
  }
  EXPECT_EQ(cache.listingsRead(), read);
  // Past a tick of the file system's clock, a change is seen and read once.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  folder.write("scripts/town/a01.bqs", "x");
  EXPECT_NE(cache.findForReading(".\\scripts\\town\\a01.bqs"), nullptr);
  EXPECT_NE(cache.findForReading(".\\scripts\\town\\a01.bqs"), nullptr);
  // At least one listing must be read to notice the new file. Up to three are allowed, one for
  // each folder on the path, but the second lookup may not start the reading over again.
  EXPECT_GT(cache.listingsRead(), read);
  EXPECT_LE(cache.listingsRead(), read + 3);
}

TEST_P(PathCacheTest, AFileIsReadOnceAndAgainOnlyWhenItChanges) {
  TempGameFolder folder;
  folder.write("scripts/town/a01.bqs", "first");
  // One byte more than the cache agrees to keep.
  folder.write("data/big.raw", std::string(KeptFile::kMaxBytes + 1, 'b'));
  // Checked by times, a file is trusted once its last change is two seconds old.
  GamePathCache cache(folder.root(), GetParam(), [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           10'000'000'000;
  });
  const char* a01 = ".\\scripts\\TOWN\\a01.bqs";
  std::shared_ptr<const std::string> bytes;
  // The second argument receives the file's bytes, shared with the cache, if it keeps them.
  ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "first");
  const std::int64_t read = cache.filesRead();
  for (int i = 0; i < 50; ++i) {
    ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "first");
  }
  EXPECT_EQ(cache.filesRead(), read);

  // Rewritten in place, the same size: the next lookup reads it again, and bytes still
  // held by a reader of the old text stay as they were.
  const std::shared_ptr<const std::string> held = bytes;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Both texts are five bytes long, so a check by size alone would miss the change.
  folder.write("scripts/town/a01.bqs", "other");
  ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "other");
  EXPECT_EQ(*held, "first");

  // A file too large to keep is found, and read from the file by its reader.
  EXPECT_NE(cache.findForReading(".\\data\\big.raw", &bytes), nullptr);
  // The pointer still held the other file's bytes before this call. It has to be cleared, or the
  // caller would take them for the contents of big.raw.
  EXPECT_FALSE(bytes);
}

TEST(PathCache, InAPassTheFoldersNewsIsTakenOnceUntilTheClockMoves) {
  TempGameFolder folder;
  folder.write("scripts/town/town.bqs", "x");
  if (!FolderWatch::start()) GTEST_SKIP() << "this system has no folder watch";
  GamePathCache cache(folder.root(), Checking::Watch);
  const char* a07 = ".\\scripts\\town\\a07.bqs";
  cache.beginPass();
  EXPECT_EQ(cache.findForReading(a07), nullptr);
  folder.write("scripts/town/a07.bqs", "x");
  EXPECT_EQ(cache.findForReading(a07), nullptr) << "the pass is one moment";
  cache.clockMoved();  // the pass waited for the player
  EXPECT_NE(cache.findForReading(a07), nullptr);
  std::filesystem::remove(folder.root() / "scripts" / "town" / "a07.bqs");
  EXPECT_NE(cache.findForReading(a07), nullptr);
  cache.endPass();
  EXPECT_EQ(cache.findForReading(a07), nullptr);
}

TEST(PathCache, ByTimesAListingReadJustAfterAChangeIsReadAgainUntilItSettles) {
  TempGameFolder folder;
  folder.write("scripts/town/p01.bqs", "x");
  // Uses the real clock, unlike the tests above, so the folder counts as just changed. A second
  // change within the same tick would leave its time as it is, and reading the listing again is
  // the way to notice it.
  GamePathCache cache(folder.root(), Checking::Times);
  ASSERT_NE(cache.findForReading(".\\scripts\\town\\p01.bqs"), nullptr);
  const std::int64_t read = cache.listingsRead();
  ASSERT_NE(cache.findForReading(".\\scripts\\town\\p01.bqs"), nullptr);
  EXPECT_GT(cache.listingsRead(), read) << "a folder changed this second was trusted";
}

// So is a file: rewritten in place (its folder unchanged), it is read again at every
// lookup while its change is younger than the settling time.
TEST(PathCache, ByTimesAFileReadJustAfterAChangeIsReadAgainUntilItSettles) {
  TempGameFolder folder;
  folder.write("scripts/town/a01.bqs", "first");
  static std::int64_t ahead;
  ahead = 10'000'000'000;
  GamePathCache cache(folder.root(), Checking::Times, [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           ahead;
  });
  const char* a01 = ".\\scripts\\town\\a01.bqs";
  std::shared_ptr<const std::string> bytes;
  ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  folder.write("scripts/town/a01.bqs", "other");
  ahead = 0;
  ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "other");
  const std::int64_t read = cache.filesRead();
  ASSERT_NE(cache.findForReading(a01, &bytes), nullptr);
  EXPECT_GT(cache.filesRead(), read) << "a file changed this second was trusted";
}

INSTANTIATE_TEST_SUITE_P(BothRules, PathCacheTest,
                         ::testing::Values(Checking::Watch, Checking::Times), [](const auto& test) {
                           return test.param == Checking::Watch ? "Watched" : "ByTimes";
                         });

// A small file is read from the bytes the host keeps, a large one through the file's
// own buffer: both read alike.
constexpr std::size_t kKeptSizes[] = {
    0, (KeptFile::kMaxBytes / GameFile::kBufferBytes + 1) * GameFile::kBufferBytes};

// The longer lead is a whole number of buffers and the first such length above kMaxBytes. Reads
// then meet the buffer's edges at the same places in both runs, once from kept bytes and once from
// the file.
TEST(GameFile, ReadsAcrossItsBufferByBytesAndBlocksAlike) {
  for (std::size_t lead : kKeptSizes) {
    SCOPED_TRACE(lead);
    TempGameFolder folder;
    std::string bytes(lead, '-');
    // Three full buffers and 77 bytes more, so that the data does not end on an edge. The letters
    // repeat after 23, so most slips in position change the text.
    for (int i = 0; i < 3 * static_cast<int>(GameFile::kBufferBytes) + 77; ++i)
      bytes += static_cast<char>('a' + i % 23);
    folder.write("data/big.raw", bytes);
    TestGame g(folder.root());
    GameFile file;
    ASSERT_TRUE(file.open(*g.host, ".\\data\\BIG.raw", GameFile::Mode::Raw));
    std::string got;
    // Five single bytes first, so the block read starts in the middle of a buffer.
    for (int i = 0; i < 5; ++i) got += static_cast<char>(file.get());
    // Asks for more than a buffer holds, so one call has to join what is left in the buffer with
    // what follows. The string is then cut to the number of bytes really read.
    std::string block(lead + GameFile::kBufferBytes + 10, '\0');
    block.resize(file.read(block.data(), block.size()));
    got += block;
    // A negative value marks the end; zero is an ordinary byte and would not stop the loop.
    for (int c; (c = file.get()) >= 0;) got += static_cast<char>(c);
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(file.atEnd());
    char more[4];
    EXPECT_EQ(file.read(more, sizeof more), 0u);
  }
}

TEST(GameFile, TextModeDropsCarriageReturnsAndEndsAtByteTwentySixAcrossTheBuffer) {
  for (std::size_t lead : kKeptSizes) {
    SCOPED_TRACE(lead);
    TempGameFolder folder;
    std::string bytes(lead + GameFile::kBufferBytes - 1, 'x');
    bytes += "\r\ny";
    bytes += '\x1a';
    bytes += "never";
    folder.write("scripts/t.bqs", bytes);
    TestGame g(folder.root());
    GameFile file;
    ASSERT_TRUE(file.open(*g.host, ".\\scripts\\t.bqs", GameFile::Mode::Text));
    std::string got;
    for (int c; (c = file.get()) >= 0;) got += static_cast<char>(c);
    EXPECT_EQ(got, std::string(lead + GameFile::kBufferBytes - 1, 'x') + "\ny");
    EXPECT_TRUE(file.atEnd());
  }
}

#ifndef _WIN32
TEST(GameFile, AFolderOrALinkUnderAGameFileNameDoesNotOpen) {
  TempGameFolder outside;
  outside.write("secret.bqs", "x");
  TempGameFolder folder;
  folder.write("scripts/town/x.bqs/inside", "x");
  std::filesystem::create_symlink(outside.root() / "secret.bqs",
                                  folder.root() / "scripts" / "town" / "a01.bqs");
  TestGame g(folder.root());
  GameFile file;
  EXPECT_FALSE(file.open(*g.host, ".\\scripts\\town\\x.bqs", GameFile::Mode::Text));
  EXPECT_FALSE(file.open(*g.host, ".\\scripts\\town\\a01.bqs", GameFile::Mode::Text));
  EXPECT_FALSE(file.isOpen());
}
#endif  // _WIN32

// --- the player's key bindings and settings ---

TEST(KeyBindings, TurnPhysicalKeysIntoTheGamesKeys) {
  KeyBindings bindings;
  bindings.keys[KeyBindings::Up] = 17;       // W
  bindings.keys[KeyBindings::Confirm] = 28;  // Enter is the action...
  bindings.keys[KeyBindings::Back] = 14;     // ...and Backspace goes back
  const struct {
    int physical, game;
  } cases[] = {{17, 200},  {200, 0}, {28, 57}, {14, 28}, {57, 0},
               {208, 208}, {1, 1},   {30, 30}, {0, 0},   {300, 0}};
  for (const auto& c : cases) EXPECT_EQ(bindings.translateKey(c.physical), c.game) << c.physical;
  EXPECT_EQ(bindings.translateButton(0), 57);
  EXPECT_EQ(bindings.translateButton(KeyBindings::kPadEscapeButton), 1);
  EXPECT_EQ(bindings.translateButton(9), 0);
}

TEST(KeyBindings, AKeyBoundTwiceOrAnActionWithoutAKeyIsRefused) {
  struct Case {
    const char* name;
    void (*change)(KeyBindings&);
    const char* problem;
  };
  const Case cases[] = {
      {"defaults", [](KeyBindings&) {}, ""},
      {"twice", [](KeyBindings& b) { b.keys[KeyBindings::Down] = 200; },
       "Up is already the key\nfor Down."},
      {"none", [](KeyBindings& b) { b.keys[KeyBindings::Menu] = KeyBindings::kNoKey; },
       "Menu needs a key."},
      {"escape", [](KeyBindings& b) { b.keys[KeyBindings::Back] = 1; }, "Escape cannot be bound."},
      {"F11", [](KeyBindings& b) { b.keys[KeyBindings::Up] = 87; }, "F11 cannot be bound."},
      {"F12", [](KeyBindings& b) { b.keys[KeyBindings::Screenshot] = 88; }, "F12 cannot be bound."},
      {"button twice", [](KeyBindings& b) { b.buttons[KeyBindings::Screenshot] = 0; },
       "A is already the button\nfor Screenshot."},
      {"no button",
       [](KeyBindings& b) { b.buttons[KeyBindings::Screenshot] = KeyBindings::kNoButton; }, ""},
  };
  for (const Case& c : cases) {
    KeyBindings bindings;
    c.change(bindings);
    EXPECT_EQ(bindings.problem(), c.problem) << c.name;
  }
}

TEST(PlayerSettings, AreKeptAsTextAndReadBack) {
  PlayerSettings settings;
  settings.bindings.keys[KeyBindings::Left] = 30;
  settings.bindings.buttons[KeyBindings::Menu] = KeyBindings::kNoButton;
  settings.scale = 3;
  settings.fullScreen = false;
  settings.musicVolume = 0;
  settings.soundVolume = 7;
  settings.windowWidth = 700;
  settings.windowHeight = 500;
  std::vector<std::string> problems;
  EXPECT_EQ(PlayerSettings::fromText(settings.toText(), problems), settings);
  EXPECT_TRUE(problems.empty());
  EXPECT_NE(settings.toText().find("\nwindow 700 500\n"), std::string::npos);
  EXPECT_EQ(PlayerSettings{}.toText().find("window"), std::string::npos)
      << "a window of its scale's size says nothing of it";
}

// The scale is a whole number from 0 (the largest that fits) to the largest there is.
TEST(PlayerSettings, TheScaleIsAWholeNumberUpToTheLargest) {
  const std::string largest = std::to_string(PlayerSettings::kMaxScale);
  const struct {
    std::string text;
    int scale;  // -1: refused, the default kept
  } cases[] = {{"0", 0},
               {"1", 1},
               {largest, PlayerSettings::kMaxScale},
               {std::to_string(PlayerSettings::kMaxScale + 1), -1},
               {"-1", -1},
               {"2x", -1},
               {"", -1}};
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const PlayerSettings read =
        PlayerSettings::fromText("scale 5\nscale " + c.text + "\n", problems);
    EXPECT_EQ(read.scale, c.scale < 0 ? 5 : c.scale) << "scale " << c.text;
    EXPECT_EQ(problems.size(), c.scale < 0 ? 1u : 0u) << "scale " << c.text;
  }
}

TEST(PlayerSettings, VolumesOutsideTheirStepsAreRefusedAndTheRestRead) {
  std::vector<std::string> problems;
  const PlayerSettings read =
      PlayerSettings::fromText("music 11\nsound 4\nmusic -1\nsound loud\n", problems);
  EXPECT_EQ(read.musicVolume, 10);
  EXPECT_EQ(read.soundVolume, 4);
  const std::vector<std::string> expected = {"line 1: the music volume is a number from 0 to 10",
                                             "line 3: the music volume is a number from 0 to 10",
                                             "line 4: the sound volume is a number from 0 to 10"};
  EXPECT_EQ(problems, expected);
  // Each step quieter than the last; 10 is the game's own loudness, 0 none.
  EXPECT_EQ(PlayerSettings::volumeGain(10), 1 << 15);
  EXPECT_EQ(PlayerSettings::volumeGain(0), 0);
  for (int v = 1; v <= 10; ++v)
    EXPECT_LT(PlayerSettings::volumeGain(v - 1), PlayerSettings::volumeGain(v)) << v;
  EXPECT_EQ(PlayerSettings::volumeGain(5), (1 << 15) / 4);
}

TEST(PlayerSettings, AFileThatBindsAKeyTwiceKeepsTheDefaultKeysAndSaysWhy) {
  std::vector<std::string> problems;
  const PlayerSettings read = PlayerSettings::fromText(
      "key up 57\nscale 2\nkey jump 3\nscale 99\nfullscreen maybe\nwindow 0 500\n", problems);
  EXPECT_EQ(read.bindings, KeyBindings{});
  EXPECT_EQ(read.scale, 2);
  EXPECT_EQ(read.windowWidth, 0);
  const std::vector<std::string> expected = {
      "line 3: no action is called 'jump'", "line 4: the scale is a number from 0 to 8",
      "line 5: cannot be read: fullscreen maybe",
      "line 6: the window's size is two numbers from 1 to 16384",
      "Space is already the key for Action. The default keys are used."};
  EXPECT_EQ(problems, expected);
}

// A key let go before the game read it down stays down until the game has read it, or
// for at most a short while; read in time, it comes up at once.
TEST(TapHold, AReleaseWaitsForTheGameToReadTheKeyDown) {
  struct Case {
    const char* what;
    bool readBeforeRelease;
    std::int64_t readAt;  // -1: never read
    std::int64_t upAt;    // when the release reaches the game
  };
  const Case cases[] = {
      {"read before it was let go", true, -1, 10},
      {"read 30 ms after", false, 40, 40},
      {"never read", false, -1, TapHold::kLongestHoldMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapHold taps;
    ASSERT_TRUE(taps.wentDown(57, 0));
    std::int64_t upAt = -1;
    if (taps.letGo(57, c.readBeforeRelease, 10)) upAt = 10;
    for (std::int64_t now = 11; upAt < 0 && now < 1000; ++now) {
      taps.releaseDue(
          now, [&](int) { return c.readAt >= 0 && now >= c.readAt; },
          [&](int key) {
            EXPECT_EQ(key, 57);
            upAt = now;
          });
    }
    EXPECT_EQ(upAt, c.upAt);
  }
  // Pressed again while its release waits: still down in the game, no second press, and
  // the next release is the one that counts.
  TapHold taps;
  ASSERT_TRUE(taps.wentDown(50, 0));
  ASSERT_FALSE(taps.letGo(50, false, 5));
  EXPECT_FALSE(taps.wentDown(50, 8));
  int released = 0;
  taps.releaseDue(
      20, [](int) { return true; }, [&](int) { ++released; });
  EXPECT_EQ(released, 0) << "held again: nothing to let go";
  EXPECT_TRUE(taps.letGo(50, true, 30));
}

// Settings that cannot all be read leave a word for the player, taken once: the default
// keys where the file or its bindings are refused, else the lines' own defaults.
TEST(PlayerSettings, AFaultLeavesTheGameOneNoticeForThePlayer) {
  struct Case {
    const char* file;
    std::optional<EngineWord> notice;
  };
  const Case cases[] = {
      {"key up 57\n", EngineWord::SettingsUnreadable},
      {"scale 99\nkey up 201\n", EngineWord::SomeSettingsUnreadable},
      {"scale 2\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempGameFolder folder;
    folder.write("config/settings", c.file);
    HostOptions options;
    options.gameRoot = folder.root();
    options.configDir = folder.root() / "config";
    HeadlessHost host(options);
    EXPECT_EQ(host.takeSettingsNotice(), std::nullopt) << "nothing read yet";
    host.playerSettings();
    EXPECT_EQ(host.takeSettingsNotice(), c.notice);
    host.playerSettings();
    EXPECT_EQ(host.takeSettingsNotice(), std::nullopt) << "told once";
  }
}
