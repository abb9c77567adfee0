// Saving and loading as a player does it, through the main menu, on the demo game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "demo_support.h"
#include "save/save_file.h"
#include "world/map_file.h"

namespace {

// A line of a replay: its time and what follows it.
struct ReplayLine {
  std::int64_t time;
  std::string action;
};

std::vector<ReplayLine> walkthroughLines() {
  std::istringstream in(readWholeFile(BRIGHTQUILL_SOURCE "/content/walkthrough.replay"));
  std::vector<ReplayLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReplayLine parsed;
    fields >> parsed.time;
    std::getline(fields, parsed.action);
    lines.push_back(parsed);
  }
  return lines;
}

std::string replayText(const std::vector<ReplayLine>& lines) {
  std::string text = "#! seed 7\n#! mode 1\n";
  for (const ReplayLine& line : lines) text += std::to_string(line.time) + line.action + "\n";
  return text;
}

// The main menu opened at `start`, the hand taken `ups` commands up from "Item" and
// confirmed, and the slots panel's first slot confirmed at start + 4000.
std::vector<ReplayLine> slotCommand(std::int64_t start, int ups) {
  std::vector<ReplayLine> lines = {{start, " tap m"}};
  for (int i = 0; i < ups; ++i) lines.push_back({start + 1000 + 300 * i, " tap up"});
  lines.push_back({start + 2000, " tap space"});
  lines.push_back({start + 4000, " tap space"});
  return lines;
}

// A play that is saved and loaded: the keys of the whole play, when the main menu opens
// for the save (the party at rest), and the keys that take a second process to where it
// opens the menu to load, at `loadAt`. `saveAt - loadAt` is a whole number of 50 ms, three
// retraces, so that the two runs' retraces fall alike.
struct SaveAndLoad {
  std::filesystem::path game;
  std::vector<ReplayLine> walk;
  std::int64_t saveAt;
  std::vector<ReplayLine> beforeLoad;
  std::int64_t loadAt;
};

// Every visible pixel of the demo's hand picture at (x, y) of a picture.
bool handAt(const PngImage& picture, int x, int y) {
  PngImage hand;
  std::string error;
  if (!readPng(BRIGHTQUILL_SOURCE "/content/images/hand.png", hand, error)) return false;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const std::uint8_t* h = &hand.rgba[(row * 16 + column) * 4];
      if (h[3] != 0 && rgbAt(picture, x + column, y + row) != shownRgb(h)) return false;
    }
  }
  return true;
}

class SaveScenario : public testing::Test {
 protected:
  void SetUp() override {
    work = std::filesystem::path(BRIGHTQUILL_WORK) /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }

  ProgramRun play(const std::string& name, const std::string& replay, const std::string& saves,
                  const std::string& more = "",
                  const std::filesystem::path& game = BRIGHTQUILL_GAME) {
    std::ofstream(work / (name + ".replay")) << replay;
    return runProgram(work, "--headless --max-time 900000 --game " + shellQuote(game.string()) +
                                " --save-dir " + shellQuote((work / saves).string()) + " --input " +
                                name + ".replay " + more);
  }
  std::vector<std::string> expectFrameForFrame(const SaveAndLoad& c);

  std::filesystem::path work;
};

}  // namespace

