#include <gtest/gtest.h>

#include "known_images.h"
#include "quill_run.h"
#include "support/test_game.h"

namespace {

// The fixture game made whole in a temporary folder: its map built, its images written.
class CheckGame {
 public:
  CheckGame() {
    std::filesystem::copy(fixture("game"), folder_.root(), std::filesystem::copy_options::recursive |
                                                                std::filesystem::copy_options::overwrite_existing);
    QuillRun build = runQuill({"map", "build", fixture("town_game.tmj"), "-o", path("maps/town.map")});
    EXPECT_EQ(build.status, 0) << build.err;
    for (const KnownImage* image = knownImagesBegin(); image != knownImagesEnd(); ++image) {
      folder_.write(std::string("data/") + image->name,
                    std::string(static_cast<std::size_t>(image->width * image->height * 3), '\x40'));
    }
  }
  std::string path(const std::string& relative) const { return (folder_.root() / relative).lexically_normal().string(); }
  void write(const std::string& relative, const std::string& text) const { folder_.write(relative, text); }
  void remove(const std::string& relative) const { std::filesystem::remove(folder_.root() / relative); }
  QuillRun check() const { return runQuill({"check", folder_.root().string()}); }

 private:
  TempGameFolder folder_;
};

TEST(QuillCheck, TheCleanGameHasNothingToReport) {
  CheckGame game;
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("0 error(s), 0 warning(s)"), std::string::npos) << run.out;
}

const char kTalk[] = "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n";

