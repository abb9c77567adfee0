#include <gtest/gtest.h>

#include "scenario_support.h"
#include "support/world_files.h"
#include "world/world_map.h"

using namespace worldfixture;

namespace {

constexpr char kSection[] = "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n";

// A game whose start script warps onto a generated town map; every background cell there
// shows which column and row (mod 20) it is, and a blocking crate stands on (34, 29).
class WorldScenario : public testing::Test {
 protected:
  static int cellTile(int x, int y) { return x % 20 + 20 * (y % 20); }

  void SetUp() override {
    writeTileSets(game);
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
    game.write("scripts/town/town.bqs", std::string(kSection) + "end\n");
    auto map = blankMap("town.map");
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y)
        map->backgroundLayer[WorldMap::cellIndex(x, y)] = static_cast<std::int16_t>(cellTile(x, y));
    map->objectLayer[WorldMap::cellIndex(34, 29)] = 5;
    map->objectBlocks[5] = 1;
    std::vector<std::uint8_t> bytes = mapfile::encodeMap(*map);
    game.write("maps/town.map", bytes);
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& startScript, const std::string& replay) {
    game.write("scripts/start.bqs", std::string(kSection) + startScript + "\nend\n");
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) + " --input run.replay");
  }

  TempGameFolder game;
  std::filesystem::path work;
};

}  // namespace

// The title message is dismissed at 3000 ms; the warp's fade and scatter are over well
// before 5000 ms, when the player holds the right arrow for two seconds.
TEST_F(WorldScenario, ThePartyWalksRightUntilTheCrateStopsIt) {
  ProgramRun run = play("Warp 30 29 town.map down",
                        "3000 tap space\n4500 capture arrived.raw\n5000 press right\n"
                        "7000 release right\n7500 capture stopped.raw\n7600 end\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("town.map:"), std::string::npos) << run.err;

  // On arrival the party stands on (30, 29): the screen's top-left cell is (21, 22).
  std::vector<Color16> arrived = readRawCapture(work / "arrived.raw");
  ASSERT_EQ(arrived.size(), 76800u);
  EXPECT_EQ(arrived[0], backgroundColour(cellTile(21, 22)));
  EXPECT_EQ(arrived[239 * 320 + 319], backgroundColour(cellTile(40, 36)));

  // Three steps later the crate on (34, 29) is right in front of the party.
  std::vector<Color16> stopped = readRawCapture(work / "stopped.raw");
  ASSERT_EQ(stopped.size(), 76800u);
  EXPECT_EQ(stopped[0], backgroundColour(cellTile(24, 22)));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(stopped[(112 + k) * 320 + 160 + k], objectColour(5));
  EXPECT_EQ(stopped[112 * 320 + 161], backgroundColour(cellTile(34, 29)));
}

TEST_F(WorldScenario, AWarpToAMissingMapEndsTheProgramWithStatusOne) {
  ProgramRun run = play("Warp 30 29 nowhere.map down", "3000 tap space\n9000 end\n");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string message = "File missing: .\\maps\\nowhere.map\n";
  ASSERT_GE(run.out.size(), message.size());
  EXPECT_EQ(run.out.substr(run.out.size() - message.size()), message)
      << "the message ends the output: no farewell";
}

// What a script asks for and the game cannot do is told to the game maker on standard
// error, each at its script's file and line; what the player's console says stays as it
// is.
TEST_F(WorldScenario, TheGameMakerIsToldWhereEachRefusedCommandStands) {
  // The party on (10, 8): the view at the map's top-left corner.
  ProgramRun run = play(
      "Warp 10 8 town.map down\nScrollUp\nScrollLeft\nBackgroundTile -1 5 3\n"
      "BackgroundTile 300 5 3\nBackgroundTile 12 12 1200\nWarp 30 29 nowhere.map down",
      "3000 tap space\n9000 end\n");
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string message = "File missing: .\\maps\\nowhere.map\n";
  ASSERT_GE(run.out.size(), message.size());
  EXPECT_EQ(run.out.substr(run.out.size() - message.size()), message);
  const char* told[] = {
      ".\\scripts\\start.bqs:5: ScrollUp",
      ".\\scripts\\start.bqs:6: ScrollLeft",
      ".\\scripts\\start.bqs:7: BackgroundTile: cell (-1, 5) is not on the map",
      ".\\scripts\\start.bqs:8: BackgroundTile: cell (300, 5) is not on the map",
      ".\\scripts\\start.bqs:9: BackgroundTile: tile 1200 is not in the set 0..1199",
      ".\\scripts\\start.bqs:10: File missing: .\\maps\\nowhere.map",
  };
  for (const char* line : told)
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
}
