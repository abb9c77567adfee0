/*
 * Checks the item catalogue, the inventory, the main and item menus and the key settings by
 * running a real game on small files written to a temporary folder. The menu tests give each
 * picture a plain colour, queue timed key and capture lines, and run the menu until those keys
 * leave it. Then the captured pictures are decoded and compared with colours worked out
 * beforehand, or with the same text drawn by a second game. Since the menu runs to its end before
 * anything is checked, a key script has to contain the keys that close it.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/raw_image.h"
#include "host/player_settings.h"
#include "host/program_exit.h"
#include "support/save_fixture.h"
#include "support/test_game.h"

namespace {

// Loads a catalogue from the given text and keeps what the load wrote to stderr. Capture starts
// just before load() and ends right after it, so messages from building the game do not end up in
// err.
struct CatalogFixture {
  explicit CatalogFixture(const std::string& items) {
    folder.write("scripts/items.bqs", items);
    test = std::make_unique<TestGame>(folder.root());
    testing::internal::CaptureStderr();
    test->game->itemCatalog.load();
    err = testing::internal::GetCapturedStderr();
  }
  ItemCatalog& catalog() { return test->game->itemCatalog; }

  // Declared before the game so that it is destroyed after it: members go in reverse order, and
  // the game was given this folder's root.
  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
  std::string err;
};

}  // namespace

// Entry 0 is "Nothing" even when the file has no items, so each count in the catalogue tests is
// one higher than the number of different names read.
TEST(ItemCatalog, HeaderAndEndOnlyHoldsNothingAlone) {
  CatalogFixture f("!Brightquill\nEND!\n");
  EXPECT_EQ(f.catalog().count, 1);
  EXPECT_STREQ(f.catalog().names[0], "Nothing");
  EXPECT_TRUE(f.catalog().contains("NOTHING"));
  EXPECT_FALSE(f.catalog().contains("Herbal Potion"));
  EXPECT_EQ(f.err, "");
}

TEST(ItemCatalog, NamesAreFoundInAnyCaseAndKeptOnceAsFirstSpelled) {
  // Three entries result: "Nothing", Herbal Potion and Lamp. The second potion differs in case
  // alone and adds nothing, the quoted "Item" is the value of Description and so does not start a
  // record for Rope, and reading stops at END! before Late.
  CatalogFixture f(
      "!Brightquill\n"
      "Item [Herbal Potion] Description [Heals a little.] end\n"
      "ITEM \"herbal POTION\" end\n"
      "# a comment: Item Ghost end\n"
      "loose tokens Description Lamp\n"
      "item Lamp Value 3 Description \"Item\" Rope end\n"
      "END!\n"
      "Item Late end\n");
  ItemCatalog& c = f.catalog();
  ASSERT_EQ(c.count, 3);
  EXPECT_STREQ(c.names[1], "Herbal Potion");
  EXPECT_STREQ(c.names[2], "Lamp");
  struct Case {
    const char* name;
    bool known;
  };
  const Case cases[] = {
      {"herbal potion", true}, {"HERBAL POTION", true}, {"Herbal Potio", false},
      {"lamp", true},          {"Rope", false},         {"Heals a little.", false},
      {"Ghost", false},        {"Late", false},         {"", false}};
  for (const Case& k : cases) EXPECT_EQ(c.contains(k.name), k.known) << k.name;
}

TEST(ItemCatalog, MissingItemsFileEndsTheProgramWithAFailure) {
  TempGameFolder folder;
  TestGame test(folder.root());
  testing::internal::CaptureStdout();
  // A value that load() cannot be mistaken for having set: if it returns without throwing, the
  // status check fails.
  int status = -1;
  try {
    test.game->itemCatalog.load();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error couldn't load items!\n");
  EXPECT_EQ(status, 1);
}

// A name counts as soon as it has been read, not at its record's end: "Item Rope" at the end of
// the text still gives 3 with "Nothing" and Lamp. A wrong header stops the load before the first
// item, which leaves 1.
TEST(ItemCatalog, WrongHeaderOrMissingEndKeepsWhatWasRead) {
  struct Case {
    const char* text;
    int count;
    const char* err;
  };
  const Case cases[] = {
      {"Item Lamp end END!", 1, ".\\scripts\\items.bqs: not a Brightquill file"},
      {"!Brightquill Item Lamp end Item Rope end", 3, "ends without"},
      {"!Brightquill Item Lamp end Item Rope", 3, "ends without"},
      {"!Brightquill Item Lamp END! Item Rope end END!", 2, ""},  // END! inside a record
      {"!Brightquill Item", 1, "ends without"},
      // An empty quoted token is a token like any other, not the end of the file; the
      // empty name's entry is then taken by Rope.
      {"!Brightquill Item Lamp Description [] end Item \"\" end Item Rope end END!", 3, ""},
  };
  for (const Case& k : cases) {
    CatalogFixture f(k.text);
    EXPECT_EQ(f.catalog().count, k.count) << k.text;
    EXPECT_NE(f.err.find(k.err), std::string::npos) << k.text << ": " << f.err;
  }
}

TEST(ItemCatalog, KeepsFiveHundredNamesAndSaysSoOnce) {
  std::string text = "!Brightquill\n";
  // "Nothing" takes one of the 500 places, so I0 to I498 fill the other 499. I499 is the first
  // left out, and the 21 names from there to I519 share one message.
  for (int i = 0; i < 520; ++i) text += "Item I" + std::to_string(i) + " end\n";
  text += "END!\n";
  CatalogFixture f(text);
  EXPECT_EQ(f.catalog().count, 500);
  EXPECT_TRUE(f.catalog().contains("I498"));
  EXPECT_FALSE(f.catalog().contains("I499"));
  EXPECT_EQ(f.err,
            ".\\scripts\\items.bqs: more than 500 item names; those from I499 on are left "
            "out\n");
}

// The 29 characters end with the space after the second "The". A name asked for is cut to the same
// length, so "South" matches as well as "north", but the text without that last space has 28
// characters and does not match.
TEST(ItemCatalog, LongNameIsKnownByItsFirstTwentyNineCharacters) {
  CatalogFixture f("!Brightquill Item [The Very Long Lantern Of The North] end END!");
  ASSERT_EQ(f.catalog().count, 2);
  EXPECT_STREQ(f.catalog().names[1], "The Very Long Lantern Of The ");
  EXPECT_TRUE(f.catalog().contains("the very long lantern of the north"));
  EXPECT_TRUE(f.catalog().contains("The Very Long Lantern Of The South"));
  EXPECT_FALSE(f.catalog().contains("The Very Long Lantern Of The"));
  EXPECT_NE(f.err.find("longer than 29 characters"), std::string::npos);
}

TEST(Inventory, StartsWithThreeItemsAndGivesEveryItemItsOwnEntry) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Inventory& inv = test.game->inventory;
  ASSERT_EQ(inv.count, 3);
  EXPECT_STREQ(inv.names[0], "Herbal Potion");
  EXPECT_STREQ(inv.names[1], "Healing Potion");
  EXPECT_STREQ(inv.names[2], "Chocolate Candybar");
  // A second potion gets entry 3 of its own with amount 1; the amount of entry 1 is not raised.
  inv.add("Healing Potion");
  ASSERT_EQ(inv.count, 4);
  EXPECT_STREQ(inv.names[3], "Healing Potion");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(inv.amounts[i], 1);
  EXPECT_TRUE(inv.contains("chocolate CANDYBAR"));
  EXPECT_FALSE(inv.contains("Chocolate"));
  // The first free entry has an empty name and amount 0.
  EXPECT_EQ(inv.names[4][0], '\0');
  EXPECT_EQ(inv.amounts[4], 0);
}

TEST(Inventory, TwoHundredEntriesAtMost) {
  TempGameFolder folder;
  TestGame test(folder.root());
  test.openScreen();
  // Space answers the message about a full inventory. The taps are 10 s apart, so a second message
  // would keep the game waiting until 20 s and the division below would give 2.
  test.tapSpaceEvery(10000, 3);
  Inventory& inv = test.game->inventory;
  // Entries 3 to 199 take the first 197 stones; the five from "Stone 200" to "Stone 204" find no
  // room.
  for (int i = 3; i < 205; ++i) inv.add("Stone " + std::to_string(i));
  EXPECT_EQ(test.host->gameClockMs() / 10000, 1) << "one message for the lost items";
  EXPECT_EQ(inv.count, 200);
  EXPECT_TRUE(inv.contains("Stone 199"));
  EXPECT_FALSE(inv.contains("Stone 200"));
}

namespace {

// Makes the contents of a .raw picture of one colour, three bytes per pixel in the order red,
// green, blue. A full screen of 76800 pixels is 230400 bytes.
std::string solidRaw(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::string bytes;
  for (int i = 0; i < pixels; ++i) {
    bytes.push_back(static_cast<char>(r));
    bytes.push_back(static_cast<char>(g));
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

using Picture = std::vector<Color16>;

constexpr Color16 kWhite = 0xFFFF;
// Packed colours have 5 bits of red and blue and 6 of green, so a byte of 192 becomes 24 or 48.
// The panels are blended three parts to one over the map: green in the menu panel is (3 x 48 + 16)
// / 4 = 40. The hand, the faces and the gauges are expected unblended.
constexpr Color16 kMap = packColor(8, 16, 8);
constexpr Color16 kMenuOverMap = packColor(20, 40, 20);   // (3 x 24 + 8) / 4, ...
constexpr Color16 kItemOverMap = packColor(2, 4, 20);     // item.raw (0, 0, 24)
constexpr Color16 kItemBarOverMap = packColor(2, 40, 2);  // its top rows, (0, 48, 0)
constexpr Color16 kHand = packColor(31, 0, 0);
constexpr Color16 kFace = packColor(31, 63, 0);
constexpr Color16 kHpFull = packColor(0, 63, 0);
constexpr Color16 kBarEmpty = packColor(4, 8, 4);
constexpr Color16 kExpFull = packColor(0, 0, 31);

Color16 at(const Picture& p, int x, int y) { return p[static_cast<std::size_t>(y) * 320 + x]; }

// True when the whole 16 x 16 square has the hand's colour. False means that at least one pixel
// differs, not that no part of a hand is there.
bool handAt(const Picture& p, int x, int y) {
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      if (at(p, x + column, y + row) != kHand) return false;
    }
  }
  return true;
}

int countInRow(const Picture& p, int x, int y, int width, Color16 color) {
  int n = 0;
  for (int i = 0; i < width; ++i) n += at(p, x + i, y) == color;
  return n;
}

// Draws texts the way the menus do, on black, to tell which text a picture shows.
class TextReference {
 public:
  // A game of its own does the drawing, so that comparing texts leaves the game under test
  // untouched.
  TextReference() : test_(folder_.root()) { test_.game->allocateBuffers(); }
  // Whether the pixels of `color` in `p`, in the 12 rows from y and the columns
  // x..x+width-1, are exactly the ink of `text` drawn at (x, y) with spacing 2.
  bool shows(const Picture& p, int x, int y, int width, const char* text, Color16 color = kWhite,
             int spacing = 2) {
    return compare(p, x, y, width, text, color, false, spacing);
  }
  // The same for text that ends at `right`, looked at in the columns right-width..right-1.
  bool showsRight(const Picture& p, int right, int y, int width, const char* text,
                  Color16 color = kWhite) {
    return compare(p, right, y, width, text, color, true, 2);
  }

 private:
  // Draws the text in white on a black buffer and compares two masks: where the buffer has ink,
  // and where the picture has `color`. A missing pixel and an extra one both fail, while other
  // colours in the picture count as background. That is why an empty text tests that nothing is
  // written there in that colour.
  bool compare(const Picture& p, int x, int y, int width, const char* text, Color16 color,
               bool rightAligned, int spacing) {
    Game& game = *test_.game;
    // Ink from the previous comparison would otherwise count as part of this text.
    std::fill_n(game.pixels.backBuffer, 76800, Color16{0});
    game.textPen.setTarget(game.pixels.backBuffer, 320);
    game.textPen.setColor(kWhite);
    game.textPen.setSpacing(static_cast<std::uint8_t>(spacing));
    game.textPen.setPresentEachGlyph(0);
    if (rightAligned) {
      game.textPen.drawTextRight(x, y, text);
      // For right-aligned text x is the edge where the text ends, so the window compared starts
      // width columns before it: right 140 and width 26 give columns 114 to 139.
      x -= width;
    } else {
      game.textPen.drawText(x, y, text);
    }
    for (int row = y; row < y + 12; ++row) {
      // A column past 319 would be read from the start of the next row, so the window is cut at
      // the screen's edge.
      for (int column = x; column < x + width && column < 320; ++column) {
        bool ink = game.pixels.backBuffer[row * 320 + column] == kWhite;
        if (ink != (at(p, column, row) == color)) return false;
      }
    }
    return true;
  }

  // The constructor passes folder_.root() to test_, so the folder has to be declared, and with
  // that built, first.
  TempGameFolder folder_;
  TestGame test_;
};

constexpr char kMenuPlayers[] =
    "!Brightquill\n"
    "Player Name Arin Class Warden Level 3 HP 35 MP 12 Experience 0 NextLevel 80 end\n"
    "Player Name Bel Class Tinker Level 1 HP 20 MP 0 end\n"
    "END!\n";

// Herbal Potion and Lamp have no description on purpose. The search for one runs on into the
// following records, so the potion shows the next record's text and Lamp's place at the end
// matters too.
constexpr char kMenuItems[] =
    "!Brightquill\n"
    "Item [Herbal Potion] Value 5 end\n"
    "Item [Healing Potion] Description [Restores all] end\n"
    "Item [Chocolate Candybar] Description Sweet end\n"
    "Item Lamp end\n"
    "END!\n";

// A game as start-up leaves it, with the map view a plain colour, and the menus' pictures
// plain colours too.
struct MenuFixture {
  // The default party has a full member, one without MP, a name that is not in the players file,
  // and Arin again in other letter case.
  explicit MenuFixture(const std::vector<const char*>& members = {"Arin", "Bel", "Nobody", "arin"},
                       const char* gameFile = nullptr) {
    // Has to be in the folder before TestGame is built below, as the game takes its words and
    // starting items from it.
    if (gameFile != nullptr) folder.write("scripts/game.bqs", gameFile);
    folder.write("data/menu.raw", solidRaw(76800, 192, 192, 192));
    // The item panel has a green bar behind its top row.
    folder.write("data/item.raw", solidRaw(320 * 24, 0, 192, 0) + solidRaw(320 * 216, 0, 0, 192));
    folder.write("data/hand.raw", solidRaw(256, 248, 0, 0));
    folder.write("data/face0.raw", solidRaw(2304, 248, 252, 0));
    folder.write("data/textwin.raw", solidRaw(288 * 72, 248, 0, 248));
    folder.write("data/emptym.raw", solidRaw(120, 32, 32, 32));
    folder.write("data/hpfullm.raw", solidRaw(120, 0, 252, 0));
    folder.write("data/mpfullm.raw", solidRaw(120, 0, 252, 0));
    folder.write("data/expempty.raw", solidRaw(504, 32, 32, 32));
    folder.write("data/expfullm.raw", solidRaw(504, 0, 0, 248));
    folder.write("scripts/items.bqs", kMenuItems);
    folder.write("scripts/players.bqs", kMenuPlayers);
    test = std::make_unique<TestGame>(folder.root());
    test->openScreen();
    Game& g = *test->game;
    // Catalogue, players and faces are loaded before addPlayer asks for members by name, and the
    // pen, the text window and both menus share the one back buffer.
    g.itemCatalog.load();
    g.textPen.setColor(kWhite);
    g.textPen.setTarget(g.pixels.backBuffer, 320);
    g.textWindow.setTarget(g.pixels.backBuffer, 320);
    g.mainMenu.setTarget(g.pixels.backBuffer, 320);
    g.itemMenu.setTarget(g.pixels.backBuffer, 320);
    g.textPen.setPresentEachGlyph(1);
    g.party.loadPlayers();
    g.party.loadFaces();
    for (const char* name : members) g.party.addPlayer(name);
    // The plain map is both drawn and presented, since it is what the panels are blended over and
    // what has to be on the screen again once the menu is left.
    std::fill_n(g.pixels.backBuffer, 76800, kMap);
    g.display.presentFrame();
  }
  Game& game() { return *test->game; }
  std::string path(const std::string& name) const { return (folder.root() / name).string(); }
  // Runs the main menu with these replay lines; "capture NAME" lines name files here.
  void runMenu(const std::string& keys) {
    // The lines are copied one by one, and the name after "capture " (8 characters) gets this
    // folder's path in front. The last line may lack its newline.
    std::string text;
    std::size_t start = 0;
    while (start < keys.size()) {
      std::size_t end = keys.find('\n', start);
      if (end == std::string::npos) end = keys.size();
      std::string line = keys.substr(start, end - start);
      std::size_t capture = line.find("capture ");
      if (capture != std::string::npos)
        line = line.substr(0, capture + 8) + path(line.substr(capture + 8));
      text += line + "\n";
      start = end + 1;
    }
    // Queued first because run() does not return until the keys have closed the menu; by then the
    // captures have been written and can be read.
    test->queueKeys(text);
    game().mainMenu.run();
  }
  Picture picture(const std::string& name) const {
    std::ifstream in(folder.root() / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p(76800);
    decodeRawImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), p.data(),
                   p.size());
    return p;
  }
  Picture screen() const { return test->host->capturePicture(); }

  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
};

}  // namespace

// Hundredths are cut to whole seconds first: 30700 is 307 seconds, or 5:07. The largest 32-bit
// value is 42949672 seconds, which is 11930 hours, 27 minutes and 52 seconds, and 11930 modulo 256
// is 154.
TEST(MainMenu, PlayTimeReadsHoursMinutesAndSeconds) {
  struct Case {
    std::uint32_t hundredths;
    const char* text;
  };
  const Case cases[] = {
      {0, "0:00:00"},
      {30700, "0:05:07"},
      {359999, "0:59:59"},
      {360000, "1:00:00"},
      {3618000, "10:03:00"},
      {92159999, "255:59:59"},
      {92160000, "0:00:00"},  // hours are counted modulo 256
      {4294967295u, "154:27:52"},
  };
  for (const Case& c : cases) {
    char text[16];
    formatPlayTime(c.hundredths, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.hundredths;
  }
}

TEST(MainMenu, HandWrapsBetweenItemAndExitAndLeavingRestoresTheMap) {
  MenuFixture f;
  f.runMenu(
      "1000 tap up\n1500 capture exit.raw\n"
      "2000 tap down\n2500 capture item.raw\n"
      "3000 tap enter\n");
  Picture onExit = f.picture("exit.raw");
  // The commands are 15 rows apart from y 13, so Exit at 133 is the ninth. Up from Item goes
  // there, and down from there comes back to Item.
  EXPECT_TRUE(handAt(onExit, 250, 133));
  EXPECT_FALSE(handAt(onExit, 250, 13));
  EXPECT_EQ(at(onExit, 200, 5), kMenuOverMap);  // the blend, where nothing is drawn
  Picture onItem = f.picture("item.raw");
  EXPECT_TRUE(handAt(onItem, 250, 13));
  EXPECT_FALSE(handAt(onItem, 250, 133));
  for (Color16 pixel : f.screen()) ASSERT_EQ(pixel, kMap);
}

TEST(MainMenu, EnterFromAnyCommandAndSpaceOnExitClose) {
  // Enter on the first command, Enter held for a second on the fourth, Space on Exit, and Enter
  // pressed while Up is still down.
  const char* cases[] = {
      "1000 tap enter\n",
      "1000 tap down\n1500 tap down\n2000 tap down\n2500 press enter\n3500 release enter\n",
      "1000 tap up\n1500 tap space\n",
      "1000 press up\n1200 press enter\n1300 release up\n",
  };
  for (const char* keys : cases) {
    MenuFixture f;
    f.runMenu(keys);  // returns only when the menu was left
    Picture screen = f.screen();
    // This point lies inside the hand's square beside "Item", the next one in the middle of the
    // panel; both must show the map again.
    EXPECT_EQ(at(screen, 258, 21), kMap) << keys;
    EXPECT_EQ(at(screen, 160, 120), kMap) << keys;
  }
}

TEST(MainMenu, OtherCommandsAnswerNotImplementedAndTheHandStaysOnThem) {
  MenuFixture f;
  f.runMenu(
      "1000 tap down\n1200 tap down\n1400 tap down\n"  // Relic
      "1600 tap space\n4000 capture message.raw\n"
      "5000 tap space\n6000 capture after.raw\n"
      "6500 tap down\n7000 capture next.raw\n7500 tap enter\n");
  Picture message = f.picture("message.raw");
  EXPECT_NE(at(message, 20, 12), at(f.picture("after.raw"), 20, 12));  // the window is up
  Picture after = f.picture("after.raw");
  // Three steps down from 13 are 58. The hand is still there after the message was closed, and the
  // next Down moves it by a single command.
  EXPECT_TRUE(handAt(after, 250, 58));
  EXPECT_EQ(at(after, 200, 5), kMenuOverMap);
  EXPECT_TRUE(handAt(f.picture("next.raw"), 250, 73));  // on to "Status"
}

TEST(MainMenu, StatusShowsEachMemberWithFaceGaugesAndTexts) {
  MenuFixture f;
  TextReference text;
  f.runMenu("1500 capture menu.raw\n2000 tap enter\n");
  Picture p = f.picture("menu.raw");
  for (int i = 0; i < 4; ++i) {
    // Members are 54 rows apart, and a face fills 48 rows from here. The row after the last is
    // checked too, so a face drawn too tall is caught.
    int fy = 10 + 54 * i;
    EXPECT_EQ(countInRow(p, 16, fy, 48, kFace), 48) << i;
    EXPECT_EQ(countInRow(p, 16, fy + 47, 48, kFace), 48) << i;
    EXPECT_EQ(at(p, 16, fy + 48), kMenuOverMap) << i;
  }
  // Arin (twice): full HP and MP, experience 40 of 80 on 30 pixels from column 1.
  for (int i : {0, 3}) {
    int ty = 10 + 54 * i + 26;
    EXPECT_TRUE(text.shows(p, 84, ty - 24, 90, "Arin")) << i;
    EXPECT_TRUE(text.shows(p, 84, ty - 12, 90, "Warden LV 3", MainMenu::kYellow)) << i;
    EXPECT_TRUE(text.shows(p, 84, ty, 20, "HP", MainMenu::kCyan)) << i;
    EXPECT_TRUE(text.showsRight(p, 140, ty, 26, "35/")) << i;
    EXPECT_TRUE(text.showsRight(p, 172, ty, 30, "35")) << i;
    EXPECT_TRUE(text.shows(p, 180, ty - 11, 64, "Next LV:", MainMenu::kLightRed)) << i;
    EXPECT_TRUE(text.showsRight(p, 140, ty + 12, 26, "12/")) << i;
    EXPECT_EQ(countInRow(p, 111, ty + 9, 60, kHpFull), 60) << i;
    EXPECT_EQ(countInRow(p, 111, ty + 21, 60, kHpFull), 60) << i;
    // The experience gauge is 62 columns wide here: 30 filled ones from 181, then 32 empty ones
    // from 211.
    EXPECT_EQ(countInRow(p, 181, ty, 30, kExpFull), 30) << i;
    EXPECT_EQ(countInRow(p, 211, ty, 32, kBarEmpty), 32) << i;
  }
  // Bel has no MP and no experience; the unknown name is an empty member.
  EXPECT_EQ(countInRow(p, 111, 64 + 26 + 21, 60, kBarEmpty), 60);
  // The second member starts at row 10 + 54 = 64, and with no experience the whole width of the
  // gauge stays empty.
  EXPECT_EQ(countInRow(p, 181, 64 + 26, 62, kBarEmpty), 62);
  // Row 118 is 10 + 2 x 54, the unknown member. With no class name the line below starts with the
  // space that would follow it.
  EXPECT_TRUE(text.shows(p, 84, 118 + 2, 90, ""));
  EXPECT_TRUE(text.shows(p, 84, 118 + 14, 90, " LV 0", MainMenu::kYellow));
  EXPECT_TRUE(text.showsRight(p, 140, 118 + 26, 26, "0/"));
  EXPECT_EQ(countInRow(p, 111, 118 + 26 + 9, 60, kBarEmpty), 60);
  EXPECT_TRUE(text.shows(p, 253, 191, 60, "Time:", MainMenu::kCyan));
  // The capture at 1500 ms shows full seconds, so half a second is cut off.
  EXPECT_TRUE(text.showsRight(p, 314, 202, 66, "0:00:01"));
  EXPECT_TRUE(text.shows(p, 253, 215, 60, "Gold:", MainMenu::kCyan));
  EXPECT_TRUE(text.showsRight(p, 314, 226, 66, "230"));
}

// A game in another language shows its words where the English ones stood; the words
// it does not name stay English.
TEST(MainMenu, AGameInAnotherLanguageShowsItsOwnWordsInTheirPlaces) {
  MenuFixture f({"Arin"},
                "!Brightquill\nWords MenuItem [Objets] Gold [Or :] Level [Nv] "
                "NextLevel [Suivant :] HitPoints [PV] end\n");
  TextReference text;
  f.runMenu("1500 capture menu.raw\n2000 tap enter\n");
  Picture p = f.picture("menu.raw");
  // Commands are drawn with spacing 3, the other texts with 2. "Magic" and "Time:" are not in the
  // Words record above and must still be there in English.
  EXPECT_TRUE(text.shows(p, 266, 13, 50, "Objets", kWhite, 3));
  EXPECT_TRUE(text.shows(p, 266, 28, 50, "Magic", kWhite, 3));
  EXPECT_TRUE(text.shows(p, 253, 215, 60, "Or :", MainMenu::kCyan));
  EXPECT_TRUE(text.shows(p, 253, 191, 60, "Time:", MainMenu::kCyan));
  EXPECT_TRUE(text.shows(p, 84, 10 + 14, 90, "Warden Nv 3", MainMenu::kYellow));
  EXPECT_TRUE(text.shows(p, 84, 10 + 26, 20, "PV", MainMenu::kCyan));
  EXPECT_TRUE(text.shows(p, 180, 10 + 15, 64, "Suivant :", MainMenu::kLightRed));
}

TEST(MainMenu, EmptyPartyShowsOnlyThePanelOnTheLeft) {
  // An empty list is passed explicitly because leaving the argument out would give the default
  // party of four.
  MenuFixture f(std::vector<const char*>{});
  f.runMenu("1000 capture menu.raw\n1500 tap enter\n");
  Picture p = f.picture("menu.raw");
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 244; ++x) ASSERT_EQ(at(p, x, y), kMenuOverMap) << x << "," << y;
  }
}

TEST(MainMenu, TimeIsRedrawnEveryFrameInItsBoxOnly) {
  MenuFixture f;
  f.runMenu("1200 capture one.raw\n2200 capture two.raw\n2400 tap enter\n");
  Picture one = f.picture("one.raw");
  Picture two = f.picture("two.raw");
  int differ = 0;
  // The captures are one second apart, so the time text changes between them. Whatever differs has
  // to lie in its 12 rows, 202 to 213, from column 248 on.
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (at(one, x, y) == at(two, x, y)) continue;
      ++differ;
      EXPECT_TRUE(x >= 248 && y >= 202 && y < 214) << x << "," << y;
    }
  }
  // Without this the loop above would also pass if the time stood still.
  EXPECT_GT(differ, 0);
  EXPECT_NE(countInRow(one, 248, 226 + 3, 72, kWhite), 0);  // gold 230
}

TEST(MainMenu, HoldingSWritesTheMenuWithItsHandAsScreenshot) {
  MenuFixture f;
  f.runMenu("1000 press s\n1100 release s\n1500 tap enter\n");
  std::ifstream in(f.folder.root() / "sshot.raw", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 320 x 240 pixels of three bytes. The size is asserted before the bytes are decoded into a full
  // picture.
  ASSERT_EQ(bytes.size(), 230400u);
  Picture shot(76800);
  decodeRawImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), shot.data(),
                 shot.size());
  EXPECT_TRUE(handAt(shot, 250, 13));
  EXPECT_EQ(at(shot, 200, 5), kMenuOverMap);
}

namespace {

// Whether the 24 rows between the top bar and the list, where descriptions appear, show nothing
// but the blended panel.
bool bandIsEmpty(const Picture& p) {
  for (int y = 24; y < 48; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (at(p, x, y) != kItemOverMap) return false;
    }
  }
  return true;
}

}  // namespace

TEST(ItemMenu, TopRowWrapsAndEnterOrExitBringsBackTheMainMenu) {
  // Enter leaves from any of the three commands; Space leaves here because Left from "Item" has
  // wrapped the hand to Exit at x 250.
  const char* leaveKeys[] = {"4500 tap enter\n", "4500 tap space\n"};
  for (const char* leave : leaveKeys) {
    MenuFixture f;
    f.runMenu(std::string("1000 tap space\n3000 capture top.raw\n3500 tap left\n"
                          "4000 capture exit.raw\n") +
              leave + "6500 capture main.raw\n7000 tap enter\n");
    Picture top = f.picture("top.raw");
    EXPECT_EQ(at(top, 200, 100), kItemOverMap) << leave;
    EXPECT_TRUE(handAt(top, 10, 5)) << leave;
    Picture exit = f.picture("exit.raw");
    EXPECT_TRUE(handAt(exit, 250, 5)) << leave;
    EXPECT_FALSE(handAt(exit, 10, 5)) << leave;
    Picture main = f.picture("main.raw");
    EXPECT_EQ(at(main, 200, 5), kMenuOverMap) << leave;
    // The main menu opens afresh with its hand on the first command, and needs the Enter at 7000
    // to close in turn.
    EXPECT_TRUE(handAt(main, 250, 13)) << leave;
    EXPECT_EQ(at(f.screen(), 160, 120), kMap) << leave;
  }
}

TEST(ItemMenu, ListShowsTheItemsAndTheDescriptionUnderTheHand) {
  MenuFixture f;
  TextReference text;
  f.runMenu(
      "1000 tap space\n3000 tap space\n3500 capture l0.raw\n"
      "4000 tap down\n4500 capture l1.raw\n5000 tap down\n5500 capture l2.raw\n"
      "6000 tap down\n6500 capture l3.raw\n"
      "7000 tap enter\n9000 capture main.raw\n9500 tap enter\n");
  Picture l0 = f.picture("l0.raw");
  // The second Space moves from the top row into the list, whose rows are 15 apart from y 58.
  EXPECT_TRUE(handAt(l0, 10, 58));
  EXPECT_TRUE(handAt(l0, 10, 5));  // the top-row hand stays on "Item"
  const char* names[] = {"Herbal Potion", "Healing Potion", "Chocolate Candybar"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(text.shows(l0, 30, 58 + 15 * row, 160, names[row])) << row;
    EXPECT_TRUE(text.shows(l0, 190, 58 + 15 * row, 40, ":1")) << row;
  }
  EXPECT_TRUE(text.shows(l0, 30, 58 + 45, 290, ""));
  // No description in its own record: the next one found in the file is shown.
  EXPECT_TRUE(text.shows(l0, 10, 31, 300, "Restores all"));
  Picture l1 = f.picture("l1.raw");
  EXPECT_TRUE(handAt(l1, 10, 73));
  EXPECT_FALSE(handAt(l1, 10, 58));
  EXPECT_TRUE(text.shows(l1, 10, 31, 300, "Restores all"));
  EXPECT_TRUE(text.shows(f.picture("l2.raw"), 10, 31, 300, "Sweet"));
  Picture l3 = f.picture("l3.raw");
  // The hand may go to row 3, at 58 + 45 = 103, although there are three items. An empty entry has
  // no description, so the band is cleared.
  EXPECT_TRUE(handAt(l3, 10, 103));
  EXPECT_TRUE(bandIsEmpty(l3));
  // Enter leaves the list and, still held, the item menu: the main menu opens again.
  Picture main = f.picture("main.raw");
  EXPECT_EQ(at(main, 200, 5), kMenuOverMap);
  EXPECT_TRUE(handAt(main, 250, 13));
}

TEST(ItemMenu, ListScrollsToEntry199AndBack) {
  MenuFixture f;
  // The three starting items take entries 0 to 2, so "Stone i" is entry i and the list is full at
  // 200.
  for (int i = 3; i < 200; ++i) f.game().inventory.add("Stone " + std::to_string(i));
  TextReference text;
  std::string keys = "1000 tap space\n3000 tap space\n";
  // The hand starts on entry 0, so 199 steps reach entry 199. Twelve rows fit on the screen, which
  // puts it on the bottom row at 58 + 11 x 15 = 223 with entry 188 on top.
  for (int i = 0; i < 199; ++i) keys += std::to_string(3500 + 100 * i) + " tap down\n";
  keys += "23800 capture end.raw\n24000 tap down\n24500 capture more.raw\n";
  for (int i = 0; i < 12; ++i) keys += std::to_string(25000 + 100 * i) + " tap up\n";
  keys += "26500 capture up.raw\n27000 tap enter\n29000 tap enter\n";
  f.runMenu(keys);
  Picture end = f.picture("end.raw");
  EXPECT_TRUE(handAt(end, 10, 223));
  EXPECT_TRUE(text.shows(end, 30, 58, 160, "Stone 188"));
  EXPECT_TRUE(text.shows(end, 30, 223, 160, "Stone 199"));
  // The stones are not in the items file, and for such an item the band shows its name.
  EXPECT_TRUE(text.shows(end, 10, 31, 300, "Stone 199"));
  EXPECT_EQ(f.picture("more.raw"), end);  // no entry past 199
  // Eleven steps up bring the hand to the top row, the twelfth scrolls back by one.
  Picture up = f.picture("up.raw");
  EXPECT_TRUE(handAt(up, 10, 58));
  EXPECT_TRUE(text.shows(up, 30, 58, 160, "Stone 187"));
  EXPECT_TRUE(text.shows(up, 30, 223, 160, "Stone 198"));
  EXPECT_TRUE(text.shows(up, 10, 31, 300, "Stone 187"));
}

TEST(ItemMenu, ArrangeAndConfirmingAnItemAnswerNotImplemented) {
  MenuFixture f;
  // First Arrange, one step right of "Item", is confirmed and its message closed with Space. Then
  // the list is entered, the second item confirmed and that message closed as well.
  f.runMenu(
      "1000 tap space\n3000 tap right\n3500 tap space\n6000 capture arrange.raw\n"
      "6500 tap space\n7500 capture top.raw\n"
      "8000 tap left\n8500 tap space\n9000 tap down\n9500 tap space\n12000 capture item.raw\n"
      "12500 tap space\n13500 capture list.raw\n14000 tap enter\n16000 tap enter\n");
  Picture top = f.picture("top.raw");
  EXPECT_NE(at(f.picture("arrange.raw"), 20, 12), at(top, 20, 12));  // the window was up
  EXPECT_TRUE(handAt(top, 130, 5));
  // This point lies in the hand's square at "Item", which shows the bar again because the hand is
  // on Arrange.
  EXPECT_EQ(at(top, 20, 12), kItemBarOverMap);
  Picture list = f.picture("list.raw");
  EXPECT_NE(at(f.picture("item.raw"), 20, 12), at(list, 20, 12));
  // Closing the message leads back into the list with the hand still on the second item.
  EXPECT_TRUE(handAt(list, 10, 73));
}

TEST(ItemMenu, EnterUpBeforeTheTopRowLooksLeavesTheRowWorkingOnItsThreeCommands) {
  MenuFixture f;
  TextReference text;
  // Enter is seen by the list at the retrace of 7000 ms and is up by the next one.
  f.runMenu(
      "1000 tap space\n3000 tap space\n6995 press enter\n7010 release enter\n"
      "7500 tap right\n8000 capture right.raw\n8500 tap left\n9000 tap space\n"
      "9500 tap down\n10000 capture again.raw\n10500 tap enter\n12500 tap enter\n");
  Picture right = f.picture("right.raw");
  EXPECT_TRUE(handAt(right, 130, 5));
  // The hand's old square beside "Item" must be all bar, with no pixel of the hand left behind.
  for (int y = 5; y < 21; ++y) {
    for (int x = 10; x < 26; ++x) ASSERT_EQ(at(right, x, y), kItemBarOverMap) << x << "," << y;
  }
  // In the list again, the first visit's list and hand are gone once the hand moves.
  Picture again = f.picture("again.raw");
  EXPECT_TRUE(handAt(again, 10, 73));
  EXPECT_FALSE(handAt(again, 10, 58));
  EXPECT_TRUE(text.shows(again, 30, 58, 160, "Herbal Potion"));
  EXPECT_TRUE(text.shows(again, 10, 31, 300, "Restores all"));
}

TEST(Inventory, DrawListDrawsOnlyEntriesThatExist) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Game& game = *test.game;
  game.allocateBuffers();
  game.textPen.setTarget(game.pixels.backBuffer, 320);
  game.textPen.setColor(kWhite);
  // Skipping one number leaves 196 stones for entries 3 to 198, so one entry is free for the empty
  // name.
  for (int i = 3; i < 200; ++i) {
    if (i != 5) game.inventory.add("Stone " + std::to_string(i));  // entries 3..198
  }
  game.inventory.add("");  // entry 199, empty
  TextReference text;
  struct Case {
    std::uint8_t first;
    int drawnRows;  // rows 0..drawnRows-1 hold entries first.. ; the rest stay empty
  };
  // From 190 the nine entries up to 198 are drawn and the empty one at 199 is not. With 255 the
  // rows after the first would wrap round to entry 0 if the entry number were kept in 8 bits, and
  // the starting items would show up.
  const Case cases[] = {{0, 12}, {190, 9}, {199, 0}, {200, 0}, {255, 0}};
  for (const Case& c : cases) {
    std::fill_n(game.pixels.backBuffer, 76800, kMap);
    game.inventory.drawList(c.first);
    Picture p(game.pixels.backBuffer, game.pixels.backBuffer + 76800);
    for (int row = 0; row < 12; ++row) {
      int y = 58 + 15 * row;
      int entry = c.first + row;
      // From 200 on there is no entry to read, so the name is not looked up.
      const char* name = entry < 200 ? game.inventory.names[entry] : "";
      bool drawn = row < c.drawnRows;
      EXPECT_TRUE(text.shows(p, 30, y, 160, drawn ? name : "")) << int(c.first) << " row " << row;
      EXPECT_TRUE(text.shows(p, 190, y, 60, drawn ? ":1" : "")) << int(c.first) << " row " << row;
    }
    // The row just above the list must keep the map's colour.
    EXPECT_EQ(countInRow(p, 0, 57, 320, kMap), 320);
  }
}

TEST(Inventory, TheListShowsExactlyTheStartingItemsTheGameFileNames) {
  // An Items record replaces the three default items, even when it is empty, and an item named
  // twice gets two entries. The Rope added afterwards lands behind them and shows where the list
  // ends.
  struct Case {
    const char* gameFile;
    std::vector<const char*> rows;  // then a Rope given by a script
  } cases[] = {
      {"!Brightquill Items [Apple] end\n", {"Apple", "Rope"}},
      {"!Brightquill Items end\n", {"Rope"}},
      {"!Brightquill Items [Old Key] Apple [Old Key] Pear end\n",
       {"Old Key", "Apple", "Old Key", "Pear", "Rope"}},
  };
  TextReference text;
  for (const Case& c : cases) {
    TempGameFolder folder;
    folder.write("scripts/game.bqs", c.gameFile);
    TestGame test(folder.root());
    Game& game = *test.game;
    game.allocateBuffers();
    game.textPen.setTarget(game.pixels.backBuffer, 320);
    game.textPen.setColor(kWhite);
    game.inventory.add("Rope");
    std::fill_n(game.pixels.backBuffer, 76800, kMap);
    game.inventory.drawList(0);
    Picture p(game.pixels.backBuffer, game.pixels.backBuffer + 76800);
    for (int row = 0; row < 12; ++row) {
      const bool drawn = row < static_cast<int>(c.rows.size());
      const int y = 58 + 15 * row;
      EXPECT_TRUE(text.shows(p, 30, y, 160, drawn ? c.rows[row] : "")) << c.gameFile << row;
      EXPECT_TRUE(text.shows(p, 190, y, 60, drawn ? ":1" : "")) << c.gameFile << row;
    }
    // Healing Potion is one of the defaults, which must not be mixed in with the named items.
    EXPECT_FALSE(game.inventory.contains("Healing Potion")) << c.gameFile;
  }
}

TEST(ItemMenu, HoldingSInTheListWritesItAsScreenshotButNotOnTheTopRow) {
  {
    MenuFixture f;
    // S is held for half a second while the hand is on the top row, and no picture may be written.
    f.runMenu("1000 tap space\n3000 press s\n3500 release s\n4000 tap enter\n6500 tap enter\n");
    EXPECT_FALSE(std::filesystem::exists(f.folder.root() / "sshot.raw"));
  }
  MenuFixture f;
  f.runMenu(
      "1000 tap space\n3000 tap space\n3500 tap down\n4000 press s\n4100 release s\n"
      "5000 tap enter\n7500 tap enter\n");
  std::ifstream in(f.folder.root() / "sshot.raw", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 230400u);
  Picture shot(76800);
  decodeRawImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), shot.data(),
                 shot.size());
  EXPECT_TRUE(handAt(shot, 10, 73));
  // The picture has both hands: the one on the second item and the one that stays on the top row.
  EXPECT_TRUE(handAt(shot, 10, 5));
}

// Config waits for the new key of an action (Up here): a key is bound; Escape keeps the
// old one; Backspace, which would leave the action without a key, and the window's own
// F11 and F12 are refused, and the settings keep the old key.
TEST(ConfigMenu, TheKeyPressedIsBoundUnlessItCannotBe) {
  // 200 is the cursor-up key that the action has beforehand, so in the four rows with it the
  // binding must come out unchanged.
  const struct {
    const char* key;
    int bound;
  } cases[] = {{"z", 44}, {"escape", 200}, {"14", 200}, {"f11", 200}, {"f12", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TempGameFolder folder;
    // Messages are left to the queued keys, since a refusal has to be answered by the script
    // itself. The time limit ends a panel that the keys fail to close.
    SaveFixture f(folder, {.answerMessages = false, .maxTimeMs = 60000});
    Game& g = *f.game;
    // Up confirmed, the key, then space (a refusal read, or Up asked again), Escape (no
    // change to a second ask) and Enter out of the panel.
    f.queueKeys(std::to_string(g.host.gameClockMs()) + " release space\n+3000 tap space\n" +
                "+1000 tap " + c.key + "\n+1500 tap space\n+1500 tap escape\n+1000 tap enter\n");
    try {
      g.configMenu.run();
    } catch (const ProgramExit&) {
      ADD_FAILURE() << "the panel was still open at 60 s";
      // The binding means nothing while the panel is still open, so the next key is tried.
      continue;
    }
    EXPECT_EQ(g.host.playerSettings().bindings.keys[KeyBindings::Up], c.bound);
  }
}
