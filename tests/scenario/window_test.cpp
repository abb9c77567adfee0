// The real window: the program on its SDL host under a virtual X server, read back from
// the renderer, against the headless host running the same replay.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "host/replay.h"
#include "support/temp_game_folder.h"

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/virtual_display.h"

extern char** environ;
#endif

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line with its output caught in files of `dir`.
RunResult runCommand(const std::string& command, const std::filesystem::path& dir) {
  const auto out = dir / "stdout.txt";
  const auto err = dir / "stderr.txt";
  const std::string line = command + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(line.c_str());
  RunResult result;
  result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

bool xvfbRunInstalled() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    if (!dir.empty() &&
        std::filesystem::is_regular_file(std::filesystem::path(dir) / "xvfb-run", ec)) {
      return true;
    }
  }
  return false;
}

// A game folder whose title picture is a pattern that uses every bit of every channel.
void writeTitleGame(const TempGameFolder& folder) {
  std::vector<std::uint8_t> title;
  for (int i = 0; i < 43200; ++i) {
    const int x = i % 320;
    const int y = i / 320;
    title.push_back(static_cast<std::uint8_t>((x * 7 + y) & 255));
    title.push_back(static_cast<std::uint8_t>((x + y * 3) & 255));
    title.push_back(static_cast<std::uint8_t>((x ^ y) & 255));
  }
  folder.write("data/title.raw", title);
  folder.write("scripts/items.bqs", "!Brightquill END!\n");
  // An empty party, so that no message covers the title.
  folder.write("scripts/players.bqs", "!Brightquill END!\n");
}

