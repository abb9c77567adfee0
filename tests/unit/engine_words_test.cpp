#include "text/engine_words.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_game.h"

namespace {

// A game whose file names these words, with what its start-up said on standard error.
struct WordsGame {
  explicit WordsGame(const std::string& words, const char* letters = "ASCII") {
    folder.write("scripts/game.bqs",
                 std::string("!Brightquill\nLetters ") + letters + "\nWords\n" + words + "end\n");
    testing::internal::CaptureStderr();
    test = std::make_unique<TestGame>(folder.root());
    err = testing::internal::GetCapturedStderr();
  }
  const EngineWords& words() const { return test->game->words; }

  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
  std::string err;
};

}  // namespace

// The English words are the engine's own: each fits its place uncut and is found by its
// name, so a game without words of its own shows them all as they stand.
TEST(EngineWords, EveryEnglishWordFitsItsPlaceAndIsFoundByItsName) {
  TempGameFolder folder;
  TestGame test(folder.root());
  for (int i = 0; i < kEngineWordCount; ++i) {
    const auto word = static_cast<EngineWord>(i);
    const EngineWordInfo& info = engineWordInfo(word);
    SCOPED_TRACE(info.name);
    const EngineWords::Verdict verdict =
        EngineWords::check(word, info.english, test.game->textPen, false);
    EXPECT_FALSE(verdict.refused) << verdict.why;
    EXPECT_EQ(verdict.why, "");
    EXPECT_EQ(engineWordNamed(info.name), word);
    EXPECT_STREQ(test.game->words.text(word), info.english);
  }
  EXPECT_EQ(engineWordNamed("menuitem"), EngineWord::MenuItem) << "names in any letter case";
  EXPECT_EQ(engineWordNamed("Item"), std::nullopt) << "a word is named, not given by its text";
}

TEST(EngineWords, TheGamesFileGivesItsOwnWords) {
  WordsGame g(
      "MenuItem [Objets]\nSaveOver [Ecraser la sauvegarde %d ?^*Oui^Non]\n"
      "leavethegame [Quitter le jeu ?^*Non^Oui]\n");
  EXPECT_EQ(g.err.find("game.bqs"), std::string::npos) << g.err;
  EXPECT_STREQ(g.words().text(EngineWord::MenuItem), "Objets");
  EXPECT_STREQ(g.words().text(EngineWord::LeaveTheGame), "Quitter le jeu ?^*Non^Oui");
  EXPECT_EQ(g.words().filled(EngineWord::SaveOver, "3"), "Ecraser la sauvegarde 3 ?^*Oui^Non");
  EXPECT_STREQ(g.words().text(EngineWord::MenuSave), "Save") << "the words not named";
  EXPECT_EQ(g.words().filled(EngineWord::KeyTaken, {"Espace", "Valider"}),
            "Espace is already the key`for Valider.")
      << "two names, in order";
}

// What a game's file may not do to a word: each refused on its own line, the English
// kept, the other words still taken.
TEST(EngineWords, AnUnsoundWordIsRefusedAtItsLineAndKeepsItsEnglish) {
  struct Case {
    const char* line;
    EngineWord word;
    const char* says;
  };
  const Case cases[] = {
      {"Nonsense [Mot]", EngineWord::MenuItem, "there is no engine word 'Nonsense'"},
      {"Gold [Or %n:]", EngineWord::Gold, "holds %, which this word has no use for"},
      {"Saved [100% fait]", EngineWord::Saved, "holds %"},
      {"SaveOver [Ecraser ?^*Oui^Non]", EngineWord::SaveOver, "must hold %d once"},
      {"SaveOver [Ecraser %s ?^*Oui^Non]", EngineWord::SaveOver, "must hold %d once"},
      {"LoadOver [Charger %d %d ?^*Oui^Non]", EngineWord::LoadOver, "must hold %d once"},
      {"NewKeyFor [Touche pour %d ?]", EngineWord::NewKeyFor, "must hold %s once"},
      {"KeyTaken [%s est deja prise]", EngineWord::KeyTaken, "must hold %s twice"},
      {"LeaveTheGame [Quitter ?^*Non^Oui^Peut-etre]", EngineWord::LeaveTheGame,
       "has 3 ^ marks where the question has 2"},
      {"ResetAll [Remettre^Oui^Non]", EngineWord::ResetAll, "has 0 * marks"},
      {"ResetAll [Remettre toutes les touches et tous les reglages a ce qu'ils etaient au "
       "tout debut, quand le jeu est arrive, avant que vous ne changiez quoi que ce soit "
       "?^*Oui^Non]",
       EngineWord::ResetAll, "lines; the window's page holds 4"},
      {"MenuExit []", EngineWord::MenuExit, "is empty"},
      {"Quit [Quit\tter]", EngineWord::Quit, "holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WordsGame g(std::string("MenuLoad [Ouvrir]\n") + c.line + "\nMenuSave [Sauv.]\n");
    EXPECT_NE(g.err.find("scripts\\game.bqs:5: Words: "), std::string::npos) << g.err;
    EXPECT_NE(g.err.find(c.says), std::string::npos) << g.err;
    EXPECT_STREQ(g.words().text(c.word), engineWordInfo(c.word).english);
    EXPECT_STREQ(g.words().text(EngineWord::MenuLoad), "Ouvrir");
    EXPECT_STREQ(g.words().text(EngineWord::MenuSave), "Sauv.");
  }
}

// A word too wide for its box is cut to what fits (a hostile or careless file); the
// marker is never cut in two.
TEST(EngineWords, AWordTooWideForItsPlaceIsCutToIt) {
  WordsGame g(
      "MenuStatus [Caracteristiques]\nChangeIt [%s: pour changer la touche, "
      "appuyez ici maintenant sans attendre.]\n");
  EXPECT_NE(g.err.find("scripts\\game.bqs:4: warning: Words: MenuStatus is "), std::string::npos)
      << g.err;
  const std::string status = g.words().text(EngineWord::MenuStatus);
  EXPECT_EQ(std::string("Caracteristiques").rfind(status, 0), 0u) << status;
  EXPECT_GT(status.size(), 3u);
  TextPen& pen = g.test->game->textPen;
  pen.setSpacing(3);
  EXPECT_LE(pen.measure(status.c_str()), engineWordInfo(EngineWord::MenuStatus).room.width);
  pen.setSpacing(2);
  const std::string help = g.words().filled(EngineWord::ChangeIt, "Space");
  EXPECT_EQ(help.rfind("Space: pour changer", 0), 0u) << help;
  EXPECT_LE(pen.measure(help.c_str()), engineWordInfo(EngineWord::ChangeIt).room.width);
}

// A Words list the file does not end is told, and the words read so far are kept.
TEST(EngineWords, AListWithoutItsEndIsTold) {
  TempGameFolder folder;
  folder.write("scripts/game.bqs", "!Brightquill\nWords MenuItem [Objets]\nMenuSave\n");
  testing::internal::CaptureStderr();
  TestGame test(folder.root());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("game.bqs:3: Words: MenuSave needs a text"), std::string::npos) << err;
  EXPECT_STREQ(test.game->words.text(EngineWord::MenuItem), "Objets");
}