// Played to the moment, saved, ended; started again, loaded, played on: every picture
// after the load is the one an uninterrupted run shows at the same moment of play. The
// names of the pictures compared (a- uninterrupted, b- loaded) are returned.
std::vector<std::string> SaveScenario::expectFrameForFrame(const SaveAndLoad& c) {
  // The menu takes 8 s of play.
  const std::int64_t pause = 8000;
  const std::int64_t slotConfirm = c.saveAt + 4000;
  std::vector<ReplayLine> uninterrupted;
  std::vector<ReplayLine> untilSaved;
  for (const ReplayLine& line : c.walk) {
    if (line.time < c.saveAt) {
      uninterrupted.push_back(line);
      untilSaved.push_back(line);
    }
  }
  // "Save" is three up from "Item".
  for (const ReplayLine& line : slotCommand(c.saveAt, 3)) {
    uninterrupted.push_back(line);
    untilSaved.push_back(line);
  }
  untilSaved.push_back({slotConfirm + 200, " end"});
  // Back out of the slots panel and the main menu, then the rest of the walk.
  uninterrupted.push_back({c.saveAt + 4500, " tap enter"});
  uninterrupted.push_back({c.saveAt + 6500, " tap enter"});
  for (const ReplayLine& line : c.walk) {
    if (line.time >= c.saveAt) uninterrupted.push_back({line.time + pause, line.action});
  }
  // Pictures from the main menu's reopening (with the hand on Save) to the end, four a
  // second.
  const std::int64_t last = c.walk.back().time + pause;
  std::vector<ReplayLine> withCaptures;
  std::int64_t next = c.saveAt + 6250;
  for (const ReplayLine& line : uninterrupted) {
    for (; next < line.time && next < last; next += 250) {
      withCaptures.push_back({next, " capture a-" + std::to_string(next) + ".png"});
    }
    withCaptures.push_back(line);
  }

  // The second process: its own keys, then "Load" (two up) and the same keys as the
  // first from the slot's confirmation on, shifted to its time. The load asks first
  // whether to lose the game in progress: "Yes" 1534 ms after the confirmation loads the
  // game 1750 ms later than the save was made (105 retraces, a whole number of 50 ms, so
  // that the two runs' retraces fall alike), and the keys after it come that much later.
  const std::int64_t shift = c.saveAt - c.loadAt;
  constexpr std::int64_t kYes = 1534;
  constexpr std::int64_t kAsked = 1750;
  std::vector<ReplayLine> resumed = c.beforeLoad;
  for (const ReplayLine& line : slotCommand(c.loadAt, 2)) resumed.push_back(line);
  resumed.push_back({resumed.back().time + kYes, " tap space"});
  // The main menu opens again on Load; the hand is taken up to Save, where the first
  // process has it, by a key let go a millisecond after a retrace: the hand's wait for
  // the release then ends before the next retrace, and the two runs keep the same count
  // of retraces (the animation counters).
  bool handMoved = false;
  std::vector<std::string> captures;
  for (const ReplayLine& line : withCaptures) {
    if (line.time <= slotConfirm) continue;
    if (!handMoved && line.time > c.saveAt + 6000) {
      resumed.push_back({c.saveAt + 6000 - shift + kAsked, " press up"});
      resumed.push_back({c.saveAt + 6000 - shift + kAsked + 1, " release up"});
      handMoved = true;
    }
    std::string action = line.action;
    if (action.rfind(" capture a-", 0) == 0) {
      captures.push_back(action.substr(11));
      action = " capture b-" + action.substr(11);
    }
    resumed.push_back({line.time - shift + kAsked, action});
  }

  ProgramRun whole = play("whole", replayText(withCaptures), "saves-whole", "", c.game);
  EXPECT_EQ(whole.status, 0) << whole.err;
  ProgramRun first = play("first", replayText(untilSaved), "saves", "", c.game);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(std::filesystem::exists(work / "saves" / "slot1.save"));
  ProgramRun second = play("second", replayText(resumed), "saves", "", c.game);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");

  int differing = 0;
  for (const std::string& name : captures) {
    PngImage a = loadPng(work / ("a-" + name));
    PngImage b = loadPng(work / ("b-" + name));
    EXPECT_EQ(a.rgba.size(), 320u * 240u * 4u) << name;
    if (a.rgba != b.rgba) {
      ADD_FAILURE() << "the loaded game shows another picture at " << name;
      if (++differing > 5) break;
    }
  }
  return captures;
}

// The demo, saved in the village between two walks and loaded in a process that has just
// begun: the story still ends with the lantern lit.
TEST_F(SaveScenario, ALoadedGameGoesOnFrameForFrameAsTheSavedOneWould) {
  const std::vector<ReplayLine> walk = walkthroughLines();
  std::vector<ReplayLine> startPages;
  for (const ReplayLine& line : walk) {
    if (line.time < 17550) startPages.push_back(line);
  }
  const std::vector<std::string> captures =
      expectFrameForFrame({BRIGHTQUILL_GAME, walk, 57250, startPages, 22250});
  ASSERT_GT(captures.size(), 200u);
  PngImage end = loadPng(work / ("b-" + captures.back()));
  EXPECT_EQ(rgbAt(end, 152, 85), 0xF8F0C8u);
}

