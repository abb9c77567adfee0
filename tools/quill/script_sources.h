#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class Translation;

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

  // Reads every script under `folder` (translated, when given a translation). A character
  // the game cannot show is told on `err` as "file:line:column: error: ..." and left out;
  // false when any was. `gameName` names a game file made for sources without one.
  bool read(const std::filesystem::path& folder, const std::string& gameName, std::ostream& err,
            Translation* translation = nullptr);

  // When a text uses a letter of the font's second half (Latin-1) and the game's own file
  // does not say which letters it uses, the built file says `Letters Latin1`, so that the
  // game draws them; without a game file, one is made. Said on `out`.
  void nameTheLetters(std::ostream& out);

  std::vector<File>& files() { return files_; }

 private:
  bool hasGameFile() const;

  std::vector<File> files_;
  std::string gameName_;
};
