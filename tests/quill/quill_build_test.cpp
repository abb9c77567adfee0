#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "quill_run.h"
#include "source_folder.h"
#include "support/temp_game_folder.h"

namespace fs = std::filesystem;

namespace {

std::string toText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

TEST(QuillBuild, MakesAPlayableGameFolderAndChecksIt) {
  SourceFolder src;
  QuillRun run = src.build();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("0 error(s), 0 warning(s)"), std::string::npos) << run.out;
  EXPECT_EQ(fs::file_size(src.game("maps/town.map")), 3939412u);
  EXPECT_EQ(fs::file_size(src.game("data/hand.raw")), 16u * 16u * 3u);
  EXPECT_TRUE(fs::is_regular_file(src.game("scripts/town/p03.bqs")));
  // The same bytes as the single commands make.
  QuillRun single = runQuill(
      {"map", "build", src.path("maps/town.tmj").string(), "-o", src.path("single.map").string()});
  ASSERT_EQ(single.status, 0);
  EXPECT_EQ(readBytes(src.game("maps/town.map")), readBytes(src.path("single.map")));
}

TEST(QuillBuild, CopiesTheMusicAndSoundsAsTheyAre) {
  SourceFolder src;
  writeText(src.path("music/Theme.ogg"), "not really music");
  writeText(src.path("sound/door.wav"), "nor a sound");
  writeText(src.path("sound/notes.txt"), "left out");
  QuillRun run = src.build();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(toText(readBytes(src.game("music/Theme.ogg"))), "not really music");
  EXPECT_EQ(toText(readBytes(src.game("sound/door.wav"))), "nor a sound");
  EXPECT_FALSE(fs::exists(src.game("sound/notes.txt")));
}

