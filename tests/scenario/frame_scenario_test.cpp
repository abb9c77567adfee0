#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

// A tiny game: a striped title picture, an items file, a players file, nothing else.
// The title message is typed by about 2700 ms and dismissed with the space bar.
class FrameScenario : public testing::Test {
 protected:
  void SetUp() override {
    // 43200 is 320 x 135 pixels, at three bytes each.
    std::vector<std::uint8_t> title(43200 * 3);
    for (int y = 0; y < 135; ++y) {
      for (int x = 0; x < 320; ++x) {
        std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
        // These values survive the cut to 5-6-5 colours exactly: 248 >> 3 = 31, 252 >> 2 = 63 and
        // 80 >> 3 = 10, the numbers the title test expects.
        title[at] = static_cast<std::uint8_t>(x < 160 ? 248 : 0);
        title[at + 1] = static_cast<std::uint8_t>(y == 134 ? 252 : 0);
        title[at + 2] = 80;
      }
    }
    game.write("data/title.raw", title);
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    // Each test has a folder under its own name, emptied first, so a picture left by an earlier
    // run cannot pass for a new one.
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& replay, const std::string& extra = "") {
    // The unnamed stream is destroyed at the end of this statement, so the replay is flushed and
    // closed before the program reads it.
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) + " --input run.replay " + extra);
  }

  TempGameFolder game;
  std::filesystem::path work;
};

// An array rather than a pointer, so sizeof gives its length; the closing zero is counted, hence
// the - 1 where it is used.
constexpr char kFarewellEnd[] = "Thank you for playing!";

}  // namespace

TEST_F(FrameScenario, ShowsTheTitlePictureOverBlack) {
  ProgramRun run = play("500 capture title.raw\n600 end\n");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<Color16> shot = readRawCapture(work / "title.raw");
  ASSERT_EQ(shot.size(), 76800u);
  // Pixels 159 and 160 lie on either side of the red stripe's edge, and 134 * 320 is the start of
  // the picture's last row, the only one with green.
  EXPECT_EQ(shot[0], packColor(31, 0, 10));
  EXPECT_EQ(shot[159], packColor(31, 0, 10));
  EXPECT_EQ(shot[160], packColor(0, 0, 10));
  EXPECT_EQ(shot[134 * 320], packColor(31, 63, 10));
  // ASSERT stops at the first wrong pixel instead of reporting thousands.
  for (int i = 135 * 320; i < 76800; ++i) ASSERT_EQ(shot[i], 0) << "pixel " << i;
}

TEST_F(FrameScenario, EscapeFadesOutAndSaysFarewell) {
  ProgramRun run = play("3000 tap space\n4500 press escape\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Must hold before the next check: with shorter output the subtraction would wrap round and
  // substr would throw.
  ASSERT_GE(run.out.size(), sizeof kFarewellEnd - 1);
  EXPECT_EQ(run.out.substr(run.out.size() - (sizeof kFarewellEnd - 1)), kFarewellEnd)
      << "the last line has no line break after it";
  int lines = 0;
  for (char c : run.out) lines += c == '\n';
  EXPECT_EQ(lines, 5) << run.out;
}

TEST_F(FrameScenario, ExitStatuses) {
  EXPECT_EQ(play("100 end\n").status, 0);
  ProgramRun timedOut = play("", "--max-time 2000");
  EXPECT_EQ(timedOut.status, 3);
  // The reason is the last line, under a one-line pointer to --help.
  ProgramRun bad = runProgram(work, "--headless --mode 7");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "usage: brightquill [OPTION]... (brightquill --help lists them)\n"
            "brightquill: --mode takes 1 or 2, not '7'\n");
  ProgramRun badReplay = play("100 jump\n");
  EXPECT_EQ(badReplay.status, 2);
  EXPECT_NE(badReplay.err.find("run.replay:1: unknown action 'jump'"), std::string::npos)
      << badReplay.err;
  ProgramRun farReplay = play("9223372036854775807 tap a\n");
  EXPECT_EQ(farReplay.status, 2);
  EXPECT_NE(farReplay.err.find("run.replay:1: time 9223372036854775807 is later"),
            std::string::npos)
      << farReplay.err;
  std::filesystem::create_directories(work / "folder.replay");
  ProgramRun folder = runProgram(work, "--headless --mode 1 --input folder.replay");
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "brightquill: cannot read folder.replay: it is a directory\n");
}