std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(Window, ShowsExactlyWhatTheHeadlessHostCapturesAndRecordsTheKeys) {
#ifndef BRIGHTQUILL_HAVE_SDL
  GTEST_SKIP() << "built without the SDL window host";
#else
  if (!xvfbRunInstalled()) GTEST_SKIP() << "xvfb-run is not installed";
  TempGameFolder folder;
  writeTitleGame(folder);
  const auto work = folder.root() / "work";
  std::filesystem::create_directories(work);
  const std::string program = BRIGHTQUILL_PROGRAM;
  const std::string keys = "1200 press left\n1300 release left\n1400 tap a\n";

  struct Case {
    const char* options;
    const char* mode;
  };
  // The window at its own size, scaled by 3 (read back block by block), and full screen
  // on the virtual desktop (1280x1024: factor 4, bands above and below).
  const Case cases[] = {
      {"--mode 2 --scale 1", "2"}, {"--mode 2 --scale 3", "2"}, {"--mode 1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // The title alone (the long wait after it is shown), then whatever the game shows
    // half a second later.
    const char* moments[] = {"1000", "1500"};
    std::string windowReplay;
    std::string headlessReplay;
    for (const char* moment : moments) {
      if (std::string(moment) == "1500") {
        windowReplay += keys;
        headlessReplay += keys;
      }
      windowReplay +=
          std::string(moment) + " capture " + (work / "window-").string() + moment + ".raw\n";
      headlessReplay +=
          std::string(moment) + " capture " + (work / "headless-").string() + moment + ".raw\n";
      std::filesystem::remove(work / ("window-" + std::string(moment) + ".raw"));
      std::filesystem::remove(work / ("headless-" + std::string(moment) + ".raw"));
    }
    std::ofstream(work / "window-replay.txt") << windowReplay << "1600 end\n";
    std::ofstream(work / "headless-replay.txt") << headlessReplay << "1600 end\n";
    const auto recording = work / "recording.txt";

    const std::string common = " --game " + shellQuoted(folder.root()) + " --seed 7 " + c.options;
    const std::string windowCommand =
        // The X and GL libraries that SDL loads at run time keep a few allocations to the
        // end; a sanitizer build checks every other fault of the window run, not leaks.
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" "
        "xvfb-run -a -s '-screen 0 1280x1024x24' " +
        shellQuoted(program) + common + " --input " + shellQuoted(work / "window-replay.txt") +
        " --record " + shellQuoted(recording);
    RunResult window = runCommand(windowCommand, work);
    // Two xvfb-run -a started at once (tests run in parallel) can pick the same server
    // number; the loser's server does not start, and trying again settles it.
    for (int retry = 0; retry < 3 && window.err.find("Xvfb failed to start") != std::string::npos;
         ++retry) {
      window = runCommand(windowCommand, work);
    }
    ASSERT_EQ(window.status, 0) << window.err;
    RunResult headless = runCommand(shellQuoted(program) + " --headless" + common + " --input " +
                                        shellQuoted(work / "headless-replay.txt"),
                                    work);
    ASSERT_EQ(headless.status, 0) << headless.err;

    for (const char* moment : moments) {
      SCOPED_TRACE(std::string("capture at ") + moment);
      const std::string shown = readFile(work / ("window-" + std::string(moment) + ".raw"));
      const std::string expected = readFile(work / ("headless-" + std::string(moment) + ".raw"));
      ASSERT_EQ(shown.size(), 320u * 240u * 3u);
      ASSERT_EQ(expected.size(), shown.size());
      std::size_t differing = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected[i];
      EXPECT_EQ(differing, 0u) << "bytes of the window's picture differ from the headless one";
      if (std::string(moment) == "1000") {
        // The title's pixel (100, 50): 238, 250, 86 less the bits RGB565 drops.
        const std::size_t at = (50 * 320 + 100) * 3;
        EXPECT_EQ(static_cast<std::uint8_t>(shown[at]), 232);
        EXPECT_EQ(static_cast<std::uint8_t>(shown[at + 1]), 248);
        EXPECT_EQ(static_cast<std::uint8_t>(shown[at + 2]), 80);
      }
    }

    // The recording names its run and every key change at the clock it reached the game;
    // these times fall on retraces, so they are the replay's own.
    EXPECT_EQ(readFile(recording), std::string("#! seed 7\n#! mode ") + c.mode +
                                       "\n1200 press left\n1300 release left\n1400 press a\n"
                                       "1450 release a\n");
  }
#endif
}

TEST(Window, WithoutADisplayTheProgramSaysSoAndEndsWithStatusOne) {
#ifndef BRIGHTQUILL_HAVE_SDL
  GTEST_SKIP() << "built without the SDL window host";
#else
  TempGameFolder folder;
  writeTitleGame(folder);
  // No X server, no Wayland socket to find: SDL then offers only a window drawn nowhere,
  // which must count as no display rather than a game nobody sees.
  const auto runtime = folder.root() / "runtime";
  std::filesystem::create_directories(runtime);
  RunResult run =
      runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" +
                     shellQuoted(runtime) + " timeout 20 " + shellQuoted(BRIGHTQUILL_PROGRAM) +
                     " --game " + shellQuoted(folder.root()) + " --mode 2",
                 folder.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Unable to Set Gfx mode!"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("no display available"), std::string::npos) << run.err;
#endif
}

// --- what the screen shows, read from the X server itself ---

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

namespace {

// The title pattern of writeTitleGame as the screen shows it: RGB565, each channel
// widened to 8 bits again. Below the title's 135 lines the picture is black.
std::uint32_t titlePixel(int x, int y) {
  if (y >= 135) return 0;
  const int r = ((x * 7 + y) & 255) >> 3, g = ((x + y * 3) & 255) >> 2, b = ((x ^ y) & 255) >> 3;
  return static_cast<std::uint32_t>(((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) |
                                    (b << 3 | b >> 2));
}

// The brightquill program started in the background on the test's display.
class WindowRun {
 public:
  WindowRun(const VirtualDisplay& display, const std::filesystem::path& work,
            const std::vector<std::string>& options) {
    std::vector<std::string> args = {BRIGHTQUILL_PROGRAM};
    args.insert(args.end(), options.begin(), options.end());
    // The settings of the run's own, never the player's.
    if (std::find(options.begin(), options.end(), "--config-dir") == options.end()) {
      args.push_back("--config-dir");
      args.push_back((work / "config").string());
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The X and GL libraries keep a few allocations to the end (see above).
    std::vector<std::string> env = {"DISPLAY=" + display.name(), "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0 &&
          entry.rfind("SDL_", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
        env.push_back(entry);
      }
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    err_ = work / "window-stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WindowRun() {
    if (pid_ > 0 && !ended()) {
      // Asked to close first, as a desktop session's end does; then made to.
      kill(pid_, SIGTERM);
      for (int i = 0; i < 100 && !ended(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!ended()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  pid_t pid() const { return pid_; }
  bool ended() {
    if (pid_ <= 0 || done_) return true;
    done_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return done_;
  }
  // How the run ended (waitpid's status), once ended() says it has.
  int status() const { return status_; }
  std::string err() const { return readFile(err_); }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = 0;
  std::filesystem::path err_;
};

// The run's window, once it is on the display (0 if none comes within `seconds`).
VirtualDisplay::WindowId windowOfRun(VirtualDisplay& display, WindowRun& run, int seconds) {
  VirtualDisplay::WindowId window = 0;
  VirtualDisplay::waitFor([&] { return (window = display.windowOf(run.pid())) != 0; }, seconds);
  return window;
}

// The title message typed out and waiting for the action key: the same picture for a
// second, and not the title alone. That picture, or none if it did not come in `seconds`.
std::vector<std::uint32_t> waitingTitleMessage(VirtualDisplay& display,
                                               VirtualDisplay::WindowId window, int seconds) {
  std::vector<std::uint32_t> message;
  const bool came = VirtualDisplay::waitFor(
      [&] {
        std::vector<std::uint32_t> now = display.pixelsOf(display.placeOf(window));
        const bool steady = now.size() == 320u * 240u && now == message &&
                            now[50 * 320 + 100] != titlePixel(100, 50);
        message = std::move(now);
        if (!steady) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return steady;
      },
      seconds);
  return came ? message : std::vector<std::uint32_t>{};
}

}  // namespace

TEST(WindowOnScreen, TheTitleIsOnTheScreenThroughItsPause) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  folder.write("scripts/game.bqs", "!Brightquill\nName [Moss Hollow]\n");
  std::ofstream(folder.root() / "replay.txt") << "4000 end\n";
  WindowRun run(display, folder.root(),
                {"--game", folder.root().string(), "--mode", "2", "--scale", "1", "--seed", "7",
                 "--input", (folder.root() / "replay.txt").string()});
  // Polled until the game ends: when the screen showed the title and nothing else.
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> first, last;
  std::string windowName;
  VirtualDisplay::waitFor(
      [&] {
        const VirtualDisplay::WindowId window = display.windowOf(run.pid());
        if (window != 0 && windowName.empty()) windowName = display.titleOf(window);
        if (window != 0) {
          const std::vector<std::uint32_t> shown = display.pixelsOf(display.placeOf(window));
          bool title = shown.size() == 320u * 240u;
          for (int y = 0; title && y < 240; y += 3) {
            for (int x = 0; title && x < 320; x += 7)
              title = shown[y * 320 + x] == titlePixel(x, y);
          }
          if (title) {
            if (!first) first = Clock::now();
            last = Clock::now();
          }
        }
        return run.ended();
      },
      60);
  ASSERT_TRUE(first.has_value()) << "the title alone was never on the screen\n" << run.err();
  // The pause is 1000 ms; its frame must be there for most of it, not only at its end.
  EXPECT_GE(std::chrono::duration<double>(*last - *first).count(), 0.5);
  EXPECT_EQ(windowName, "Moss Hollow") << "the title bar names the game, as its own file does";
}

TEST(WindowOnScreen, AWaitingMessageIsDrawnAgainWhenUncoveredAndResizedAndSavedByF12) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  const auto pictures = folder.root() / "pictures";
  std::ofstream(folder.root() / "replay.txt") << "60000 end\n";
  WindowRun run(
      display, folder.root(),
      {"--game", folder.root().string(), "--mode", "2", "--scale", "1", "--seed", "7", "--input",
       (folder.root() / "replay.txt").string(), "--pictures", pictures.string()});
  const VirtualDisplay::WindowId window = windowOfRun(display, run, 30);
  ASSERT_NE(window, 0u) << run.err();
  // The title message typed out and waiting for the action key: the same picture for a
  // second, and not the title alone.
  const std::vector<std::uint32_t> message = waitingTitleMessage(display, window, 40);
  ASSERT_FALSE(message.empty()) << run.err();

  // Another window over it, then gone: the message is drawn again.
  const VirtualDisplay::Place place = display.placeOf(window);
  display.cover(place);
  ASSERT_TRUE(VirtualDisplay::waitFor(
      [&] { return display.pixelsOf(place)[120 * 320 + 160] == 0xFFFFFF; }, 10));
  display.uncover();
  EXPECT_TRUE(VirtualDisplay::waitFor([&] { return display.pixelsOf(place) == message; }, 10))
      << "the uncovered window does not show the message again";

  // Resized to 700x500: the picture at 2x, centred, black around it.
  display.resize(window, 700, 500);
  auto scaledTwice = [&] {
    const VirtualDisplay::Place now = display.placeOf(window);
    if (now.w != 700 || now.h != 500) return false;
    const std::vector<std::uint32_t> shown = display.pixelsOf(now);
    for (int y = 0; y < 500; y += 5) {
      for (int x = 0; x < 700; x += 5) {
        const bool inside = x >= 30 && x < 670 && y >= 10 && y < 490;
        const std::uint32_t want = inside ? message[(y - 10) / 2 * 320 + (x - 30) / 2] : 0;
        if (shown[y * 700 + x] != want) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(VirtualDisplay::waitFor(scaledTwice, 10))
      << "the resized window is not the picture at 2x";

  // F12: the picture at 1x and at the window's scale, in the pictures folder.
  display.tap(window, "F12");
  auto saved = [&] {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Only finished pictures: each is written under a ".part" name first, then renamed.
    for (const auto& entry : std::filesystem::directory_iterator(pictures, ec)) {
      if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  // The line that names them comes after the second is renamed into place.
  ASSERT_TRUE(VirtualDisplay::waitFor(
      [&] {
        return saved().size() == 2 && run.err().find("picture saved as") != std::string::npos;
      },
      10))
      << run.err();
  const std::vector<std::filesystem::path> files = saved();
  EXPECT_NE(files[0].filename().string().find("-2x.png"), std::string::npos) << files[0];
  EXPECT_EQ(files[1].extension(), ".png");
  EXPECT_NE(run.err().find("picture saved as " + files[1].string()), std::string::npos)
      << run.err();
  struct Expected {
    std::size_t file;
    int width, height, scale;
  };
  for (const Expected& e : {Expected{1, 320, 240, 1}, Expected{0, 640, 480, 2}}) {
    PngImage image;
    std::string error;
    ASSERT_TRUE(readPng(files[e.file].string(), image, error)) << error;
    ASSERT_EQ(image.width, e.width);
    ASSERT_EQ(image.height, e.height);
    int wrong = 0;
    for (int y = 0; y < e.height; ++y) {
      for (int x = 0; x < e.width; ++x) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * e.width + x) * 4];
        const auto rgb = static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
        wrong += rgb != message[y / e.scale * 320 + x / e.scale];
      }
    }
    EXPECT_EQ(wrong, 0) << files[e.file];
  }
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

TEST(WindowOnScreen, AScaleTooLargeForTheDesktopIsKeptToItAndSaidOnce) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  std::ofstream(folder.root() / "replay.txt") << "3000 end\n";
  // 9x would be 2880x2160; with a title bar and borders 3x is what fits 1280x1024.
  WindowRun run(display, folder.root(),
                {"--game", folder.root().string(), "--mode", "2", "--scale", "9", "--seed", "7",
                 "--input", (folder.root() / "replay.txt").string()});
  VirtualDisplay::Place place;
  EXPECT_TRUE(VirtualDisplay::waitFor(
      [&] {
        const VirtualDisplay::WindowId window = display.windowOf(run.pid());
        if (window != 0) place = display.placeOf(window);
        return window != 0;
      },
      30));
  EXPECT_EQ(place.w, 960);
  EXPECT_EQ(place.h, 720);
  ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 30));
  const std::string err = run.err();
  const std::string said =
      "brightquill: a window at scale 9 (2880x2160) does not fit the desktop's 1280x1024; using "
      "scale 3\n";
  const std::size_t at = err.find(said);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find("does not fit", at + said.size()), std::string::npos) << "said more than once";
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

// Started from a launcher (no terminal), nothing asks for the display mode: a game that
// names none opens a window, one whose file names mode 1 fills the screen.
TEST(WindowOnScreen, WithoutATerminalTheGameOpensInTheModeItsFileNamesOrAWindow) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  struct Case {
    const char* gameFile;
    int width, height;
  };
  const Case cases[] = {{"", 320, 240}, {"!Brightquill\nMode 1\n", 1280, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameFile);
    TempGameFolder folder;
    writeTitleGame(folder);
    if (*c.gameFile != '\0') folder.write("scripts/game.bqs", c.gameFile);
    std::ofstream(folder.root() / "replay.txt") << "3000 end\n";
    WindowRun run(display, folder.root(),
                  {"--game", folder.root().string(), "--scale", "1", "--seed", "7", "--input",
                   (folder.root() / "replay.txt").string()});
    VirtualDisplay::Place place;
    EXPECT_TRUE(VirtualDisplay::waitFor(
        [&] {
          const VirtualDisplay::WindowId window = display.windowOf(run.pid());
          if (window != 0) place = display.placeOf(window);
          return window != 0 && place.w == c.width && place.h == c.height;
        },
        30))
        << place.w << "x" << place.h << "\n"
        << run.err();
    ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 30));
    const bool told = run.err().find("no terminal to ask") != std::string::npos;
    EXPECT_EQ(told, *c.gameFile == '\0') << run.err();
  }
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

// A tap of the space bar let go at once, both in one batch of the window system's events,
// while the game waits in a message: the game sees it (the message closes and the start
// script's opens), and the recording replays on the headless host to the same picture.
TEST(WindowOnScreen, AnInstantTapIsSeenAndRecordedAsTheGameSawIt) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  folder.write("scripts/start.bqs",
               "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
               "TextWindow [Hello]\nend\n");
  const auto recording = folder.root() / "recording.txt";
  const auto windowShot = folder.root() / "window.raw";
  std::ofstream(folder.root() / "replay.txt")
      << "20000 capture " << windowShot.string() << "\n20100 end\n";
  WindowRun run(
      display, folder.root(),
      {"--game", folder.root().string(), "--mode", "2", "--scale", "1", "--seed", "7", "--input",
       (folder.root() / "replay.txt").string(), "--record", recording.string()});
  const VirtualDisplay::WindowId window = windowOfRun(display, run, 30);
  ASSERT_NE(window, 0u) << run.err();
  // The title message typed and waiting: the same picture for a second, not the title.
  const std::vector<std::uint32_t> message = waitingTitleMessage(display, window, 15);
  ASSERT_FALSE(message.empty()) << run.err();
  display.tap(window, "space", 0);
  // The message closes: another picture.
  EXPECT_TRUE(VirtualDisplay::waitFor(
      [&] { return display.pixelsOf(display.placeOf(window)) != message; }, 5))
      << "the tap was not seen";
  ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 40)) << run.err();

  // The recording: the space bar down, and up at a later moment of the game clock.
  std::istringstream lines(readFile(recording));
  std::string line;
  std::int64_t pressed = -1, released = -1;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::int64_t at = 0;
    std::string what, key;
    if (!(fields >> at >> what >> key) || key != "space") continue;
    if (what == "press") pressed = at;
    if (what == "release") released = at;
  }
  ASSERT_GE(pressed, 0) << readFile(recording);
  EXPECT_GT(released, pressed) << readFile(recording);

  // Replayed without a window, it shows what the window showed.
  const auto headlessShot = folder.root() / "headless.raw";
  std::ofstream(folder.root() / "again.txt")
      << readFile(recording) << "20000 capture " << headlessShot.string() << "\n20100 end\n";
  RunResult again = runCommand(shellQuoted(BRIGHTQUILL_PROGRAM) + " --headless --game " +
                                   shellQuoted(folder.root()) + " --input " +
                                   shellQuoted(folder.root() / "again.txt"),
                               folder.root());
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string shown = readFile(windowShot);
  ASSERT_EQ(shown.size(), 320u * 240u * 3u);
  EXPECT_EQ(shown, readFile(headlessShot));
  // And that is the start script's message, not the title's.
  const std::size_t at = (50 * 320 + 100) * 3;
  EXPECT_NE(static_cast<std::uint8_t>(shown[at]), 232) << "the title message is still there";
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

// The window asks never to be smaller than the picture at 1x; leaving full screen gives it
// back the size it had; its size and full screen are kept in the settings when it is
// closed, and used at the next start.
TEST(WindowOnScreen, TheWindowKeepsItsSizeAndFullScreenForTheNextStart) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  const auto config = folder.root() / "config";
  std::ofstream(folder.root() / "replay.txt") << "30000 end\n";
  const std::vector<std::string> options = {"--game",       folder.root().string(),
                                            "--mode",       "2",
                                            "--seed",       "7",
                                            "--input",      (folder.root() / "replay.txt").string(),
                                            "--config-dir", config.string()};
  auto sizeBecomes = [&](VirtualDisplay::WindowId window, int w, int h) {
    VirtualDisplay::Place place;
    const bool became = VirtualDisplay::waitFor(
        [&] {
          place = display.placeOf(window);
          return place.w == w && place.h == h;
        },
        10);
    if (!became)
      ADD_FAILURE() << "the window is " << place.w << "x" << place.h << ", not " << w << "x" << h;
    return became;
  };
  const std::string kept = (config / "settings").string();
  {
    WindowRun run(display, folder.root(), options);
    const VirtualDisplay::WindowId window = windowOfRun(display, run, 30);
    ASSERT_NE(window, 0u) << run.err();
    // 3x fits the desktop with a frame.
    ASSERT_TRUE(sizeBecomes(window, 960, 720));
    const VirtualDisplay::Place smallest = display.minimumSizeOf(window);
    EXPECT_EQ(smallest.w, 320);
    EXPECT_EQ(smallest.h, 240);
    display.resize(window, 700, 500);
    ASSERT_TRUE(sizeBecomes(window, 700, 500));
    display.tap(window, "F11");
    ASSERT_TRUE(sizeBecomes(window, 1280, 1024));
    display.tap(window, "F11");
    EXPECT_TRUE(sizeBecomes(window, 700, 500)) << "leaving full screen gives the size back";
    display.closeWindow(window);
    ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 20)) << run.err();
  }
  std::string settings = readFile(kept);
  EXPECT_NE(settings.find("\nwindow 700 500\n"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("fullscreen"), std::string::npos) << "as the mode has it";
  {
    WindowRun run(display, folder.root(), options);
    const VirtualDisplay::WindowId window = windowOfRun(display, run, 30);
    ASSERT_NE(window, 0u) << run.err();
    EXPECT_TRUE(sizeBecomes(window, 700, 500)) << "the size kept";
    display.tap(window, "F11");
    ASSERT_TRUE(sizeBecomes(window, 1280, 1024));
    display.closeWindow(window);
    ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 20)) << run.err();
  }
  settings = readFile(kept);
  EXPECT_NE(settings.find("\nfullscreen yes\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\nwindow 700 500\n"), std::string::npos) << settings;
  {
    WindowRun run(display, folder.root(), options);
    const VirtualDisplay::WindowId window = windowOfRun(display, run, 30);
    ASSERT_NE(window, 0u) << run.err();
    EXPECT_TRUE(sizeBecomes(window, 1280, 1024)) << "full screen kept";
    display.tap(window, "F11");
    EXPECT_TRUE(sizeBecomes(window, 700, 500));
    // A kill (the desktop session ending, say) closes the window as its close button does.
    display.resize(window, 640, 480);
    ASSERT_TRUE(sizeBecomes(window, 640, 480));
    kill(run.pid(), SIGTERM);
    ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 20)) << run.err();
    EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << run.status();
  }
  settings = readFile(kept);
  EXPECT_NE(settings.find("\nwindow 640 480\n"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("fullscreen yes"), std::string::npos) << "full screen was left";
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

// On a 1280x1024 desktop 3x is the largest window that fits: Config's scale steps fit,
// x1, x2, x3 and round again, and the window follows.
TEST(WindowOnScreen, ConfigOffersTheScalesThatFitTheDesktop) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  const auto config = folder.root() / "config";
  // The title; the main menu, Config (four up), the scale row (five up), five steps.
  std::string replay = "3000 tap space\n4000 tap m\n";
  for (int i = 0; i < 4; ++i) replay += std::to_string(5000 + 300 * i) + " tap up\n";
  replay += "6500 tap space\n";
  for (int i = 0; i < 5; ++i) replay += std::to_string(8500 + 300 * i) + " tap up\n";
  for (int i = 0; i < 5; ++i) replay += std::to_string(10300 + 400 * i) + " tap right\n";
  std::ofstream(folder.root() / "replay.txt") << replay << "13500 end\n";
  WindowRun run(display, folder.root(),
                {"--game", folder.root().string(), "--mode", "2", "--seed", "7", "--input",
                 (folder.root() / "replay.txt").string(), "--config-dir", config.string()});
  VirtualDisplay::Place place;
  ASSERT_TRUE(VirtualDisplay::waitFor(
      [&] {
        const VirtualDisplay::WindowId window = display.windowOf(run.pid());
        if (window != 0) place = display.placeOf(window);
        return run.ended();
      },
      60))
      << run.err();
  EXPECT_EQ(place.w, 320) << "the window at x1, the fifth step";
  const std::string settings = readFile(config / "settings");
  EXPECT_NE(settings.find("\nscale 1\n"), std::string::npos) << settings;
}

