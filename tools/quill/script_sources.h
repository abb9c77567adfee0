#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The script files of a game's sources (scripts/**/*.bqs, the game's own file, the items
// and players files among them) as the game will read them: each written in UTF-8 by the
// game maker, turned into the game's one byte a character.
class ScriptSources {
 public:
  struct File {
    std::filesystem::path source;    // the file in the sources
    std::filesystem::path relative;  // its path under scripts/
    std::string bytes;               // what the game reads
    bool refused = false;            // a character in it cannot be shown
  };

  // Reads every script under `folder`. A character the game cannot show is told on `err`
  // as "file:line:column: error: ..." and left out; false when any was.
  bool read(const std::filesystem::path& folder, std::ostream& err);

  // When a text uses a letter of the font's second half (Latin-1) and the game's own file
  // does not say which letters it uses, the built file says `Letters Latin1`, so that the
  // game draws them; without a game file, one is made, named `gameName`. Said on `out`.
  void nameTheLetters(const std::string& gameName, std::ostream& out);

  std::vector<File>& files() { return files_; }

 private:
  std::vector<File> files_;
};
