#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// For the commands that publish a game (web, package) given --lang: the game's sources
// built in that language, as quill build --lang does, into a folder of its own that is
// removed again when this goes.
class LanguageBuild {
 public:
  LanguageBuild() = default;
  LanguageBuild(const LanguageBuild&) = delete;
  LanguageBuild& operator=(const LanguageBuild&) = delete;
  ~LanguageBuild();

  // Builds `sources` in `language`; false, told on `err`, when it cannot be built.
  bool make(const std::filesystem::path& sources, const std::string& language, std::ostream& out,
            std::ostream& err);
  // The game folder made.
  const std::filesystem::path& game() const { return game_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path game_;
};