// Started from a file manager or a launcher (no terminal on standard input), a game that
// names no mode opens a window and says so, whatever its input holds; one whose own file
// names a mode opens in it without a word, and --mode still wins over the file.
TEST_F(FrameScenario, WithoutATerminalTheModeIsNotAsked) {
  std::ofstream(work / "run.replay") << "400 end\n";
  const std::string common =
      "--headless --seed 5 --game " + shellQuote(game.root().string()) + " --input run.replay";
  for (const char* input : {"", "x9\n1"}) {
    SCOPED_TRACE(input);
    ProgramRun run = runProgram(work, common, input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Select Mode"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("brightquill: no terminal to ask for the display mode on: opening "
                           "mode 2, a window (--mode 1 opens full screen)\n"),
              std::string::npos)
        << run.err;
  }
  game.write("scripts/game.bqs", "!Brightquill\nMode 1\n");
  ProgramRun named = runProgram(work, common);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err.find("no terminal"), std::string::npos) << named.err;
  EXPECT_EQ(named.out.find("Select Mode"), std::string::npos) << named.out;
}

TEST_F(FrameScenario, TheSameReplayGivesTheSamePictures) {
  const std::string replay =
      "300 capture a.raw\n3000 tap space\n4000 capture b.raw\n4100 press escape\n";
  ProgramRun first = play(replay);
  // Kept in memory now, because the second run writes captures under the same names.
  std::string a1 = readWholeFile(work / "a.raw"), b1 = readWholeFile(work / "b.raw");
  ProgramRun second = play(replay);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.out, second.out);
  // 320 x 240 pixels at three bytes each; without this, two empty files would count as equal.
  EXPECT_EQ(a1.size(), 230400u);
  EXPECT_EQ(a1, readWholeFile(work / "a.raw"));
  EXPECT_EQ(b1, readWholeFile(work / "b.raw"));
}

TEST_F(FrameScenario, TheGamesOwnFileGivesTheTitleMessageAndTheFarewell) {
  game.write("scripts/game.bqs",
             "!Brightquill\nTitleMessage [Pip]\nFarewell [Pip's Walk] [Bye for now!] end\n");
  ProgramRun run = play("3000 capture title.raw\n3000 tap space\n4500 press escape\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Pip's Walk\nBye for now!\n") << "a game's own last line ends its line";
  // The window holds one short word: no ink right of it, nor on the lines below.
  std::vector<Color16> shot = readRawCapture(work / "title.raw");
  ASSERT_EQ(shot.size(), 76800u);
  int inkNearTheStart = 0;
  for (int y = 8; y < 80; ++y) {
    for (int x = 16; x < 304; ++x) {
      if (shot[y * 320 + x] != 0xFFFF) continue;
      EXPECT_LT(x, 64) << "white at " << x << "," << y;
      EXPECT_LT(y, 36) << "white at " << x << "," << y;
      ++inkNearTheStart;
    }
  }
  EXPECT_GT(inkNearTheStart, 10) << "the word is drawn";
}

