#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "quill_run.h"
#include "support/temp_game_folder.h"

namespace fs = std::filesystem;

#ifdef BRIGHTQUILL_PROGRAM
namespace {

std::string readText(const fs::path& path) {
  auto bytes = readBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

const fs::path kExample = fs::path(BRIGHTQUILL_FIXTURES) / ".." / ".." / "examples" / "first-game";

}  // namespace

// The tutorial's finished game, built with the command the tutorial gives and played
// through by its replay: the Guide, the chest, the hatch, Fennick in the cellar, and back.
TEST(Tutorial, TheFinishedGameBuildsAndPlaysThrough) {
  TempGameFolder work;
  const fs::path game = work.root() / "game";
  QuillRun built = runQuill({"build", kExample.string(), "-o", game.string()});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("0 error(s), 0 warning(s)"), std::string::npos) << built.out;

  std::string command = "cd " + quoted(work.root()) + " && '" + BRIGHTQUILL_PROGRAM +
                        "' --headless --mode 1 --seed 1 --trace --game " + quoted(game) +
                        " --input " + quoted(kExample / "tutorial.replay") + " >out.txt 2>err.txt";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string trace = readText(work.root() / "err.txt");
  EXPECT_EQ(trace.find("Error"), std::string::npos) << trace;
  // Each step of the story, in the order the tutorial builds it.
  const char* steps[] = {
      ".\\scripts\\field\\p01.bqs:10: run, section NONE",  // the Guide, the first time
      "flag MetGuide set",
      ".\\scripts\\field\\118112.bqs:8: run, section NONE",  // the chest
      "flag ChestOpened set",
      ".\\scripts\\field\\106110.bqs:15: run, section ChestOpened",  // the hatch opens
      ".\\scripts\\cellar\\cellar.bqs:7: run, section NONE",         // the cellar's start script
      ".\\scripts\\cellar\\p01.bqs:8: run, section NONE",            // Fennick
      "flag FreedFennick set",
      ".\\scripts\\cellar\\105100.bqs:8: run, section NONE",       // the stairs
      ".\\scripts\\field\\p01.bqs:23: run, section FreedFennick",  // the Guide's thanks
  };
  std::size_t from = 0;
  for (const char* step : steps) {
    std::size_t at = trace.find(step, from);
    ASSERT_NE(at, std::string::npos) << step << "\n" << trace;
    from = at;
  }
  EXPECT_NE(readText(work.root() / "out.txt").find("The Cellar of Fennick"), std::string::npos);

  // The last picture: the party back on the field at rest, the leader (sprite 0, facing up)
  // drawn at (144, 112) exactly as the sheet has it.
  const std::string shot = readText(work.root() / "end.raw");
  const std::string sheet = readText(game / "data" / "gfx.raw");
  ASSERT_EQ(shot.size(), 76800u * 3);
  ASSERT_EQ(sheet.size(), 76800u * 3);
  int compared = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::size_t s = (static_cast<std::size_t>(y) * 320 + x) * 3;
      if (sheet.compare(s, 3, std::string(3, '\0')) == 0) continue;  // transparent
      std::size_t p = (static_cast<std::size_t>(112 + y) * 320 + 144 + x) * 3;
      for (int c = 0; c < 3; ++c) {
        // The screen holds 5-6-5 colours; the sheet's 8-bit values cut the same way.
        int shift = c == 1 ? 2 : 3;
        EXPECT_EQ(static_cast<unsigned char>(shot[p + c]) >> shift,
                  static_cast<unsigned char>(sheet[s + c]) >> shift)
            << "leader pixel " << x << "," << y;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);

  // Back from the cellar, the chest the party opened is drawn open (tile 6), not as the map
  // file has it: cell (118, 112), four cells right of the leader and three down.
  const std::string tiles = readText(game / "data" / "tiles.raw");
  ASSERT_EQ(tiles.size(), 320u * 960 * 3);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::size_t t = (static_cast<std::size_t>(y) * 320 + 6 * 16 + x) * 3;
      std::size_t p = (static_cast<std::size_t>(160 + y) * 320 + 208 + x) * 3;
      for (int c = 0; c < 3; ++c) {
        int shift = c == 1 ? 2 : 3;
        ASSERT_EQ(static_cast<unsigned char>(shot[p + c]) >> shift,
                  static_cast<unsigned char>(tiles[t + c]) >> shift)
            << "open chest pixel " << x << "," << y;
      }
    }
  }
}
#endif
