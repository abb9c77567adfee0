/*
 * Tests what happens around start-up: command-line parsing, finding game files without regard to
 * letter case, the state of a freshly built game, the random sequence, and the reading of
 * scripts/game.bqs. The parser and the file reader both fill a struct passed to them; the parser
 * returns false with one error text, while the file reader collects problems with their lines and
 * can go on past one. The tests write game.bqs before they build a game or call readInfo, since
 * that is when it is read.
 */
#include <gtest/gtest.h>

#include "frame/command_line.h"
#include "host/game_paths.h"
#include "support/test_game.h"

TEST(CommandLine, ReadsEveryOption) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(
      parseCommandLine({"--game", "g", "--mode", "2", "--headless", "--input", "r.txt", "--record",
                        "o.txt", "--seed", "7", "--max-time", "9000", "--scale", "3"},
                       line, error))
      << error;
  EXPECT_EQ(line.host.gameRoot, "g");
  EXPECT_EQ(line.game.mode, 2);
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.inputFile, std::filesystem::path("r.txt"));
  EXPECT_EQ(line.host.recordFile, std::filesystem::path("o.txt"));
  EXPECT_EQ(line.game.seed, 7u);
  EXPECT_EQ(line.host.maxTimeMs, 9000);
  EXPECT_EQ(line.host.scale, 3);
}

TEST(CommandLine, ReadsTheTestingAids) {
  CommandLine line;
  std::string error;
  // The facing after --start's map and cell is optional: here the next word is --trace, which must
  // be read as an option of its own. Repeated --flag options add up in the order given.
  ASSERT_TRUE(parseCommandLine(
      {"--flag", "MetElder", "--start", "pier.map", "12", "30", "--trace", "--flag", "HaveOil"},
      line, error))
      << error;
  EXPECT_EQ(line.game.flags, (std::vector<std::string>{"MetElder", "HaveOil"}));
  EXPECT_TRUE(line.game.trace);
  ASSERT_TRUE(line.game.start);
  EXPECT_EQ(line.game.start->map, "pier.map");
  EXPECT_EQ(line.game.start->x, 12);
  EXPECT_EQ(line.game.start->y, 30);
  EXPECT_FALSE(line.game.start->facing) << "without a facing the leader keeps its own";
  // The same CommandLine is parsed into again, so the new start, with its facing, must replace the
  // one already there.
  ASSERT_TRUE(parseCommandLine({"--start", "pier.map", "12", "30", "left"}, line, error));
  EXPECT_EQ(line.game.start->facing, 4);
}

