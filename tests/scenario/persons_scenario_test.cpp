#include <gtest/gtest.h>

#include <memory>

#include "display/raw_image.h"
#include "scenario_support.h"
#include "world/map_file.h"

namespace {

// A person sheet whose pixels tell their sprite: sprite n, row r has red n mod 32,
// green 1 + n div 32 and blue 1 + r, every pixel opaque. The tiles are missing, so the
// map shows white around the persons.
std::vector<std::uint8_t> markerSheet() {
  std::vector<Color16> sheet(76800);
  for (int n = 0; n < 300; ++n) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) {
        const int x = 16 * (n % 20) + c;
        const int y = 16 * (n / 20) + r;
        sheet[static_cast<std::size_t>(y * 320 + x)] = packColor(n % 32, 1 + n / 32, 1 + r);
      }
    }
  }
  return encodeRawImage(sheet.data(), sheet.size());
}

int spriteOf(Color16 pixel) { return (colorGreen(pixel) - 1) * 32 + colorRed(pixel); }

constexpr char kScriptStart[] = "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n";

// The party arrives on (60, 40) facing down, with the look (Gfx) 5. Person 2 stands just
// below it, facing down, and laughs when talked to after a turn, a ShowLook and a Move;
// person 1 wanders whenever it stands still.
class PersonsScenario : public testing::Test {
 protected:
  void SetUp() override {
    game.write("data/gfx.raw", markerSheet());
    game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
    game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin Gfx 5 end\nEND!\n");
    game.write("scripts/start.bqs",
               std::string(kScriptStart) + "AddPlayer Arin\nWarp 60 40 town.map down\nend\n");
    game.write("scripts/town/town.bqs", std::string(kScriptStart) + "end\n");
    game.write("scripts/town/a01.bqs", std::string(kScriptStart) + "MoveRandomly\nend\n");
    game.write("scripts/town/p02.bqs",
               std::string(kScriptStart) + "LookLeft 0\nShowLook\nMove\nLaugh\nend\n");

    auto map = std::make_unique<mapfile::MapData>();
    std::snprintf(map->mapScriptName, sizeof map->mapScriptName, "town.map");
    auto person = [&](int p, int x, int y, int look, int facing, int chance) {
      map->personX[p] = x;
      map->personY[p] = y;
      map->personLook[p] = static_cast<std::uint8_t>(look);
      map->personFacing[p] = static_cast<std::uint8_t>(facing);
      map->personWanderChance[p] = static_cast<std::uint8_t>(chance);
      map->occupancyLayer[x * 256 + y] = static_cast<std::uint8_t>(p);
    };
    person(1, 64, 37, 1, 2, 255);
    person(2, 60, 41, 4, 2, 0);
    for (auto& text : map->cellEvents) std::snprintf(text, sizeof text, "No Event");
    game.write("maps/town.map", mapfile::encodeMap(*map));

    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& replay) {
    std::ofstream(work / "run.replay") << replay;
    return runProgram(work, "--headless --mode 1 --seed 5 --game " +
                                shellQuote(game.root().string()) + " --input run.replay");
  }
  std::vector<Color16> shot(const char* name) { return readRawCapture(work / name); }
  static int spriteAt(const std::vector<Color16>& picture, int x, int y) {
    return spriteOf(picture[static_cast<std::size_t>(y * 320 + x)]);
  }
  // Where a sprite of this look shows on the picture: the top-left of its box, or (-1, -1).
  static std::pair<int, int> findLook(const std::vector<Color16>& picture, int look) {
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const Color16 pixel = picture[static_cast<std::size_t>(y * 320 + x)];
        if (pixel == 0xFFFF || pixel == 0) continue;
        if (spriteOf(pixel) / 20 == look) return {x, y};
      }
    }
    return {-1, -1};
  }

  TempGameFolder game;
  std::filesystem::path work;
};

}  // namespace

TEST_F(PersonsScenario, LeaderTakesTheFirstMembersLookAndTheTalkedToPersonLaughs) {
  ProgramRun run = play(
      "3000 tap space\n"  // the title message
      "8000 capture before.raw\n"
      "8500 tap space\n"          // talk to person 2, below the party
      "9700 capture laugh.raw\n"  // the laugh plays from about 8.85 s to 10.25 s
      "11000 capture after.raw\n"
      "11500 capture wander.raw\n"
      "12000 press escape\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Color16> before = shot("before.raw");
  const std::vector<Color16> laugh = shot("laugh.raw");
  const std::vector<Color16> after = shot("after.raw");
  const std::vector<Color16> wander = shot("wander.raw");
  ASSERT_EQ(before.size(), 76800u);
  ASSERT_EQ(laugh.size(), 76800u);
  ASSERT_EQ(after.size(), 76800u);

  // The leader: look 5 facing down, on the centre cell, row by row in place.
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(before[static_cast<std::size_t>((112 + r) * 320 + 144)],
              packColor(102 % 32, 1 + 102 / 32, 1 + r));
  }
  // Person 2, one cell below the leader: facing down, then laughing (sprite 88 or 89:
  // not turned back by the Move, nor taken for person 1, whose script ran meanwhile),
  // then with its own facing again.
  EXPECT_EQ(spriteAt(before, 144, 128), 4 * 20 + 2);
  const int laughing = spriteAt(laugh, 144, 128);
  EXPECT_TRUE(laughing == 88 || laughing == 89) << laughing;
  EXPECT_EQ(spriteAt(after, 144, 128), 4 * 20 + 2);
  EXPECT_EQ(spriteAt(after, 144, 112), 5 * 20 + 2);

  // Person 1 wandered: its place differs from one moment to the next.
  const auto at8 = findLook(before, 1);
  const auto at11 = findLook(after, 1);
  const auto at11half = findLook(wander, 1);
  EXPECT_NE(at8, std::make_pair(-1, -1));
  EXPECT_TRUE(at8 != at11 || at11 != at11half);
}