TEST(QuillBuild, MakesAgainOnlyWhatChangedAndRemovesWhatItMadeFromASourceNowGone) {
  SourceFolder src;
  ASSERT_EQ(src.build().status, 0);
  src.settle();
  QuillRun again = src.build();
  EXPECT_NE(again.out.find(": 0 file(s) made"), std::string::npos) << again.out;

  writeText(src.path("scripts/town/p03.bqs"),
            "!Brightquill HeaderList FlagNeeded NONE end\n"
            "FlagNeeded NONE TextWindow [Changed.] end\n");
  src.touch("scripts/town/p03.bqs");
  fs::remove(src.path("scripts/town/012010.bqs"));
  // A file the game maker put into the game folder is theirs, not the build's.
  writeText(src.game("scripts/town/020020.bqs"), "!Brightquill\n");
  QuillRun edited = src.build();
  EXPECT_NE(edited.out.find(": 1 file(s) made"), std::string::npos) << edited.out;
  EXPECT_NE(edited.out.find("1 removed"), std::string::npos) << edited.out;
  EXPECT_NE(toText(readBytes(src.game("scripts/town/p03.bqs"))).find("Changed."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(src.game("scripts/town/012010.bqs")));
  EXPECT_TRUE(fs::exists(src.game("scripts/town/020020.bqs")));
  src.settle();

  // A tileset or template beside the maps counts for every map.
  writeText(src.path("maps/extra.tsj"), "{}");
  src.touch("maps/extra.tsj");
  QuillRun tileset = src.build();
  EXPECT_NE(tileset.out.find(": 1 file(s) made"), std::string::npos) << tileset.out;

  // A quill newer than what it made (the tool updated since) makes everything again.
  const fs::file_time_type tool = fs::last_write_time("/proc/self/exe");
  src.date(tool - std::chrono::hours(2), tool - std::chrono::hours(1));
  QuillRun newer = src.build();
  EXPECT_EQ(newer.out.find(": 0 file(s) made"), std::string::npos) << newer.out;
  EXPECT_EQ(newer.out.find(": 1 file(s) made"), std::string::npos) << newer.out;
}

TEST(QuillBuild, AScriptsProblemNamesTheSourceTheGameMakerEdits) {
  // The game folder's copy is made again from the source: a fix made there is lost.
  SourceFolder src;
  writeText(src.path("scripts/town/p03.bqs"),
            "!Brightquill HeaderList FlagNeeded NONE end\n"
            "FlagNeeded NONE\n  TextWndow [Hi.] end\n");
  QuillRun run = src.build();
  EXPECT_EQ(run.status, 1);
  const std::string source = (src.path("scripts") / "town" / "p03.bqs").lexically_normal().string();
  EXPECT_NE(run.err.find(source + ":3: error: unknown command \"TextWndow\""), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find(src.game("scripts/town/p03.bqs").string()), std::string::npos) << run.err;
}

// What the game folder lacks or holds wrong is told at the source the game maker edits
// (the picture to add, the Tiled map), and the summary counts every error printed, the
// build's own with the check's. `quill check` of the sources says the same.
TEST(QuillBuild, EveryProblemNamesItsSourceAndTheSummaryCountsThemAll) {
  SourceFolder src;
  fs::remove(src.path("images/face0.png"));
  fs::remove(src.path("scripts/town/p03.bqs"));
  writeText(src.path("maps/broken.tmj"), "{ \"width\": 3 ");
  auto errorLines = [](const std::string& err) {
    int lines = 0;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines += line.find(": error: ") != line.npos;
    return lines;
  };
  const std::string images = (src.path("images") / "face0.png").lexically_normal().string();
  const std::string town = (src.path("maps") / "town.tmj").lexically_normal().string();
  struct Run {
    const char* how;
    QuillRun run;
    std::string summary;
  } runs[] = {
      {"build", src.build(), src.game().string() + ": 2 error(s), 2 warning(s)"},
      {"check of the sources", runQuill({"check", src.path("").string()}),
       src.path("").string() + ": 2 error(s), 2 warning(s)"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.how);
    EXPECT_EQ(r.run.status, 1);
    EXPECT_NE(r.run.err.find(images + ": error: the image is missing"), std::string::npos)
        << r.run.err;
    EXPECT_NE(r.run.err.find(town + ": warning: person 3 on cell (20,12) has no talk script"),
              std::string::npos)
        << r.run.err;
    EXPECT_NE(r.run.err.find("broken.tmj"), std::string::npos) << r.run.err;
    EXPECT_EQ(errorLines(r.run.err), 2) << r.run.err;
    EXPECT_NE(r.run.out.find(r.summary), std::string::npos) << r.run.out;
    EXPECT_EQ(r.run.err.find("data/face0.raw"), std::string::npos) << r.run.err;
  }
}

TEST(QuillBuild, AFileThatCannotBeMadeFailsTheBuildAndLeavesNothingStale) {
  SourceFolder src;
  ASSERT_EQ(src.build().status, 0);
  src.settle();
  writeText(src.path("maps/town.tmj"), "{ \"width\": 3 ");
  src.touch("maps/town.tmj");
  QuillRun run = src.build();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("town.tmj"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(src.game("maps/town.map")))
      << "a later build must not take it as up to date";

  EXPECT_EQ(runQuill({"build", src.path("").string(), "-o", src.path("").string()}).status, 1);
  EXPECT_EQ(runQuill({"build", src.path("images").string(), "-o", src.game().string()}).status, 1);
}

TEST(QuillBuild, UtfEightTextsBecomeTheGamesBytesOrAreRefusedWhereTheyStand) {
  const std::string talk = "!Brightquill HeaderList FlagNeeded NONE end\nFlagNeeded NONE\n";
  struct Case {
    const char* what;
    std::string text;     // the talk script's section
    std::string built;    // what the game reads of it, when the build takes it
    const char* refusal;  // else the error, after "p03.bqs:"
  } cases[] = {
      {"Latin-1 letters",
       "  TextWindow [Caf\xC3\xA9 cr\xC3\xA8me, Gr\xC3\xBC\xC3\x9F"
       "e]\nend\n",
       "  TextWindow [Caf\xE9 cr\xE8me, Gr\xFC\xDF"
       "e]\nend\n",
       nullptr},
      {"typing marks drawn by their lookalikes",
       "  TextWindow [\xE2\x80\x9CYes\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s "
       "late\xE2\x80\xA6]\nend\n",
       "  TextWindow [(Yes) - it's late\x85]\nend\n", nullptr},
      {"a byte-order mark", "\xEF\xBB\xBF", "", nullptr},
      {"a character beyond the font", "  TextWindow [Ten \xE2\x82\xAC]\nend\n", "",
       "3:19: error: the character '\xE2\x82\xAC' (U+20AC) has no letter in the game's font"},
      {"a file in another encoding", "  TextWindow [Caf\xE9]\nend\n", "",
       "3:18: error: the byte 0xE9 is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceFolder src;
    const bool bom = c.text.rfind("\xEF\xBB\xBF", 0) == 0;
    writeText(src.path("scripts/town/p03.bqs"), bom ? c.text + talk + "end\n" : talk + c.text);
    QuillRun run = src.build();
    if (c.refusal == nullptr) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(toText(readBytes(src.game("scripts/town/p03.bqs"))),
                bom ? talk + "end\n" : talk + c.built);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    const std::string source =
        (src.path("scripts") / "town" / "p03.bqs").lexically_normal().string();
    EXPECT_NE(run.err.find(source + ":" + c.refusal), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(src.game("scripts/town/p03.bqs")));
  }
}

TEST(QuillBuild, TextsWithLatinOneLettersGetTheirLettersNamedInTheGameFile) {
  SourceFolder src;
  writeText(src.path("scripts/town/p03.bqs"),
            "!Brightquill HeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
            "  TextWindow [\xC3\x80 bient\xC3\xB4t!]\nend\n");
  // Without a game file one is made, so that the game draws the letters; it names the
  // game by its sources' folder, as the game would without the file.
  QuillRun run = src.build();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string name = src.path("").parent_path().filename().string();
  EXPECT_EQ(toText(readBytes(src.game("scripts/game.bqs"))),
            "!Brightquill\nName [" + name + "]\nLetters Latin1\n");
  EXPECT_NE(run.out.find("Letters Latin1"), std::string::npos) << run.out;

  // The game maker's own file gets the entry after its header; one that names its
  // letters is left as it is.
  writeText(src.path("scripts/game.bqs"),
            "# the game\n!Brightquill Name [Gr\xC3\xBC\xC3\x9F"
            "e]\n");
  ASSERT_EQ(src.build().status, 0);
  EXPECT_EQ(toText(readBytes(src.game("scripts/game.bqs"))),
            "# the game\n!Brightquill\nLetters Latin1 Name [Gr\xFC\xDF"
            "e]\n");
  writeText(src.path("scripts/game.bqs"), "!Brightquill\nLetters ASCII\n");
  ASSERT_EQ(src.build().status, 0);
  EXPECT_EQ(toText(readBytes(src.game("scripts/game.bqs"))), "!Brightquill\nLetters ASCII\n");
}

namespace {

// Runs a shell command (gettext's tools); its exit status.
int shell(const std::string& command) { return std::system(command.c_str()); }

bool haveGettext() { return shell("msginit --version >/dev/null 2>&1") == 0; }

// The template quill strings makes, as text.
std::string stringsOf(const SourceFolder& src) {
  QuillRun run =
      runQuill({"strings", src.path("").string(), "-o", src.path("lang/game.pot").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  return toText(readBytes(src.path("lang/game.pot")));
}

}  // namespace

TEST(QuillStrings, ListsEveryTextAPlayerReadsWithItsPlaces) {
  SourceFolder src;
  writeText(src.path("scripts/game.bqs"),
            "!Brightquill\nName [Well Town]\nTitleMessage [Well Town`A game]\n"
            "Farewell [Bye!] end\nItems Key end\n");
  writeText(src.path("scripts/town/p03.bqs"),
            "!Brightquill HeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
            "  ChoiceWindow [Take the key?] Yes [No, thanks] end\n"
            "  $Choice1 AddItem Key TextWindow [Here: the key.] end\nend\n");
  const std::string pot = stringsOf(src);
  // Each text once, with every place it stands; names apart from the same words in a text.
  for (const char* entry : {
           "#: scripts/game.bqs:2\nmsgctxt \"game name\"\nmsgid \"Well Town\"\n",
           "#: scripts/game.bqs:3\nmsgid \"Well Town`A game\"\n",
           "#: scripts/game.bqs:4\nmsgid \"Bye!\"\n",
           "#: scripts/game.bqs:5\n#: scripts/items.bqs:6\n#: scripts/town/012010.bqs:7\n"
           "#: scripts/town/p03.bqs:4\nmsgctxt \"item\"\nmsgid \"Key\"\n",
           "#: scripts/items.bqs:7\nmsgid \"Opens the well's lid.\"\n",
           "#: scripts/players.bqs:3\n#: scripts/start.bqs:6\nmsgctxt \"player\"\nmsgid \"Ayla\"\n",
           "#: scripts/players.bqs:4\nmsgctxt \"class\"\nmsgid \"Ranger\"\n",
           "#: scripts/town/p03.bqs:3\nmsgid \"Take the key?\"\n",
           "#: scripts/town/p03.bqs:3\nmsgid \"No, thanks\"\n",
           "#: scripts/town/p03.bqs:4\nmsgid \"Here: the key.\"\n",
           // The engine's own words, by their places and names.
           "#: engine:MenuSave\nmsgctxt \"engine: main menu\"\nmsgid \"Save\"\n",
           "#: engine:SaveOver\n#, c-format\nmsgctxt \"engine: save and load\"\n"
           "msgid \"Save over slot %d?^*Yes^No\"\n",
       }) {
    EXPECT_NE(pot.find(entry), std::string::npos) << entry << "\nin\n" << pot;
  }
  // Map names, flags and numbers are not texts.
  for (const char* absent : {"town.map", "\"NONE\"", "\"15\""})
    EXPECT_EQ(pot.find(absent), std::string::npos) << absent;
  if (!haveGettext()) GTEST_SKIP() << "gettext's tools are not installed (Debian package gettext)";
  EXPECT_EQ(
      shell("msgfmt --check -o /dev/null " + src.path("lang/game.pot").string() + " 2>/dev/null"),
      0);
}

TEST(QuillStrings, ATranslationMadeWithGettextsToolsBuildsTheGameInItsLanguage) {
  if (!haveGettext()) GTEST_SKIP() << "gettext's tools are not installed (Debian package gettext)";
  SourceFolder src;
  writeText(src.path("scripts/game.bqs"), "!Brightquill\nName [Well Town]\n");
  stringsOf(src);
  // A translator's tools, end to end: a catalogue for French, every text "translated" by
  // one rule (each e made an e with an acute accent), checked as gettext checks it.
  const std::string lang = src.path("lang").string();
  ASSERT_EQ(shell("cd " + lang +
                  " && msginit --no-translator -l fr -i game.pot -o fr0.po >/dev/null 2>&1"
                  " && msgen fr0.po -o fr1.po && LC_ALL=C.utf8 msgfilter --keep-header -i fr1.po"
                  " -o fr.po sed -e 's/e/\xC3\xA9/g' && msgfmt --check -o /dev/null fr.po"
                  " 2>/dev/null && msgmerge -q -o /dev/null fr.po game.pot"),
            0);
  QuillRun run =
      runQuill({"build", src.path("").string(), "-o", src.game().string(), "--lang", "fr"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Counted as quill strings lists them: each text once, however often it stands.
  const std::string pot = toText(readBytes(src.path("lang/game.pot")));
  int texts = -1;  // the header's empty msgid is not a text
  for (std::size_t at = 0; (at = pot.find("\nmsgid ", at)) != std::string::npos; ++at) ++texts;
  EXPECT_NE(run.out.find(std::to_string(texts) + " of " + std::to_string(texts) +
                         " texts translated into 'fr'\n"),
            std::string::npos)
      << run.out;
  auto built = [&](const char* file) { return toText(readBytes(src.game(file))); };
  EXPECT_NE(built("scripts/town/p03.bqs")
                .find("TextWindow [W\xE9lcom\xE9 to town.`Mind th\xE9 w\xE9ll.]"),
            std::string::npos);
  // An item's name is the same wherever it stands, so the scripts still find it.
  EXPECT_NE(built("scripts/items.bqs").find("Item [H\xE9rbal Potion]"), std::string::npos);
  EXPECT_NE(built("scripts/town/p03.bqs").find("AddItem [h\xE9rbal potion]"), std::string::npos);
  // The game's Name carries the language, so its saves are its own; its title bar keeps
  // the name; the Latin-1 letters are named.
  const std::string gameFile = built("scripts/game.bqs");
  EXPECT_NE(gameFile.find("Name [W\xE9ll Town (fr)]"), std::string::npos) << gameFile;
  EXPECT_NE(gameFile.find("WindowTitle [W\xE9ll Town]"), std::string::npos) << gameFile;
  EXPECT_NE(gameFile.find("Letters Latin1"), std::string::npos) << gameFile;
  // The engine's words are translated too, into the game file's Words list.
  EXPECT_NE(gameFile.find("\nWords\n"), std::string::npos) << gameFile;
  EXPECT_NE(gameFile.find("  LeaveTheGame [L\xE9"
                          "av\xE9 th\xE9 gam\xE9?^*No^Y\xE9s]\n"),
            std::string::npos)
      << gameFile;
  EXPECT_NE(gameFile.find("  SaveOver [Sav\xE9 ov\xE9r slot %d?^*Y\xE9s^No]\n"), std::string::npos);
  EXPECT_EQ(runQuill({"check", src.game().string()}).status, 0);
  // Built without a language, the game shows the engine's own words.
  ASSERT_EQ(runQuill({"build", src.path("").string(), "-o", src.game().string()}).status, 0);
  EXPECT_EQ(built("scripts/game.bqs").find("Words"), std::string::npos);
}

TEST(QuillStrings, TranslationsThatWouldNotShowAsTheirTextsAreTold) {
  struct Case {
    const char* what;
    const char* id;
    const char* context;  // msgctxt, or null
    const char* text;
    const char* report;  // after "fr.po:"
  } cases[] = {
      {"the hand's mark dropped", "Go on?*", nullptr, "Continuer ?",
       "error: the translation of \"Go on?*\" (scripts/town/p03.bqs:3) has 0 hand marks (*) where "
       "the text has 1"},
      {"a line break added", "Halt!", nullptr, "Halte`!",
       "warning: the translation of \"Halt!\" (scripts/town/p03.bqs:4) has 1 line break ` where "
       "the text has 0"},
      {"an item's name past its field", "Herbal Potion", "item",
       "Potion d'herbes de la vieille Odette", "has 36 characters; its field holds 29"},
      {"a player's name past its field", "Ayla", "player", "Ayla la Vagabonde du Nord",
       "has 25 characters; its field holds 19"},
      {"a bracket that would end the text", "Halt!", nullptr, "Halte [ici]",
       "holds ] or a double quote"},
      {"a character the font has not", "Halt!", nullptr, "Halte \xE2\x82\xAC",
       "cannot be shown: the character '\xE2\x82\xAC' (U+20AC)"},
      {"a line end, which the game draws as a space", "Halt!", nullptr, "Halte\\nici!",
       "warning: the translation of \"Halt!\" (scripts/town/p03.bqs:4) holds a line end"},
      {"an engine word past its box", "Status", "engine: main menu", "Caract\xC3\xA9ristiques",
       "error: the translation of \"Status\" (engine:MenuStatus) is 127 pixels wide; its place "
       "has 50"},
      {"an engine word with a stray %", "Gold:", "engine: main menu", "Or %n:",
       "error: the translation of \"Gold:\" (engine:Gold) holds %, which this word has no use "
       "for"},
      {"an engine question without its number", "Save over slot %d?^*Yes^No",
       "engine: save and load",
       "\xC3\x89"
       "craser ?^*Oui^Non",
       "(engine:SaveOver) must hold %d once, where the program puts the number"},
      {"a choice past its page", "Yes", nullptr,
       "Oui, bien entendu, avec le plus grand plaisir du monde, mon ami, et tout de suite, "
       "sans attendre une minute de plus",
       "error: the choice at scripts/town/p03.bqs:3 takes 6 lines in translation; its page holds "
       "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SourceFolder src;
    writeText(src.path("scripts/town/p03.bqs"),
              "!Brightquill HeaderList FlagNeeded NONE end\nFlagNeeded NONE\n"
              "  ChoiceWindow [Go on?*] Yes No end\n  TextWindow [Halt!]\nend\n");
    std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    if (c.context) po += std::string("msgctxt \"") + c.context + "\"\n";
    po += std::string("msgid \"") + c.id + "\"\nmsgstr \"" + c.text + "\"\n";
    writeText(src.path("lang/fr.po"), po);
    QuillRun run =
        runQuill({"build", src.path("").string(), "-o", src.game().string(), "--lang", "fr"});
    // Either separator: the system's own (a backslash on Windows) names the file.
    const std::string where = withSlashes(src.path("lang/fr.po").string() + ":");
    EXPECT_NE(withSlashes(run.err).find(where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.report), std::string::npos) << run.err;
    EXPECT_EQ(run.status, std::string(c.report).rfind("warning", 0) == 0 ? 0 : 1) << run.err;
  }
}

TEST(QuillStrings, TextsWithoutATranslationStayAsWrittenAndAreListed) {
  SourceFolder src;
  writeText(src.path("lang/fr.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"Halt!\"\nmsgstr \"Halte !\"\n\n"
            "#, fuzzy\nmsgid \"Welcome to town.`Mind the well.\"\nmsgstr \"Bienvenue.\"\n");
  QuillRun run =
      runQuill({"build", src.path("").string(), "-o", src.game().string(), "--lang", "fr"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("scripts/town/p03.bqs:10: note: not translated (the entry is fuzzy): "
                         "\"Welcome to town.`Mind the well.\""),
            std::string::npos)
      << run.err;
  const std::string p03 = toText(readBytes(src.game("scripts/town/p03.bqs")));
  EXPECT_NE(p03.find("TextWindow [Halte !]"), std::string::npos) << p03;
  EXPECT_NE(p03.find("TextWindow [Welcome to town.`Mind the well.]"), std::string::npos);
  // The language names a file of the sources: nothing that leaves the folder.
  EXPECT_EQ(runQuill({"build", src.path("").string(), "-o", src.game().string(), "--lang", "../x"})
                .status,
            2);
  // A language without its translation is that one error, told once: nothing is built, and
  // the game folder keeps what the last build made.
  QuillRun de =
      runQuill({"build", src.path("").string(), "-o", src.game().string(), "--lang", "de"});
  EXPECT_EQ(de.status, 1);
  EXPECT_EQ(std::count(de.err.begin(), de.err.end(), '\n'), 1) << de.err;
  EXPECT_NE(withSlashes(de.err).find(withSlashes(src.path("lang/de.po").string()) +
                                     ": error: there is no translation into 'de'"),
            std::string::npos)
      << de.err;
  EXPECT_NE(de.out.find(": 1 error(s), 0 warning(s)"), std::string::npos) << de.out;
  EXPECT_EQ(toText(readBytes(src.game("scripts/town/p03.bqs"))), p03);
}

TEST(QuillStrings, TheWebPageOfAGameInALanguageIsBuiltFromItsSources) {
  SourceFolder src;
  writeText(src.path("lang/fr.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"Halt!\"\nmsgstr \"Halte \xC3\xA0 la porte!\"\n");
  TempGameFolder engine, site;
  for (const char* name : {"index.html", "page.js", "brightquill.js", "brightquill.wasm"})
    engine.write(name, name);
  QuillRun run = runQuill({"web", src.path("").string(), "-o", site.root().string(), "--engine",
                           engine.root().string(), "--lang", "fr"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("texts translated into 'fr'"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("quill-fr-"), std::string::npos) << "no word of the build's own folder";
  // The pack is gzipped: unpacked, it holds the translated script.
  const std::vector<std::uint8_t> packed = readBytes(site.root() / "game.pack");
  z_stream stream{};
  ASSERT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  std::string unpacked(64 << 20, '\0');
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(unpacked.data());
  stream.avail_out = static_cast<uInt>(unpacked.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  unpacked.resize(stream.total_out);
  inflateEnd(&stream);
  EXPECT_NE(unpacked.find("TextWindow [Halte \xE0 la porte!]"), std::string::npos);
  EXPECT_FALSE(fs::exists(site.root() / "game")) << "the language's build is not left behind";
  // A built game has no translations to build from: said in one line.
  QuillRun built = runQuill({"web", src.game().string(), "-o", site.root().string(), "--engine",
                             engine.root().string(), "--lang", "fr"});
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("has no lang/ (give the sources, not a built game)"), std::string::npos)
      << built.err;
}