namespace {

// A game of two maps made of the demo's pictures. The party starts on a.map and steps
// east onto a warp to b.map, whose start script changes a background tile and leaves its
// header list's label, Arrived. On b.map a wall of object tiles blocks the way east (on
// a.map the same tile does not block), and the person to the west answers with a header
// list that names no set flag: the section of the last label chosen runs.
void writeTwoMapGame(const TempGameFolder& game) {
  for (const auto& entry : std::filesystem::directory_iterator(BRIGHTQUILL_GAME "/data"))
    std::filesystem::copy_file(entry.path(), game.root() / "data" / entry.path().filename());
  game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
  game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin HP 10 end\nEND!\n");
  const std::string header = "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n";
  game.write("scripts/start.bqs", header + "AddPlayer Arin\nWarp 20 20 a.map down\nend\n");
  game.write("scripts/a/a.bqs", header + "end\n");
  game.write("scripts/a/021020.bqs", header + "SetFlag Arrived\nWarp 30 30 b.map left\nend\n");
  game.write("scripts/b/b.bqs",
             "!Brightquill\nHeaderList FlagNeeded NONE FlagNeeded Arrived end\n"
             "FlagNeeded NONE end\nFlagNeeded Arrived\nBackgroundTile 31 31 10\nend\n");
  game.write("scripts/b/p01.bqs",
             "!Brightquill\nHeaderList FlagNeeded Secret end\n"
             "FlagNeeded Arrived\nTextWindow [You came by the east road.]\nend\n");
  const auto cell = [](int x, int y) { return static_cast<std::size_t>(x) * 256 + y; };
  for (const char* name : {"a", "b"}) {
    auto map = std::make_unique<mapfile::MapData>();
    const bool b = name[0] == 'b';
    for (std::size_t i = 0; i < mapfile::kCells; ++i) {
      map->backgroundLayer[i] = b ? 7 : 1;
      std::memcpy(map->cellEvents[i], "No Event", 9);
    }
    for (int y = 26; y <= 34; ++y) map->objectLayer[cell(b ? 32 : 23, y)] = 8;
    std::snprintf(map->mapScriptName, sizeof map->mapScriptName, "%s.map", name);
    std::snprintf(map->headerTextA, sizeof map->headerTextA, "Map %s", name);
    if (b) {
      map->objectBlocks[8] = 1;
      map->occupancyLayer[cell(29, 30)] = 1;
      map->personX[1] = 29;
      map->personY[1] = 30;
      map->personFacing[1] = 6;
    } else {
      std::memcpy(map->cellEvents[cell(21, 20)], "Warp", 5);
    }
    game.write(std::string("maps/") + name + ".map", mapfile::encodeMap(*map));
  }
}

}  // namespace

// The same on a map other than the first, saved in front of a person and a wall, loaded
// while the first map is the current one: the talk runs the section of the saved label,
// the script-changed tile and the wall stay, and the party walks against the wall.
TEST_F(SaveScenario, ALoadedGameOnAnotherMapGoesOnFrameForFrame) {
  TempGameFolder game;
  writeTwoMapGame(game);
  const std::vector<ReplayLine> walk = {
      {3000, " tap space"},     // the title
      {5000, " tap right"},     // onto the warp
      {11000, " tap space"},    // talk to the person
      {14000, " tap space"},    // what the person says read
      {15000, " press right"},  // up to the wall, and against it
      {16500, " release right"}, {18000, " press up"}, {18400, " release up"},
      {19500, " tap space"},     {20000, " end"},
  };
  const std::vector<std::string> captures =
      expectFrameForFrame({game.root(), walk, 10000, {{3000, " tap space"}}, 6000});
  EXPECT_GT(captures.size(), 30u);
}

