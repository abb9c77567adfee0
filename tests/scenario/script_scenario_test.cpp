#include <gtest/gtest.h>

#include "scenario_support.h"
#include "support/world_files.h"
#include "world/world_map.h"

using namespace worldfixture;

namespace {

constexpr char kSection[] = "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n";

std::string section(const std::string& commands) { return kSection + commands + "\nend\n"; }

// A town whose every background cell shows its column and row (mod 20); the start script
// warps the party onto (30, 29), so the screen's top-left cell is (21, 22) and cell (x, y)
// shows at pixel ((x - 21) * 16, (y - 22) * 16) while the party stays there.
class ScriptScenario : public testing::Test {
 protected:
  static int cellTile(int x, int y) { return x % 20 + 20 * (y % 20); }
  static Color16 cellPixel(const std::vector<Color16>& picture, int x, int y, int viewShift = 0) {
    return picture[static_cast<std::size_t>((y - 22) * 16 * 320 + (x - 21 - viewShift) * 16)];
  }

  void SetUp() override {
    writeTileSets(game);
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    game.write("scripts/town/town.bqs", section(""));
    game.write("scripts/start.bqs", section("Warp 30 29 town.map right"));
    map = blankMap("town.map");
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y)
        map->backgroundLayer[WorldMap::cellIndex(x, y)] = static_cast<std::int16_t>(cellTile(x, y));
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  void placePerson(int p, int x, int y) {
    map->personX[p] = x;
    map->personY[p] = y;
    map->personFacing[p] = FacingDown;
    map->occupancyLayer[WorldMap::cellIndex(x, y)] = static_cast<std::uint8_t>(p);
  }

  ProgramRun play(const std::string& replay, const std::string& extra = "") {
    game.write("maps/town.map", mapfile::encodeMap(*map));
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --max-time 120000 --game " +
                                shellQuote(game.root().string()) + " --input run.replay " + extra);
  }

  std::vector<Color16> capture(const char* name) { return readRawCapture(work / name); }

  TempGameFolder game;
  std::unique_ptr<mapfile::MapData> map;
  std::filesystem::path work;
};

}  // namespace