#endif

#if defined(BRIGHTQUILL_HAVE_SDL) && defined(BRIGHTQUILL_HAVE_X11)

// Settings that bind a key twice: after the title message the text window says the
// default keys are used, and standard error says why.
TEST(WindowOnScreen, SettingsThatCannotBeReadAreToldInTheWindow) {
  VirtualDisplay display(1280, 1024);
  if (!display.ok()) GTEST_SKIP() << "Xvfb could not be started";
  TempGameFolder folder;
  writeTitleGame(folder);
  folder.write("config/settings", "key up 57\n");
  const auto shot = folder.root() / "notice.raw";
  std::ofstream(folder.root() / "replay.txt")
      << "3000 tap space\n4500 capture " << shot.string() << "\n4600 end\n";
  WindowRun run(display, folder.root(),
                {"--game", folder.root().string(), "--mode", "2", "--scale", "1", "--seed", "7",
                 "--input", (folder.root() / "replay.txt").string(), "--config-dir",
                 (folder.root() / "config").string()});
  ASSERT_TRUE(VirtualDisplay::waitFor([&] { return run.ended(); }, 40)) << run.err();
  EXPECT_NE(run.err().find("Space is already the key for Action. The default keys are used."),
            std::string::npos)
      << run.err();
  // White letters on the window's first two lines, where the map alone has none.
  const std::string shown = readFile(shot);
  ASSERT_EQ(shown.size(), 320u * 240u * 3u);
  int letters = 0;
  for (int y = 16; y < 43; ++y) {
    for (int x = 24; x < 296; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
      letters += static_cast<std::uint8_t>(shown[at]) == 248 &&
                 static_cast<std::uint8_t>(shown[at + 1]) == 252 &&
                 static_cast<std::uint8_t>(shown[at + 2]) == 248;
    }
  }
  EXPECT_GT(letters, 150) << "no notice in the text window";
}

#endif
