/*
 * Runs small script texts through the game's script interpreter and checks what they leave behind:
 * flags, map cells, persons, message pages and the time that passed. A typical test builds a fresh
 * game, writes a script into its folder, runs it and asks the flag list which SetFlag commands
 * were reached, so flags serve as the trace of the path taken. What the player would see is
 * compared as recorded pages with pages made from the expected texts. The fixtures build on one
 * another: writing and running scripts first, then a town folder with map events, then persons,
 * maps and a frame count. Flags, the chosen label, choice answers and stopped files live in the
 * game and outlast a single script, so their order matters within a test, and cases that must not
 * influence each other get a game each.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "host/game_file.h"
#include "script/event_triggers.h"
#include "script/token_reader.h"
#include "support/reading_host.h"
#include "support/world_fixture.h"

namespace {

using Pages = std::vector<std::vector<std::uint16_t>>;

// Backslashes as the game writes its paths.
std::string gamePath(const std::string& relative) {
  // "scripts/t.bqs" becomes ".\scripts\t.bqs". The error pages quote a script by this form, so the
  // expected texts below spell it out with backslashes.
  std::string path = ".\\";
  for (char c : relative) path += c == '/' ? '\\' : c;
  return path;
}

// A game whose scripts are given as text. Runs on one instance share its flags, entry label,
// choice answers and stopped files, so a second run sees what the first one left.
struct ScriptGame : ReadingGame {
  void write(const std::string& relative, std::string_view text) { folder.write(relative, text); }
  // Takes a path with forward slashes and no leading dot. Tests that need a path in an unusual
  // form, such as one in another case or one that climbs out of the folder, call the script runner
  // directly.
  ScriptStatus run(const std::string& relative) {
    return game->scriptRunner.runScript(gamePath(relative));
  }
  // Writes scripts/t.bqs and runs it.
  ScriptStatus runText(std::string_view text) {
    // Replaces the text of the previous call, since the name is fixed. A test that needs two
    // scripts side by side writes the other one under its own name and starts it with run.
    write("scripts/t.bqs", text);
    return run("scripts/t.bqs");
  }
  bool flag(std::string_view name) const { return game->flagList.testFlag(name); }
  // Hands out the list that the scripts themselves use, so a test can prepare a flag before a run,
  // remove one between two runs, or look at the raw slots.
  FlagList& flags() { return game->flagList; }
};

// The tokens of a file, up to and including the first empty one.
std::vector<std::string> tokensOf(std::string_view bytes) {
  // The bytes go through a real file in the game's folder and are read back by the token reader,
  // so the way the file is opened in text mode is part of what the expected tokens describe.
  ScriptGame g;
  g.write("scripts/t.bqs", bytes);
  GameFile file;
  EXPECT_TRUE(file.open(*g.host, ".\\scripts\\t.bqs", GameFile::Mode::Text));
  // Up to the end of the file: an empty token that a second one follows.
  std::vector<std::string> tokens;
  // An empty token alone does not prove the end, because [] yields one too. For "[] after" the
  // list grows to "", "after", "" and the next empty token stops the loop, leaving three entries.
  // Two empty quoted tokens in a row would be taken for the end, so no case may contain them. The
  // bound of 50 ends the loop if the reader keeps returning text.
  for (int i = 0; i < 50; ++i) {
    Token token = readToken(file);
    if (token.empty() && !tokens.empty() && tokens.back().empty()) break;
    tokens.emplace_back(token.view());
  }
  return tokens;
}

using Tokens = std::vector<std::string>;

}  // namespace

// The tests below compare the pages the text window showed with the pages of the texts
// they expect; that only means something when different texts give different pictures.
TEST(ScriptTestSupport, PagesTellTextsApart) {
  // The two texts differ in a single letter of the file name, which is the kind of difference the
  // later page comparisons must notice. The last check makes the first text a second time, to show
  // that equal texts give equal pages and a mismatch elsewhere really means another text.
  ScriptGame g;
  Pages a = g.pagesOf({"Unable to execute: a.bqs`Error in script file."});
  Pages b = g.pagesOf({"Unable to execute: b.bqs`Error in script file."});
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, g.pagesOf({"Unable to execute: a.bqs`Error in script file."}));
}

// ---------------------------------------------------------------------------------------
// The token reader

TEST(TokenReader, SplitsQuotesAndComments) {
  struct Case {
    // A std::string can carry a zero byte; the case that has one passes its length of 8, as the
    // literal would otherwise end after "ab". The \x1A literal is written in two pieces because
    // the following c is a hex digit and would be drawn into the escape.
    std::string bytes;
    Tokens tokens;
  };
  // Longer than the 255 characters a token keeps. The cases that use it expect the remaining 45
  // characters to be read past, so that the following token is "next" and not the tail of the long
  // word.
  const std::string longWord(300, 'w');
  // A # starts a remark only where a token could start, so abc#def stays one word. Either of ] and
  // " closes a quoted token, whichever opened it: [say "hi" now] gives "say " up to the first
  // quote mark, and then hi" and now] as plain words, since their marks stand at the end of a
  // word. A zero byte cuts the token short, but the rest of that word is still consumed: "ab",
  // zero, "cd ef" gives "ab" and "ef".
  const Case cases[] = {
      {"SetFlag HasKey # the key from the well\nNext", {"SetFlag", "HasKey", "Next", ""}},
      {"abc#def ghi", {"abc#def", "ghi", ""}},
      {"# only a remark\n\t  # and another", {""}},
      {"[two\nlines] after", {"two\nlines", "after", ""}},
      {"[say \"hi\" now]", {"say ", "hi\"", "now]", ""}},
      {"\"either closes]either", {"either closes", "either", ""}},
      {"[two words]next", {"two words", "next", ""}},
      {"last", {"last", ""}},
      {"a\r\nb\r\n[c\r\nd]\r\n", {"a", "b", "c\nd", ""}},
      {"a\tb\n\n  c", {"a", "b", "c", ""}},
      {"a b\x1A"
       "c d",
       {"a", "b", ""}},
      {"[unclosed text\nto the end", {"unclosed text\nto the end", ""}},
      {"[] after", {"", "after", ""}},
      {std::string("ab\0cd ef", 8), {"ab", "ef", ""}},
      {longWord + " next", {std::string(255, 'w'), "next", ""}},
      {"[" + longWord + "]next", {std::string(255, 'w'), "next", ""}},
  };
  for (const Case& c : cases) {
    // The label is cut to 40 characters so that a failure in a case with the 300-letter word stays
    // readable.
    EXPECT_EQ(tokensOf(c.bytes), c.tokens) << c.bytes.substr(0, 40);
  }
}

TEST(TokenReader, CrLfFileGivesTheSameTokensAsLf) {
  std::string lf = "!Brightquill\nHeaderList FlagNeeded NONE end\n[a\nb] # x\nend\n";
  std::string crlf;
  // Each line feed gets a carriage return in front, including the one inside the quoted [a b]
  // pair. That one checks that the carriage return disappears from the text of a token as well as
  // between tokens.
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(tokensOf(crlf), tokensOf(lf));
}

TEST(TokenReader, EqualsNoCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // The pair "A[" and "a{" guards the folding rule: [ and { differ by the same bit as an upper and
  // a lower case letter, so a comparison that ignores that bit for every character would call them
  // equal. The pairs that are one letter shorter or longer check that the length counts too.
  const Case cases[] = {
      {"FlagNeeded", "FLAGNEEDED", true},
      {"FlagNeeded", "flagneeded", true},
      {"FlagNeeded", "FlagNeede", false},
      {"FlagNeeded", "FlagNeededs", false},
      {"", "", true},
      {"a", "", false},
      {"A[", "a{", false},
      {"$choice1", "$CHOICE1", true},
      {"end", "END", true},
      {"en d", "end", false},
  };
  for (const Case& c : cases) EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(TokenReader, NumberConversion) {
  struct Case {
    const char* token;
    std::int64_t value;
  };
  // The number is what stands at the front of the token: "12abc" gives 12 and "3-4" gives 3. A
  // token without a leading number gives 0 instead of an error, as do the empty token and "- 3",
  // where the blank parts the sign from its digit. Leading zeros do not switch to octal, so "0012"
  // is 12 and not 10.
  const Case cases[] = {{"12abc", 12}, {"abc", 0}, {"-7", -7},   {"+5", 5}, {" 42", 42},
                        {"", 0},       {"- 3", 0}, {"0012", 12}, {"3-4", 3}};
  for (const Case& c : cases) EXPECT_EQ(tokenNumber(c.token), c.value) << c.token;
}

// ---------------------------------------------------------------------------------------
// The flag list

TEST(FlagList, FreshListHoldsOnlyNone) {
  // NONE is set from the start, in slot 0. That is why a script can list it as the default section
  // and find it set although nothing in the game has set it.
  ScriptGame g;
  EXPECT_TRUE(g.flag("NONE"));
  EXPECT_TRUE(g.flag("none"));
  EXPECT_FALSE(g.flag("HasKey"));
  // Counts slots from the front, NONE's included. It is not the number of flags that are set, as
  // the tests with emptied slots show.
  EXPECT_EQ(g.flags().used, 1);
  EXPECT_STREQ(g.flags().names[0], "NONE");
}

TEST(FlagList, NamesKeepTheirFirstSpelling) {
  ScriptGame g;
  g.flags().setFlag("HasKey");
  // Found under the other spelling, so no second slot is taken and the stored name stays as it was
  // written first.
  g.flags().setFlag("hasKey");
  EXPECT_EQ(g.flags().used, 2);
  EXPECT_STREQ(g.flags().names[1], "HasKey");
  EXPECT_TRUE(g.flag("HASKEY"));
  EXPECT_TRUE(g.flag("hasKey"));
}

TEST(FlagList, EmptiedSlotsAreReused) {
  ScriptGame g;
  FlagList& f = g.flags();
  // The slots are now NONE, One, Two. Removing One empties slot 1 without moving Two down, so the
  // list has a gap and its count stays 3 until the end of the test.
  f.setFlag("One");
  f.setFlag("Two");
  f.removeFlag("one");
  EXPECT_FALSE(g.flag("One"));
  EXPECT_STREQ(f.names[1], "");
  f.setFlag("Two");  // already set: the empty slot stays empty
  EXPECT_STREQ(f.names[1], "");
  EXPECT_EQ(f.used, 3);
  // A name that is not in the list yet goes into the gap at slot 1 before the list grows, which
  // leaves the count at 3.
  f.setFlag("Three");
  EXPECT_STREQ(f.names[1], "Three");
  EXPECT_EQ(f.used, 3);
  f.removeFlag("Two");
  EXPECT_FALSE(g.flag("Two"));
  // NONE has no special protection: once removed it tests as unset like another flag, and scripts
  // that rely on it as their default would no longer find it set.
  f.removeFlag("NONE");
  EXPECT_FALSE(g.flag("NONE"));
  // Removing a name that is not there changes nothing, the count included.
  f.removeFlag("NeverSet");
  EXPECT_EQ(f.used, 3);
}

TEST(FlagList, EmptyNameIsNeverAFlag) {
  ScriptGame g;
  g.flags().setFlag("One");
  // The emptied slot holds an empty string, so a plain comparison of names would find "" there and
  // report a flag that nobody set.
  g.flags().removeFlag("One");  // leaves an empty slot
  EXPECT_FALSE(g.flag(""));
  // Ignored: the gap at slot 1 is not filled, and the count stays at 2.
  g.flags().setFlag("");
  EXPECT_EQ(g.flags().used, 2);
  EXPECT_STREQ(g.flags().names[1], "");
}

TEST(FlagList, LongNamesAreKnownByTheirFirst29Characters) {
  ScriptGame g;
  const std::string name40 = "TheDragonOfTheNorthernMountainsIsSlain!";  // 39 characters
  // The part that counts, "TheDragonOfTheNorthernMountai". Names are cut to this length when they
  // are set, tested and removed, so two long names with the same beginning are one flag.
  const std::string first29 = name40.substr(0, 29);
  g.flags().setFlag(name40);
  EXPECT_EQ(std::string(g.flags().names[1]), first29);
  // The zero byte sits directly after the 29 characters, and the next slot must still be empty,
  // which shows that the longer name did not run over into it.
  EXPECT_EQ(g.flags().names[1][29], '\0');
  EXPECT_EQ(g.flags().names[2][0], '\0');
  EXPECT_TRUE(g.flag(name40));
  EXPECT_TRUE(g.flag(first29));
  EXPECT_TRUE(g.flag(first29 + "something else"));
  // A name of 28 characters is another flag: after the cut the names must be equal, a common
  // beginning is not enough.
  EXPECT_FALSE(g.flag(first29.substr(0, 28)));
  // Cut to the same 29 characters, this is the flag already in slot 1, so the count stays 2. The
  // removal two lines on finds the flag in the same way, through yet another ending.
  g.flags().setFlag(first29 + "XYZ");
  EXPECT_EQ(g.flags().used, 2);
  g.flags().removeFlag(first29 + "ABCDEFG");
  EXPECT_FALSE(g.flag(name40));
}

TEST(FlagList, FullListRefusesANewFlagAndSaysSo) {
  ScriptGame g;
  FlagList& f = g.flags();
  // Starts at 1 because NONE already holds slot 0; the loop therefore sets one name fewer than
  // there are slots and leaves the list exactly full, with no message so far.
  for (int i = 1; i < FlagList::kSlots; ++i) f.setFlag("F" + std::to_string(i));
  ASSERT_EQ(f.used, FlagList::kSlots);
  EXPECT_TRUE(g.host->pages.empty());
  // No slot is empty and there is no room to grow, so the name is dropped and the player gets a
  // page that quotes it. The names already in the list are not disturbed.
  f.setFlag("OneTooMany");
  EXPECT_FALSE(g.flag("OneTooMany"));
  EXPECT_EQ(f.used, FlagList::kSlots);
  EXPECT_TRUE(g.flag("F1999"));
  EXPECT_EQ(g.host->pages, g.pagesOf({"Too many story flags!`OneTooMany was not set."}));
  // Setting one that is already there is still quiet; a removal makes room again.
  f.setFlag("F5");
  // Frees one slot in the middle of the full list. The name refused before now fits there, and the
  // page count of 1 shows that neither the repeated set of F5 nor this one caused another message.
  f.removeFlag("F5");
  f.setFlag("OneTooMany");
  EXPECT_TRUE(g.flag("OneTooMany"));
  EXPECT_EQ(g.host->pages.size(), 1u);
}

// The list against the rules written out as plainly as they read: the first empty slot
// is reused, a name found anywhere is not set again; over many random operations on
// names of mixed case the slots stay the same, also after removals in the middle.
TEST(FlagList, AgreesWithTheSlotRulesOverRandomSetsAndRemovals) {
  ScriptGame g;
  FlagList& f = g.flags();
  // The model of the list: position by position what the names array should hold, with an empty
  // string for a gap. It is searched slot by slot, so it depends on nothing the real list may use
  // to find names faster.
  std::vector<std::string> slots{"NONE"};
  auto same = [](const std::string& a, const std::string& b) { return equalsNoCase(a, b); };
  auto findIn = [&](const std::string& name) {
    // Gaps are passed over explicitly, in keeping with the rule that an empty name is not a flag.
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (!slots[i].empty() && same(slots[i], name)) return static_cast<int>(i);
    return -1;
  };
  // A fixed seed gives the same sequence on each run, so a reported step number can be reached
  // again.
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    // 20000 steps over 2600 names bring each name back between seven and eight times on average,
    // so sets of names already present and removals of names really present both occur often.
    std::string name = "Flag" + std::to_string(random() % 2600);
    // The same flag turns up as Flag12, flag12 or FLAG12. The slots are later compared exactly, so
    // this also checks that the first spelling is the one that stays.
    if (random() % 2) name[0] = 'f';
    if (random() % 3 == 0) name = upperCopy(name);
    // Of the ten values, 0 to 5 set the name, 6 to 8 remove it, and 9 does neither, so that step
    // only looks the name up.
    const int op = static_cast<int>(random() % 10);
    if (op < 6) {
      f.setFlag(name);
      // The search covers the whole model before a gap is considered. Otherwise a name stored
      // behind a gap would be written a second time into the gap.
      if (findIn(name) < 0) {
        // A gap is used before the model grows. With no gap and no room left the name is dropped,
        // which is the refusal of the full list.
        auto empty = std::find(slots.begin(), slots.end(), std::string());
        if (empty != slots.end())
          *empty = name;
        else if (slots.size() < FlagList::kSlots)
          slots.push_back(name);
      }
    } else if (op < 9) {
      f.removeFlag(name);
      // Cleared, not erased: the slots behind it must keep their positions, as they do in the
      // list.
      if (int at = findIn(name); at >= 0) slots[static_cast<std::size_t>(at)].clear();
    }
    ASSERT_EQ(f.testFlag(name), findIn(name) >= 0) << "step " << step << " " << name;
    // Comparing each slot after each step would be slow, so the whole list is checked every 500
    // steps and after each of the last 499. The lookup above runs on every step and catches a
    // wrong answer at once.
    if (step % 500 == 0 || step > 19500) {
      ASSERT_EQ(f.used, static_cast<int>(slots.size())) << "step " << step;
      for (std::size_t i = 0; i < slots.size(); ++i) ASSERT_EQ(f.names[i], slots[i]) << i;
    }
  }
}

// A saved game writes the slots back as a whole; the list then answers from them, and a
// name that a damaged save holds twice keeps its first slot only.
TEST(FlagList, SlotsWrittenAsAWholeAreFoundOnceTheIndexIsRebuilt) {
  ScriptGame g;
  FlagList& f = g.flags();
  f.setFlag("Old");
  // Writes past setFlag and removeFlag, so whatever the list keeps for finding names still
  // describes the old slots. Nothing may be looked up until rebuildIndex has run.
  std::memset(f.names, 0, sizeof f.names);
  // The slots become NONE, a gap, Bridge, BRIDGE. Slot 1 is left empty on purpose, and slot 3
  // repeats slot 2 in another case.
  std::strcpy(f.names[0], "NONE");
  std::strcpy(f.names[2], "Bridge");
  std::strcpy(f.names[3], "BRIDGE");
  // The count has to be written along with the names. It covers the gap too: the last name is in
  // slot 3, so it is 4.
  f.used = 4;
  // Besides finding the names again, this empties slot 3, the later of the two equal names. Slots
  // 1 and 3 are then both free, and the two flags set below fill them in that order without
  // raising the count.
  f.rebuildIndex();
  EXPECT_FALSE(f.testFlag("Old"));
  EXPECT_TRUE(f.testFlag("bridge"));
  EXPECT_STREQ(f.names[3], "");
  f.setFlag("Gate");  // the first empty slot
  EXPECT_STREQ(f.names[1], "Gate");
  f.setFlag("Tower");
  EXPECT_STREQ(f.names[3], "Tower");
  EXPECT_EQ(f.used, 4);
}

// A game that sets a flag for every thing seen must not slow down as the list fills: a
// new name costs about the same with two thousand flags set as with ten.
TEST(FlagList, EachOperationCostsTheSameHoweverFullTheListIs) {
  ScriptGame g;
  FlagList& f = g.flags();
  // Ten flags set, then each new one removed again, so the list stays nearly empty.
  for (int i = 0; i < 9; ++i) f.setFlag("Few" + std::to_string(i));
  const auto startFew = std::chrono::steady_clock::now();
  for (int i = 0; i < 20000; ++i) {
    // A new name in each round, so setFlag has to find out that it is absent before it stores it.
    // That is the case where a search through the slots could not stop early.
    const std::string name = "Now" + std::to_string(i);
    f.setFlag(name);
    // The longer name was not set, so this times a failing lookup as well; finding it would mean a
    // wrong answer and ends the program.
    if (f.testFlag(name + "x")) std::abort();
    f.removeFlag(name);
  }
  const double few =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startFew).count();
  // Fills whatever is still free. These names have not been used before, so each call takes one
  // more slot and the loop ends when the count reaches the limit.
  for (int i = 0; f.used < FlagList::kSlots; ++i) f.setFlag("Fill" + std::to_string(i));
  // Now each new name is looked for and refused (told once).
  const auto startFull = std::chrono::steady_clock::now();
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "Late" + std::to_string(i);
    f.setFlag(name);
    if (f.testFlag(name + "x")) std::abort();
  }
  const double full =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startFull).count();
  // A search of every slot makes the full list hundreds of times slower.
  EXPECT_LT(full, few * 10 + 0.05) << "few " << few << " s, full " << full << " s";
}

// ---------------------------------------------------------------------------------------
// The script runner

namespace {

// The header list picks a label, the last listed flag that is set, and the section opened by
// FlagNeeded with that label is the one that runs. Without MetKing the label is NONE and
// SawStranger gets set. With MetKing, listed after NONE, the label is MetKing and SawFriend gets
// set.
const char kKingScript[] =
    "!Brightquill\n"
    "A preamble the runner passes over\n"
    "HeaderList\n"
    "  FlagNeeded NONE\n"
    "  FlagNeeded MetKing\n"
    "end\n"
    "FlagNeeded NONE\n"
    "  SetFlag SawStranger\n"
    "end\n"
    "FlagNeeded MetKing\n"
    "  SetFlag SawFriend\n"
    "end\n";

// The same two sections with the header list turned round. NONE is set in a fresh game and now
// stands last, so it is chosen even when MetKing is set as well.
const char kKingScriptReversed[] =
    "!Brightquill\n"
    "HeaderList FlagNeeded MetKing FlagNeeded NONE end\n"
    "FlagNeeded NONE SetFlag SawStranger end\n"
    "FlagNeeded MetKing SetFlag SawFriend end\n";

}  // namespace

TEST(ScriptRunner, LastSetFlagOfTheHeaderListChoosesTheSection) {
  ScriptGame g;
  EXPECT_EQ(g.runText(kKingScript), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("SawStranger"));
  EXPECT_FALSE(g.flag("SawFriend"));
  // Clears the trace of the first run, so that the check after the second run can tell that the
  // other section did not run again. The flag is then set in lower case, to show that the header
  // list finds it without regard to case.
  g.flags().removeFlag("SawStranger");
  g.flags().setFlag("metking");
  EXPECT_EQ(g.runText(kKingScript), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("SawFriend"));
  EXPECT_FALSE(g.flag("SawStranger"));
  EXPECT_TRUE(g.host->pages.empty());
}

TEST(ScriptRunner, DefaultListedLastAlwaysWins) {
  for (bool metKing : {false, true}) {
    ScriptGame g;
    if (metKing) g.flags().setFlag("MetKing");
    EXPECT_EQ(g.runText(kKingScriptReversed), ScriptStatus::Done);
    EXPECT_TRUE(g.flag("SawStranger")) << metKing;
    EXPECT_FALSE(g.flag("SawFriend")) << metKing;
  }
}

TEST(ScriptRunner, NoListedFlagSetKeepsThePreviousLabel) {
  ScriptGame g;
  g.flags().setFlag("MetKing");
  ASSERT_EQ(g.runText(kKingScript), ScriptStatus::Done);
  // The label belongs to the runner, not to the file, and is still there when the next script
  // starts.
  ASSERT_STREQ(g.game->scriptRunner.entryLabel, "MetKing");
  // Absent is not set, so this header list chooses nothing and the label from the king script
  // stays. The search then passes the NONE section and runs the one labelled MetKing.
  g.write("scripts/other.bqs",
          "!Brightquill HeaderList FlagNeeded Absent end\n"
          "FlagNeeded NONE SetFlag OtherNone end\n"
          "FlagNeeded MetKing SetFlag OtherKing end\n");
  EXPECT_EQ(g.run("scripts/other.bqs"), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("OtherKing"));
  EXPECT_FALSE(g.flag("OtherNone"));
  // A file without a section of that label fails, and shows nothing.
  g.write("scripts/lost.bqs",
          "!Brightquill HeaderList FlagNeeded Absent end\nFlagNeeded Absent SetFlag Lost end\n");
  EXPECT_EQ(g.run("scripts/lost.bqs"), ScriptStatus::Failed);
  EXPECT_FALSE(g.flag("Lost"));
  EXPECT_TRUE(g.host->pages.empty());
}

TEST(ScriptRunner, LongLabelsAreKnownByTheirFirst29Characters) {
  ScriptGame g;
  // Longer than the 29 characters that flag names and labels keep. NONE is listed first, so if the
  // long name were not recognised in the header list, the Plain section would run instead and the
  // checks would show it.
  const std::string label = "TheDragonOfTheNorthernMountainsIsSlain";
  g.flags().setFlag(label);
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE FlagNeeded " + label +
                      " end\n"
                      "FlagNeeded NONE SetFlag Plain end\n"
                      "FlagNeeded " +
                      label + " SetFlag Heroic end\n"),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Heroic"));
  EXPECT_FALSE(g.flag("Plain"));
}

TEST(ScriptRunner, SectionSearchStopsAtANestedFlagNeeded) {
  ScriptGame g;
  g.flags().setFlag("MetKing");
  // The search goes through the tokens for FlagNeeded followed by the label and takes no account
  // of nesting. The first match lies inside the NONE section: SetFlag NestedRan runs from there,
  // and the inner end closes the run. WrongSection stands before the match and is passed over, and
  // RealSection is not reached.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded MetKing end\n"
                      "FlagNeeded NONE\n"
                      "  SetFlag WrongSection\n"
                      "  FlagNeeded MetKing SetFlag NestedRan end\n"
                      "end\n"
                      "FlagNeeded MetKing SetFlag RealSection end\n"),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("NestedRan"));
  EXPECT_FALSE(g.flag("WrongSection"));
  EXPECT_FALSE(g.flag("RealSection"));
}

TEST(ScriptRunner, MalformedFilesFailQuietly) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Each text breaks a different stage: the header word, the search for the header list, the list
  // itself, or the search for the section. The caller gets Failed and the player sees no page,
  // unlike a failure in the middle of a section at an unknown command.
  const Case cases[] = {
      {"wrong header", "Brightquill HeaderList FlagNeeded NONE end FlagNeeded NONE SetFlag X end"},
      {"empty file", ""},
      {"no header list", "!Brightquill FlagNeeded NONE SetFlag X end"},
      {"header list without end", "!Brightquill HeaderList FlagNeeded NONE"},
      {"no section", "!Brightquill HeaderList FlagNeeded NONE end FlagNeeded Other SetFlag X end"},
      {"label at the end", "!Brightquill HeaderList FlagNeeded NONE end FlagNeeded"},
  };
  for (const Case& c : cases) {
    // A game for each case, because a label chosen by one file would carry over to the next.
    ScriptGame g;
    EXPECT_EQ(g.runText(c.text), ScriptStatus::Failed) << c.name;
    EXPECT_FALSE(g.flag("X")) << c.name;
    EXPECT_TRUE(g.host->pages.empty()) << c.name;
  }
  ScriptGame g;
  EXPECT_EQ(g.run("scripts/missing.bqs"), ScriptStatus::Failed);
  // A path that climbs out of the game's folder fails just as the missing file does.
  EXPECT_EQ(g.game->scriptRunner.runScript(".\\..\\outside.bqs"), ScriptStatus::Failed);
}

TEST(ScriptRunner, HeaderAndKeywordsInAnyCaseAndPathsWithoutRegardToCase) {
  ScriptGame g;
  // The file is stored with capitals and asked for in lower case, so the lookup itself must ignore
  // case, also on systems whose file names distinguish it.
  g.write("scripts/Town/P07.BQS",
          "!BRIGHTQUILL headerlist flagneeded none END flagneeded NONE setflag Ran End");
  EXPECT_EQ(g.game->scriptRunner.runScript(".\\scripts\\town\\p07.bqs"), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Ran"));
}

TEST(ScriptRunner, SectionWithoutEndRunsItsCommandsThenFails) {
  ScriptGame g;
  // Commands are carried out as they are read, not gathered first. By the time the end of the file
  // turns up A and B are set, and the failure does not take them back.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE end\n"
                      "FlagNeeded NONE SetFlag A SetFlag B"),
            ScriptStatus::Failed);
  EXPECT_TRUE(g.flag("A"));
  EXPECT_TRUE(g.flag("B"));
  EXPECT_TRUE(g.host->pages.empty());
}

// An empty quoted token reads as the end of the file where the reader looks for the end
// (a command, a header list, a section, a block, a skip, an answer list) and as an empty
// value where a command reads its argument.
TEST(ScriptRunner, AnEmptyQuotedTokenInEachPlaceATokenStands) {
  struct Case {
    const char* place;
    std::string text;
    ScriptStatus status;
    std::vector<std::string> set;
    std::vector<std::string> unset;
    // The default lets cases that show nothing leave this out.
    std::vector<std::string> pages = {};
  };
  const std::string head = "!Brightquill HeaderList FlagNeeded NONE end\n";
  // What matters is who reads the empty token. As an argument it is a plain empty value: SetFlag
  // [] sets nothing, and FlagNeeded [] tests a name that is not a flag, so its block is skipped
  // and B is set. Where a command or an end is expected, it reads as the end of the file. In the
  // skipped block this stops the skip early: SetFlag B then runs as a command of the section, the
  // next end closes the section, and C is not reached.
  const Case cases[] = {
      {"a section's command",
       head + "FlagNeeded NONE SetFlag A [] SetFlag B end",
       ScriptStatus::Failed,
       {"A"},
       {"B"}},
      {"a text",
       head + "FlagNeeded NONE TextWindow [before] TextWindow [] TextWindow [after] end",
       ScriptStatus::Done,
       {},
       {},
       {"before", "", "after"}},
      {"a flag to set, and one to test",
       head + "FlagNeeded NONE SetFlag [] FlagNeeded [] SetFlag A end SetFlag B end",
       ScriptStatus::Done,
       {"B"},
       {"A", ""}},
      // The block ends quietly there; the section reads on after it, and the block's own
      // end ends the section.
      {"a block's command",
       head + "FlagNeeded NONE FlagNeeded NONE SetFlag A [] SetFlag B end SetFlag C end",
       ScriptStatus::Done,
       {"A", "B"},
       {"C"}},
      {"a skipped block",
       head + "FlagNeeded NONE FlagNeeded Absent SetFlag A [] SetFlag B end SetFlag C end",
       ScriptStatus::Done,
       {"B"},
       {"A", "C"}},
      {"the header list",
       "!Brightquill HeaderList FlagNeeded NONE [] end FlagNeeded NONE "
       "SetFlag A end",
       ScriptStatus::Failed,
       {},
       {"A"}},
      {"a flag in the header list",
       "!Brightquill HeaderList FlagNeeded NONE FlagNeeded [] end FlagNeeded NONE SetFlag A end",
       ScriptStatus::Done,
       {"A"},
       {}},
      {"between sections",
       head + "[] FlagNeeded NONE SetFlag A end",
       ScriptStatus::Failed,
       {},
       {"A"}},
  };
  for (const Case& c : cases) {
    ScriptGame g;
    EXPECT_EQ(g.runText(c.text), c.status) << c.place;
    for (const std::string& flag : c.set) EXPECT_TRUE(g.flag(flag)) << c.place << ": " << flag;
    for (const std::string& flag : c.unset) EXPECT_FALSE(g.flag(flag)) << c.place << ": " << flag;
    // Each text here fits on one page, so the number of texts is also the number of pages. An
    // empty text still makes a page.
    EXPECT_EQ(g.host->pages.size(), c.pages.size()) << c.place;
    EXPECT_EQ(g.host->pages, g.pagesOf(c.pages)) << c.place;
  }
}

// A header list that chooses nothing leaves the label empty in a game where none was
// chosen yet; the section labelled with an empty token is then the one that runs.
TEST(ScriptRunner, AnEmptyLabelIsFoundWhileNoLabelWasChosen) {
  ScriptGame g;
  // Absent is not set, so the label stays as it is in a new game, empty. The section labelled
  // Other is passed over, and FlagNeeded [] matches because its label is empty too.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded Absent end\n"
                      "FlagNeeded Other SetFlag B end FlagNeeded [] SetFlag A end"),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("A"));
  EXPECT_FALSE(g.flag("B"));
}

// The answers end at an empty quoted token as at "end": what follows is read as commands.
TEST(ScriptCommands, AnEmptyQuotedTokenEndsTheAnswers) {
  ScriptGame g;
  // Queued before the run, because the choice window waits for the player and runText does not
  // return until the choice is made.
  g.queueKeys("+1500 tap space\n");
  // The answers are just Yes, so the count is 1. The word No, meant as an answer, is then read as
  // a command, which is unknown, and the section stops there with After unset.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE end FlagNeeded NONE "
                      "ChoiceWindow [Go?] Yes [] No end SetFlag After end"),
            ScriptStatus::Failed);
  EXPECT_EQ(g.game->handCursor.count, 1);
  EXPECT_FALSE(g.flag("After"));
  EXPECT_EQ(g.host->pages,
            g.pagesOf({"Error! Action not implemented:`Action: (No)",
                       "Unable to execute: .\\scripts\\t.bqs`Error in script file."}));
}

TEST(ScriptRunner, UnknownCommandShowsBothMessagesAndStopsTheSection) {
  // First has been carried out before the unknown word is read, so it stays set. Two pages follow,
  // one that names the word and one that names the script by its path.
  ScriptGame g;
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE end\n"
                      "FlagNeeded NONE SetFlag First Dance SetFlag After end"),
            ScriptStatus::Failed);
  EXPECT_TRUE(g.flag("First"));
  EXPECT_FALSE(g.flag("After"));
  EXPECT_EQ(g.host->pages,
            g.pagesOf({"Error! Action not implemented:`Action: (Dance)",
                       "Unable to execute: .\\scripts\\t.bqs`Error in script file."}));
}

TEST(ScriptRunner, FailureInsideABlockNamesTheMapAndTheSectionGoesOn) {
  ScriptGame g;
  // When a block fails, the second page quotes this name and not the script's path, so the test
  // gives it a value it can recognise.
  std::strcpy(g.game->mapGlobals.mapScriptName, "harbor.map");
  // The block fails at Dance; its command still reports success, so the section reads on
  // from the token after Dance, and the block's own end ends the section.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE end\n"
                      "FlagNeeded NONE\n"
                      "  FlagNeeded NONE Dance SetFlag InBlock end\n"
                      "  SetFlag AfterBlock\n"
                      "end\n"),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("InBlock"));
  EXPECT_FALSE(g.flag("AfterBlock"));
  EXPECT_EQ(g.host->pages, g.pagesOf({"Error! Action not implemented:`Action: (Dance)",
                                      "Unable to execute: harbor.map`Error in script file."}));
}

TEST(ScriptRunner, SkippedBlocks) {
  struct Case {
    const char* name;
    const char* section;
    ScriptStatus status;
    std::vector<std::string> set;
    std::vector<std::string> unset;
  };
  // A skip counts words and does not understand commands: FlagNeeded, CheckItem and ChoiceWindow
  // open a level wherever they stand, and end closes one. In "SetFlag CheckItem end SetFlag
  // Skipped end" the flag's name opens a second level, the first end closes it, and the second end
  // closes the block, so After runs. In "TextWindow end SetFlag Leaked" the text itself closes the
  // block, and Leaked is set by the section.
  const Case cases[] = {
      {"nested blocks are passed over",
       "FlagNeeded Absent FlagNeeded NONE SetFlag Inner end CheckItem Lamp end SetFlag Skipped "
       "end SetFlag After end",
       ScriptStatus::Done,
       {"After"},
       {"Inner", "Skipped"}},
      {"a message text end closes the skipped block early",
       "FlagNeeded Absent TextWindow end SetFlag Leaked end SetFlag NeverRead end",
       ScriptStatus::Done,
       {"Leaked"},
       {"NeverRead"}},
      {"a flag named end ends the skip before the block is read",
       "FlagNeeded end SetFlag InBlock end SetFlag After end",
       ScriptStatus::Done,
       {"InBlock"},
       {"After"}},
      {"a choice inside a skipped block is passed over through its end",
       "FlagNeeded Absent ChoiceWindow [Go?] Yes No end SetFlag Skipped end SetFlag After end",
       ScriptStatus::Done,
       {"After"},
       {"Skipped"}},
      {"a flag named like a keyword opens a nested block",
       "FlagNeeded Absent SetFlag CheckItem end SetFlag Skipped end SetFlag After end",
       ScriptStatus::Done,
       {"After"},
       {"Skipped"}},
      {"a block skipped to the end of the file",
       "FlagNeeded Absent SetFlag Skipped",
       ScriptStatus::Failed,
       {},
       {"Skipped"}},
      {"a choice block not chosen",
       "$Choice2 SetFlag Chosen end SetFlag After end",
       ScriptStatus::Done,
       {"After"},
       {"Chosen"}},
  };
  for (const Case& c : cases) {
    ScriptGame g;
    // No closing end is added here. The cases bring their own, since some of them test what
    // happens when the section closes early or not at all.
    std::string text = "!Brightquill HeaderList FlagNeeded NONE end FlagNeeded NONE ";
    text += c.section;
    EXPECT_EQ(g.runText(text), c.status) << c.name;
    for (const std::string& f : c.set) EXPECT_TRUE(g.flag(f)) << c.name << ": " << f;
    for (const std::string& f : c.unset) EXPECT_FALSE(g.flag(f)) << c.name << ": " << f;
    EXPECT_TRUE(g.host->pages.empty()) << c.name;
  }
}

// ---------------------------------------------------------------------------------------
// The commands

namespace {

// A one-section script around `commands`.
std::string section(std::string_view commands) {
  // The closing end is supplied here, so `commands` should not close the section itself. It relies
  // on NONE being set, which holds in a new game until a script or a test removes it.
  return "!Brightquill HeaderList FlagNeeded NONE end FlagNeeded NONE " + std::string(commands) +
         " end";
}

}  // namespace

TEST(ScriptCommands, FlagCommandsInAnyCase) {
  ScriptGame g;
  g.flags().setFlag("Old");
  // The brackets let a flag's name contain a blank. The names to remove are written in another
  // case than the ones that were set.
  EXPECT_EQ(g.runText(section("setflag [Has Key] REMOVEFLAG old SetFlag Gone RemoveFlag gone")),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("has key"));
  EXPECT_FALSE(g.flag("Old"));
  EXPECT_FALSE(g.flag("Gone"));
}

TEST(ScriptCommands, FlagNeededRunsItsBlockOnlyWhenTheFlagIsSet) {
  ScriptGame g;
  g.flags().setFlag("HasKey");
  // A skipped block is no failure: Lamp is not set, its commands are read past up to their end,
  // and the section goes on with After.
  EXPECT_EQ(g.runText(section("FlagNeeded haskey SetFlag Opened end "
                              "FlagNeeded Lamp SetFlag Lit end SetFlag After")),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Opened"));
  EXPECT_FALSE(g.flag("Lit"));
  EXPECT_TRUE(g.flag("After"));
}

TEST(ScriptCommands, CheckPositionTestsThePartysCell) {
  struct Case {
    const char* cell;
    bool runs;
  };
  // The view starts at (5, 7): the party stands on (15, 15).
  const Case cases[] = {
      {"15 15", true}, {"15 16", false}, {"16 15", false}, {"15abc 15", true}, {"x y", false}};
  for (const Case& c : cases) {
    ScriptGame g;
    // The inner block comes first so that a wrong cell has to be skipped with its nested end
    // counted; if the skip stopped at that first end, Here would be set.
    std::string body = std::string("CheckPosition ") + c.cell +
                       " FlagNeeded NONE SetFlag Nested end SetFlag Here end SetFlag After";
    EXPECT_EQ(g.runText(section(body)), ScriptStatus::Done) << c.cell;
    EXPECT_EQ(g.flag("Here"), c.runs) << c.cell;
    EXPECT_EQ(g.flag("Nested"), c.runs) << c.cell;
    EXPECT_TRUE(g.flag("After")) << c.cell;
  }
  ScriptGame g;
  // The party stands 10 columns right of and 8 rows below the view's corner, so a view at (100,
  // 200) puts it on (110, 208).
  g.game->worldMap.viewX = 100;
  g.game->worldMap.viewY = 200;
  EXPECT_EQ(g.runText(section("CheckPosition 110 208 SetFlag Here end")), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Here"));
}

TEST(ScriptCommands, TextWindowShowsItsTextWithItsMarks) {
  ScriptGame g;
  EXPECT_EQ(g.runText(section("TextWindow [Welcome to the harbor!`Mind the gulls.] "
                              "textwindow \"One`Two`Three`Four`Five\"")),
            ScriptStatus::Done);
  EXPECT_EQ(g.host->pages,
            g.pagesOf({"Welcome to the harbor!`Mind the gulls.", "One`Two`Three`Four`Five"}));
  EXPECT_EQ(g.host->pages.size(), 3u);  // the second text takes two pages
}

TEST(ScriptCommands, BackgroundTileChangesTheMapCell) {
  ScriptGame g;
  const WorldMap& map = g.game->worldMap;
  // The warnings go to the error stream, so capturing has to start before the script runs and must
  // be ended by fetching the text.
  testing::internal::CaptureStderr();
  EXPECT_EQ(g.runText(section("BackgroundTile 12 34 7\nBackgroundTile 0 255 -5\n"
                              "BackgroundTile 255 0 70000 SetFlag After")),
            ScriptStatus::Done);
  // A number outside the set is drawn as tile 0; the game maker is told where.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            ".\\scripts\\t.bqs:2: BackgroundTile: tile -5 is not in the set 0..1199; "
            "background tile 0 is drawn there\n"
            ".\\scripts\\t.bqs:3: BackgroundTile: tile 70000 is not in the set 0..1199; "
            "background tile 0 is drawn there\n");
  EXPECT_EQ(map.backgroundLayer[WorldMap::cellIndex(12, 34)], 7);
  // The cell keeps the number as it was given; the replacement by tile 0 that the warning speaks
  // of concerns the drawing alone.
  EXPECT_EQ(map.backgroundLayer[WorldMap::cellIndex(0, 255)], -5);
  // The layer holds 16-bit numbers, so 70000 is stored as 70000 - 65536 = 4464, while the warning
  // quotes the number from the script.
  EXPECT_EQ(map.backgroundLayer[WorldMap::cellIndex(255, 0)], static_cast<std::int16_t>(70000));
  EXPECT_TRUE(g.flag("After"));
}

TEST(ScriptCommands, BackgroundTileOffTheMapIsIgnored) {
  ScriptGame g;
  testing::internal::CaptureStderr();
  EXPECT_EQ(g.runText(section("BackgroundTile 256 0 9 BackgroundTile -1 3 9 "
                              "BackgroundTile 3 99999 9 SetFlag After")),
            ScriptStatus::Done);
  std::string err = testing::internal::GetCapturedStderr();
  for (const char* cell : {"(256, 0)", "(-1, 3)", "(3, 99999)"}) {
    EXPECT_NE(err.find(std::string("BackgroundTile: cell ") + cell + " is not on the map"),
              std::string::npos)
        << err;
  }
  // One line for each of the three commands, so none of them warns twice.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  // All 256 by 256 cells are looked at, because a coordinate off the map could otherwise have
  // ended up in some other cell, for example (256, 0) at the start of another row or column.
  for (int cell = 0; cell < 65536; ++cell) {
    ASSERT_EQ(g.game->worldMap.backgroundLayer[cell], 0) << cell;
  }
  EXPECT_TRUE(g.flag("After"));
}

TEST(ScriptCommands, ItemsMustBeInTheCatalogue) {
  ScriptGame g;
  g.game->itemCatalog.add("Brass Lamp");
  g.game->itemCatalog.add("Rope");
  // A new game may already carry something, so the test compares with this count and does not
  // assume zero.
  int carried = g.game->inventory.count;
  // The rope is in the catalogue but not carried, which is an ordinary no: its block is skipped
  // and no page appears. An item missing from the catalogue is a failure, as the next test shows.
  EXPECT_EQ(g.runText(section("AddItem [brass lamp] "
                              "CheckItem [BRASS LAMP] SetFlag HasLamp end "
                              "CheckItem Rope SetFlag HasRope end")),
            ScriptStatus::Done);
  EXPECT_EQ(g.game->inventory.count, carried + 1);
  EXPECT_TRUE(g.game->inventory.contains("Brass Lamp"));
  EXPECT_TRUE(g.flag("HasLamp"));
  EXPECT_FALSE(g.flag("HasRope"));
  EXPECT_TRUE(g.host->pages.empty());
}

TEST(ScriptCommands, UnknownItemFails) {
  struct Case {
    const char* commands;
    std::vector<std::string> set;
  };
  // CheckItem of an unknown item leaves its block unread: the block's commands run as
  // the section's, up to the first end.
  const Case cases[] = {
      {"SetFlag Before AddItem [Golden Fleece] SetFlag After", {"Before"}},
      {"SetFlag Before CheckItem [Golden Fleece] SetFlag After", {"Before"}},
  };
  for (const Case& c : cases) {
    ScriptGame g;
    int carried = g.game->inventory.count;
    EXPECT_EQ(g.runText(section(c.commands)), ScriptStatus::Failed) << c.commands;
    EXPECT_TRUE(g.flag("Before"));
    EXPECT_FALSE(g.flag("After"));
    EXPECT_EQ(g.game->inventory.count, carried);
    EXPECT_EQ(g.host->pages,
              g.pagesOf({"The item you are trying to use does not exist!`Golden Fleece.",
                         "Unable to execute: .\\scripts\\t.bqs`Error in script file."}))
        << c.commands;
  }
}

TEST(ScriptCommands, AddPlayerJoinsTheNamedPlayer) {
  ScriptGame g;
  PartyGlobals& party = g.game->partyGlobals;
  // Two templates are filled in and the second one is asked for, so a command that took the first
  // entry would be noticed. The count has to be set as well, since the names are written directly
  // into the array.
  std::strcpy(party.playerTemplates[0].name, "Mira");
  std::strcpy(party.playerTemplates[1].name, "Tobin");
  party.playerTemplates[1].level = 4;
  party.templateCount = 2;
  EXPECT_EQ(g.runText(section("AddPlayer tobin")), ScriptStatus::Done);
  ASSERT_EQ(party.partyCount, 1);
  EXPECT_STREQ(party.partyMembers[0].name, "Tobin");
  // The level shows that the template's values came along, not just the name.
  EXPECT_EQ(party.partyMembers[0].level, 4);
}

TEST(ScriptCommands, ChoiceBlocksFollowTheChosenAnswer) {
  struct Case {
    const char* keys;
    std::vector<std::string> set;
    std::vector<std::string> unset;
  };
  // A $Choice block runs when its answer was chosen, and taking it clears the choice flags. That
  // is why the second $Choice1 block is skipped even when Yes was picked, and BoughtTwice stays
  // unset in both cases.
  const char* script =
      "ChoiceWindow [Buy it?] Yes No end "
      "$Choice1 SetFlag Bought end "
      "$Choice2 SetFlag Declined end "
      "$Choice1 SetFlag BoughtTwice end";
  // The hand starts on the first answer: space alone takes Yes, and one step down before it takes
  // No.
  const Case cases[] = {
      {"+1500 tap space\n", {"Bought"}, {"Declined", "BoughtTwice"}},
      {"+1500 tap down\n+300 tap space\n", {"Declined"}, {"Bought", "BoughtTwice"}},
  };
  for (const Case& c : cases) {
    ScriptGame g;
    g.queueKeys(c.keys);
    EXPECT_EQ(g.runText(section(script)), ScriptStatus::Done) << c.keys;
    for (const std::string& f : c.set) EXPECT_TRUE(g.flag(f)) << c.keys << f;
    for (const std::string& f : c.unset) EXPECT_FALSE(g.flag(f)) << c.keys << f;
    EXPECT_EQ(g.game->handCursor.count, 2);
    // The taken block cleared every choice flag.
    for (std::uint8_t flag : g.game->handCursor.choiceFlags) EXPECT_EQ(flag, 0);
  }
}

TEST(ScriptCommands, ChoiceFlagsOutliveTheScript) {
  ScriptGame g;
  // Two steps down from the first answer reach Blue, the third one, whose flag has index 2.
  g.queueKeys("+1500 tap down\n+300 tap down\n+300 tap space\n");
  EXPECT_EQ(g.runText(section("ChoiceWindow [Which door?] Red Green Blue end")),
            ScriptStatus::Done);
  EXPECT_EQ(g.game->handCursor.choiceFlags[2], 1);
  // The answer given in the first script is still set here. $Choice1 is skipped, the first
  // $Choice3 block runs and clears the flags, and the second one therefore finds nothing.
  g.write("scripts/later.bqs",
          section("$Choice1 SetFlag Red end $Choice3 SetFlag Blue end $Choice3 SetFlag Again end"));
  EXPECT_EQ(g.run("scripts/later.bqs"), ScriptStatus::Done);
  EXPECT_FALSE(g.flag("Red"));
  EXPECT_TRUE(g.flag("Blue"));
  EXPECT_FALSE(g.flag("Again"));
}

// The picture of the choice window while the player decides, taken by a capture.
void choicePicture(ScriptGame& g, std::string_view script, const char* expectedText,
                   int expectedCount) {
  // Two captures go to the same file name: one while the script's choice window is open, one while
  // the text window shows the expected text directly. The script passes if both files hold the
  // same bytes.
  auto file = g.folder.root() / "choice.raw";
  // The capture must come before the key, because the key makes the choice and closes the window.
  // Both are queued ahead, since the run does not return until then.
  g.queueKeys("+3000 capture " + file.string() + "\n+100 tap space\n");
  EXPECT_EQ(g.runText(section(script)), ScriptStatus::Done);
  EXPECT_EQ(g.game->handCursor.count, expectedCount);
  std::string shown = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // Removed so that the second reading cannot pick up the first picture if the second capture
  // writes nothing.
  std::filesystem::remove(file);
  g.queueKeys("+3000 capture " + file.string() + "\n+100 tap space\n");
  // Calling the text window directly bypasses the command that counts the answers, so the count
  // has to be set by hand for the comparison picture.
  g.game->handCursor.count = static_cast<std::uint8_t>(expectedCount);
  g.game->textWindow.showChoice(expectedText);
  std::ifstream in(file, std::ios::binary);
  std::string expected(std::istreambuf_iterator<char>(in), {});
  // Two files that could not be read would both give an empty string and compare equal, so the
  // expected picture must have content.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(shown, expected) << expectedText;
}

TEST(ScriptCommands, ChoiceWindowText) {
  struct Case {
    const char* script;
    const char* shown;
    int count;
  };
  // The text handed to the window is the question, then ^ before each answer and * before the
  // first. With no answers the word end itself appears as the first one, while the count stays 0.
  // Of the twelve answers ten are kept; 11 and 12 are read past up to end, so the section goes on
  // and sets After.
  const Case cases[] = {
      {"ChoiceWindow [Buy it?] Yes No end", "Buy it?^*Yes^No", 2},
      {"ChoiceWindow [Buy it?] end", "Buy it?^*end", 0},
      {"ChoiceWindow Pick 1 2 3 4 5 6 7 8 9 10 11 12 end SetFlag After",
       "Pick^*1^2^3^4^5^6^7^8^9^10", 10},
  };
  for (const Case& c : cases) {
    ScriptGame g;
    choicePicture(g, c.script, c.shown, c.count);
    if (std::string_view(c.script).find("After") != std::string_view::npos) {
      EXPECT_TRUE(g.flag("After"));
    }
  }
}

TEST(ScriptCommands, ChoiceAnswersReachingTheEndOfTheFile) {
  ScriptGame g;
  g.queueKeys("+1500 tap down\n+300 tap space\n");
  // The end of the file closes the answers, and the window still opens with both of them. The
  // choice of No is recorded at index 1 before the section fails for want of its end.
  EXPECT_EQ(g.runText("!Brightquill HeaderList FlagNeeded NONE end FlagNeeded NONE "
                      "ChoiceWindow [Stay?] Yes No"),
            ScriptStatus::Failed);
  EXPECT_EQ(g.game->handCursor.count, 2);
  EXPECT_EQ(g.game->handCursor.choiceFlags[1], 1);
}

// ---------------------------------------------------------------------------------------
// Script file names and the triggers

TEST(ScriptFileNames, PositionPersonAndAutomaticNames) {
  struct Case {
    ScriptFileName name;
    const char* expected;
  };
  // A cell gives three digits for x and three for y, a person two digits. The automatic name first
  // reduces the number to eight bits, so 256 + 7 counts as 7. It also has two digits only: of a
  // three-digit number the first and the last remain, so 123 gives 13 and 255 gives 25. Persons 13
  // and 123 therefore share a13.bqs.
  const Case cases[] = {
      {positionScriptName(31, 40), "031040.bqs"}, {positionScriptName(5, 120), "005120.bqs"},
      {positionScriptName(0, 0), "000000.bqs"},   {positionScriptName(255, 255), "255255.bqs"},
      {positionScriptName(12, 34), "012034.bqs"}, {personScriptName(7), "p07.bqs"},
      {personScriptName(0), "p00.bqs"},           {personScriptName(99), "p99.bqs"},
      {personScriptName(42), "p42.bqs"},          {automaticScriptName(13), "a13.bqs"},
      {automaticScriptName(123), "a13.bqs"},      {automaticScriptName(100), "a10.bqs"},
      {automaticScriptName(255), "a25.bqs"},      {automaticScriptName(256 + 7), "a07.bqs"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.name.c_str(), c.expected);
  MapGlobals globals;
  std::strcpy(globals.scriptFolder, "harbor");
  EXPECT_STREQ(mapScriptPath(globals, "p07.bqs").c_str(), ".\\scripts\\harbor\\p07.bqs");
  // A folder name without its zero byte is read to the end of its field only.
  std::memset(globals.scriptFolder, 'f', sizeof globals.scriptFolder);
  EXPECT_EQ(mapScriptPath(globals, "a01.bqs").view(),
            ".\\scripts\\" + std::string(sizeof globals.scriptFolder, 'f') + "\\a01.bqs");
}

namespace {

struct TriggerGame : ScriptGame {
  // The triggers look for their scripts in the folder of the current map, so it has to be named
  // before one of them is run.
  TriggerGame() { std::strcpy(game->mapGlobals.scriptFolder, "town"); }
  // Sets the event text of one cell. The text must fit the cell's field together with its zero
  // byte.
  void event(int x, int y, const char* text) {
    std::strcpy(game->worldMap.cellEvents[WorldMap::cellIndex(x, y)], text);
  }
  // Used with "No Event" before a single cell is given its text, because an empty text counts as
  // an event.
  void markAll(const char* text) {
    for (auto& cell : game->worldMap.cellEvents) std::strcpy(cell, text);
  }
  // A script of the town folder that sets `flag`.
  void setter(const std::string& file, const std::string& flag) {
    write("scripts/town/" + file, section("SetFlag " + flag));
  }
};

}  // namespace

TEST(EventTriggers, StepEventRunsThePartysCellScript) {
  struct Case {
    const char* eventText;
    bool runs;
  };
  // The absence of an event is spelled as exactly "No Event", in any case. Everything else counts
  // as one, including an empty text and "No Events" with its extra letter.
  const Case cases[] = {{"Stairs", true},    {"", true},          {"No Event", false},
                        {"no event", false}, {"NO EVENT", false}, {"No Events", true}};
  for (const Case& c : cases) {
    TriggerGame g;
    g.markAll("No Event");
    // Puts the party on (30, 40), 10 columns and 8 rows into the view, which is the cell of the
    // event and of the script 030040.bqs.
    g.game->worldMap.viewX = 20;
    g.game->worldMap.viewY = 32;
    g.event(30, 40, c.eventText);
    g.setter("030040.bqs", "Stepped");
    g.game->eventTriggers.runStepEvent();
    EXPECT_EQ(g.flag("Stepped"), c.runs) << c.eventText;
  }
}

TEST(EventTriggers, ActionEventNeedsAnEventAndABlockingTileInFront) {
  struct Case {
    const char* name;
    std::uint8_t facing;
    const char* eventText;
    int blockingLayer;  // 0 none, 1 background, 2 object, 3 animated
    bool runs;
  };
  // The party stands on (30, 40).
  const Case cases[] = {
      {"sign to the right", FacingRight, "Sign", 1, true},
      {"chest above", FacingUp, "Chest", 2, true},
      {"well below", FacingDown, "", 3, true},
      {"door to the left", FacingLeft, "Door", 1, true},
      {"open ground", FacingRight, "Sign", 0, false},
      {"blocking tile, no event", FacingRight, "no event", 1, false},
  };
  for (const Case& c : cases) {
    TriggerGame g;
    g.markAll("No Event");
    g.game->worldMap.viewX = 20;
    g.game->worldMap.viewY = 32;
    g.game->personSet.leaderFacing = c.facing;
    // Works out the cell in front of the party; rows grow downwards, so facing up means a smaller
    // y.
    int x = 30, y = 40;
    if (c.facing == FacingRight) ++x;
    if (c.facing == FacingLeft) --x;
    if (c.facing == FacingUp) --y;
    if (c.facing == FacingDown) ++y;
    g.event(x, y, c.eventText);
    WorldMap& map = g.game->worldMap;
    TileBank& tiles = g.game->tileBank;
    int cell = WorldMap::cellIndex(x, y);
    // Each layer gets a tile number of its own, so marking one tile as blocking below makes
    // exactly one layer block and the case shows whether that layer is consulted.
    map.backgroundLayer[cell] = 3;
    map.objectLayer[cell] = 4;
    map.animatedLayer[cell] = 5;
    if (c.blockingLayer == 1) tiles.backgroundBlocks[3] = 1;
    if (c.blockingLayer == 2) tiles.objectBlocks[4] = 1;
    if (c.blockingLayer == 3) tiles.animatedBlocks[5] = 1;
    g.setter(positionScriptName(x, y).c_str(), "Acted");
    // A script on the party's own cell, there to reveal a trigger that uses the place where the
    // party stands and not the cell it faces.
    g.setter("030040.bqs", "WrongCell");
    g.game->eventTriggers.runActionEvent();
    EXPECT_EQ(g.flag("Acted"), c.runs) << c.name;
    EXPECT_FALSE(g.flag("WrongCell")) << c.name;
  }
}

TEST(EventTriggers, ActionEventUsesTheCellInFrontByItsDigits) {
  TriggerGame g;
  g.markAll("No Event");
  g.game->worldMap.viewX = 20;  // the party on (30, 40), facing right
  g.game->worldMap.viewY = 32;
  g.game->personSet.leaderFacing = FacingRight;
  g.event(31, 40, "Sign");
  g.game->worldMap.backgroundLayer[WorldMap::cellIndex(31, 40)] = 9;
  g.game->tileBank.backgroundBlocks[9] = 1;
  // The name is written out here, whereas the test before lets positionScriptName make it, so this
  // one also fixes the digits the trigger has to arrive at.
  g.setter("031040.bqs", "ReadSign");
  g.game->eventTriggers.runActionEvent();
  EXPECT_TRUE(g.flag("ReadSign"));
}

TEST(EventTriggers, AutomaticScriptsOfThePersonsInView) {
  TriggerGame g;
  WorldMap& map = g.game->worldMap;
  map.viewX = 40;
  map.viewY = 60;
  // The cells looked at are 22 columns by 17 rows from the view's corner: columns 40 to 61 and
  // rows 60 to 76. Persons 7 and 123 stand in two opposite corners of that area, persons 8 and 9
  // on column 62 and row 77, just outside.
  map.occupancyLayer[WorldMap::cellIndex(40, 60)] = 7;              // top-left composed cell
  map.occupancyLayer[WorldMap::cellIndex(40 + 21, 60 + 16)] = 123;  // bottom-right
  map.occupancyLayer[WorldMap::cellIndex(50, 68)] = 254;            // the party
  map.occupancyLayer[WorldMap::cellIndex(40 + 22, 60)] = 8;         // one column too far
  map.occupancyLayer[WorldMap::cellIndex(40, 60 + 17)] = 9;         // one row too far
  g.setter("a07.bqs", "Seven");
  // Person 123 runs a13.bqs, since the automatic name keeps the first and the last digit.
  g.setter("a13.bqs", "OneTwentyThree");
  g.setter("a08.bqs", "Eight");
  g.setter("a09.bqs", "Nine");
  // A value that none of the placed persons has. The pass works with the person whose script it
  // runs, and afterwards the former number must be back.
  g.game->personSet.currentPerson = 42;
  g.game->eventTriggers.runAutomaticScripts();
  EXPECT_TRUE(g.flag("Seven"));
  EXPECT_TRUE(g.flag("OneTwentyThree"));
  EXPECT_FALSE(g.flag("Eight"));
  EXPECT_FALSE(g.flag("Nine"));
  EXPECT_EQ(g.game->personSet.currentPerson, 42);
  EXPECT_TRUE(g.host->pages.empty());
}

TEST(EventTriggers, AnAutomaticScriptWrittenOrRemovedBetweenFramesCountsFromTheNextFrame) {
  TriggerGame g;
  WorldMap& map = g.game->worldMap;
  map.viewX = 40;
  map.viewY = 60;
  map.occupancyLayer[WorldMap::cellIndex(45, 62)] = 7;
  g.game->eventTriggers.runAutomaticScripts();  // no a07.bqs: the person is quiet
  EXPECT_FALSE(g.flag("Seven"));
  g.setter("a07.bqs", "Seven");
  g.game->eventTriggers.runAutomaticScripts();
  EXPECT_TRUE(g.flag("Seven"));
  // Cleared so that the next pass has to set it again for the check to fail, which it would if the
  // old text were run.
  g.game->flagList.removeFlag("Seven");
  // Rewritten in place (the same file, the same size): the next pass runs the new text.
  g.setter("a07.bqs", "Eight");
  // Seven and Eight have five letters each, which is what keeps the file's size the same; the size
  // alone could not tell the new text from the old one.
  g.game->eventTriggers.runAutomaticScripts();
  EXPECT_FALSE(g.flag("Seven"));
  EXPECT_TRUE(g.flag("Eight"));
  std::filesystem::remove(g.folder.root() / "scripts" / "town" / "a07.bqs");
  g.game->eventTriggers.runAutomaticScripts();
  EXPECT_FALSE(g.flag("Seven"));
}

TEST(EventTriggers, ViewPartlyOffTheMapLooksOnlyAtMapCells) {
  TriggerGame g;
  WorldMap& map = g.game->worldMap;
  map.viewX = 250;  // columns 250..271: the last 16 are off the map
  map.viewY = -5;
  // The last column and the first row of the map, both inside this view: columns 250 to 255 and
  // rows 0 to 11 are the part of it that lies on the map.
  map.occupancyLayer[WorldMap::cellIndex(255, 0)] = 7;
  g.setter("a07.bqs", "Seven");
  g.game->eventTriggers.runAutomaticScripts();
  EXPECT_TRUE(g.flag("Seven"));
  // Moves the party's cell to (310, 3). The two triggers below have nothing to check afterwards;
  // what is asked of them is to return without touching a cell that does not exist.
  map.viewX = 300;
  g.game->eventTriggers.runStepEvent();  // the party's cell is off the map: no event
  g.game->eventTriggers.runActionEvent();
}

// ---------------------------------------------------------------------------------------
// Runaway scripts

namespace {

std::string repeated(std::string_view piece, int times) {
  std::string text;
  // The large texts below repeat a piece of 16 characters a million times, so the 16 million bytes
  // are reserved at once and not reached by repeated growing.
  text.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

TEST(RunawayScripts, MillionNestedBlocksFailOnceWithAMessage) {
  ScriptGame g;
  std::string text =
      section("SetFlag Before " + repeated("FlagNeeded NONE ", 1000000) + "SetFlag Deepest");
  // Written under its own name because this file will be stopped for the rest of the game, while
  // runText still has to work further down.
  g.write("scripts/deep.bqs", text);
  EXPECT_EQ(g.run("scripts/deep.bqs"), ScriptStatus::Failed);
  EXPECT_TRUE(g.flag("Before"));
  EXPECT_FALSE(g.flag("Deepest"));
  // A single page for the whole run: the blocks that were open when the bound was met add no
  // failure messages of their own.
  EXPECT_EQ(g.host->pages, g.pagesOf({"Script nesting too deep!`.\\scripts\\deep.bqs"}));
  // The file has been stopped for the rest of the game: it fails at once, quietly.
  g.flags().removeFlag("Before");
  EXPECT_EQ(g.run("scripts/deep.bqs"), ScriptStatus::Failed);
  EXPECT_FALSE(g.flag("Before"));
  EXPECT_EQ(g.host->pages.size(), 1u);
  // Other scripts run as before, blocks included.
  EXPECT_EQ(g.runText(section("FlagNeeded NONE FlagNeeded NONE SetFlag Fine end end")),
            ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Fine"));
}

TEST(RunawayScripts, BlocksNestAsDeepAsTheBoundAllows) {
  // The last depth that is allowed and the first that is not. The section itself does not count as
  // a block, so a script may open exactly kMaxBlockDepth of them.
  for (int depth : {NestingGuard::kMaxBlockDepth, NestingGuard::kMaxBlockDepth + 1}) {
    ScriptGame g;
    std::string text = section(repeated("FlagNeeded NONE ", depth) + "SetFlag Deepest " +
                               repeated("end ", depth) + "SetFlag After");
    EXPECT_EQ(g.runText(text),
              depth <= NestingGuard::kMaxBlockDepth ? ScriptStatus::Done : ScriptStatus::Failed)
        << depth;
    EXPECT_EQ(g.flag("Deepest"), depth <= NestingGuard::kMaxBlockDepth) << depth;
    // Set after the closing ends, so it shows that the script also came back out of the blocks in
    // good order.
    EXPECT_EQ(g.flag("After"), depth <= NestingGuard::kMaxBlockDepth) << depth;
    EXPECT_EQ(g.host->pages.size(), depth <= NestingGuard::kMaxBlockDepth ? 0u : 1u) << depth;
  }
}

TEST(RunawayScripts, MillionNestedBlocksAreSkippedWithoutDepth) {
  ScriptGame g;
  std::string nested = repeated("FlagNeeded NONE ", 1000000);
  // Skipping keeps count of the open levels without running the blocks, so the nesting bound does
  // not apply. A million inner blocks and the outer one are open; the million ends close the inner
  // ones, and the end after SetFlag Inside closes the outer one.
  EXPECT_EQ(g.runText(section("FlagNeeded Absent " + nested + repeated("end ", 1000000) +
                              "SetFlag Inside end SetFlag After")),
            ScriptStatus::Done);
  EXPECT_FALSE(g.flag("Inside"));
  EXPECT_TRUE(g.flag("After"));
  // Now a single end, the one added by section, faces a million and one open levels. The skip runs
  // to the end of the file and fails quietly, without the page about nesting.
  EXPECT_EQ(g.runText(section("FlagNeeded Absent " + nested)), ScriptStatus::Failed);
  EXPECT_TRUE(g.host->pages.empty());
}

// ---------------------------------------------------------------------------------------
// Commands carried out by the world and the persons

namespace {

// A town with person 7 standing on (`x`, `y`), facing down.
struct TownGame : TriggerGame {
  // A person's place is kept twice, as coordinates and as a number in the occupancy layer, and the
  // two must agree. The cell a person stood on before is not cleared, so a person should be placed
  // once per game.
  void placePerson(int p, int x, int y) {
    PersonSet& persons = game->personSet;
    persons.personX[p] = x;
    persons.personY[p] = y;
    persons.personFacing[p] = FacingDown;
    game->worldMap.occupancyLayer[WorldMap::cellIndex(x, y)] = static_cast<std::uint8_t>(p);
  }
  std::uint8_t occupant(int x, int y) const {
    return game->worldMap.occupancyLayer[WorldMap::cellIndex(x, y)];
  }
  // Retraces since the game clock stood at `sinceMicros`: the 1/60 s boundaries passed.
  std::int64_t frames(std::int64_t sinceMicros) const {
    // Both times are turned into whole frame numbers before they are subtracted, which counts
    // boundaries and not elapsed time. From 10000 to 40000 microseconds gives 2 - 0 = 2, although
    // 30000 microseconds last less than two frames.
    return host->clockMicros() * 60 / 1000000 - sinceMicros * 60 / 1000000;
  }
  void writeMap(const std::string& name, const mapfile::MapData& map) {
    folder.write("maps/" + name, mapfile::encodeMap(map));
  }
};

}  // namespace

TEST(ScriptWorldCommands, ScrollCommandsStepThePartyWithoutAWalkTest) {
  TownGame g;
  WorldMap& map = g.game->worldMap;
  map.viewX = 20;
  map.viewY = 30;
  g.game->personSet.leaderFacing = FacingUp;
  g.placePerson(7, 31, 38);                  // right of the party, on (30, 38)
  g.game->tileBank.backgroundBlocks[0] = 1;  // every cell blocks
  // From (30, 38) the party goes to (31, 38), where person 7 stands, then (31, 39), (31, 40), (30,
  // 40) and (30, 39). The view follows with its corner at (20, 31), so neither the person nor the
  // blocking tiles held it up.
  EXPECT_EQ(g.runText(section("ScrollRight ScrollDown ScrollDown ScrollLeft ScrollUp")),
            ScriptStatus::Done);
  EXPECT_EQ(map.viewX, 20);
  EXPECT_EQ(map.viewY, 31);
  EXPECT_EQ(g.game->personSet.leaderFacing, FacingUp);
  // 254 is the party's own mark in the occupancy layer.
  EXPECT_EQ(g.occupant(30, 39), 254);
}

TEST(ScriptWorldCommands, PersonCommandsTakeTheLowEightBitsAndZeroForTheTalker) {
  TownGame g;
  g.placePerson(7, 40, 40);
  g.game->personSet.talkPerson = 7;
  // All three commands mean person 7: 0 stands for the one being talked to, and 263 is 256 + 7, of
  // which the low eight bits are 7. The person goes from (40, 40) to (39, 40), looks up, and goes
  // on to (39, 41), which turns it down again.
  EXPECT_EQ(g.runText(section("MovePersonLeft 0 LookUp 263 MovePersonDown 7")), ScriptStatus::Done);
  PersonSet& persons = g.game->personSet;
  EXPECT_EQ(persons.personX[7], 39);
  EXPECT_EQ(persons.personY[7], 41);
  EXPECT_EQ(persons.personFacing[7], FacingDown);
  EXPECT_EQ(g.occupant(39, 41), 7);
  // The start cell and the cell in between must both be empty again, or the person would be found
  // in several places.
  EXPECT_EQ(g.occupant(40, 40), 0);
  EXPECT_EQ(g.occupant(39, 40), 0);
  EXPECT_EQ(g.runText(section("LookRight 7")), ScriptStatus::Done);
  EXPECT_EQ(persons.personFacing[7], FacingRight);
  EXPECT_EQ(g.runText(section("LookLeft 0")), ScriptStatus::Done);
  EXPECT_EQ(persons.personFacing[7], FacingLeft);
  // Numbers that name nobody are passed over.
  EXPECT_EQ(g.runText(section("MovePersonRight 200 LookUp 150 SetFlag After")), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("After"));
  EXPECT_EQ(persons.personX[7], 39);
}

TEST(ScriptWorldCommands, MovePlaysTheWalkInSixteenFrames) {
  TownGame g;
  g.placePerson(7, 20, 20);
  std::int64_t start = g.host->clockMicros();
  // MovePersonRight starts the step and Move plays it: after the sixteen frames the person's
  // offset from its cell is back to 0.
  EXPECT_EQ(g.runText(section("MovePersonRight 7 Move")), ScriptStatus::Done);
  EXPECT_EQ(g.frames(start), 16);
  EXPECT_EQ(g.game->personSet.personX[7], 21);
  EXPECT_EQ(g.game->personSet.personOffsetX[7], 0);
}

TEST(ScriptWorldCommands, ShowLookRedrawsOnceWithoutTheAutomaticScripts) {
  TownGame g;
  g.placePerson(7, 12, 12);  // in view of (5, 7)
  g.setter("a07.bqs", "AutoRan");
  std::int64_t start = g.host->clockMicros();
  EXPECT_EQ(g.runText(section("LookLeft 7 ShowLook")), ScriptStatus::Done);
  EXPECT_EQ(g.frames(start), 1);
  EXPECT_FALSE(g.flag("AutoRan"));
  // Switched on again after the redraw, so the automatic scripts run in later frames.
  EXPECT_EQ(g.game->worldMap.autoScriptsEnabled, 1);
  EXPECT_EQ(g.game->personSet.personFacing[7], FacingLeft);
}

TEST(ScriptWorldCommands, LaughAndSayNoPlayOnTheTalkedToPersonAndTurnItBack) {
  for (const char* command : {"Laugh", "SayNo", "laugh"}) {
    TownGame g;
    g.placePerson(7, 12, 12);
    // A direction other than the one placePerson gives, so that the check at the end shows the
    // person was turned back to where it looked before.
    g.game->personSet.personFacing[7] = FacingRight;
    g.game->personSet.currentPerson = 7;
    std::int64_t start = g.host->clockMicros();
    EXPECT_EQ(g.runText(section(command)), ScriptStatus::Done) << command;
    // Twelve pictures of seven retraces each.
    EXPECT_EQ(g.frames(start), 84) << command;
    EXPECT_EQ(g.game->personSet.personFacing[7], FacingRight) << command;
  }
}

TEST(ScriptWorldCommands, MoveRandomlyInAnAutomaticScriptMovesThatPerson) {
  // The two ends of the range make the outcome certain: with 0 the person stays, with 255 it takes
  // a step.
  for (int chance : {0, 255}) {
    TownGame g;
    g.placePerson(7, 12, 12);
    g.game->personSet.personWanderChance[7] = static_cast<std::uint8_t>(chance);
    g.setter("a07.bqs", "Ran");
    g.write("scripts/town/a07.bqs", section("MoveRandomly"));
    // Someone other than the owner of the script. Person 7 must still be the one that moves, and
    // this number must be back afterwards.
    g.game->personSet.currentPerson = 3;
    g.game->eventTriggers.runAutomaticScripts();
    const PersonSet& persons = g.game->personSet;
    // The direction is left to chance, so the distances along both axes are added: one step in any
    // of the four directions gives 1.
    int moved = std::abs(persons.personX[7] - 12) + std::abs(persons.personY[7] - 12);
    EXPECT_EQ(moved, chance == 0 ? 0 : 1) << chance;
    EXPECT_EQ(g.game->personSet.currentPerson, 3);
  }
}

TEST(ScriptWorldCommands, CounterTalksToThePersonBeyondTheCounter) {
  TownGame g;  // the party on (15, 15)
  g.game->personSet.leaderFacing = FacingRight;
  // The party faces right from (15, 15), so the cell in front is (16, 15) and the one beyond the
  // counter (17, 15). Both persons have a talk script, and only the flag tells which of them was
  // reached.
  g.placePerson(3, 16, 15);  // standing on the counter
  g.placePerson(7, 17, 15);  // behind it
  g.game->personSet.personFacing[7] = FacingUp;
  g.setter("p03.bqs", "TalkedToThree");
  g.setter("p07.bqs", "TalkedToSeven");
  EXPECT_EQ(g.runText(section("Counter")), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("TalkedToSeven"));
  EXPECT_FALSE(g.flag("TalkedToThree"));
  EXPECT_EQ(g.game->personSet.talkPerson, 7);
  EXPECT_EQ(g.game->personSet.personFacing[7], FacingUp);
}

TEST(ScriptWorldCommands, WarpLoadsTheMapAndRunsItsStartScript) {
  struct Case {
    const char* word;
    std::uint8_t facing;
  };
  // Anything that is not up, down or right leaves the party facing left, the misspelt word and the
  // empty one included.
  const Case cases[] = {{"up", FacingUp},     {"DOWN", FacingDown},  {"Right", FacingRight},
                        {"left", FacingLeft}, {"rihgt", FacingLeft}, {"", FacingLeft}};
  for (const Case& c : cases) {
    TownGame g;
    auto harbor = worldfixture::blankMap("harbor.map");
    g.writeMap("harbor.map", *harbor);
    // The start script takes its folder and its name from the map's name without the ending:
    // harbor.map leads to scripts/harbor/harbor.bqs.
    g.write("scripts/harbor/harbor.bqs", section("SetFlag Arrived"));
    // The brackets keep an empty word as a token of its own; without them SetFlag would be read as
    // the direction.
    std::string warp = std::string("Warp 30 40 harbor.map [") + c.word + "] SetFlag After";
    EXPECT_EQ(g.runText(section(warp)), ScriptStatus::Done) << c.word;
    EXPECT_TRUE(g.flag("Arrived")) << c.word;
    EXPECT_TRUE(g.flag("After")) << c.word;
    EXPECT_EQ(g.game->worldMap.viewX + 10, 30) << c.word;
    EXPECT_EQ(g.game->worldMap.viewY + 8, 40) << c.word;
    EXPECT_EQ(g.game->personSet.leaderFacing, c.facing) << c.word;
    EXPECT_STREQ(g.game->mapGlobals.scriptFolder, "harbor");
    EXPECT_TRUE(g.host->pages.empty()) << c.word;
  }
}

TEST(RunawayScripts, AutomaticScriptThatReEntersItselfStopsOnceAndPlayGoesOn) {
  // Quiet persons in view, scanned before and after the runaway, run their scripts during
  // its redraws; the one refused at the bound may be theirs, but the blame is the
  // runaway's.
  TownGame g;
  g.placePerson(6, 12, 10);
  g.placePerson(7, 12, 12);
  g.placePerson(8, 12, 14);
  g.setter("a06.bqs", "SixRan");
  g.setter("a08.bqs", "EightRan");
  // Move redraws the map, a redraw runs the automatic scripts, and person 7 is still in view, so
  // the script starts again inside itself until the nesting bound refuses the next one.
  g.write("scripts/town/a07.bqs", section("SetFlag Ran Move"));
  g.game->mapView.redrawMap();  // a redraw of the main loop
  EXPECT_TRUE(g.flag("Ran"));
  EXPECT_EQ(g.host->pages, g.pagesOf({"Script nesting too deep!`.\\scripts\\town\\a07.bqs"}));
  // The runaway file stays stopped: later frames neither run it nor say so again; the
  // others go on running.
  for (const char* f : {"Ran", "SixRan", "EightRan"}) g.flags().removeFlag(f);
  std::int64_t start = g.host->clockMicros();
  for (int i = 0; i < 5; ++i) g.game->mapView.redrawMap();
  // One frame for each redraw: a stopped script costs the later frames no extra time.
  EXPECT_EQ(g.frames(start), 5);
  EXPECT_FALSE(g.flag("Ran"));
  EXPECT_TRUE(g.flag("SixRan"));
  EXPECT_TRUE(g.flag("EightRan"));
  EXPECT_EQ(g.host->pages.size(), 1u);
}

TEST(RunawayScripts, MapsWhoseStartScriptsWarpToEachOther) {
  TownGame g;
  g.writeMap("east.map", *worldfixture::blankMap("east.map"));
  g.writeMap("west.map", *worldfixture::blankMap("west.map"));
  g.write("scripts/east/east.bqs", section("SetFlag East Warp 30 30 west.map left"));
  g.write("scripts/west/west.bqs", section("SetFlag West Warp 30 30 east.map right"));
  // The start script, the first warp's east script, then west, east, ... one inside the
  // other: the 33rd, a west script, is the one refused.
  g.write("scripts/start.bqs", section("Warp 30 30 east.map up SetFlag After"));
  // The refusal stays with the warp that asked for the script. It adds the page "Script failed!",
  // and the scripts around it go on, so the start script reaches After and reports success.
  EXPECT_EQ(g.run("scripts/start.bqs"), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("East"));
  EXPECT_TRUE(g.flag("West"));
  EXPECT_TRUE(g.flag("After"));
  EXPECT_EQ(g.host->pages,
            g.pagesOf({"Script nesting too deep!`.\\scripts\\west\\west.bqs", "Script failed!"}));
}

TEST(RunawayScripts, WhenNoMoreFilesCanBeRememberedEveryRunningScriptStops) {
  ScriptGame g;
  // One block more than allowed, which is enough to have a file stopped and remembered.
  const std::string tooDeep =
      section(repeated("FlagNeeded NONE ", NestingGuard::kMaxBlockDepth + 1));
  // One file more than can be remembered. The first kMaxStoppedFiles of them are run to fill the
  // memory, each with a page of its own, and the last is kept for the case where no room is left.
  for (int i = 0; i <= NestingGuard::kMaxStoppedFiles; ++i) {
    g.write("scripts/r" + std::to_string(i) + ".bqs", tooDeep);
  }
  for (int i = 0; i < NestingGuard::kMaxStoppedFiles; ++i) {
    EXPECT_EQ(g.run("scripts/r" + std::to_string(i) + ".bqs"), ScriptStatus::Failed);
  }
  EXPECT_EQ(g.host->pages.size(), static_cast<std::size_t>(NestingGuard::kMaxStoppedFiles));
  const std::string last = "scripts/r" + std::to_string(NestingGuard::kMaxStoppedFiles) + ".bqs";
  testing::internal::CaptureStderr();
  // With no room to remember this file, the page count stays as it was and the notice goes to the
  // error stream. The second run of the same file must not repeat it.
  EXPECT_EQ(g.run(last), ScriptStatus::Failed);
  EXPECT_EQ(g.run(last), ScriptStatus::Failed);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.host->pages.size(), static_cast<std::size_t>(NestingGuard::kMaxStoppedFiles));
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // told once
  // Once the outermost run has ended, scripts run again.
  EXPECT_EQ(g.runText(section("FlagNeeded NONE SetFlag Fine end")), ScriptStatus::Done);
  EXPECT_TRUE(g.flag("Fine"));
}

TEST(RunawayScripts, BlocksTooDeepBlameTheScriptThatOpenedMost) {
  // The outer script opens nearly all the blocks, then redraws; person 7's automatic
  // script, with a few blocks of its own, meets the bound inside that redraw.
  TownGame g;
  g.placePerson(7, 12, 12);
  // Ten blocks, harmless when the script runs alone, as the redraw at the end of this test shows.
  g.write("scripts/town/a07.bqs",
          section(repeated("FlagNeeded NONE ", 10) + "SetFlag AutoDeep " + repeated("end ", 10)));
  // Leaves room for five more blocks. The automatic script that runs during Move needs ten, so the
  // sixth of its blocks meets the bound while the outer script holds nearly all of the open ones.
  const int outerBlocks = NestingGuard::kMaxBlockDepth - 5;
  g.write("scripts/deep.bqs", section(repeated("FlagNeeded NONE ", outerBlocks) + "Move " +
                                      repeated("end ", outerBlocks) + "SetFlag OuterDone"));
  g.run("scripts/deep.bqs");
  EXPECT_FALSE(g.flag("AutoDeep"));
  EXPECT_EQ(g.host->pages, g.pagesOf({"Script nesting too deep!`.\\scripts\\deep.bqs"}));
  // Person 7's script was not to blame: it runs whole at the next redraw.
  g.game->mapView.redrawMap();
  EXPECT_TRUE(g.flag("AutoDeep"));
  EXPECT_EQ(g.host->pages.size(), 1u);
}
