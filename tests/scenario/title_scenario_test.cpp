// The conventions a game's own file turns on: the title menu after the title message, and
// the question before Escape ends the game.
#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "menu/config_menu.h"
#include "save/save_file.h"
#include "scenario_support.h"
#include "world/map_file.h"

namespace {

std::string solid(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::string bytes;
  for (int i = 0; i < pixels; ++i)
    bytes += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
  return bytes;
}

constexpr Color16 kHand = packColor(31, 0, 0);
constexpr Color16 kInk = 0xFFFF;

// Where the hand's 16x16 square stands in a picture, or (-1, -1).
struct Spot {
  int x = -1, y = -1;
};
Spot handIn(const std::vector<Color16>& shot) {
  for (int y = 0; y + 16 <= 240; ++y) {
    for (int x = 0; x + 16 <= 320; ++x) {
      if (shot[y * 320 + x] == kHand && shot[(y + 15) * 320 + x + 15] == kHand &&
          (x == 0 || shot[y * 320 + x - 1] != kHand) &&
          (y == 0 || shot[(y - 1) * 320 + x] != kHand))
        return {x, y};
    }
  }
  return {};
}

// The 15-pixel rows under the title picture, from `top`, that hold white letters.
std::vector<int> inkedRows(const std::vector<Color16>& shot, int top) {
  std::vector<int> rows;
  for (int row = 0; top + row * 15 + 15 <= 240; ++row) {
    bool ink = false;
    for (int y = top + row * 15; y < top + row * 15 + 15; ++y) {
      for (int x = 0; x < 320; ++x) ink = ink || shot[y * 320 + x] == kInk;
    }
    if (ink) rows.push_back(row);
  }
  return rows;
}

// A game of one empty map whose file turns the title menu and the quit question on. The
// title message is typed by about 2700 ms; the start script adds the party's one member
// and warps onto the map (about a second).
class TitleScenario : public testing::Test {
 protected:
  void SetUp() override {
    game.write("data/title.raw", solid(43200, 0, 0, 160));
    game.write("data/hand.raw", solid(256, 248, 0, 0));
    game.write("data/menu.raw", solid(76800, 192, 192, 192));
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    game.write("scripts/start.bqs",
               "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
               "  AddPlayer Arin\n  Warp 20 20 field.map down\nend\n");
    auto map = std::make_unique<mapfile::MapData>();
    for (std::size_t i = 0; i < mapfile::kCells; ++i)
      std::memcpy(map->cellEvents[i], "No Event", 9);
    std::memcpy(map->mapScriptName, "field.map", 10);
    game.write("maps/field.map", mapfile::encodeMap(*map));
    game.write("scripts/field/field.bqs",
               "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\nend\n");
    writeGameFile(111);
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  void writeGameFile(int gold) {
    game.write("scripts/game.bqs",
               "!Brightquill\nName [Title Test]\nTitleMenu yes\n"
               "QuitQuestion yes\nFarewell [Bye.] end\nGold " +
                   std::to_string(gold) + "\n");
  }

  ProgramRun play(const std::string& replay, const std::string& extra = "") {
    std::ofstream(work / "run.replay") << replay;
    return runProgram(
        work, "--headless --mode 1 --seed 5 --trace --game " + shellQuote(game.root().string()) +
                  " --save-dir " + shellQuote((work / "saves").string()) + " --config-dir " +
                  shellQuote((work / "config").string()) + " --input run.replay " + extra);
  }

  static bool startScriptRan(const ProgramRun& run) {
    return run.err.find("start.bqs:") != std::string::npos;
  }

  // The party's gold as the main menu shows it, in the corner under "Gold:": where its
  // white letters stand.
  std::vector<bool> goldShown(const std::string& capture) {
    const std::vector<Color16> shot = readRawCapture(work / capture);
    std::vector<bool> ink;
    for (int y = 226; y < 238; ++y) {
      for (int x = 250; x < 316; ++x) ink.push_back(shot[y * 320 + x] == kInk);
    }
    return ink;
  }

  TempGameFolder game;
  std::filesystem::path work;
};

// The title dismissed at 3 s; the menu is there from then on.
constexpr char kTitle[] = "3000 tap space\n";
// In the main menu, "Save" is three up from "Item"; the first slot is confirmed.
constexpr char kSaveInSlot1[] =
    "5000 tap m\n6000 capture gold.raw\n6200 tap up\n6500 tap up\n6800 tap up\n"
    "7200 tap space\n9500 tap space\n10500 end\n";

}  // namespace

TEST_F(TitleScenario, TheMenuStandsUnderTheTitleAndNewGameStartsTheGame) {
  ProgramRun waiting = play(std::string(kTitle) + "3500 capture menu.raw\n4000 end\n");
  ASSERT_EQ(waiting.status, 0) << waiting.err;
  EXPECT_FALSE(startScriptRan(waiting)) << "the start script waits for New game";
  const std::vector<Color16> menu = readRawCapture(work / "menu.raw");
  ASSERT_EQ(menu.size(), 76800u);
  EXPECT_EQ(menu[100 * 320 + 10], packColor(0, 0, 20)) << "the title picture stays";
  // Without a save: New game, Load, Config and Quit, the four 15 pixels apart in the
  // middle of the 105 black lines under the picture, the hand 20 pixels left of the first.
  const Spot hand = handIn(menu);
  EXPECT_EQ(hand.y, 157);
  EXPECT_EQ(inkedRows(menu, 157), (std::vector<int>{0, 1, 2, 3}));
  bool label = false;
  for (int y = 157; y < 169; ++y) label = label || menu[y * 320 + hand.x + 20] == kInk;
  EXPECT_TRUE(label) << "the first letter of New game stands right of the hand";

  ProgramRun started =
      play(std::string(kTitle) + "3500 tap space\n5000 capture map.raw\n5100 end\n");
  ASSERT_EQ(started.status, 0) << started.err;
  EXPECT_TRUE(startScriptRan(started)) << started.err;
  const std::vector<Color16> map = readRawCapture(work / "map.raw");
  EXPECT_EQ(handIn(map).x, -1) << "the menu is gone";

  // A game maker's --start begins a new game at once.
  ProgramRun atOnce = play(std::string(kTitle) + "4000 end\n", "--start field.map 30 30");
  ASSERT_EQ(atOnce.status, 0) << atOnce.err;
  EXPECT_TRUE(startScriptRan(atOnce)) << atOnce.err;
}

TEST_F(TitleScenario, QuitEndsTheGameAsEscapeDoes) {
  // Up from New game wraps to Quit, the last.
  ProgramRun run = play(std::string(kTitle) + "3500 tap up\n3800 tap space\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Bye.\n");
  EXPECT_FALSE(startScriptRan(run));
}

// Config opens the settings panel over the title; leaving it shows the menu again with
// the hand on Config.
TEST_F(TitleScenario, ConfigComesBackToTheMenu) {
  ProgramRun run = play(std::string(kTitle) +
                        "3500 tap down\n3800 tap down\n4100 tap space\n5500 capture config.raw\n"
                        "6000 tap enter\n7500 capture back.raw\n8000 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(handIn(readRawCapture(work / "config.raw")).x, 10) << "the hand on the panel's list";
  const std::vector<Color16> back = readRawCapture(work / "back.raw");
  EXPECT_EQ(handIn(back).y, 157 + 2 * 15);
  EXPECT_FALSE(startScriptRan(run));
}

// Continue loads the save made last (by its date, not its slot), Load the one chosen;
// either goes on at once from the saved game, without the start script.
TEST_F(TitleScenario, ContinueLoadsTheMostRecentSaveAndLoadTheChosenOne) {
  // Two games saved: one with 111 gold in slot 1, one with 222 in slot 2.
  ProgramRun first = play(std::string(kTitle) + "3500 tap space\n" + kSaveInSlot1);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<bool> gold111 = goldShown("gold.raw");
  writeGameFile(222);
  std::string intoSlot2 = kSaveInSlot1;
  intoSlot2.replace(intoSlot2.find("9500 tap space"), 14, "9200 tap down\n9500 tap space");
  // Slot 1 holds a save now, so the hand starts on Continue: New game is one up.
  ProgramRun second = play(std::string(kTitle) + "3300 tap up\n3500 tap space\n" + intoSlot2);
  ASSERT_EQ(second.status, 0) << second.err;
  const std::vector<bool> gold222 = goldShown("gold.raw");
  ASSERT_NE(gold111, gold222);
  // Slot 1's save is made the later one.
  for (int slot : {1, 2}) {
    const auto file = work / "saves" / ("slot" + std::to_string(slot) + ".save");
    const std::string bytes = readWholeFile(file);
    SaveFile::Contents contents;
    ASSERT_EQ(SaveFile::decode(
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  "Title Test", true, contents),
              SaveFile::Verdict::Good);
    contents.summary.savedAt = slot == 1 ? 2000000000 : 1000000000;
    const std::vector<std::uint8_t> again = SaveFile::encode(
        "Title Test", contents.summary, contents.fingerprint, contents.snapshot, contents.version);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(again.data()),
               static_cast<std::streamsize>(again.size()));
  }

  // With a save there are five commands, Continue second, and the hand starts on it.
  ProgramRun continued = play(std::string(kTitle) +
                              "3500 capture menu.raw\n4000 tap space\n"
                              "5000 tap m\n6000 capture gold.raw\n6100 end\n");
  ASSERT_EQ(continued.status, 0) << continued.err;
  EXPECT_FALSE(startScriptRan(continued));
  EXPECT_EQ(goldShown("gold.raw"), gold111);
  const std::vector<Color16> menu = readRawCapture(work / "menu.raw");
  EXPECT_EQ(handIn(menu).y, 150 + 15);
  EXPECT_EQ(inkedRows(menu, 150), (std::vector<int>{0, 1, 2, 3, 4}));

  // Load, the third; the panel's second slot.
  ProgramRun loaded = play(std::string(kTitle) +
                           "3500 tap down\n4100 tap space\n5500 tap down\n"
                           "6000 tap space\n8000 tap m\n9000 capture gold.raw\n9100 end\n");
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_FALSE(startScriptRan(loaded));
  EXPECT_EQ(goldShown("gold.raw"), gold222);
}

// Escape on the map asks "Leave the game?", No first: No plays on (the question is not
// asked again while Escape stays held), Yes ends the game as Escape alone would.
TEST_F(TitleScenario, EscapeAsksBeforeTheGameEnds) {
  const std::string started = std::string(kTitle) + "3500 tap space\n";
  ProgramRun no = play(started +
                       "5000 press escape\n6500 capture question.raw\n6600 tap space\n"
                       "8000 capture after.raw\n9000 release escape\n9500 end\n");
  ASSERT_EQ(no.status, 0) << no.err;
  EXPECT_EQ(no.out, "") << "the game went on";
  const std::vector<Color16> question = readRawCapture(work / "question.raw");
  // The hand on the first answer, No, on the line under the question.
  EXPECT_EQ(handIn(question).y, 31);
  EXPECT_EQ(handIn(readRawCapture(work / "after.raw")).x, -1) << "the question is closed";

  // Escape held from the press that asked is no answer: Yes is still there to confirm.
  ProgramRun yes = play(started + "5000 press escape\n6500 tap down\n7000 tap space\n");
  EXPECT_EQ(yes.status, 0) << yes.err;
  EXPECT_EQ(yes.out, "Bye.\n");
}

// Escape pressed again answers No, even with the hand on Yes; the next press asks anew.
TEST_F(TitleScenario, EscapeAgainTakesTheQuestionBack) {
  const std::string started = std::string(kTitle) + "3500 tap space\n";
  ProgramRun run = play(started +
                        "5000 tap escape\n6000 tap down\n6500 tap escape\n"
                        "7500 capture after.raw\n8000 tap escape\n9000 capture again.raw\n"
                        "9500 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "") << "the game went on";
  EXPECT_EQ(handIn(readRawCapture(work / "after.raw")).x, -1) << "the question is closed";
  EXPECT_EQ(handIn(readRawCapture(work / "again.raw")).y, 31) << "asked again, No first";
}

// Config's scale and full screen step both ways with right and left: the scale from fit
// through x1 up to the largest factor (6 without a desktop to measure) and round again.
TEST_F(TitleScenario, ConfigStepsTheScaleAndFullScreenBothWays) {
  // Config, the third command; the scale row is five up from the first (wrapping).
  ProgramRun run = play(std::string(kTitle) +
                        "3500 tap down\n3800 tap down\n4100 tap space\n5500 tap up\n"
                        "5800 tap up\n6100 tap up\n6400 tap up\n6700 tap up\n"
                        "7100 tap right\n7500 tap right\n7900 capture two.raw\n"
                        "8000 tap left\n8400 tap left\n8800 tap left\n9200 tap down\n"
                        "9600 tap left\n10000 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string settings = readWholeFile(work / "config" / "settings");
  EXPECT_NE(settings.find("scale 6\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("fullscreen no\n"), std::string::npos) << "left of by mode: off";
  EXPECT_EQ(handIn(readRawCapture(work / "two.raw")).y,
            ConfigMenu::kFirstRow + ConfigMenu::kScaleRow * ConfigMenu::kRowStep)
      << "the hand stays on the scale";
}
