// The demo game played through from the title to its end, with pictures taken at its main
// moments. Each picture is checked where it means something, and compared whole with the
// screenshots the README shows, so those stay true: after a change that alters what the
// demo shows, look at the new pictures and renew them with
//   BRIGHTQUILL_UPDATE_SCREENSHOTS=1 build/tests/scenario_tests --gtest_filter='Demo*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "demo_support.h"
#include "support/test_game.h"

namespace {

// Chosen by watching the walkthrough: the title, its menu, the elder's first words, Bram's
// choice, Ada behind her counter, and the lantern burning at the end.
const std::vector<DemoMoment> kMoments = {
    {"title", 4000},   {"menu", 7000},     {"elder", 22250},
    {"choice", 48250}, {"counter", 68250}, {"lantern", 134550},
};

}  // namespace

TEST(Demo, TheWalkthroughPlaysTheStoryToItsEnd) {
  auto work = std::filesystem::path(BRIGHTQUILL_WORK) / "demo";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::ofstream(work / "walkthrough.replay") << walkthroughWithCaptures(work, kMoments);
  ProgramRun run =
      runProgram(work, "--headless --max-time 600000 --game " + shellQuote(BRIGHTQUILL_GAME) +
                           " --input walkthrough.replay");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the demo names no missing file and no fault";

  // The title message lies over the title picture: the window's frame at its place, the
  // title picture under the window.
  PngImage title = loadPng(work / "title.png");
  ASSERT_EQ(title.width, 320);
  EXPECT_NE(rgbAt(title, 100, 120), 0u) << "the title picture below the window";
  EXPECT_EQ(rgbAt(title, 100, 200), 0u) << "the lines below the title picture stay black";

  // Bram's question: the hand stands 20 pixels left of the first answer, on the line below
  // the question: (56 - 20, 16 + 15). Every visible pixel of the hand picture is there.
  PngImage hand;
  std::string error;
  ASSERT_TRUE(readPng(BRIGHTQUILL_SOURCE "/content/images/hand.png", hand, error)) << error;
  PngImage choice = loadPng(work / "choice.png");
  int handPixels = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const std::uint8_t* h = &hand.rgba[(y * 16 + x) * 4];
      if (h[3] == 0) continue;
      ASSERT_EQ(rgbAt(choice, 36 + x, 31 + y), shownRgb(h)) << "hand pixel " << x << "," << y;
      ++handPixels;
    }
  }
  EXPECT_GT(handPixels, 20);

  // The lantern in the square burns at the end: its glass at (152, 85) is the palette's
  // cream.
  PngImage lantern = loadPng(work / "lantern.png");
  EXPECT_EQ(rgbAt(lantern, 152, 85), 0xF8F0C8u);

  // Whole pictures against the README's screenshots.
  const bool update = std::getenv("BRIGHTQUILL_UPDATE_SCREENSHOTS") != nullptr;
  for (const DemoMoment& moment : kMoments) {
    auto shot = work / (std::string(moment.name) + ".png");
    auto golden = std::filesystem::path(BRIGHTQUILL_SOURCE) / "docs" / "screenshots" /
                  (std::string(moment.name) + ".png");
    if (update) {
      std::filesystem::create_directories(golden.parent_path());
      std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing";
    EXPECT_EQ(loadPng(shot).rgba, loadPng(golden).rgba)
        << moment.name << ": the demo no longer shows what the README does (see the top of "
        << "this file to renew the screenshots)";
  }
}

// The demo built in French from its translators' file: played through by its own
// walkthrough, its accented letters drawn in the window, the lantern lit at the end.
TEST(Demo, TheFrenchGameIsPlayedThroughWithItsAccents) {
  auto work = std::filesystem::path(BRIGHTQUILL_WORK) / "demo-fr";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  const std::vector<DemoMoment> moments = {
      {"title-fr", 9000}, {"french", 135100}, {"lantern-fr", 158500}};
  std::ofstream(work / "walkthrough.replay")
      << walkthroughWithCaptures(work, moments, "walkthrough-fr.replay");
  ProgramRun run =
      runProgram(work, "--headless --max-time 600000 --game " + shellQuote(BRIGHTQUILL_GAME_FR) +
                           " --input walkthrough.replay");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // "L'Ancienne Maren: Écoute, les portes": the É stands 129 pixels into the first line
  // (x 153, y 16), its acute above the line, in white: "...##" on row 13, ".##.." on 14.
  PngImage french = loadPng(work / "french.png");
  for (auto [x, y] : {std::pair{156, 13}, {157, 13}, {154, 14}, {155, 14}})
    EXPECT_EQ(rgbAt(french, x, y), 0xF8FCF8u) << x << "," << y;
  EXPECT_NE(rgbAt(french, 153, 13), 0xF8FCF8u);
  EXPECT_EQ(rgbAt(french, 153, 16), 0xF8FCF8u) << "the E's own top row";
  EXPECT_EQ(rgbAt(loadPng(work / "lantern-fr.png"), 152, 85), 0xF8F0C8u) << "the lantern burns";

  // The title menu in French: its four rows (no save yet) centred on the widest,
  // "Nouvelle partie" (120 pixels at the menu's spacing), from x 100 and y 157, 15 apart;
  // "Réglages" with its accent. Drawn here with the game's pen to compare.
  PngImage title = loadPng(work / "title-fr.png");
  TempGameFolder folder;
  TestGame reference(folder.root());
  Game& game = *reference.game;
  game.allocateBuffers();
  std::fill_n(game.pixels.backBuffer, 76800, Color16{0});
  TextPen& pen = game.textPen;
  pen.setTarget(game.pixels.backBuffer, 320);
  pen.setLatin1(true);
  pen.setSpacing(3);
  pen.setColor(0xFFFF);
  pen.setPresentEachGlyph(0);
  EXPECT_EQ(pen.measure("Nouvelle partie"), 120);
  const char* rows[] = {"Nouvelle partie", "Charger", "R\xE9glages", "Quitter"};
  for (int row = 0; row < 4; ++row) pen.drawText(100, 157 + 15 * row, rows[row]);
  int ink = 0;
  for (int y = 150; y < 220; ++y) {
    for (int x = 96; x < 230; ++x) {
      const bool drawn = game.pixels.backBuffer[y * 320 + x] == 0xFFFF;
      ink += drawn;
      ASSERT_EQ(rgbAt(title, x, y) == 0xF8FCF8u, drawn) << x << "," << y;
    }
  }
  EXPECT_GT(ink, 200);

  const auto golden =
      std::filesystem::path(BRIGHTQUILL_SOURCE) / "docs" / "screenshots" / "french.png";
  if (std::getenv("BRIGHTQUILL_UPDATE_SCREENSHOTS") != nullptr) {
    std::filesystem::copy_file(work / "french.png", golden,
                               std::filesystem::copy_options::overwrite_existing);
  } else {
    EXPECT_EQ(french.rgba, loadPng(golden).rgba) << "renew the screenshot (top of this file)";
  }
}
