#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/color16.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
  auto bytes = readBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

#ifdef BRIGHTQUILL_PROGRAM
// A game maker's first minutes: quill new, quill build, play. The party walks the path to
// the chest and opens it: the chest's script runs, gives the key and shows the open chest.
TEST(QuillNew, WritesAGameThatBuildsAndPlaysAtOnce) {
  TempGameFolder work;
  const fs::path sources = work.root() / "Moss Hollow";
  QuillRun made = runQuill({"new", sources.string()});
  ASSERT_EQ(made.status, 0) << made.err;
  QuillRun built = runQuill({"build", sources.string(), "-o", (sources / "game").string()});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("0 error(s), 0 warning(s)"), std::string::npos) << built.out;
  // What a game maker copies from is clean by every check, also of the sources themselves.
  QuillRun checked = runQuill({"check", sources.string()});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find(sources.string() + ": 0 error(s), 0 warning(s)"), std::string::npos)
      << checked.out << checked.err;

  // The title, the title menu's New game, the start script's message.
  std::string replay = "3000 tap space\n4000 tap space\n9000 tap space\n";
  int t = 10500;
  for (int i = 0; i < 8; ++i, t += 400) replay += std::to_string(t) + " tap right\n";
  // The chest's message is dismissed before the capture: the open chest is drawn at the
  // redraw after it.
  replay += std::to_string(t) + " tap down\n" + std::to_string(t + 800) + " tap space\n" +
            std::to_string(t + 4000) + " tap space\n" + std::to_string(t + 5000) +
            " capture chest.raw\n" + std::to_string(t + 5500) + " tap escape\n" +
            // "Leave the game?" is answered Yes.
            std::to_string(t + 7000) + " tap down\n" + std::to_string(t + 7500) + " tap space\n";
  writeText(work.root() / "walk.replay", replay);
  std::string command =
      std::string("'") + BRIGHTQUILL_PROGRAM + "' --headless --mode 1 --seed 1 --trace --game " +
      quoted(sources / "game") + " --input " + quoted(work.root() / "walk.replay") + " >" +
      quoted(work.root() / "out.txt") + " 2>" + quoted(work.root() / "err.txt");
  command = "cd " + quoted(work.root()) + " && " + command;
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::string err = readText(work.root() / "err.txt");
  EXPECT_NE(err.find(".\\scripts\\field\\118112.bqs:"), std::string::npos) << err;
  EXPECT_NE(err.find("flag ChestOpened set"), std::string::npos) << err;
  EXPECT_EQ(err.find("Error"), std::string::npos) << err;
  EXPECT_NE(readText(work.root() / "out.txt").find("Moss Hollow"), std::string::npos)
      << "the farewell names the new game";

  // The party stands on (118, 111) facing the chest: its cell is drawn at (144, 128), open.
  std::string shot = readText(work.root() / "chest.raw");
  ASSERT_EQ(shot.size(), 76800u * 3);
  std::size_t at = (static_cast<std::size_t>(128 + 7) * 320 + 144 + 5) * 3;
  EXPECT_EQ(packColor(static_cast<std::uint8_t>(shot[at]) >> 3,
                      static_cast<std::uint8_t>(shot[at + 1]) >> 2,
                      static_cast<std::uint8_t>(shot[at + 2]) >> 3),
            packColor(40 >> 3, 24 >> 2, 12 >> 3));
}
#endif

// A name with the marks that end a bracketed text (each in turn) still makes a game whose
// own file and scripts read as written: the marks become spaces.
TEST(QuillNew, ANameWithBracketsOrQuotesMakesAGameThatBuildsCleanly) {
  for (const char* mark : {"]", "[", "\"", "`"}) {
    SCOPED_TRACE(mark);
    TempGameFolder work;
    const fs::path sources = work.root() / "game";
    QuillRun made =
        runQuill({"new", sources.string(), "--name", std::string("Tom ") + mark + "the Brave"});
    ASSERT_EQ(made.status, 0) << made.err;
    QuillRun built = runQuill({"build", sources.string(), "-o", (work.root() / "out").string()});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.out.find("0 error(s), 0 warning(s)"), std::string::npos) << built.out;
    EXPECT_NE(readText(sources / "scripts" / "game.bqs").find("Tom  the Brave"), std::string::npos);
  }
}

// The editor offers the classes and the map's properties instead of the game maker typing
// them; the names are the ones map build reads.
TEST(QuillNew, TheTiledProjectDefinesPersonEventAndTheMapProperties) {
  TempGameFolder work;
  const fs::path sources = work.root() / "g";
  ASSERT_EQ(runQuill({"new", sources.string()}).status, 0);
  auto project = nlohmann::json::parse(readText(sources / "game.tiled-project"));
  std::map<std::string, std::vector<std::string>> members;
  for (const auto& type : project["propertyTypes"]) {
    if (type["type"] != "class") continue;
    for (const auto& member : type["members"]) members[type["name"]].push_back(member["name"]);
  }
  EXPECT_EQ(members["person"], (std::vector<std::string>{"number", "look", "facing", "wanderChance",
                                                         "animates", "label"}));
  EXPECT_EQ(members["event"], (std::vector<std::string>{"text"}));
  for (const char* name :
       {"script", "offsetX", "offsetY", "fillTile", "defaultEvent", "backdropTile"}) {
    EXPECT_NE(std::find(members["map"].begin(), members["map"].end(), name), members["map"].end())
        << name;
  }
  // A second quill new into the same folder is refused: nothing of the game is overwritten.
  QuillRun again = runQuill({"new", sources.string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("not empty"), std::string::npos);
}

// An empty folder name is no folder: it would be the current one, full of a game maker's
// own files, which quill new would overwrite.
TEST(QuillNew, AnEmptyFolderNameIsRefusedAndTheCurrentFolderKept) {
  TempGameFolder work;
  writeText(work.root() / "scripts" / "start.bqs", "my own start script\n");
  const fs::path was = fs::current_path();
  fs::current_path(work.root());
  QuillRun made = runQuill({"new", ""});
  fs::current_path(was);
  EXPECT_EQ(made.status, 2);
  EXPECT_NE(made.err.find("quill new"), std::string::npos) << made.err;
  EXPECT_EQ(readText(work.root() / "scripts" / "start.bqs"), "my own start script\n");
  EXPECT_FALSE(fs::exists(work.root() / "images"));
}