// Saving into a used slot asks; "No" leaves the save as it was, "Yes" replaces it and
// keeps the old one as .bak. The saves go to the player's data folder, not the game's.
TEST_F(SaveScenario, SavingOverASlotAsksFirstAndKeepsThePreviousSave) {
  std::vector<ReplayLine> lines;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time < 17550) lines.push_back(line);
  }
  for (const ReplayLine& line : slotCommand(22250, 3)) lines.push_back(line);
  // Twenty seconds on, the same slot again: the question, answered No, then Yes.
  lines.push_back({27250, " tap space"});
  lines.push_back({29750, " capture question.png"});
  lines.push_back({29850, " tap down"});
  lines.push_back({30250, " tap space"});
  lines.push_back({32250, " tap space"});
  lines.push_back({34750, " tap space"});
  lines.push_back({36250, " end"});
  const auto data = work / "data-home";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::ofstream(work / "asks.replay") << replayText(lines);
  ProgramRun run = runProgram(
      work, "--headless --game " + shellQuote(BRIGHTQUILL_GAME) + " --input asks.replay");
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto folder = data / "brightquill" / "The_Lantern_of_Brightquill";
  ASSERT_TRUE(std::filesystem::exists(folder / "slot1.save")) << "saved under XDG_DATA_HOME";
  ASSERT_TRUE(std::filesystem::exists(folder / "slot1.save.bak")) << "Yes replaced the save";
  // The first save (made at 26 s of play) is the one kept: "No" saved nothing; the slot
  // holds the save made after "Yes", at 35 s.
  auto playSeconds = [](const std::filesystem::path& file) {
    const std::string text = readWholeFile(file);
    SaveFile::Contents contents;
    EXPECT_EQ(
        SaveFile::decode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         "The Lantern of Brightquill", false, contents),
        SaveFile::Verdict::Good);
    return contents.summary.playHundredths / 100;
  };
  EXPECT_EQ(playSeconds(folder / "slot1.save.bak"), 26u);
  EXPECT_EQ(playSeconds(folder / "slot1.save"), 35u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIGHTQUILL_GAME)) {
    EXPECT_NE(entry.path().extension(), ".save") << "a save in the game folder: " << entry.path();
  }
  // The question in the text window, the hand on "Yes" at the first answer's place.
  PngImage hand;
  std::string error;
  ASSERT_TRUE(readPng(BRIGHTQUILL_SOURCE "/content/images/hand.png", hand, error)) << error;
  PngImage question = loadPng(work / "question.png");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* h = &hand.rgba[(y * 16 + x) * 4];
      if (h[3] != 0) {
        ASSERT_EQ(rgbAt(question, 36 + x, 31 + y), shownRgb(h)) << x << "," << y;
      }
    }
  }
}

// --load 1 after the title goes on from the save: the rest of the walkthrough, begun
// where it was saved, still ends with the lantern lit.
TEST_F(SaveScenario, LoadOnTheCommandLineGoesOnFromTheSave) {
  std::vector<ReplayLine> untilSaved;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time < 57250) untilSaved.push_back(line);
  }
  for (const ReplayLine& line : slotCommand(57250, 3)) untilSaved.push_back(line);
  untilSaved.push_back({61450, " end"});
  ProgramRun first = play("first", replayText(untilSaved), "saves");
  ASSERT_EQ(first.status, 0) << first.err;

  // The title is answered at 5 s (--load passes the title menu by); the walk goes on at
  // 8 s where it went on at 59.05 s.
  std::vector<ReplayLine> rest = {{5000, " tap space"}};
  const std::int64_t shift = 59049 - 8000;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time >= 59049) rest.push_back({line.time - shift, line.action});
  }
  rest.insert(rest.end() - 1, {rest.back().time - 100, " capture end.png"});
  ProgramRun second = play("second", replayText(rest), "saves", "--load 1");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(rgbAt(loadPng(work / "end.png"), 152, 85), 0xF8F0C8u) << "the lantern is lit";
}