// Latin-1 letters are the game's own bytes: drawn with the font's second half when the
// game's file turns it on (the capital's accent above the line), told to the terminal in
// UTF-8; without the entry the same bytes draw and print as they always did.
TEST_F(FrameScenario, LatinOneLettersAreDrawnAndSaidWhenTheGameNamesThem) {
  struct Case {
    const char* letters;
    bool accentDrawn;
    const char* farewell;
  } cases[] = {
      {"Letters Latin1\n", true, "Merci d'avoir jou\xC3\xA9!\n"},
      {"", false, "Merci d'avoir jou\xE9!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    game.write("scripts/game.bqs", std::string("!Brightquill\n") + c.letters +
                                       "TitleMessage [\xC9t\xE9]\nFarewell [Merci d'avoir "
                                       "jou\xE9!] end\n");
    ProgramRun run = play("3000 capture title.raw\n3000 tap space\n4500 press escape\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.farewell);
    // The text starts at (24, 16): the acute of the E (5 wide) on row 13, columns 3-4.
    std::vector<Color16> shot = readRawCapture(work / "title.raw");
    ASSERT_EQ(shot.size(), 76800u);
    EXPECT_EQ(shot[13 * 320 + 27] == 0xFFFF && shot[13 * 320 + 28] == 0xFFFF, c.accentDrawn);
    EXPECT_EQ(shot[16 * 320 + 24] == 0xFFFF, c.accentDrawn) << "the E's own top row";
  }
}

// The address space is lowered step by step from where the program cannot even be loaded
// to where it plays: wherever an allocation fails on the way (the game's objects, the
// pixel buffers, the files read at start), the program says so and ends with status 1.
TEST_F(FrameScenario, RunningOutOfMemoryAnywhereEndsWithAMessageAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  std::ofstream(work / "run.replay") << "3000 tap space\n3500 end\n";
  const std::string command = "cd " + shellQuote(work.string()) + " && exec " +
                              shellQuote(BRIGHTQUILL_PROGRAM) + " --headless --mode 1 --game " +
                              shellQuote(game.root().string()) +
                              " --input run.replay >out.txt 2>err.txt </dev/null";
  int outOfMemory = 0;
  int played = 0;
  bool loaded = false;
  for (int kb = 8 * 1024; kb <= 512 * 1024 && played < 4; kb += loaded ? 128 : 1024) {
    const int raw = std::system(("ulimit -v " + std::to_string(kb) + " && " + command).c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal under " << kb << " kB";
    const int status = WEXITSTATUS(raw);
    const std::string err = readWholeFile(work / "err.txt");
    if (status == 127 && err.find("shared librar") != std::string::npos) continue;  // not loaded
    loaded = true;
    if (status == 0) {
      ++played;
      continue;
    }
    played = 0;
    ASSERT_EQ(status, 1) << "under " << kb << " kB: " << err;
    // The fixture has no images, which is said before.
    auto endsWith = [&err](const std::string& tail) {
      return err.size() >= tail.size() &&
             err.compare(err.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith("brightquill: out of memory\n") ||
                endsWith("Not enough memory for the pixel buffers.\n"))
        << "under " << kb << " kB: " << err;
    ++outOfMemory;
  }
  EXPECT_EQ(played, 4) << "the game never played through";
  EXPECT_GT(outOfMemory, 0) << "no limit made an allocation fail";
#endif
}

// --- The terminal, at the display-mode question -----------------------------------------

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The program started on a terminal of its own (a pseudo-terminal whose other end the test
// holds), as a player starts it from a shell.
class TerminalRun {
 public:
  explicit TerminalRun(const std::vector<std::string>& arguments) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slaveName = ::ptsname(master_);
    // Held open here too, so that the terminal's settings can be read after the program.
    slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    std::vector<std::string> args = {BRIGHTQUILL_PROGRAM};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      const int tty = ::open(slaveName.c_str(), O_RDWR);  // the controlling terminal
      ::dup2(tty, 0);
      ::dup2(tty, 1);
      ::dup2(tty, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0 && !waited_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return child_ > 0; }
  pid_t pid() const { return child_; }
  bool echoes() const {
    termios now{};
    return ::tcgetattr(slave_, &now) == 0 && (now.c_lflag & ECHO) != 0;
  }
  bool readsLines() const {
    termios now{};
    return ::tcgetattr(slave_, &now) == 0 && (now.c_lflag & ICANON) != 0;
  }
  // Reads what the program wrote until `text` is shown and the terminal no longer echoes
  // (the question waits for its key), or five seconds pass.
  bool waitForQuestion(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 10) > 0) {
        char buffer[256];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0) shown_.append(buffer, static_cast<std::size_t>(got));
      }
      if (shown_.find(text) != std::string::npos && !echoes()) return true;
    }
    return false;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int wait() {
    int status = 0;
    ::waitpid(child_, &status, 0);
    waited_ = true;
    return status;
  }
  const std::string& shown() const { return shown_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  bool waited_ = false;
  std::string shown_;
};

}  // namespace

// On a terminal the question is asked, and keys other than 1 and 2 are passed over.
TEST_F(FrameScenario, AsksForTheDisplayModeOnTheTerminal) {
  std::ofstream(work / "run.replay") << "100 end\n";
  TerminalRun run(
      {"--headless", "--game", game.root().string(), "--input", (work / "run.replay").string()});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForQuestion("Select Mode: ")) << run.shown();
  // The terminal turns line ends into carriage return and line feed. (The fixture's
  // missing pictures are told before, on the same terminal.)
  const std::string question =
      "\r\n\r\nPlease Select Graphics Mode:\r\n\r\n(1) 320x240 - Full Screen\r\n"
      "(2) 640x480 - Windowed Mode\r\n\r\n\r\nSelect Mode: \r\n";
  ASSERT_GE(run.shown().size(), question.size());
  EXPECT_EQ(run.shown().substr(run.shown().size() - question.size()), question);
  run.type("x9\n2");
  const int status = run.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

namespace {

struct TerminalEnd {
  const char* name;
  const char* typed;  // what the player types at the question, or null
  int signal;         // what ends the program (0: it ends by itself)
};

}  // namespace

// Whichever way the program leaves the question, the terminal it was asked on echoes again
// and reads whole lines.
TEST_F(FrameScenario, TheTerminalIsRestoredOnEveryWayOutOfTheQuestion) {
  const TerminalEnd ends[] = {
      {"Ctrl-C", "\x03", SIGINT},
      {"Ctrl-D", "\x04", 0},
      {"a kill", nullptr, SIGTERM},
      {"a hang-up", nullptr, SIGHUP},
  };
  for (const TerminalEnd& end : ends) {
    SCOPED_TRACE(end.name);
    TerminalRun run({"--headless", "--game", game.root().string()});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.echoes());
    ASSERT_TRUE(run.waitForQuestion("Select Mode:")) << "the question did not make the "
                                                        "terminal raw: "
                                                     << run.shown();
    if (end.typed != nullptr) {
      run.type(end.typed);
    } else {
      ::kill(run.pid(), end.signal);
    }
    const int status = run.wait();
    if (end.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == end.signal) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    }
    EXPECT_TRUE(run.echoes()) << "no echo left behind";
    EXPECT_TRUE(run.readsLines()) << "raw mode left behind";
  }
}