TEST(QuillCheck, EachPlantedFaultIsFoundWithItsFileAndLine) {
  struct Case {
    const char* fault;
    const char* file;     // written (or, with no text, removed)
    std::string text;
    const char* where;    // the file the report names, and the line after it
    const char* expected;
    const char* absent = nullptr;  // what must not be reported
    std::uintmax_t size = 0;       // the file made this long (sparse), when not 0
  } cases[] = {
      {"wrong header", "scripts/town/p03.bqs", "Brightquill\nHeaderList end\n", "scripts/town/p03.bqs:1: error: ",
       "the first token is \"Brightquill\", not !Brightquill"},
      {"no header list", "scripts/town/p03.bqs", "!Brightquill\n# nothing\nFlagNeeded NONE\nend\n",
       "scripts/town/p03.bqs:1: error: ", "no HeaderList"},
      {"header list without end", "scripts/town/p03.bqs", "!Brightquill\nHeaderList\n  FlagNeeded NONE\n",
       "scripts/town/p03.bqs:2: error: ", "the HeaderList has no end"},
      {"listed flag without a section", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Met\nend\nFlagNeeded NONE\n  Move\nend\n",
       "scripts/town/p03.bqs:2: error: ", "names Met but no section FlagNeeded Met follows"},
      {"listed flag whose section is a block inside another (found, as the game finds it) and a typo",
       "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Met\nend\nFlagNeeded NONE\n  FlagNeeded Met\n"
       "    Laugh\n  end\nend\nFlagNeeded NONE\n  Laugh\n  SayNo\n  Countr\nend\n",
       "scripts/town/p03.bqs:14: error: ", "unknown command \"Countr\"", "no section FlagNeeded Met"},
      {"unbalanced block", "scripts/town/p03.bqs", std::string(kTalk) + "  FlagNeeded Arrived\n    Laugh\nend\n",
       "scripts/town/p03.bqs:5: error: ", "the section opened here has no end"},
      {"unknown command", "scripts/town/p03.bqs", std::string(kTalk) + "  Laugh\n  TextWndow [Hi]\nend\n",
       "scripts/town/p03.bqs:7: error: ", "unknown command \"TextWndow\""},
      {"unknown command after a text of two lines", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [one\ntwo] # a remark\n  Jump\nend\n", "scripts/town/p03.bqs:8: error: ",
       "unknown command \"Jump\""},
      {"missing arguments", "scripts/town/p03.bqs", std::string(kTalk) + "  BackgroundTile 3 4",
       "scripts/town/p03.bqs:6: error: ", "BackgroundTile needs more arguments"},
      {"unknown item", "scripts/town/p03.bqs", std::string(kTalk) + "\n  AddItem Sword\nend\n",
       "scripts/town/p03.bqs:7: error: ", "AddItem: there is no item \"Sword\""},
      {"unknown player", "scripts/start.bqs",
       "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n AddPlayer Bob\n Warp 15 15 town.map down\nend\n",
       "scripts/start.bqs:4: error: ", "AddPlayer: there is no player \"Bob\""},
      {"warp to a missing map", "scripts/town/012010.bqs", std::string(kTalk) + "  Warp 15 15 castle.map up\nend\n",
       "scripts/town/012010.bqs:6: error: ", "Warp to \"castle.map\": there is no such file in maps"},
      {"warp onto a blocking tile", "scripts/town/012010.bqs", std::string(kTalk) + "  Warp 25 15 town.map up\nend\n",
       "scripts/town/012010.bqs:6: error: ",
       "Warp to cell (25,15) of town.map: the party cannot stand there; its background tile 2 blocks"},
      {"warp onto a person", "scripts/town/012010.bqs", std::string(kTalk) + "  Warp 20 12 TOWN.MAP up\nend\n",
       "scripts/town/012010.bqs:6: error: ", "the party cannot stand there; person 3 stands there"},
      {"event cell without its script", "scripts/town/012010.bqs", "", "maps/town.map: warning: ",
       "cell (12,10) has an event but no position script scripts\\town\\012010.bqs"},
      {"person without a talk script", "scripts/town/p03.bqs", "", "maps/town.map: warning: ",
       "person 3 on cell (20,12) has no talk script scripts\\town\\p03.bqs"},
      {"map without its start script", "scripts/town/town.bqs", "", "maps/town.map: error: ",
       "the map's start script scripts\\town\\town.bqs is missing"},
      {"image of the wrong size", "data/hand.raw", std::string(700, 'x'), "data/hand.raw: error: ",
       "the file holds 700 bytes; a 16x16 image needs 768"},
      {"missing image", "data/face0.raw", "", "data/face0.raw: error: ", "the image is missing"},
      // Only the bytes the game reads are read, however long the file.
      {"a map file of 20 GB", "maps/village.map", "x", "maps/village.map: error: ",
       "the file holds 21474836480 bytes; a map file holds 3939412", nullptr, std::uintmax_t{20} << 30},
      {"unknown player key", "scripts/players.bqs",
       "!Brightquill\nPlayer\n Name Ayla\n Speed 5\nend\nEND!\n", "scripts/players.bqs:4: error: ",
       "unknown key \"Speed\""},
      {"the game's own file with an unknown entry", "scripts/game.bqs",
       "!Brightquill\nName [Town]\nStartGold 40\n", "scripts/game.bqs:3: error: ", "unknown entry 'StartGold'",
       "scripts/game.bqs:1"},
      {"a starting item the items file does not list", "scripts/game.bqs",
       "!Brightquill\nGold 5\nItems Key Sword end\n", "scripts/game.bqs:3: warning: ",
       "the starting item \"Sword\" is not in the items file", "\"Key\""},
      {"a skipped block's argument that ends it", "scripts/town/p03.bqs",
       std::string(kTalk) + "  FlagNeeded Arrived\n    TextWindow end\n  end\nend\n", "scripts/town/p03.bqs:7: warning: ",
       "the argument \"end\" of TextWindow inside a block would end a block when the block is passed over"},
      {"a person number past the table", "scripts/town/p03.bqs", std::string(kTalk) + "  lookleft 356\nend\n",
       "scripts/town/p03.bqs:6: error: ", "lookleft: person number 100 is outside 0 to 99"},
      {"a position test off the map never matches", "scripts/town/p03.bqs",
       std::string(kTalk) + "  CheckPosition 3\n 300 Laugh end\nend\n", "scripts/town/p03.bqs:7: warning: ",
       "CheckPosition: y 300 is outside 0 to 255; the block never runs"},
      {"a tile past the tile set", "scripts/town/p03.bqs", std::string(kTalk) + "  BackgroundTile 3 4 1200\nend\n",
       "scripts/town/p03.bqs:6: error: ", "BackgroundTile: tile 1200 is outside 0 to 1199"},
      {"a flag name cut to its field", "scripts/town/p03.bqs",
       std::string(kTalk) + "  SetFlag " + std::string(30, 'f') + "\nend\n", "scripts/town/p03.bqs:6: warning: ",
       "is longer than 29 characters and is cut"},
      {"four answers", "scripts/town/p03.bqs", std::string(kTalk) + "  ChoiceWindow [Go?] a b c d end\nend\n",
       "scripts/town/p03.bqs:6: warning: ", "the ChoiceWindow has 4 answers"},
      {"a skipped answer that opens a block", "scripts/town/p03.bqs",
       std::string(kTalk) + "  CheckItem Key\n    ChoiceWindow [Go?] Yes\n CheckItem end\n  end\nend\n",
       "scripts/town/p03.bqs:8: warning: ", "the answer \"CheckItem\" inside a block would open a block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    CheckGame game;
    if (c.text.empty()) {
      game.remove(c.file);
    } else {
      game.write(c.file, c.text);
    }
    if (c.size != 0) std::filesystem::resize_file(game.path(c.file), c.size);
    QuillRun run = game.check();
    // A line of the report that names the file (and line) and says what is wrong.
    std::string where = game.path("") + c.where;
    bool found = false;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
      found |= line.rfind(where, 0) == 0 && line.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << "looked for: " << where << "..." << c.expected << "\n" << run.err;
    if (c.absent) {
      EXPECT_EQ(run.err.find(c.absent), std::string::npos) << run.err;
    }
    bool isError = std::string(c.where).find("error") != std::string::npos;
    EXPECT_EQ(run.status, isError ? 1 : 0);
  }
}

TEST(QuillCheck, AMissingItemsFileEndsTheGameAndIsAnError) {
  CheckGame game;
  game.remove("scripts/items.bqs");
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("items.bqs: error: the items file is missing"), std::string::npos) << run.err;
  EXPECT_EQ(runQuill({"check", game.path("nowhere")}).status, 1);
}

}  // namespace
