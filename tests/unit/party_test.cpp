/*
 * Exercises the loading of character records from a text script, joining the party by name, and
 * the drawing of gauges and faces into a 320-pixel-wide back buffer. The tests write small input
 * files into a temporary folder, run the real game object on a scripted host, and then read the
 * game's global tables, the captured stderr and single pixels. Records flow from the script into
 * templates, and addPlayer fills party members from those templates, so a test loads the script
 * before it adds anyone by name. Text-window messages are mostly counted through the game clock,
 * which moves on while a message waits for a key.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/reading_host.h"
#include "support/test_game.h"

namespace {

// A RawImage of `pixels` pixels of one colour.
std::string solidRaw(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Three bytes per pixel in red, green, blue order, so 120 pixels give 360 bytes.
  std::string bytes;
  for (int i = 0; i < pixels; ++i) {
    bytes.push_back(static_cast<char>(r));
    bytes.push_back(static_cast<char>(g));
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// The file's 8-bit channels shrink to 5, 6 and 5 bits: 16 >> 3 is 2 and 16 >> 2 is 4. The five
// colours all differ, so a pixel's value tells which picture it came from.
constexpr Color16 kEmpty = packColor(2, 4, 2);    // from (16, 16, 16)
constexpr Color16 kHpFull = packColor(31, 0, 0);  // from (248, 0, 0)
constexpr Color16 kMpFull = packColor(0, 0, 31);
constexpr Color16 kExpEmpty = packColor(4, 8, 4);
constexpr Color16 kExpFull = packColor(0, 63, 0);

// The pixel counts must match what the drawing tests expect: 120 is 60 columns by 2 rows, 504 is
// 63 columns by 8 rows.
void writeGaugePictures(const TempGameFolder& folder) {
  folder.write("data/emptym.raw", solidRaw(120, 16, 16, 16));
  folder.write("data/hpfullm.raw", solidRaw(120, 248, 0, 0));
  folder.write("data/mpfullm.raw", solidRaw(120, 0, 0, 248));
  folder.write("data/expempty.raw", solidRaw(504, 32, 32, 32));
  folder.write("data/expfullm.raw", solidRaw(504, 0, 252, 0));
}

// Pixels of `color` in row y of the back buffer from x to x + width - 1.
int countInRow(const Game& game, int x, int y, int width, Color16 color) {
  int n = 0;
  // The comparison adds 0 or 1. Keep x + width within 320, or the count runs on into the next row.
  for (int i = 0; i < width; ++i) n += game.pixels.backBuffer[y * 320 + x + i] == color;
  return n;
}

// The comparison is exact in case, unlike joining by name, so it also checks the spelling that was
// stored. The pointer refers into the game's own table and lasts no longer than the game.
const PlayerRecord* findTemplate(const Game& game, const char* name) {
  const PartyGlobals& g = game.partyGlobals;
  for (int i = 0; i < g.templateCount; ++i) {
    if (std::string(g.playerTemplates[i].name) == name) return &g.playerTemplates[i];
  }
  return nullptr;
}

// Sets up a game that has already read the given script. The files are written before the game is
// built, and folder is declared before test so that the game is destroyed first, while its folder
// still exists.
struct PartyFixture {
  explicit PartyFixture(const std::string& players) {
    writeGaugePictures(folder);
    folder.write("scripts/players.bqs", players);
    test = std::make_unique<TestGame>(folder.root());
    test->openScreen();
    // Each message waits for one of these taps, so the clock tells how many were shown.
    test->tapSpaceEvery(10000, 30);
    // Google Test allows one stderr capture at a time; this one ends before the constructor
    // returns, so a test body can start its own.
    testing::internal::CaptureStderr();
    test->game->party.loadPlayers();
    err = testing::internal::GetCapturedStderr();
    // Integer division drops the small remainder: a second message released by the tap at 20000 ms
    // gives 2. This holds only while the reading itself takes less than 10000 ms of game clock.
    messages = static_cast<int>(test->host->gameClockMs() / 10000);
  }
  Game& game() { return *test->game; }
  PartyGlobals& globals() { return test->game->partyGlobals; }

  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
  std::string err;
  int messages = 0;  // shown in the text window while the file was read
};

// Yields three records: Arin, Bel and Cora. It mixes key case, order and line layout on purpose,
// and several tests depend on its exact values.
constexpr char kPlayers[] =
    "!Brightquill\n"
    "# the heroes\n"
    "Player\n"
    "  Name Arin  hp 35  MP 12  Level 3  Class [Lamp Warden]\n"
    "  Experience 0  NextLevel 80  Gfx 2  FaceGfx 0\n"
    "end\n"
    "stray words between records\n"
    "player Name Bel Speed 5 HP 20 end\n"
    "Player Name Old Name Cora Level 300 end\n"
    "END!\n"
    "Player Name Never end\n";

}  // namespace

TEST(PlayersFile, ReadsEveryKeyInAnyCaseAndOrder) {
  PartyFixture f(kPlayers);
  ASSERT_EQ(f.globals().templateCount, 3);
  const PlayerRecord* arin = findTemplate(f.game(), "Arin");
  ASSERT_NE(arin, nullptr);
  EXPECT_EQ(arin->hp, 35);
  // The single HP key sets both the current value and the maximum, and MP works alike.
  EXPECT_EQ(arin->hpMax, 35);
  EXPECT_EQ(arin->mp, 12);
  EXPECT_EQ(arin->mpMax, 12);
  EXPECT_EQ(arin->level, 3);
  EXPECT_STREQ(arin->className, "Lamp Warden");
  EXPECT_EQ(arin->experience, 0);
  EXPECT_EQ(arin->nextLevel, 80);
  EXPECT_EQ(arin->expProgress, 40);  // fixed, not the experience read
  EXPECT_EQ(arin->gfx, 2);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.messages, 2);  // for Bel's unknown key and its value
}

TEST(PlayersFile, UnknownKeyAndItsValueAreSkippedAndTheRecordIsReadOn) {
  PartyFixture f(kPlayers);
  const PlayerRecord* bel = findTemplate(f.game(), "Bel");
  ASSERT_NE(bel, nullptr);
  EXPECT_EQ(bel->hp, 20);
  EXPECT_EQ(bel->expProgress, 0);  // no Experience key
  // "Speed" and then "5", taken as the next key, are each reported once.
  EXPECT_EQ(f.messages, 2);
}

TEST(PlayersFile, NameGivenTwiceKeepsTheLastAndNumbersKeepTheirLowBits) {
  PartyFixture f(kPlayers);
  EXPECT_EQ(findTemplate(f.game(), "Old"), nullptr);
  const PlayerRecord* cora = findTemplate(f.game(), "Cora");
  ASSERT_NE(cora, nullptr);
  // 300 is 256 + 44, so the stored level is 44.
  EXPECT_EQ(cora->level, 300 & 0xFF);
  EXPECT_EQ(findTemplate(f.game(), "Never"), nullptr);  // after END!
}

TEST(PlayersFile, MissingOrCorruptFileGivesNoTemplates) {
  // No file at all, a sound record without the header word, and a header one letter short.
  const char* cases[] = {nullptr, "Player Name Arin end END!", "!Brightquil Player Name A end"};
  for (const char* text : cases) {
    TempGameFolder folder;
    if (text != nullptr) folder.write("scripts/players.bqs", text);
    TestGame test(folder.root());
    test.openScreen();
    test.tapSpaceEvery(10000, 3);
    test.game->party.loadPlayers();
    EXPECT_EQ(test.game->partyGlobals.templateCount, 0) << (text ? text : "no file");
    EXPECT_EQ(test.host->gameClockMs() / 10000, 1) << "one message";
    // Later joins find no template and add empty members.
    test.game->party.addPlayer("Arin");
    EXPECT_EQ(test.game->partyGlobals.partyCount, 1);
    // The count still rises for an unknown name, so the blank slot takes up a place in the party.
    EXPECT_STREQ(test.game->partyGlobals.partyMembers[0].name, "");
  }
}

TEST(PlayersFile, EndOfFileStopsReadingAndKeepsOnlyClosedRecords) {
  struct Case {
    const char* text;
    int templates;
    int messages;
  };
  const Case cases[] = {
      {"!Brightquill Player Name A end Player Name B end", 2, 0},
      {"!Brightquill Player Name A end Player Name B", 1, 0},
      {"!Brightquill Player Name", 0, 0},
      {"!Brightquill Player Name A end Player Name B END!", 1, 1},  // END! is no key
      {"!Brightquill Player Name A Class [] end Player Name B Class \"\" end", 2, 0},
  };
  for (const Case& c : cases) {
    PartyFixture f(c.text);
    EXPECT_EQ(f.globals().templateCount, c.templates) << c.text;
    EXPECT_EQ(f.messages, c.messages) << c.text;
    // Expected even in the rows with 0 messages: this complaint goes to stderr and does not open
    // the text window.
    EXPECT_NE(f.err.find("ends without \"end\" or \"END!\""), std::string::npos) << c.text;
    // The slot just after the last closed record must be blank, so a half-read B leaves nothing
    // behind.
    EXPECT_EQ(f.globals().playerTemplates[c.templates].name[0], '\0') << c.text;
  }
}

TEST(PlayersFile, TwentyFirstRecordIsDroppedAndToldOnce) {
  std::string text = "!Brightquill\n";
  for (int i = 0; i < 23; ++i) text += "Player Name P" + std::to_string(i) + " HP 7 end\n";
  text += "END!\n";
  PartyFixture f(text);
  EXPECT_EQ(f.globals().templateCount, 20);
  EXPECT_NE(findTemplate(f.game(), "P19"), nullptr);
  EXPECT_EQ(findTemplate(f.game(), "P20"), nullptr);
  // Comparing the whole output proves a single line, although P20, P21 and P22 are all dropped.
  EXPECT_EQ(f.err,
            ".\\scripts\\players.bqs: has more than 20 players; only the first 20 are kept\n");
}

TEST(PlayersFile, LongNameIsCutToNineteenAndStillJoinsByItsFullName) {
  PartyFixture f(
      "!Brightquill Player Name AbcdefghijKlmnopqrstUvwxyz "
      "Class 12345678901234567890123 end END!");
  ASSERT_EQ(f.globals().templateCount, 1);
  EXPECT_STREQ(f.globals().playerTemplates[0].name, "AbcdefghijKlmnopqrs");
  EXPECT_STREQ(f.globals().playerTemplates[0].className, "1234567890123456789");
  EXPECT_NE(f.err.find("longer than 19 characters"), std::string::npos);
  // The 26-letter name finds the 19-letter template, so the cut must apply to the lookup too,
  // along with ignoring case.
  f.game().party.addPlayer("abcdefghijklmnopqrstuvwxyz");
  ASSERT_EQ(f.globals().partyCount, 1);
  EXPECT_STREQ(f.globals().partyMembers[0].name, "AbcdefghijKlmnopqrs");
}

TEST(Party, StartsEmptyWithGoldAndTheClockOfItsConstruction) {
  TempGameFolder folder;
  HostOptions options;
  options.gameRoot = folder.root();
  HeadlessHost host(options);
  host.delayMs(1234);
  auto game = std::make_unique<Game>(host);
  EXPECT_EQ(game->partyGlobals.gold, 230);
  EXPECT_EQ(game->partyGlobals.partyCount, 0);
  // The clock reads 1234 ms when the game is built, and the start is kept in units of 10 ms, cut
  // down to 123. The delay must therefore come before the construction.
  EXPECT_EQ(game->partyGlobals.playClockStart, 123);
}

TEST(AddPlayer, JoinsByNameInAnyCaseAndAnUnknownNameAddsAnEmptyMember) {
  PartyFixture f(kPlayers);
  Party& party = f.game().party;
  party.addPlayer("ARIN");
  testing::internal::CaptureStderr();
  party.addPlayer("Nobody");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "AddPlayer: no player Nobody in the players file; an empty member joins the party\n");
  party.addPlayer("arin");
  PartyGlobals& g = f.globals();
  ASSERT_EQ(g.partyCount, 3);
  EXPECT_STREQ(g.partyMembers[0].name, "Arin");
  EXPECT_EQ(g.partyMembers[0].hp, 35);
  EXPECT_STREQ(g.partyMembers[1].name, "");
  EXPECT_EQ(g.partyMembers[1].hpMax, 0);
  EXPECT_EQ(g.partyMembers[1].level, 0);
  EXPECT_STREQ(g.partyMembers[2].name, "Arin");  // the same character twice
}

TEST(AddPlayer, FifthMemberDoesNotJoinAndThePlayerIsToldOnce) {
  ReadingGame reading;
  reading.folder.write("scripts/players.bqs", kPlayers);
  Game& game = *reading.game;
  game.party.loadPlayers();
  reading.host->pages.clear();  // what reading the file said is not this test's
  // The first four names fill the party, the second Cora is refused with a message, and the last
  // Arin is refused silently.
  const char* names[] = {"Arin", "Bel", "Cora", "Bel", "Cora", "Arin"};
  for (const char* name : names) game.party.addPlayer(name);
  EXPECT_EQ(game.partyGlobals.partyCount, 4);
  EXPECT_STREQ(game.partyGlobals.partyMembers[3].name, "Bel");
  // One page, for the first who could not join; the sixth name is not told again.
  const auto shown = reading.host->pages;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown == reading.pagesOf({"The party is full!`Cora cannot join."}));
}

TEST(Gauges, FillWidthFollowsCurrentOverMaximumWithinSixtyPixels) {
  struct Case {
    std::int64_t current, maximum;
    int fill;
  };
  // The expected fill is current * 60 / maximum, held within 0 to 60: 2 of 3 gives 40, and 100 of
  // 50 stops at 60. A zero or negative maximum gives 0 whatever the current value.
  const Case cases[] =
      {
          {35, 35, 60}, {40, 80, 30}, {0, 80, 0},   {0, 0, 0},     {7, 0, 0},
          {1, 3, 20},   {2, 3, 40},   {59, 60, 59}, {100, 50, 60}, {65535, 1, 60},
          {-5, 80, 0},  {5, -10, 0},  {1, 7, 8},  // 8.57 cut toward zero
      };
  for (const Case& c : cases) {
    EXPECT_EQ(gaugeFill(c.current, c.maximum), c.fill) << c.current << "/" << c.maximum;
  }
}

TEST(Gauges, DrawTheFullPictureOverTheEmptyOneAtTheirPlaces) {
  PartyFixture f(kPlayers);
  Game& game = f.game();
  game.party.addPlayer("Arin");
  PlayerRecord& member = f.globals().partyMembers[0];
  member.mp = 9;  // 9/12 gives 45 pixels; a value past its maximum still draws 60
  member.mpMax = 12;
  game.party.drawHpGauge(111, 45, 0);
  game.party.drawMpGauge(111, 57, 0);
  game.party.drawExpGauge(180, 36, 0);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(countInRow(game, 111, 45 + row, 60, kHpFull), 60);
    EXPECT_EQ(countInRow(game, 111, 57 + row, 45, kMpFull), 45);
    // The fill ends at column 111 + 45 = 156, and the remaining 15 columns show the empty picture.
    EXPECT_EQ(countInRow(game, 156, 57 + row, 15, kEmpty), 15);
  }
  EXPECT_EQ(game.pixels.backBuffer[47 * 320 + 111], 0);  // two rows only
  EXPECT_EQ(game.pixels.backBuffer[45 * 320 + 171], 0);  // sixty columns only
  for (int row = 0; row < 8; ++row) {
    // Column 0 stays empty; 30 filled pixels from column 1; the rest empty up to 63.
    EXPECT_EQ(game.pixels.backBuffer[(36 + row) * 320 + 180], kExpEmpty);
    // Arin's expProgress of 40 against nextLevel 80 gives 30 pixels; his experience of 0 would
    // give none. The widths add up to 1 + 30 + 32 = 63.
    EXPECT_EQ(countInRow(game, 181, 36 + row, 30, kExpFull), 30);
    EXPECT_EQ(countInRow(game, 211, 36 + row, 32, kExpEmpty), 32);
  }
  member.hp = 500;  // past hpMax 35
  // The earlier call already drew 60 full pixels here, so without clearing the buffer the next
  // check would pass even if nothing were drawn.
  std::fill_n(game.pixels.backBuffer, 153600, Color16{0});
  game.party.drawHpGauge(111, 45, 0);
  EXPECT_EQ(countInRow(game, 111, 45, 60, kHpFull), 60);
  EXPECT_EQ(game.pixels.backBuffer[45 * 320 + 171], 0);
}

TEST(Faces, EveryPixelIsCopiedAndAFaceOutsideTheTableShowsFaceZero) {
  TempGameFolder folder;
  std::string face = solidRaw(48 * 48, 0, 0, 0);  // black: no transparent colour
  face[0] = static_cast<char>(248);               // top-left pixel red
  folder.write("data/face0.raw", face);
  TestGame test(folder.root());
  Game& game = *test.game;
  game.allocateBuffers();
  game.party.loadFaces();
  // Only face 0 has a picture file; 1 and 255 must fall back to it, which the red corner pixel
  // proves.
  const std::uint8_t faceNumbers[] = {0, 1, 255};
  for (std::uint8_t number : faceNumbers) {
    // A white background sets copied black pixels apart from untouched ones, and refilling it
    // removes the face drawn in the previous pass.
    std::fill_n(game.pixels.backBuffer, 153600, Color16{0xFFFF});
    game.party.drawFace(16, 64, number);
    EXPECT_EQ(game.pixels.backBuffer[64 * 320 + 16], packColor(31, 0, 0)) << int(number);
    EXPECT_EQ(countInRow(game, 17, 64, 47, 0), 47);
    // Row 111 is the last of the 48 rows from 64; the two checks below look one row and one column
    // past the face.
    EXPECT_EQ(countInRow(game, 16, 111, 48, 0), 48);
    EXPECT_EQ(game.pixels.backBuffer[112 * 320 + 16], 0xFFFF);
    EXPECT_EQ(game.pixels.backBuffer[64 * 320 + 64], 0xFFFF);
  }
}
