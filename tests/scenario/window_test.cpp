// The real window: the program on its SDL host under a virtual X server, read back from
// the renderer, against the headless host running the same replay.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/replay.h"
#include "support/test_game.h"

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
    if (!dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / "xvfb-run", ec)) {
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
  const Case cases[] = {{"--mode 2 --scale 1", "2"}, {"--mode 2 --scale 3", "2"}, {"--mode 1", "1"}};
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
      windowReplay += std::string(moment) + " capture " + (work / "window-").string() + moment + ".raw\n";
      headlessReplay += std::string(moment) + " capture " + (work / "headless-").string() + moment + ".raw\n";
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
        "xvfb-run -a -s '-screen 0 1280x1024x24' " + shellQuoted(program) + common + " --input " +
        shellQuoted(work / "window-replay.txt") + " --record " + shellQuoted(recording);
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
  RunResult run = runCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" +
          shellQuoted(runtime) + " timeout 20 " + shellQuoted(BRIGHTQUILL_PROGRAM) +
          " --game " + shellQuoted(folder.root()) + " --mode 2",
      folder.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Unable to Set Gfx mode!"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("no display available"), std::string::npos) << run.err;
#endif
}