TEST(CommandLine, ReadsWhereThePlayersFilesGoAndTheSlotToGoOnFrom) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(
      parseCommandLine({"--load", "6", "--save-dir", "s", "--config-dir", "c"}, line, error))
      << error;
  EXPECT_EQ(line.game.loadSlot, 6);
  EXPECT_EQ(line.host.saveDir, std::filesystem::path("s"));
  EXPECT_EQ(line.host.configDir, std::filesystem::path("c"));
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each message is compared whole, so changing a wording, a range or the quoted value means
  // changing this table too. One bad coordinate, 300 across, is enough to refuse a cell, and both
  // numbers are quoted. Slots 0 and 7 are the nearest values outside 1 to 6.
  const Case cases[] = {
      {{"--mode", "3"}, "--mode takes 1 or 2, not '3'"},
      {{"--mode"}, "--mode needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
      {{"--max-time", "soon"}, "--max-time takes milliseconds, not 'soon'"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16, not '0'"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"--start", "cave.map", "300", "4"},
       "--start takes a cell from 0 to 255 across and down, not '300 4'"},
      {{"--flag"}, "--flag needs a value"},
      {{"--load", "0"}, "--load takes a slot from 1 to 6, not '0'"},
      {{"--load", "7"}, "--load takes a slot from 1 to 6, not '7'"},
      {{"--save-dir"}, "--save-dir needs a value"},
      {{"--save-dir", ""}, "--save-dir needs a folder's name"},
      {{"--config-dir", ""}, "--config-dir needs a folder's name"},
      {{"--pictures", ""}, "--pictures needs a folder's name"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, line, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(GamePaths, MatchesEachComponentWithoutRegardToCase) {
  TempGameFolder folder;
  folder.write("scripts/Town/P07.BQS", "x");
  folder.write("data/title.raw", "x");
  // The result carries the spelling on disk, not the one asked for, as a case-sensitive file
  // system needs to open it.
  auto found = resolveGamePath(folder.root(), ".\\scripts\\town\\p07.bqs");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, folder.root() / "scripts" / "Town" / "P07.BQS");
  EXPECT_TRUE(resolveGamePath(folder.root(), "DATA/Title.RAW"));
  EXPECT_FALSE(resolveGamePath(folder.root(), ".\\scripts\\town\\p08.bqs"));
  // P07.BQS is a file, so nothing can be found beneath it.
  EXPECT_FALSE(resolveGamePath(folder.root(), ".\\scripts\\town\\p07.bqs\\x"));
  // With true as the last argument a name that does not exist yet still resolves, as a file about
  // to be written needs.
  auto fresh = resolveGamePath(folder.root(), "sshot.raw", true);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(*fresh, folder.root() / "sshot.raw");
}

// With a link the test makes itself, as POSIX systems let it (tests/windows has the
// Windows table).
#ifndef _WIN32
TEST(GamePaths, NeverLeavesTheGameFolder) {
  // The file really exists in the outside folder, so the absolute path and the one through the
  // link would be found if they were merely looked up.
  TempGameFolder outside;
  outside.write("secret.map", "x");
  TempGameFolder folder;
  std::filesystem::create_directory_symlink(outside.root(), folder.root() / "maps" / "link");
  const std::string absolute = (outside.root() / "secret.map").string();
  for (const std::string& path :
       {std::string(".\\maps\\..\\..\\secret.map"), std::string("..\\secret.map"), absolute,
        std::string("C:\\secret.map"), std::string("\\secret.map"),
        std::string(".\\maps\\link\\secret.map"), std::string("maps/../maps/../../x"),
        std::string("")}) {
    EXPECT_FALSE(resolveGamePath(folder.root(), path)) << path;
    // The form that allows a missing file must refuse these too, or a write could land outside the
    // folder.
    EXPECT_FALSE(resolveGamePath(folder.root(), path, true)) << path;
  }
}
#endif  // _WIN32

TEST(Game, ConstructsItsObjectsBeforeTheBuffersExist) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Game& game = *test.game;
  EXPECT_EQ(game.pixels.backBuffer, nullptr);
  // The view starts at 5, 7, which puts cell 15, 15 ten across and eight down in it.
  EXPECT_EQ(game.worldMap.viewX + 10, 15);
  EXPECT_EQ(game.worldMap.viewY + 8, 15);
  EXPECT_EQ(game.personSet.leaderFacing, 2);
  game.allocateBuffers();
  ASSERT_NE(game.pixels.backBuffer, nullptr);
  // 153600 pixels are two pictures of 320 * 240, so the half beyond the picture must be zero as
  // well.
  for (int i = 0; i < 153600; ++i) ASSERT_EQ(game.pixels.backBuffer[i], 0);
}

TEST(Random, GivesTheSameSequenceForTheSameSeedOnEveryPlatform) {
  RandomGenerator random;
  // In the generator named below, one step from seed 1 is 1103515245 + 12345 = 1103527590, and
  // dividing that by 65536 gives 16838.
  random.seed(1);
  // The classic portable generator: these are its first values for seed 1.
  EXPECT_EQ(random.next(), 16838);
  EXPECT_EQ(random.next(), 5758);
  EXPECT_EQ(random.next(), 10113);
  for (int i = 0; i < 1000; ++i) {
    int v = random.next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, RandomGenerator::kMax);
  }
}

namespace {

struct GameInfoRead {
  GameInfo info;
  std::vector<GameInfoProblem> problems;
};

// Reads the game's file through a headless host without building a game, so entries and problems
// can be looked at before anything uses them. The host ends with the function, and the result is
// handed back by value.
GameInfoRead readInfo(const TempGameFolder& folder) {
  HostOptions options;
  options.gameRoot = folder.root();
  HeadlessHost host(options);
  GameInfoRead read;
  readGameInfo(host, read.info, read.problems);
  return read;
}

}  // namespace

TEST(GameInfo, WithoutTheFileEveryGameHasTheDefaults) {
  TempGameFolder folder;
  GameInfoRead read = readInfo(folder);
  EXPECT_FALSE(read.info.fromFile);
  EXPECT_EQ(read.info.name, "The Lantern of Brightquill");
  EXPECT_EQ(read.info.windowTitle, "The Lantern of Brightquill");
  EXPECT_EQ(read.info.gold, 230);
  EXPECT_EQ(read.info.mode, 0) << "the player is asked";
  EXPECT_EQ(read.info.items,
            (std::vector<std::string>{"Herbal Potion", "Healing Potion", "Chocolate Candybar"}));
  ASSERT_EQ(read.info.farewell.size(), 6u);
  EXPECT_EQ(read.info.farewell.back(), "Thank you for playing!");
  EXPECT_TRUE(read.problems.empty());
}