// Config: the action gets Z, then Down is asked to take Z too, which is refused; the
// settings file keeps the first change. The replay goes on with the game's keys (space
// still confirms), whatever the player bound.
TEST_F(SaveScenario, ConfigRebindsAKeyAndRefusesOneBoundTwice) {
  std::vector<ReplayLine> lines;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time < 17550) lines.push_back(line);
  }
  // "Config" is four up from "Item"; the action is the fifth row.
  lines.push_back({18250, " tap m"});
  for (int i = 0; i < 4; ++i) lines.push_back({19250 + 300 * i, " tap up"});
  lines.push_back({20550, " tap space"});
  for (int i = 0; i < 4; ++i) lines.push_back({22250 + 300 * i, " tap down"});
  lines.push_back({23550, " capture unbound.png"});
  lines.push_back({23750, " tap space"});
  lines.push_back({24250, " tap z"});
  lines.push_back({24750, " capture bound.png"});
  lines.push_back({24850, " tap up"});
  lines.push_back({25150, " tap up"});
  lines.push_back({25450, " tap up"});
  lines.push_back({25750, " tap space"});
  lines.push_back({26250, " tap z"});
  lines.push_back({28250, " capture refused.png"});
  lines.push_back({28750, " tap space"});
  lines.push_back({29750, " tap enter"});
  lines.push_back({32250, " capture menu.png"});
  lines.push_back({32350, " end"});
  const auto config = work / "config-home";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  std::ofstream(work / "config.replay") << replayText(lines);
  ProgramRun run = runProgram(
      work, "--headless --game " + shellQuote(BRIGHTQUILL_GAME) + " --input config.replay");
  ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string settings = readWholeFile(config / "brightquill" / "settings");
  EXPECT_NE(settings.find("key action 44\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("key down 208\n"), std::string::npos) << "the refused change is not kept";
  // The refusal is told in the text window (its frame over the panel), and the main menu
  // comes back after the panel with the hand on Config.
  PngImage bound = loadPng(work / "bound.png");
  PngImage refused = loadPng(work / "refused.png");
  EXPECT_NE(rgbAt(bound, 290, 60), rgbAt(refused, 290, 60));
  EXPECT_EQ(rgbAt(bound, 16, 150), rgbAt(refused, 16, 150)) << "below the window, the panel";
  // The help line names the player's keys: "Z: change it." where "Space" stood.
  PngImage unbound = loadPng(work / "unbound.png");
  int changed = 0;
  for (int y = 31; y < 43; ++y) {
    for (int x = 10; x < 60; ++x) changed += rgbAt(unbound, x, y) != rgbAt(bound, x, y) ? 1 : 0;
  }
  EXPECT_GT(changed, 0) << "the help line still names the old key";
  EXPECT_TRUE(handAt(loadPng(work / "menu.png"), 250, 88)) << "the main menu's hand on Config";
}

// Saving says so in the panel, the main menu opens again on the command chosen, and a load
// over the game being played asks first: No keeps the game, Yes loads the save.
TEST_F(SaveScenario, SavingSaysSoAndLoadingOverAGameAsksFirst) {
  std::vector<ReplayLine> lines;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time < 17550) lines.push_back(line);
  }
  // Saved in slot 1, the panel and the menu left, the party walks east.
  for (const ReplayLine& line : slotCommand(18250, 3)) lines.push_back(line);
  const std::vector<ReplayLine> rest = {
      {23000, " capture saved.png"}, {23500, " tap enter"},        {25000, " capture menu.png"},
      {25500, " tap enter"},         {26500, " capture here.png"}, {26600, " press right"},
      {27100, " release right"},     {28000, " capture away.png"},
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  // Load (two up from Item) on slot 1, twice: "No", then "Yes". Each time the panel and
  // the menu are left and the map looked at.
  for (std::int64_t at : {28500, 40500}) {
    const bool yes = at != 28500;
    for (const ReplayLine& line : slotCommand(at, 2)) lines.push_back(line);
    if (!yes) {
      lines.push_back({at + 5500, " capture question.png"});
      lines.push_back({at + 5600, " tap down"});
    }
    lines.push_back({at + 6000, " tap space"});
    lines.push_back({at + 8000, " tap enter"});
    lines.push_back({at + 9500, " tap enter"});
    lines.push_back({at + 11000, std::string(" capture ") + (yes ? "yes.png" : "no.png")});
  }
  lines.push_back({52000, " end"});
  ProgramRun run = play("loads", replayText(lines), "saves");
  ASSERT_EQ(run.status, 0) << run.err;

  // "Saved." stands on the panel's help line, shorter than the line it replaced.
  PngImage saved = loadPng(work / "saved.png");
  int rightmost = 0;
  for (int y = 31; y < 43; ++y) {
    for (int x = 10; x < 310; ++x) {
      if (rgbAt(saved, x, y) == 0xF8FCF8u) rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_GT(rightmost, 40);
  EXPECT_LT(rightmost, 80) << "the help line is not the short word Saved.";
  EXPECT_TRUE(handAt(loadPng(work / "menu.png"), 250, 103)) << "the main menu's hand on Save";
  // The question's two lines, then the answers: the hand on Yes, the first, at line 3.
  EXPECT_TRUE(handAt(loadPng(work / "question.png"), 36, 46));

  // Where the map shows the same as before the walk: after No the party is still away,
  // after Yes back where it was saved.
  auto alike = [](const PngImage& a, const PngImage& b) {
    int same = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) same += a.rgba[i] == b.rgba[i];
    return same * 10 > static_cast<int>(a.rgba.size() / 4) * 9;
  };
  const PngImage here = loadPng(work / "here.png");
  ASSERT_FALSE(alike(here, loadPng(work / "away.png"))) << "the walk moved the view";
  EXPECT_FALSE(alike(here, loadPng(work / "no.png"))) << "No loaded the save";
  EXPECT_TRUE(alike(here, loadPng(work / "yes.png"))) << "Yes did not load the save";
}

// Defaults asks first; No keeps the player's keys, Yes resets them.
TEST_F(SaveScenario, ConfigAsksBeforeItResetsTheDefaults) {
  const auto config = work / "config";
  std::filesystem::create_directories(config);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    std::ofstream(config / "settings") << "key action 44\n";
    std::vector<ReplayLine> lines;
    for (const ReplayLine& line : walkthroughLines()) {
      if (line.time < 17550) lines.push_back(line);
    }
    // Config (four up), then Defaults, the last row (up from the first).
    lines.push_back({18250, " tap m"});
    for (int i = 0; i < 4; ++i) lines.push_back({19250 + 300 * i, " tap up"});
    lines.push_back({20550, " tap space"});
    lines.push_back({22500, " tap up"});
    lines.push_back({23000, " tap space"});
    lines.push_back({25000, " capture question.png"});
    if (!yes) lines.push_back({25100, " tap down"});
    lines.push_back({25500, " tap space"});
    lines.push_back({27000, " end"});
    ProgramRun run =
        play("defaults", replayText(lines), "saves", "--config-dir " + shellQuote(config.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(handAt(loadPng(work / "question.png"), 36, 31)) << "the hand on Yes";
    const std::string settings = readWholeFile(config / "settings");
    EXPECT_EQ(settings.find("key action 57\n") != std::string::npos, yes) << settings;
  }
}

// The program killed at each step of writing a save over an old one (strace stops it at
// the system call): the slot holds the old save or, once the new one is renamed over it,
// the new one; never a broken file.
TEST_F(SaveScenario, AKillInTheMiddleOfASaveLeavesTheOldSaveOrTheNew) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  std::vector<ReplayLine> lines;
  for (const ReplayLine& line : walkthroughLines()) {
    if (line.time < 17550) lines.push_back(line);
  }
  for (const ReplayLine& line : slotCommand(18250, 3)) lines.push_back(line);
  lines.push_back({23250, " tap space"});  // "Yes" when the slot holds a save
  lines.push_back({25250, " end"});
  std::ofstream(work / "save.replay") << replayText(lines);
  const auto saves = work / "saves";
  const std::string program = "--headless --game " + shellQuote(BRIGHTQUILL_GAME) + " --save-dir " +
                              shellQuote(saves.string()) + " --input save.replay";
  ProgramRun first = runProgram(work, program);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string old = readWholeFile(saves / "slot1.save");
  auto isGoodSave = [](const std::string& bytes) {
    SaveFile::Contents contents;
    return SaveFile::decode(
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               "The Lantern of Brightquill", true, contents) == SaveFile::Verdict::Good;
  };
  ASSERT_TRUE(isGoodSave(old));

  // The save's temporary file has a name of its own each time; nothing else is written
  // before it in this run, so the first write is the save's.
  const std::string renames =
      "-e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2";
  const struct {
    const char* when;
    std::string strace;
    bool newSave;
  } kills[] = {
      {"writing the temporary file", "-e trace=write -e inject=write:signal=SIGKILL", false},
      {"flushing it", "-e trace=fsync -e inject=fsync:signal=SIGKILL", false},
      {"keeping the old save", "-e trace=link,linkat -e inject=link,linkat:signal=SIGKILL", false},
      {"renaming the old save to .bak", renames + ":signal=SIGKILL", false},
      {"renaming the new save into place", renames + ":signal=SIGKILL:when=2", false},
      {"flushing the folder", "-e trace=fsync -e inject=fsync:signal=SIGKILL:when=2", true},
  };
  for (const auto& kill : kills) {
    std::ofstream(saves / "slot1.save", std::ios::binary | std::ios::trunc) << old;
    const std::string command =
        "cd " + shellQuote(work.string()) + " && strace -f -qq -o /dev/null " + kill.strace + " " +
        shellQuote(BRIGHTQUILL_PROGRAM) + " " + program + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // Killed: by the signal itself, or as the shell tells it (128 + 9).
    EXPECT_TRUE((WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) ||
                (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL))
        << "not killed while " << kill.when;
    const std::string now = readWholeFile(saves / "slot1.save");
    EXPECT_TRUE(isGoodSave(now)) << "killed while " << kill.when;
    EXPECT_EQ(now == old, !kill.newSave) << "killed while " << kill.when;
  }
}

// A pipe under the slot's name and under the settings' name: --load 1, Config and the
// Load panel each refuse it at once ("cannot be read") and play goes on; nothing waits
// for a writer that never comes.
TEST_F(SaveScenario, APipeUnderASaveOrTheSettingsIsRefusedAtOnce) {
  const auto saves = work / "saves";
  const auto config = work / "config";
  std::filesystem::create_directories(saves);
  std::filesystem::create_directories(config);
  ASSERT_EQ(::mkfifo((saves / "slot1.save").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((config / "settings").c_str(), 0600), 0);
  // The title, the refusal, the title menu's New game, the start script's two pages;
  // Config (four up), where the settings are read and the player told of them once, and
  // out; the Load panel (two down from Config, where the main menu has its hand again).
  std::vector<ReplayLine> lines = {
      {5000, " tap space"},
      {7500, " capture refused.png"},
      {8000, " tap space"},
      {10000, " tap space"},
      {14500, " tap space"},
      {18500, " tap space"},
      {20500, " tap m"},
      {21500, " tap up"},
      {21800, " tap up"},
      {22100, " tap up"},
      {22400, " tap up"},
      {23000, " tap space"},
      {26000, " capture notice.png"},
      {26100, " tap space"},
      {27000, " tap enter"},
      {28500, " tap down"},
      {28800, " tap down"},
      {29300, " tap space"},
      {31500, " capture slots.png"},
      {31600, " end"},
  };
  ProgramRun run = play("pipes", replayText(lines), "saves",
                        "--load 1 --config-dir " + shellQuote(config.string()));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("settings " + config.string() +
                         "/settings: cannot be read; the defaults are used"),
            std::string::npos)
      << run.err;
  // "This save cannot be read." in the text window, and slot 1 "Cannot be read" in light
  // red on the panel.
  PngImage refused = loadPng(work / "refused.png");
  PngImage slots = loadPng(work / "slots.png");
  auto lightRedIn = [](const PngImage& picture, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += rgbAt(picture, x, y) == 0xF84080u ? 1 : 0;
    return count;
  };
  EXPECT_GT(lightRedIn(slots, 50, 58, 160, 70), 20) << "slot 1 is not shown as unreadable";
  EXPECT_EQ(lightRedIn(slots, 50, 88, 160, 100), 0) << "slot 2 is empty";
  int lettersShown = 0;
  for (int y = 14; y < 26; ++y)
    for (int x = 24; x < 210; ++x) lettersShown += rgbAt(refused, x, y) == 0xF8FCF8u ? 1 : 0;
  EXPECT_GT(lettersShown, 100) << "the refusal is not in the text window";
  const PngImage notice = loadPng(work / "notice.png");
  lettersShown = 0;
  for (int y = 14; y < 41; ++y)
    for (int x = 24; x < 300; ++x) lettersShown += rgbAt(notice, x, y) == 0xF8FCF8u ? 1 : 0;
  EXPECT_GT(lettersShown, 150) << "the settings' notice is not in the text window";
}