// The title message is dismissed at 3000 ms, the warp is over well before 4500 ms.
TEST_F(ScriptScenario, TalkingToAPersonRunsItsTalkScript) {
  placePerson(7, 31, 29);  // in front of the party
  game.write("scripts/town/p07.bqs", section("BackgroundTile 30 28 45"));
  ProgramRun run = play(
      "3000 tap space\n4500 capture before.raw\n5000 tap space\n"
      "6000 capture after.raw\n6100 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Color16> before = capture("before.raw");
  std::vector<Color16> after = capture("after.raw");
  ASSERT_EQ(before.size(), 76800u);
  ASSERT_EQ(after.size(), 76800u);
  EXPECT_EQ(cellPixel(before, 30, 28), backgroundColour(cellTile(30, 28)));
  EXPECT_EQ(cellPixel(after, 30, 28), backgroundColour(45));
  EXPECT_EQ(cellPixel(after, 29, 28), backgroundColour(cellTile(29, 28)));
}

// The position script of (31, 29) runs when the party steps onto it and sends it back.
TEST_F(ScriptScenario, StepEventRunsThePositionScriptOfTheNewCell) {
  std::snprintf(map->cellEvents[WorldMap::cellIndex(31, 29)], mapfile::kEventTextBytes, "Trap");
  game.write("scripts/town/031029.bqs", section("BackgroundTile 31 30 46 ScrollLeft"));
  ProgramRun run = play("3000 tap space\n5000 tap right\n7000 capture back.raw\n7100 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Color16> back = capture("back.raw");
  ASSERT_EQ(back.size(), 76800u);
  EXPECT_EQ(cellPixel(back, 21, 22), backgroundColour(cellTile(21, 22)));  // back on (30, 29)
  EXPECT_EQ(cellPixel(back, 31, 30), backgroundColour(46));
}

// A person whose automatic script says "Move" re-enters it with every redraw. The game
// says so once (space at 5000 ms), finishes the redraws already under way, and then plays
// on: the party walks right.
TEST_F(ScriptScenario, RunawayAutomaticScriptIsStoppedAndPlayGoesOn) {
  placePerson(8, 26, 25);
  game.write("scripts/town/a08.bqs", section("Move"));
  ProgramRun run = play(
      "3000 tap space\n4900 capture message.raw\n5000 tap space\n"
      "30000 tap right\n32000 capture walked.raw\n32100 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The text is typed in white into the window at the top of the screen.
  std::vector<Color16> message = capture("message.raw");
  ASSERT_EQ(message.size(), 76800u);
  int white = 0;
  for (int y = 8; y < 80; ++y)
    for (int x = 0; x < 320; ++x) white += message[static_cast<std::size_t>(y * 320 + x)] == 0xFFFF;
  EXPECT_GT(white, 100);
  std::vector<Color16> walked = capture("walked.raw");
  ASSERT_EQ(walked.size(), 76800u);
  EXPECT_EQ(cellPixel(walked, 22, 22, 1), backgroundColour(cellTile(22, 22)));
}

// A game maker tries the second map without playing the first: --start warps there after
// the start script, with the map's own start script, and --flag sets what the story
// would have set by then, before the start script runs.
TEST_F(ScriptScenario, StartAndFlagBeginAGameWhereTheGameMakerWantsToLook) {
  auto cave = blankMap("cave.map");
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y)
      cave->backgroundLayer[WorldMap::cellIndex(x, y)] = static_cast<std::int16_t>(cellTile(y, x));
  game.write("maps/cave.map", mapfile::encodeMap(*cave));
  game.write("scripts/start.bqs",
             "!Brightquill\nHeaderList FlagNeeded NONE FlagNeeded LampLit end\n"
             "FlagNeeded LampLit\n SetFlag StartSawTheLamp\n Warp 30 29 town.map right\nend\n");
  game.write("scripts/cave/cave.bqs",
             section("FlagNeeded LampLit\n BackgroundTile 41 50 7\nend\n"
                     "FlagNeeded StartSawTheLamp\n BackgroundTile 42 50 9\nend"));
  ProgramRun run = play("3000 tap space\n6000 capture cave.raw\n6100 end\n",
                        "--flag LampLit --start cave.map 40 50 up");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<Color16> shot = capture("cave.raw");
  ASSERT_EQ(shot.size(), 76800u);
  // The party stands on (40, 50): the screen's top-left cell is (31, 43).
  EXPECT_EQ(shot[0], backgroundColour(cellTile(43, 31)));
  EXPECT_EQ(shot[(50 - 43) * 16 * 320 + (41 - 31) * 16], backgroundColour(7))
      << "the flag was set before the map's start script ran";
  EXPECT_EQ(shot[(50 - 43) * 16 * 320 + (42 - 31) * 16], backgroundColour(9))
      << "the flag was set before the game's start script ran";

  ProgramRun refused = play("100 end\n", "--start cave.map 40");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--start needs a map, X and Y"), std::string::npos) << refused.err;
  refused = play("100 end\n", "--start cave.map 40 50 north");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("up, down, left or right, not 'north'"), std::string::npos);
}

// A game maker trying a place may start where the party could not walk: the game says
// so and starts there.
TEST_F(ScriptScenario, StartingOnACellThePartyCouldNotWalkOntoIsToldAndPlayGoesOn) {
  placePerson(7, 31, 29);
  map->objectLayer[WorldMap::cellIndex(33, 29)] = 5;
  map->objectBlocks[5] = 1;
  struct Case {
    const char* start;
    const char* told;  // empty: nothing is said
  } cases[] = {
      {"--start town.map 31 29",
       "--start: the party stands on cell (31, 29) of town.map, which it could not walk onto: "
       "person 7 stands there; play starts there anyway\n"},
      {"--start town.map 33 29", "its object tile 5 blocks; play starts there anyway\n"},
      {"--start town.map 32 29", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ProgramRun run = play("3000 tap space\n6000 end\n", c.start);
    EXPECT_EQ(run.status, 0) << run.err;
    if (*c.told) {
      EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.find("--start"), std::string::npos) << run.err;
    }
  }
}

TEST_F(ScriptScenario, TraceNamesEveryRunCommandAndFlagWithItsFileAndLine) {
  placePerson(7, 31, 29);
  game.write("scripts/town/p07.bqs", section("SetFlag Met\n  SetFlag met\n  RemoveFlag Met\n"
                                             "  TextWndow [Hello]"));
  ProgramRun run = play(
      "3000 tap space\n4500 tap space\n6000 tap space\n7000 tap space\n"
      "8000 end\n",
      "--trace");
  ASSERT_EQ(run.status, 0) << run.err;
  const char* expected[] = {
      ".\\scripts\\start.bqs:3: run, section NONE (HeaderList: NONE set)\n",
      ".\\scripts\\start.bqs:4: Warp\n",
      ".\\scripts\\town\\town.bqs:3: run, section NONE (HeaderList: NONE set)\n",
      ".\\scripts\\town\\p07.bqs:3: run, section NONE (HeaderList: NONE set)\n"
      ".\\scripts\\town\\p07.bqs:4: SetFlag\n"
      ".\\scripts\\town\\p07.bqs:4: flag Met set\n"
      ".\\scripts\\town\\p07.bqs:5: SetFlag\n"
      ".\\scripts\\town\\p07.bqs:5: flag met set (it was set)\n"
      ".\\scripts\\town\\p07.bqs:6: RemoveFlag\n"
      ".\\scripts\\town\\p07.bqs:6: flag Met removed\n"
      ".\\scripts\\town\\p07.bqs:7: TextWndow\n"
      ".\\scripts\\town\\p07.bqs:7: Error! Action not implemented: Action: (TextWndow)\n"
      ".\\scripts\\town\\p07.bqs:7: Unable to execute: .\\scripts\\town\\p07.bqs Error in script "
      "file.\n",
  };
  for (const char* line : expected) {
    EXPECT_NE(run.err.find(line), std::string::npos) << "looked for:\n"
                                                     << line << "in:\n"
                                                     << run.err;
  }
}

// The game maker sees why a block ran or not: each condition with what held, the header
// list's flags, and the flags the command line set.
TEST_F(ScriptScenario, TraceTellsWhetherEachConditionHeld) {
  placePerson(7, 31, 29);
  game.write("scripts/town/p07.bqs",
             "!Brightquill\nHeaderList FlagNeeded NONE FlagNeeded Met FlagNeeded Gone end\n"
             "FlagNeeded Met\n"
             "  FlagNeeded Met end\n"
             "  CheckItem Apple end\n"
             "  CheckPosition 30 29 end\n"
             "  CheckPosition 31 29 end\n"
             "  ChoiceWindow [Go?] Yes No end\n"
             "  $Choice1 end\n"
             "  $Choice2 end\n"
             "end\n");
  ProgramRun run = play("3000 tap space\n4500 tap space\n6000 tap down\n6500 tap space\n8000 end\n",
                        "--trace --flag Met");
  ASSERT_EQ(run.status, 0) << run.err;
  const char* expected[] = {
      "--flag Met: flag Met set\n",
      ".\\scripts\\town\\p07.bqs:3: run, section Met (HeaderList: NONE set, Met set, Gone not "
      "set)\n"
      ".\\scripts\\town\\p07.bqs:4: FlagNeeded Met: set, so the block runs\n"
      ".\\scripts\\town\\p07.bqs:5: CheckItem Apple: not carried, so the block is passed over\n"
      ".\\scripts\\town\\p07.bqs:6: CheckPosition 30 29: the party is on (30, 29), so the block "
      "runs\n"
      ".\\scripts\\town\\p07.bqs:7: CheckPosition 31 29: the party is on (30, 29), so the block "
      "is passed over\n"
      ".\\scripts\\town\\p07.bqs:8: ChoiceWindow\n"
      ".\\scripts\\town\\p07.bqs:9: $Choice1: the last choice was answer 2, so the block is "
      "passed over\n"
      ".\\scripts\\town\\p07.bqs:10: $Choice2: the last choice was answer 2, so the block runs\n",
  };
  for (const char* line : expected) {
    EXPECT_NE(run.err.find(line), std::string::npos) << "looked for:\n"
                                                     << line << "in:\n"
                                                     << run.err;
  }
}

TEST_F(ScriptScenario, AScriptErrorShownToThePlayerIsAlsoOnStandardError) {
  placePerson(7, 31, 29);
  game.write("scripts/town/p07.bqs", section("FlagNeeded NONE\n    AddItem Pear\n  end"));
  ProgramRun run =
      play("3000 tap space\n4500 tap space\n6000 tap space\n7000 tap space\n8000 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find(
          ".\\scripts\\town\\p07.bqs:5: The item you are trying to use does not exist! Pear.\n"
          ".\\scripts\\town\\p07.bqs:5: Unable to execute: town.map Error in script file.\n"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("run, section"), std::string::npos) << "without --trace, only the faults";
}