TEST(GameInfo, ReadsEveryEntryInAnyLetterCase) {
  TempGameFolder folder;
  // The file mixes the forms the reader takes: CRLF line ends, a # comment, texts in brackets or
  // quotes, a bare word as a list item, and lists closed by end.
  folder.write("scripts/game.bqs",
               "!Brightquill\r\n# the game's own words\r\n"
               "name [Moss Hollow]\r\nTITLEMESSAGE [Moss Hollow`(c) 2027 Pat`By Pat]\r\n"
               "WindowTitle \"Moss Hollow - a small game\"\r\n"
               "Farewell [Moss Hollow] [Goodbye!] end\r\nGold 12\r\nItems Rope [Old Key] end\r\n"
               "MODE 2\r\n");
  GameInfoRead read = readInfo(folder);
  EXPECT_TRUE(read.info.fromFile);
  EXPECT_EQ(read.info.name, "Moss Hollow");
  EXPECT_EQ(read.info.titleMessage, "Moss Hollow`(c) 2027 Pat`By Pat");
  EXPECT_EQ(read.info.windowTitle, "Moss Hollow - a small game");
  EXPECT_EQ(read.info.farewell, (std::vector<std::string>{"Moss Hollow", "Goodbye!"}));
  EXPECT_EQ(read.info.gold, 12);
  EXPECT_EQ(read.info.items, (std::vector<std::string>{"Rope", "Old Key"}));
  EXPECT_EQ(read.info.mode, 2);
  EXPECT_TRUE(read.problems.empty());
}

TEST(GameInfo, TheNameAndWindowTitleFollowTheTitleMessage) {
  TempGameFolder folder;
  // Name and window title are not given, so both take the title message up to its first backquote,
  // which parts its lines.
  folder.write("scripts/game.bqs", "!Brightquill TitleMessage [Fen Tower`line two`line three]\n");
  GameInfoRead read = readInfo(folder);
  EXPECT_EQ(read.info.name, "Fen Tower");
  EXPECT_EQ(read.info.windowTitle, "Fen Tower");
  EXPECT_EQ(read.info.gold, 230) << "what the file does not name keeps its default";
}

TEST(GameInfo, AFaultKeepsItsEntryAtTheDefaultAndNamesItsLine) {
  // Each file holds one fault. 3000000000 is past 2147483647, the largest 32-bit signed value, and
  // a list without its end is told at the line where it opens, 3, not where the file stops.
  struct Case {
    const char* file;
    int line;
    const char* says;
  } cases[] = {
      {"!Brightquill\nGold lots\n", 2, "Gold takes a whole number"},
      {"!Brightquill\nGold -5\n", 2, "Gold takes a whole number"},
      {"!Brightquill\nGold 3000000000\n", 2, "Gold takes a whole number"},
      {"!Brightquill\n\nItems Rope\n[Old Key]\n", 3, "Items has no end"},
      {"!Brightquill\nName\n", 2, "Name needs a text"},
      {"!Brightquill\nMode 3\n", 2, "Mode takes 1 (320x240, full screen) or 2"},
      {"!Brightquill\nGold 5\nStartGold 40\nName Pip\n", 3, "unknown entry 'StartGold'"},
      {"Name Pip\n", 1, "does not begin with !Brightquill"},
  };
  for (const Case& c : cases) {
    TempGameFolder folder;
    folder.write("scripts/game.bqs", c.file);
    GameInfoRead read = readInfo(folder);
    ASSERT_EQ(read.problems.size(), 1u) << c.file;
    EXPECT_EQ(read.problems[0].line, c.line) << c.file;
    EXPECT_NE(read.problems[0].message.find(c.says), std::string::npos)
        << c.file << " said: " << read.problems[0].message;
    // Three is the default list's length; the items read before the missing end are dropped, not
    // kept as a list of two.
    EXPECT_EQ(read.info.items.size(), 3u) << c.file;
  }
  TempGameFolder folder;
  folder.write("scripts/game.bqs", "!Brightquill\nGold 5\nStartGold 40\nName Pip\n");
  GameInfoRead read = readInfo(folder);
  EXPECT_EQ(read.info.gold, 5);
  EXPECT_EQ(read.info.name, "Pip") << "the entries after an unknown one still count";
}

TEST(GameInfo, TheGameStartsWithTheGoldAndItemsItsFileNames) {
  TempGameFolder folder;
  folder.write("scripts/game.bqs", "!Brightquill Gold 7 Items [Old Key] end\n");
  TestGame test(folder.root());
  Game& game = *test.game;
  EXPECT_EQ(game.partyGlobals.gold, 7);
  ASSERT_EQ(game.inventory.count, 1);
  EXPECT_EQ(std::string(game.inventory.names[0]), "Old Key");
  EXPECT_EQ(test.host->windowTitle(), "The Lantern of Brightquill");
}

TEST(GameInfo, AnEmptyItemListStartsThePartyWithNothing) {
  TempGameFolder folder;
  // An Items entry with nothing before end is a list of none, unlike a missing entry, which gives
  // the three defaults.
  folder.write("scripts/game.bqs", "!Brightquill Items end\n");
  TestGame test(folder.root());
  EXPECT_EQ(test.game->inventory.count, 0);
  EXPECT_EQ(test.game->partyGlobals.gold, 230);
}
