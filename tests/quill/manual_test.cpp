#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "quill_run.h"
#include "script/command_table.h"
#include "support/temp_game_folder.h"

// The script manual is kept true by the program: every command has its entry, and every
// example in it reads as a script the game can run.
namespace {

std::string manualText() {
  std::ifstream in(std::string(BRIGHTQUILL_FIXTURES) + "/../../docs/scripting.md");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t start = text.find(from);
  std::size_t end = text.find(to, start);
  EXPECT_NE(start, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  return text.substr(start, end - start);
}

// The code blocks of a stretch of markdown, with the line each starts on.
std::vector<std::string> codeBlocks(const std::string& text) {
  std::vector<std::string> blocks;
  std::istringstream in(text);
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    std::size_t fence = line.find("```");
    if (fence != std::string::npos) {
      if (inside) blocks.push_back(block);
      block.clear();
      inside = !inside;
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

// The words of the entries' headings ("#### MovePersonLeft *person*, MovePersonRight").
std::set<std::string> headingWords(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#### ", 0) != 0) continue;
    std::string word;
    for (char c : line.substr(5) + " ") {
      if (c == ' ' || c == ',') {
        if (!word.empty() && word.front() != '*' && word.front() != '`') words.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
  }
  return words;
}

TEST(ScriptManual, HasAnEntryForEveryCommandAndNoOther) {
  const std::set<std::string> documented = headingWords(manualText());
  std::set<std::string> commands;
  for (const CommandForm& form : commandForms()) commands.insert(std::string(form.name));
  EXPECT_EQ(documented, commands);
}

// Each example of the command entries, as the commands of a talk script in a small game:
// the checker finds no unknown command, no missing argument and no block without its end.
TEST(ScriptManual, EveryExampleReadsAsCommandsOfAScript) {
  const std::string text = manualText();
  std::vector<std::string> examples =
      codeBlocks(between(text, "## Commands", "## The items and players files"));
  ASSERT_GT(examples.size(), 15u);
  // The example of a whole file, as it stands.
  const std::vector<std::string> whole = codeBlocks(between(text, "## A script file", "## Blocks"));
  ASSERT_EQ(whole.size(), 1u);

  TempGameFolder folder;
  std::filesystem::copy(
      fixture("game"), folder.root(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  const char kHead[] = "!Brightquill\nHeaderList\n  FlagNeeded NONE\nend\nFlagNeeded NONE\n";
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    folder.write("scripts/town/p03.bqs", example.rfind("HeaderList") != std::string::npos
                                             ? "!Brightquill\n" + example
                                             : kHead + example + "end\n");
    QuillRun run = runQuill({"check", folder.root().string()});
    for (const char* fault :
         {"unknown command", "needs more arguments", "has no end", "HeaderList"}) {
      EXPECT_EQ(run.err.find(fault), std::string::npos) << run.err;
    }
  }
  folder.write("scripts/town/p03.bqs", whole.front());
  QuillRun run = runQuill({"check", folder.root().string()});
  EXPECT_EQ(run.err.find("p03.bqs"), std::string::npos) << run.err;
}

}  // namespace
