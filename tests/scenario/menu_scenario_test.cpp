/*
 * Runs the real program headless on a tiny generated game and checks its exit status, error text
 * and captured pixels. Each test gets a fresh game folder and work folder from SetUp, may alter
 * the game, then calls play, which writes the replay and starts the program. Captures are read
 * back from the work folder only after the run has ended.
 */
#include <gtest/gtest.h>

#include "scenario_support.h"

namespace {

std::string solid(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::string bytes;
  for (int i = 0; i < pixels; ++i)
    bytes += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
  return bytes;
}

// A game without maps: the title, the menu pictures in plain colours, items and players.
class MenuScenario : public testing::Test {
 protected:
  void SetUp() override {
    // 76800 pixels are one 320 by 240 screen, three bytes each; the hand is 16 by 16, hence 256.
    game.write("data/menu.raw", solid(76800, 192, 192, 192));
    game.write("data/hand.raw", solid(256, 248, 0, 0));
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clearing the folder keeps captures of an earlier run from passing as this one's.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& replay) {
    // The temporary stream closes at the end of this statement, so the replay is fully written
    // before the program opens it.
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) + " --input run.replay");
  }

  TempGameFolder game;
  std::filesystem::path work;
};

}  // namespace

TEST_F(MenuScenario, MissingItemsFileEndsTheProgramWithStatusOneAndItsMessage) {
  std::filesystem::remove(game.root() / "scripts" / "items.bqs");
  ProgramRun run = play("100 end\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Error couldn't load items!\n");
}

TEST_F(MenuScenario, MOpensTheMainMenuAndEnterGoesBackToTheMap) {
  // The title message is typed by about 2700 ms.
  ProgramRun run = play(
      "3000 tap space\n4000 capture before.raw\n4100 press m\n4200 release m\n"
      "5500 capture menu.raw\n6000 tap enter\n7500 capture after.raw\n8000 press escape\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Color16> before = readRawCapture(work / "before.raw");
  std::vector<Color16> menu = readRawCapture(work / "menu.raw");
  std::vector<Color16> after = readRawCapture(work / "after.raw");
  // The fixed pixel indexes below rely on a full-screen picture.
  ASSERT_EQ(menu.size(), 76800u);
  ASSERT_EQ(after.size(), 76800u);
  // The hand on "Item", 16 pixels left of the label.
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      ASSERT_EQ(menu[(13 + row) * 320 + 250 + column], packColor(31, 0, 0));
    }
  }
  // The panel blended three to one over the picture that was on the screen.
  Color16 under = before[5 * 320 + 200];
  // The panel's 192 becomes 24 in five bits and 48 in green's six; over white, red gives (72 + 31)
  // / 4 = 25.
  Color16 expected = packColor((3 * 24 + colorRed(under)) / 4, (3 * 48 + colorGreen(under)) / 4,
                               (3 * 24 + colorBlue(under)) / 4);
  EXPECT_EQ(menu[5 * 320 + 200], expected);
  EXPECT_EQ(after[5 * 320 + 200], under);
  EXPECT_NE(after[13 * 320 + 250], packColor(31, 0, 0));
}
