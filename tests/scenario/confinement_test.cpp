// Whatever a game's files name, the program opens nothing outside the game folder: every
// file system call of a run over hostile content is traced, and every path it names must
// be the game folder's, the run's own (the replay and its captures) or the system's.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "scenario_support.h"
#include "world/map_file.h"

namespace {

bool straceInstalled() { return std::system("strace -V >/dev/null 2>&1") == 0; }

std::string script(const std::string& commands) {
  return "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n" + commands + "\nend\n";
}

// The path a traced call names: the first quoted argument.
std::string quotedPath(const std::string& line) {
  std::size_t open = line.find('"');
  if (open == std::string::npos) return "";
  std::size_t close = line.find('"', open + 1);
  return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(Confinement, NothingOutsideTheGameFolderIsEverOpened) {
  if (!straceInstalled()) GTEST_SKIP() << "strace is not installed";
  TempGameFolder outside;  // what a hostile game would like to read
  outside.write("secret.map", std::string(mapfile::kFileSize, '\0'));
  outside.write("scripts/start.bqs", script("TextWindow [stolen]"));
  const std::string secret = outside.root().string();

  TempGameFolder game;
  game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
  game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin end\nEND!\n");
  // A link inside the folder that points out of it.
  std::filesystem::create_directory_symlink(outside.root(), game.root() / "maps" / "out");
  std::vector<std::uint8_t> map = mapfile::encodeMap(mapfile::MapData{});
  // Its script name leads out of the folder too: "..\..\<outside>\scripts\start".
  std::string escape = "..\\..\\" + outside.root().filename().string() + ".map";
  std::memcpy(map.data() + mapfile::fieldOffset(mapfile::MapScriptName), escape.data(),
              std::min<std::size_t>(49, escape.size()));
  game.write("maps/home.map", map);

  auto work = std::filesystem::path(BRIGHTQUILL_WORK) / "confinement";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::string replay;
  for (int t = 3000; t <= 20000; t += 300) replay += std::to_string(t) + " tap space\n";
  replay += "20100 capture shot.png\n20200 press escape\n";
  std::ofstream(work / "run.replay") << replay;

  // One traced run for each way out: a warp up and out, an absolute path, a link, a drive
  // letter; and a warp that stays inside but whose map's script name leads out.
  for (const std::string& target :
       {"..\\..\\" + outside.root().filename().string() + "\\secret.map", secret + "/secret.map",
        std::string("out\\secret.map"), std::string("C:\\secret.map"), std::string("home.map")}) {
    SCOPED_TRACE(target);
    game.write("scripts/start.bqs", script("Warp 20 20 " + target + " down"));
    std::filesystem::remove(work / "trace.txt");
    std::string command =
        "cd " + shellQuote(work.string()) + " && strace -f -qq -o trace.txt -e trace=%file " +
        shellQuote(BRIGHTQUILL_PROGRAM) + " --headless --mode 1 --seed 1 --game " +
        shellQuote(game.root().string()) + " --input run.replay >/dev/null 2>&1 </dev/null";
    std::system(command.c_str());
    std::istringstream trace(readWholeFile(work / "trace.txt"));
    ASSERT_FALSE(trace.str().empty());
    const std::string root = game.root().string();
    std::string line;
    int namedInGame = 0;
    while (std::getline(trace, line)) {
      std::string path = quotedPath(line);
      if (path.empty()) continue;
      EXPECT_EQ(path.find(secret), std::string::npos) << line;
      if (startsWith(path, root)) {
        ++namedInGame;
        continue;
      }
      const bool system = startsWith(path, "/lib") || startsWith(path, "/usr/") ||
                          startsWith(path, "/etc/ld.so") || startsWith(path, "/proc/") ||
                          startsWith(path, "/sys/") || startsWith(path, "/dev/") ||
                          startsWith(path, BRIGHTQUILL_PROGRAM);
      const bool ownFiles =
          path == "run.replay" || path == "shot.png" || path == "." || path == work.string();
      EXPECT_TRUE(system || ownFiles) << "outside the game folder: " << line;
    }
    EXPECT_GT(namedInGame, 0) << "the trace shows the game's own files";
  }
}
