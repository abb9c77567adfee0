/*
 * Builds a small but whole game in a temporary folder, damages it in one chosen way, runs quill's
 * check command over the folder and compares the report and the exit status with what that damage
 * should give. The folder on disk is the only state passed along: the helper class fills it, a
 * test then writes, removes or stretches files, and only after that runs the check. Most cases
 * stand in one table that a single loop works through. The tests around it cover the opposite
 * side, games that must pass without a line of report, and a game that lacks its items file. An
 * error in the report means status 1, while warnings alone leave it 0.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "known_images.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"
#include "world/map_file.h"

namespace {

// The fixture game made whole in a temporary folder: its map built, its images written.
class CheckGame {
 public:
  // Leaves a folder in which the check finds nothing, so that whatever a test reports later comes
  // from its own change. The scripts come from the fixture, the map from a run of the map builder,
  // and the images from the table of known images.
  CheckGame() {
    // The folder object exists already when this runs, and copy throws on a file that is already
    // there unless it may overwrite it.
    std::filesystem::copy(fixture("game"), folder_.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The map is built from its Tiled source by the same tool under test and takes the name
    // town.map, which the scripts' Warp commands and the expected reports use.
    QuillRun build =
        runQuill({"map", "build", fixture("town_game.tmj"), "-o", path("maps/town.map")});
    // A constructor cannot hold an ASSERT, which returns from its function, so a failed build is
    // recorded here and the test runs on. The builder's own messages are printed with the failure,
    // which explains the reports that then go wrong further down.
    EXPECT_EQ(build.status, 0) << build.err;
    // Every image in the table needs a file, because a missing one is reported as an error, as the
    // row that removes data/face0.raw shows.
    for (const KnownImage* image = knownImagesBegin(); image != knownImagesEnd(); ++image) {
      // An image file is three bytes for each pixel with no header, so a 16x16 image gets 16 * 16
      // * 3 = 768 bytes. The row that writes 700 bytes to data/hand.raw relies on this exact size
      // being what the check asks for.
      folder_.write(
          std::string("data/") + image->name,
          std::string(static_cast<std::size_t>(image->width * image->height * 3), '\x40'));
    }
  }
  // Works on the text of the path only and does not look at the disk, so it also serves for files
  // and folders that do not exist. An empty argument gives the root with a separator at its end,
  // which lets the table loop put a relative file name straight after it.
  std::string path(const std::string& relative) const {
    return (folder_.root() / relative).lexically_normal().string();
  }
  // Const because only the folder on disk changes, not this object. A file of the same name is
  // replaced whole, so a test that rewrites a fixture script must repeat the parts of it that
  // other scripts depend on.
  void write(const std::string& relative, const std::string& text) const {
    folder_.write(relative, text);
  }
  // Removing a file that is not there is no error for the standard library, so a misspelt name in
  // a test leaves the game whole and shows up only as a report that was not found.
  void remove(const std::string& relative) const {
    std::filesystem::remove(folder_.root() / relative);
  }
  // Checks the folder as it stands at the call, so every change has to be made before it. The
  // result carries the exit status, the summary in out and the individual problems in err.
  QuillRun check() const { return runQuill({"check", folder_.root().string()}); }

 private:
  // Made before the constructor's body runs, which fills it. Each CheckGame owns its own, so a
  // test gets a new game by making a new object.
  TempGameFolder folder_;
};

// The ground the other tests stand on: if the untouched game gave a warning or an error, the
// status checks of the planted faults would prove nothing. The problems go to err, which must be
// empty, and the summary to out, which is written even when there is nothing to tell.
TEST(QuillCheck, TheCleanGameHasNothingToReport) {
  CheckGame game;
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("0 error(s), 0 warning(s)"), std::string::npos) << run.out;
}

// Gives a sound file's bytes as a string, so that it can be written into a game like any script. A
// file that cannot be opened gives an empty string and no failure here; the check would then
// complain about the sound itself.
std::string soundFixture(const std::string& name) {
  // Binary mode keeps the bytes as they are on systems that would otherwise translate line ends.
  std::ifstream in(std::string(BRIGHTQUILL_FIXTURES) + "/sound/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char kTalk[] = "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n";

// Each row plants one fault in a new game and asks for one line of the report that names the right
// file, line and severity and says what is wrong. The rows go in at the edges of what the check
// knows. A person number is read by its low 8 bits, so 259 becomes 3, a person the map has, and
// gives only a warning, while 356 becomes 100, past the table's 99, and gives an error.
TEST(QuillCheck, EachPlantedFaultIsFoundWithItsFileAndLine) {
  struct Case {
    // Shown with each failure of the row, and used for nothing else.
    const char* fault;
    const char* file;  // written (or, with no text, removed)
    // An empty text means that the file is taken away, so a row cannot use it to plant an empty
    // file.
    std::string text;
    // Starts at the game's root and must open the report line, severity included. The severity
    // also decides the exit status the loop expects, so "warning" or "error" has to be right here.
    // Problems of a whole file, such as a missing image, have no line number.
    const char* where;  // the file the report names, and the line after it
    // Any part of the same report line is enough, so a long message can be given by its telling
    // piece. Backslashes in it are compared as they stand.
    const char* expected;
    std::vector<std::string> absent = {};  // what must not be reported
    // Applied after the text is written. The 20 GB map is one byte of text stretched to 20 * 2^30
    // = 21474836480 bytes, the number its message must give.
    std::uintmax_t size = 0;               // the file made this long (sparse), when not 0
    // Mostly a second script that uses what the first file defines, to show that a shortened name
    // still works. The lantern's name is cut to 29 characters, "A lantern of the old lighthou",
    // and the script's "a lantern of the old lighthouse", 31 characters long, is cut to the same
    // ones. With case ignored the two match, so "there is no item" must not appear.
    std::vector<std::pair<const char*, std::string>> also = {};  // more files written
  } cases[] = {
      {"wrong header", "scripts/town/p03.bqs", "Brightquill\nHeaderList end\n",
       "scripts/town/p03.bqs:1: error: ", "the first token is \"Brightquill\", not !Brightquill"},
      {"no header list", "scripts/town/p03.bqs", "!Brightquill\n# nothing\nFlagNeeded NONE\nend\n",
       "scripts/town/p03.bqs:1: error: ", "no HeaderList"},
      {"header list without end", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n",
       "scripts/town/p03.bqs:2: error: ", "the HeaderList has no end"},
      {"listed flag without a section", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Met\nend\nFlagNeeded NONE\n  "
       "Move\nend\n",
       "scripts/town/p03.bqs:2: error: ", "names Met but no section FlagNeeded Met follows"},
      {"listed flag whose section is a block inside another (found, as the game finds it) and a "
       "typo",
       "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Met\nend\nFlagNeeded NONE\n  "
       "FlagNeeded Met\n"
       "    Laugh\n  end\nend\nFlagNeeded NONE\n  Laugh\n  SayNo\n  Countr\nend\n",
       "scripts/town/p03.bqs:14: error: ",
       "unknown command \"Countr\"",
       {"no section FlagNeeded Met"}},
      // Named at the block whose end was left out, as its indentation shows.
      {"unbalanced block", "scripts/town/p03.bqs",
       std::string(kTalk) + "  FlagNeeded Arrived\n    Laugh\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "the block opened here has no end: the end on line 8 closes it, and the section opened on "
       "line 5 then has none"},
      {"a section without its end, its blocks closed", "scripts/town/p03.bqs",
       std::string(kTalk) + "  FlagNeeded Arrived\n    Laugh\n  end\n",
       "scripts/town/p03.bqs:5: error: ", "the section opened here has no end"},
      {"unknown command", "scripts/town/p03.bqs",
       std::string(kTalk) + "  Laugh\n  TextWndow [Hi]\nend\n",
       "scripts/town/p03.bqs:7: error: ", "unknown command \"TextWndow\""},
      {"unknown command after a text of two lines", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [one\ntwo] # a remark\n  Jump\nend\n",
       "scripts/town/p03.bqs:8: error: ", "unknown command \"Jump\""},
      {"missing arguments", "scripts/town/p03.bqs", std::string(kTalk) + "  BackgroundTile 3 4",
       "scripts/town/p03.bqs:6: error: ", "BackgroundTile needs more arguments"},
      {"unknown item", "scripts/town/p03.bqs", std::string(kTalk) + "\n  AddItem Sword\nend\n",
       "scripts/town/p03.bqs:7: error: ", "AddItem: there is no item \"Sword\""},
      {"unknown player", "scripts/start.bqs",
       "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n AddPlayer Bob\n Warp 15 15 "
       "town.map down\nend\n",
       "scripts/start.bqs:4: error: ", "AddPlayer: there is no player \"Bob\""},
      {"warp to a missing map", "scripts/town/012010.bqs",
       std::string(kTalk) + "  Warp 15 15 castle.map up\nend\n",
       "scripts/town/012010.bqs:6: error: ",
       "Warp to \"castle.map\": there is no such file in maps"},
      {"warp onto a blocking tile", "scripts/town/012010.bqs",
       std::string(kTalk) + "  Warp 25 15 town.map up\nend\n", "scripts/town/012010.bqs:6: error: ",
       "Warp to cell (25,15) of town.map: the party cannot stand there; its background tile 2 "
       "blocks"},
      {"warp onto a person", "scripts/town/012010.bqs",
       std::string(kTalk) + "  Warp 20 12 TOWN.MAP up\nend\n",
       "scripts/town/012010.bqs:6: error: ", "the party cannot stand there; person 3 stands there"},
      {"event cell without its script", "scripts/town/012010.bqs", "", "maps/town.map: warning: ",
       "cell (12,10) has an event but no position script scripts\\town\\012010.bqs"},
      {"person without a talk script", "scripts/town/p03.bqs", "", "maps/town.map: warning: ",
       "person 3 on cell (20,12) has no talk script scripts\\town\\p03.bqs"},
      {"map without its start script", "scripts/town/town.bqs", "",
       "maps/town.map: error: ", "the map's start script scripts\\town\\town.bqs is missing"},
      {"image of the wrong size", "data/hand.raw", std::string(700, 'x'),
       "data/hand.raw: error: ", "the file holds 700 bytes; a 16x16 image needs 768"},
      {"missing image", "data/face0.raw", "", "data/face0.raw: error: ", "the image is missing"},
      // Only the bytes the game reads are read, however long the file.
      {"a map file of 20 GB",
       "maps/village.map",
       "x",
       "maps/village.map: error: ",
       "the file holds 21474836480 bytes; a map file holds 3939412",
       {},
       std::uintmax_t{20} << 30},
      // The items and players files are read as the game reads them: an empty quoted
      // token is a token like any other, and names are known by what fits their fields.
      {"an empty quoted token inside an item record",
       "scripts/items.bqs",
       "!Brightquill\nItem [Herbal Potion] end\nItem Key\n Description []\nend\nItem Key "
       "end\nEND!\n",
       "scripts/items.bqs:6: warning: ",
       "the item \"Key\" is listed twice",
       {"no end"}},
      {"an empty quoted token as a player key",
       "scripts/players.bqs",
       "!Brightquill\nPlayer\n Name Ayla\n []\n Speed 5\nend\nEND!\n",
       "scripts/players.bqs:5: error: ",
       "unknown key \"Speed\"",
       {"no end"}},
      {"an item known by its first 29 characters",
       "scripts/items.bqs",
       "!Brightquill\nItem [Herbal Potion] end\nItem Key end\nItem [A lantern of the old "
       "lighthouse keeper] end\nEND!\n",
       "scripts/items.bqs:4: warning: ",
       "is longer than 29 characters",
       {"there is no item"},
       0,
       {{"scripts/town/p04.bqs",
         std::string(kTalk) + "  AddItem [a lantern of the old lighthouse]\nend\n"}}},
      {"a player known by the first 19 characters",
       "scripts/players.bqs",
       "!Brightquill\nPlayer\n Name [Ayla of the Northern Reaches]\nend\nPlayer Name Ayla "
       "end\nEND!\n",
       "scripts/players.bqs:3: warning: ",
       "is longer than 19 characters",
       {"there is no player"},
       0,
       {{"scripts/town/p04.bqs",
         std::string(kTalk) + "  AddPlayer [ayla of the northern]\nend\n"}}},
      {"the 500th item name, past the catalogue with Nothing",
       "scripts/items.bqs",
       [] {
         std::string items = "!Brightquill\nItem [Herbal Potion] end\nItem Key end\n";
         for (int i = 3; i <= 500; ++i) items += "Item I" + std::to_string(i) + " end\n";
         return items + "END!\n";
       }(),
       "scripts/items.bqs:501: warning: ",
       "the catalogue is full",
       {"there is no item", "items.bqs:500:"},
       0,
       {{"scripts/town/p04.bqs", std::string(kTalk) + "  AddItem I499\nend\n"}}},
      // The last value that passes, and the first that does not.
      {"person numbers 99 and 100",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  LookLeft 99\n  LookLeft 100\nend\n",
       "scripts/town/p03.bqs:7: error: ",
       "LookLeft: person number 100 is outside 0 to 99",
       {"p03.bqs:6: error"}},
      {"background tiles 1199 and 1200",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  BackgroundTile 3 4 1199\n  BackgroundTile 3 4 1200\nend\n",
       "scripts/town/p03.bqs:7: error: ",
       "BackgroundTile: tile 1200 is outside 0 to 1199",
       {"p03.bqs:6:"}},
      {"warps to the view's edge and past it",
       "scripts/town/012010.bqs",
       std::string(kTalk) +
           "  Warp 244 247 town.map up\n  Warp 10 8 town.map up\n  Warp 245 20 town.map up\n"
           "  Warp 20 248 town.map up\n  Warp 9 20 town.map up\n  Warp 20 7 town.map up\nend\n",
       "scripts/town/012010.bqs:8: warning: ",
       "Warp to cell (245,20) of town.map: the view around the party",
       {"012010.bqs:6:", "012010.bqs:7:"}},
      {"flag names of 29 and 30 characters",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  SetFlag " + std::string(29, 'a') + "\n  SetFlag " +
           std::string(30, 'b') + "\nend\n",
       "scripts/town/p03.bqs:7: warning: ",
       "is longer than 29 characters",
       {"p03.bqs:6: warning: the flag name"}},
      {"item names of 29 and 30 characters",
       "scripts/items.bqs",
       "!Brightquill\nItem [Herbal Potion] end\nItem Key end\nItem " + std::string(29, 'a') +
           " end\nItem " + std::string(30, 'b') + " end\nEND!\n",
       "scripts/items.bqs:5: warning: ",
       "is longer than 29 characters",
       {"items.bqs:4:"}},
      {"map tiles at their sets' ends and past them",
       "maps/edge.map",
       [] {
         // Kept on the heap, since a map's file form alone is 3939412 bytes.
         auto map = std::make_unique<mapfile::MapData>();
         // Borrows the start script of the fixture's town. A map whose start script is missing is
         // an error of its own, which would mix with the fault planted here.
         std::strcpy(map->mapScriptName, "town");
         // Each layer gets the last tile of its set and, in the next cell, the first one past it:
         // 1199 and 1200 for the background, 299 and 300 for the other two. The row forbids any
         // mention of tile 1199 or tile 299. An index counts down the first column, so index 2 is
         // reported as cell (0,2).
         map->backgroundLayer[1] = 1199;
         map->backgroundLayer[2] = 1200;
         map->objectLayer[1] = 299;
         map->objectLayer[2] = 300;
         map->foregroundLayer[1] = 299;
         map->foregroundLayer[2] = 300;
         // The map goes through the game's own encoder, so the file has the right form and length
         // and only its contents are at fault.
         std::vector<std::uint8_t> bytes = mapfile::encodeMap(*map);
         return std::string(bytes.begin(), bytes.end());
       }(),
       "maps/edge.map: error: ",
       "background layer cell (0,2): tile 1200 is outside the tile set (0 to 1199)",
       {"tile 1199", "tile 299"}},
      // gfx.raw has 15 rows of looks; a person of a later look is not drawn at all.
      {"a person's look past the sheet",
       "maps/edge.map",
       [] {
         auto map = std::make_unique<mapfile::MapData>();
         // Needed for the exit status: this row expects only a warning and status 0, and a missing
         // start script would be an error and make it 1.
         std::strcpy(map->mapScriptName, "town");
         // Two persons on either side of the limit. Person 1 gets look 13 + 1 = 14, the last row
         // of the sheet, and must not be reported; person 2 gets look 15, the first without a row,
         // and must be.
         for (int person : {1, 2}) {
           // The cell and the person's coordinates have to tell the same story: index 2 of the
           // layer is cell (0,2), which is also x 0 and y 2 below, and the cell named in the
           // expected message.
           map->occupancyLayer[person] = static_cast<std::uint8_t>(person);
           map->personX[person] = 0;
           map->personY[person] = person;
           map->personLook[person] = static_cast<std::uint8_t>(13 + person);
         }
         std::vector<std::uint8_t> bytes = mapfile::encodeMap(*map);
         return std::string(bytes.begin(), bytes.end());
       }(),
       "maps/edge.map: warning: ",
       "person 2 on cell (0,2) has look 15; the person sheet (gfx) has looks 0 to 14: the person "
       "is not drawn",
       {"look 14"}},
      {"a player's look past the sheet",
       "scripts/players.bqs",
       "!Brightquill\nPlayer\n Name Ayla\n Gfx 14\nend\nPlayer\n Name Bo\n Gfx 15\nend\nEND!\n",
       "scripts/players.bqs:8: warning: ",
       "Gfx 15: the person sheet (gfx) has looks 0 to 14; Bo is not drawn as the party's leader",
       {"Gfx 14"}},
      {"unknown player key", "scripts/players.bqs",
       "!Brightquill\nPlayer\n Name Ayla\n Speed 5\nend\nEND!\n",
       "scripts/players.bqs:4: error: ", "unknown key \"Speed\""},
      {"a step event that only shows text", "scripts/town/012010.bqs",
       std::string(kTalk) + "  TextWindow [A quiet corner.]\nend\n",
       "scripts/town/012010.bqs:6: warning: ", "the step event of cell (12,10) only shows text"},
      {"a misspelt command, its argument read as its own",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  SetFalg Met\n  Laugh\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "unknown command \"SetFalg\" (did you mean SetFlag?)",
       {"unknown command \"Met\""}},
      {"a misspelt block command, its block read as its own",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  CheckItm Key\n    Laugh\n  end\n  SayNo\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "(did you mean CheckItem?)",
       {"between sections"}},
      {"an unknown command far from any, its argument not reported again",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  Jump High\n  Laugh\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "unknown command \"Jump\": the game shows",
       {"unknown command \"High\""}},
      {"an unclosed bracket",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  Laugh\n  TextWindow [Hello there.\n  Laugh\nend\n",
       "scripts/town/p03.bqs:7: error: ",
       "the [ opened here is never closed",
       {"has no end"}},
      {"a bracketed text that a double quote ends", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [She said \"Laugh\nend\n",
       "scripts/town/p03.bqs:6: warning: ", "the text opened here with [ ends at the \" on line 6"},
      {"characters without ink", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [Half off: 50% & more]\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the text has % &, which the font draws as blank space"},
      {"a byte without a letter", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [Caf\xE9 \x90]\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the text has the bytes 0x90 0xE9, which the font has no letter for and draws as blank "
       "space (Latin-1 letters need Letters Latin1 in the game's file)"},
      {"a byte without a letter in a game with Latin-1 letters",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [Caf\xE9 \x90]\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the text has the bytes 0x90, which the font has no letter for and draws as blank space",
       {"0xE9", "need Letters"},
       0,
       {{"scripts/game.bqs", "!Brightquill Letters Latin1\n"}}},
      {"an ellipsis typed as a sign", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [Wait~ and see\x85]\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the text has { | } or ~, which the font draws as an ellipsis"},
      {"a copyright sign written the typewriter way", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [(c) 2027 the Guild]\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the text has (c), which the font draws as a letter in curly quotes"},
      {"a line break mark meant as a plus sign", "scripts/town/p03.bqs",
       std::string(kTalk) + "  ChoiceWindow [What is 2+2?] Four Five end\nend\n",
       "scripts/town/p03.bqs:6: warning: ", "the + in the text starts a new line 8 pixels in"},
      {"the hand's mark in a message", "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [*Hello*]\nend\n",
       "scripts/town/p03.bqs:6: warning: ", "marks where a choice's hand stands"},
      {"the game's own file with an unknown entry",
       "scripts/game.bqs",
       "!Brightquill\nName [Town]\nStartGold 40\n",
       "scripts/game.bqs:3: error: ",
       "unknown entry 'StartGold'",
       {"scripts/game.bqs:1"}},
      {"an engine word that would be read as a format", "scripts/game.bqs",
       "!Brightquill\nWords\n  SaveOver [Ecraser %s ?^*Oui^Non]\nend\n",
       "scripts/game.bqs:3: error: ",
       "Words: SaveOver must hold %d once, where the program puts the number; it stays "
       "\"Save over slot %d?^*Yes^No\""},
      {"an engine word too wide for its box", "scripts/game.bqs",
       "!Brightquill\nWords MenuStatus [Caracteristiques] end\n", "scripts/game.bqs:2: warning: ",
       "Words: MenuStatus is 127 pixels wide; its place has 50: it is cut to \"Caract\""},
      {"a Name longer than a save's folder keeps", "scripts/game.bqs",
       "!Brightquill\nGold 5\nName [" + std::string(65, 'n') + "]\n",
       "scripts/game.bqs:3: warning: ",
       "Name has 65 characters: the saves' folder is named by its first 64 and a save keeps "
       "its first 100, so a game whose Name begins alike shares this game's saves"},
      {"a starting item the items file does not list",
       "scripts/game.bqs",
       "!Brightquill\nGold 5\nItems Key Sword end\n",
       "scripts/game.bqs:3: warning: ",
       "the starting item \"Sword\" is not in the items file",
       {"\"Key\""}},
      {"a default starting item the items file does not list, with no game file to name others",
       "scripts/items.bqs",
       "!Brightquill\nItem [Herbal Potion]\nend\nItem [Healing Potion]\nend\nItem Key\nend\nEND!\n",
       "scripts/items.bqs: warning: ",
       "the party starts with \"Chocolate Candybar\" (there is no scripts/game.bqs to name other "
       "items), "
       "which the items file does not list",
       {"\"Herbal Potion\" (", "\"Healing Potion\" ("}},
      {"a skipped block's argument that ends it", "scripts/town/p03.bqs",
       std::string(kTalk) + "  FlagNeeded Arrived\n    TextWindow end\n  end\nend\n",
       "scripts/town/p03.bqs:7: warning: ",
       "the argument \"end\" of TextWindow inside a block would end a block when the block is "
       "passed over"},
      {"a person number past the table", "scripts/town/p03.bqs",
       std::string(kTalk) + "  lookleft 356\nend\n",
       "scripts/town/p03.bqs:6: error: ", "lookleft: person number 100 is outside 0 to 99"},
      {"a position test off the map never matches", "scripts/town/p03.bqs",
       std::string(kTalk) + "  CheckPosition 3\n 300 Laugh end\nend\n",
       "scripts/town/p03.bqs:7: warning: ",
       "CheckPosition: y 300 is outside 0 to 255; the block never runs"},
      {"a tile past the tile set", "scripts/town/p03.bqs",
       std::string(kTalk) + "  BackgroundTile 3 4 1200\nend\n",
       "scripts/town/p03.bqs:6: error: ", "BackgroundTile: tile 1200 is outside 0 to 1199"},
      {"a flag name cut to its field", "scripts/town/p03.bqs",
       std::string(kTalk) + "  SetFlag " + std::string(30, 'f') + "\nend\n",
       "scripts/town/p03.bqs:6: warning: ", "is longer than 29 characters and is cut"},
      {"four answers", "scripts/town/p03.bqs",
       std::string(kTalk) + "  ChoiceWindow [Go?] a b c d end\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the ChoiceWindow has 4 answers: the window draws 3 (its four lines hold the question's 1 "
       "first), the hand goes below it for the others, and only the first three can be tested"},
      {"three answers under a question of two lines",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  ChoiceWindow [The road forks.`Which way?] Left Right Back end\n"
                            "  ChoiceWindow [Which way?] Left Right Back end\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "the ChoiceWindow has 3 answers: the window draws 2 (its four lines hold the question's 2 "
       "first), the hand goes below it for the others",
       {"p03.bqs:7:"}},
      // An empty quoted token: an empty value where a command reads an argument, the end
      // of the file where the game looks for a command, a section or the list's end.
      {"an empty text",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  TextWindow [before]\n  TextWindow []\n  TextWindow [after]\nend\n",
       "scripts/town/p03.bqs:7: warning: ",
       "TextWindow's text is an empty quoted token ([] or \"\"): the window opens with nothing",
       {"needs more arguments", "error"}},
      {"an empty quoted token for a command",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  Laugh\n  []\n  SayNo\nend\n",
       "scripts/town/p03.bqs:7: error: ",
       "where a command belongs reads as the end of the file: the script stops here",
       {"has no end"}},
      {"an empty quoted token in a block, which stops its skip", "scripts/town/p03.bqs",
       std::string(kTalk) + "  FlagNeeded Arrived\n    TextWindow []\n  end\nend\n",
       "scripts/town/p03.bqs:7: warning: ", "stops the skip when the block is passed over"},
      {"an empty quoted token in the header list", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  []\nend\nFlagNeeded NONE\nend\n",
       "scripts/town/p03.bqs:4: error: ", "in the HeaderList reads as the end of the file"},
      {"an empty quoted token before a section the header list names", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Arrived\nend\nFlagNeeded NONE\n"
       "  TextWindow \"\"\nend\nFlagNeeded Arrived\n  Laugh\nend\n",
       "scripts/town/p03.bqs:2: error: ",
       "names Arrived, but the game's search for its section (line 9) stops first at the empty "
       "quoted token on line 7"},
      {"an empty quoted token among the answers",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  ChoiceWindow [Go?] Yes [] No end\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "among the answers ends them, as end does",
       {"unknown command"}},
      // The story's flags across the game's scripts.
      {"a flag tested that no script sets, misspelt where it is set", "scripts/town/town.bqs",
       std::string(kTalk) + "  SetFlag Arived\nend\n", "scripts/town/p03.bqs:4: warning: ",
       "the flag Arrived is tested here, but no script sets it (did you mean Arived, set in "},
      {"a flag set that no script tests", "scripts/town/p04.bqs",
       std::string(kTalk) + "  SetFlag ChestOpend\nend\n", "scripts/town/p04.bqs:6: warning: ",
       "the flag ChestOpend is set here, but no script tests it"},
      {"a person the script's map does not have",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  LookDown 3\n  LookDown 7\nend\n",
       "scripts/town/p03.bqs:7: warning: ",
       "LookDown: there is no person 7 on town.map, where this script runs (persons 3)",
       {"p03.bqs:6:"}},
      {"a person number past 255, read by its low 8 bits",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  LookDown 259\nend\n",
       "scripts/town/p03.bqs:6: warning: ",
       "LookDown: person number 259 is read by its low 8 bits, as person 3",
       {"there is no person"}},
      {"a start script that never warps", "scripts/start.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n  AddPlayer Ayla\nend\n",
       "scripts/start.bqs:5: error: ", "the start script never warps"},
      {"a section the search finds first inside an earlier block", "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Arrived\nend\nFlagNeeded NONE\n"
       "  FlagNeeded Arrived\n    Laugh\n  end\nend\nFlagNeeded Arrived\n  SayNo\nend\n",
       "scripts/town/p03.bqs:11: warning: ",
       "the section FlagNeeded Arrived never runs: the game's search for it stops at the "
       "FlagNeeded Arrived on line 7"},
      {"a start script whose warp the section search passes by", "scripts/start.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded Ready\n  FlagNeeded NONE\nend\nFlagNeeded Ready\n"
       "  FlagNeeded NONE\n    SetFlag Ready\n  end\nend\nFlagNeeded NONE\n  AddPlayer Ayla\n"
       "  Warp 15 15 town.map down\nend\n",
       "scripts/start.bqs:7: error: ",
       "the start script never warps: the block the game runs at the start, FlagNeeded NONE, has "
       "no Warp"},
      {"a header list without its end",
       "scripts/town/p03.bqs",
       "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Arrived\n\nFlagNeeded NONE\n"
       "  ChoiceWindow [Go?] Yes No end\n  $Choice1\n    Laugh\n  end\nend\n"
       "FlagNeeded Arrived\n  SayNo\nend\n",
       "scripts/town/p03.bqs:2: error: ",
       "the HeaderList has no end before the section FlagNeeded NONE on line 6",
       {"passed over", "no section", "p03.bqs:7", "p03.bqs:8"}},
      {"a sound that is not there", "scripts/town/p03.bqs",
       std::string(kTalk) + "  PlaySound chest\nend\n", "scripts/town/p03.bqs:6: error: ",
       "PlaySound: .\\sound\\chest.wav cannot be played: it is missing"},
      {"a hand's sound that is not there", "scripts/game.bqs",
       "!Brightquill\nName [Town]\nMoveSound tick\n", "scripts/game.bqs:3: error: ",
       "MoveSound: .\\sound\\tick.wav cannot be played: it is missing; the hand is silent"},
      {"music whose loop ends past its end",
       "scripts/town/p03.bqs",
       std::string(kTalk) + "  PlayMusic Tune\nend\n",
       "scripts/town/p03.bqs:6: error: ",
       "PlayMusic: .\\music\\Tune.ogg cannot be played: its loop (LOOPSTART 24000, LOOPLENGTH "
       "60000) ends past its end (72000 frames)",
       {},
       0,
       {{"music/tune.ogg", soundFixture("pastend.ogg")}}},
      {"a skipped answer that opens a block", "scripts/town/p03.bqs",
       std::string(kTalk) +
           "  CheckItem Key\n    ChoiceWindow [Go?] Yes\n CheckItem end\n  end\nend\n",
       "scripts/town/p03.bqs:8: warning: ",
       "the answer \"CheckItem\" inside a block would open a block"},
  };
  for (const Case& c : cases) {
    // All rows fail at the same few source lines, so without this a failure would not say which
    // row it belongs to.
    SCOPED_TRACE(c.fault);
    // A new game for every row, so that one row's fault cannot reach the next.
    CheckGame game;
    if (c.text.empty()) {
      game.remove(c.file);
    } else {
      game.write(c.file, c.text);
    }
    // Comes after the write because resize_file needs a file that exists. The added length reads
    // as zero bytes.
    if (c.size != 0) std::filesystem::resize_file(game.path(c.file), c.size);
    // These are written even when their text is empty, unlike the row's main file, where an empty
    // text removes it.
    for (const auto& [file, text] : c.also) game.write(file, text);
    QuillRun run = game.check();
    // A line of the report that names the file (and line) and says what is wrong.
    // Either separator: the system's own (a backslash on Windows) names the file.
    const std::string where = withSlashes(game.path("") + c.where);
    bool found = false;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
      found |= withSlashes(line).rfind(where, 0) == 0 && line.find(c.expected) != std::string::npos;
    }
    // Prints the whole report, since the line is often there with another number or wording. The
    // loop goes on to the remaining rows.
    EXPECT_TRUE(found) << "looked for: " << where << "..." << c.expected << "\n" << run.err;
    // An unwanted text counts wherever it stands, even in a line about another file.
    for (const std::string& absent : c.absent)
      EXPECT_EQ(run.err.find(absent), std::string::npos) << run.err;
    // Read from the severity written in the row, so the word "error" must not occur in a planted
    // file's name.
    bool isError = std::string(c.where).find("error") != std::string::npos;
    // For a warning row this also proves that the fault caused no error anywhere else in the game,
    // as a single one would make the status 1.
    EXPECT_EQ(run.status, isError ? 1 : 0);
  }
}

// The opposite of the table's sound rows. The file is TUNE.ogg and the script plays tune, the file
// is door.wav and the script plays Door: names differing only in case must be found, or the check
// would report them missing.
TEST(QuillCheck, SoundsAndMusicThatPlayPassQuietly) {
  CheckGame game;
  // The WAV written next is 45 bytes, a 44-byte header and one sample. Its size field is 0x25 =
  // 37, the length less the first 8 bytes, and its rate 0x5622 = 22050. The sample 0x80 is the
  // middle of the unsigned 8-bit range. The length is passed explicitly because a string made from
  // the literal alone would stop at its first zero byte.
  game.write("music/TUNE.ogg", soundFixture("tone48.ogg"));
  // One frame of 8-bit mono silence at 22,050 Hz.
  game.write("sound/door.wav", std::string("RIFF\x25\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                           "\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0data\x01\0\0\0\x80",
                                           45));
  // The map's start script, as the fixture has it, and the sounds.
  game.write("scripts/town/town.bqs", std::string(kTalk) +
                                          "  SetFlag Arrived\n  PlayMusic tune\n  PlaySound Door\n"
                                          "  StopMusic\nend\n");
  // The rewritten start script still sets Arrived. The town's talk script tests that flag, and a
  // flag that is tested but set nowhere gives a warning, so err would not be empty without it.
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// Guards against false alarms, with near twins of texts that the table wants reported. There a
// step event that only shows text, a plus sign in "2+2" and "(c)" each give a warning.
TEST(QuillCheck, AStepEventThatGuardsItselfOrTextsThatMeanTheirMarksPassQuietly) {
  CheckGame game;
  // The script belongs to the step event of cell (12,10). Its first section shows a text and sets
  // Seen, and the second, empty one is for Seen, so the flag is both set and tested and the text
  // does not come at every step. The marks are used for what they do: the backquote and the plus
  // sign start new lines, and the brackets stand around speech.
  game.write("scripts/town/012010.bqs",
             "!Brightquill\nHeaderList\n  FlagNeeded NONE\n  FlagNeeded Seen\nend\n"
             "FlagNeeded NONE\n  TextWindow [A quiet corner.`(Nice,) she says.+Indeed.]\n  SetFlag "
             "Seen\nend\n"
             "FlagNeeded Seen\nend\n");
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// A missing items file must be told as one fault of the file itself, by name and without a line
// number, and must make the check fail.
TEST(QuillCheck, AMissingItemsFileEndsTheGameAndIsAnError) {
  CheckGame game;
  game.remove("scripts/items.bqs");
  QuillRun run = game.check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("items.bqs: error: the items file is missing"), std::string::npos)
      << run.err;
  // The folder named here was not made, so a mistyped game folder must also end with status 1 and
  // not pass as a game without problems.
  EXPECT_EQ(runQuill({"check", game.path("nowhere")}).status, 1);
}

}  // namespace
