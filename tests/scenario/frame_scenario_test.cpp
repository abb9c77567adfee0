#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

// A tiny game: a striped title picture, an items file, a players file, nothing else.
// The title message is typed by about 2700 ms and dismissed with the space bar.
class FrameScenario : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::uint8_t> title(43200 * 3);
    for (int y = 0; y < 135; ++y) {
      for (int x = 0; x < 320; ++x) {
        std::size_t at = (static_cast<std::size_t>(y) * 320 + x) * 3;
        title[at] = static_cast<std::uint8_t>(x < 160 ? 248 : 0);
        title[at + 1] = static_cast<std::uint8_t>(y == 134 ? 252 : 0);
        title[at + 2] = 80;
      }
    }
    game.write("data/title.raw", title);
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& replay, const std::string& extra = "") {
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) + " --input run.replay " + extra);
  }

  TempGameFolder game;
  std::filesystem::path work;
};

constexpr char kFarewellEnd[] = "Thank you for playing!";

}  // namespace

TEST_F(FrameScenario, ShowsTheTitlePictureOverBlack) {
  ProgramRun run = play("500 capture title.raw\n600 end\n");
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<Color16> shot = readRawCapture(work / "title.raw");
  ASSERT_EQ(shot.size(), 76800u);
  EXPECT_EQ(shot[0], packColor(31, 0, 10));
  EXPECT_EQ(shot[159], packColor(31, 0, 10));
  EXPECT_EQ(shot[160], packColor(0, 0, 10));
  EXPECT_EQ(shot[134 * 320], packColor(31, 63, 10));
  for (int i = 135 * 320; i < 76800; ++i) ASSERT_EQ(shot[i], 0) << "pixel " << i;
}

TEST_F(FrameScenario, EscapeFadesOutAndSaysFarewell) {
  ProgramRun run = play("3000 tap space\n4500 press escape\n");
  EXPECT_EQ(run.status, 0) << run.err;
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
  ProgramRun bad = runProgram(work, "--headless --mode 7");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--mode takes 1 or 2, not '7'"), std::string::npos) << bad.err;
  ProgramRun badReplay = play("100 jump\n");
  EXPECT_EQ(badReplay.status, 2);
  EXPECT_NE(badReplay.err.find("run.replay:1: unknown action 'jump'"), std::string::npos)
      << badReplay.err;
}

TEST_F(FrameScenario, AsksForTheDisplayModeOnTheConsole) {
  std::ofstream(work / "run.replay") << "100 end\n";
  ProgramRun run = runProgram(work, "--headless --game " + shellQuote(game.root().string()) +
                                        " --input run.replay",
                              "x9\n2");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\n\nPlease Select Graphics Mode:\n\n(1) 320x240 - Full Screen\n"
            "(2) 640x480 - Windowed Mode\n\n\nSelect Mode: \n");
  ProgramRun ended =
      runProgram(work, "--headless --game " + shellQuote(game.root().string()), "xyz");
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.err.find("input ended"), std::string::npos) << ended.err;
}

TEST_F(FrameScenario, TheSameReplayGivesTheSamePictures) {
  const std::string replay =
      "300 capture a.raw\n3000 tap space\n4000 capture b.raw\n4100 press escape\n";
  ProgramRun first = play(replay);
  std::string a1 = readWholeFile(work / "a.raw"), b1 = readWholeFile(work / "b.raw");
  ProgramRun second = play(replay);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(a1.size(), 230400u);
  EXPECT_EQ(a1, readWholeFile(work / "a.raw"));
  EXPECT_EQ(b1, readWholeFile(work / "b.raw"));
}

TEST_F(FrameScenario, TheGamesOwnFileGivesTheTitleMessageAndTheFarewell) {
  game.write("scripts/game.bqs",
             "!Brightquill\nTitleMessage [Pip]\nFarewell [Pip's Walk] [Bye for now!] end\n");
  ProgramRun run = play("3000 capture title.raw\n3000 tap space\n4500 press escape\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Pip's Walk\nBye for now!");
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
