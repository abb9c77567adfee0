/*
 * Builds a game's sources in one language into a fresh temporary folder and removes that folder
 * when the object goes. The path from game() is therefore good only while the object lives.
 */
#include "language_build.h"

#include <random>
#include <sstream>

#include "build_command.h"
#include "host/path_text.h"

namespace fs = std::filesystem;

LanguageBuild::~LanguageBuild() {
  // With the error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

bool LanguageBuild::make(const fs::path& sources, const std::string& language, std::ostream& out,
                         std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(sources / "lang", ec)) {
    err << utf8Of(sources)
        << ": error: --lang builds a game's sources in a language: this folder has no lang/ "
           "(give the sources, not a built game)\n";
    return false;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16 && folder_.empty(); ++attempt) {
    fs::path folder =
        fs::temp_directory_path(ec) / ("quill-" + language + "-" + std::to_string(random()));
    // create_directory gives false for a folder that already exists, so the destructor removes
    // only a folder made here; another random name is tried instead.
    if (fs::create_directory(folder, ec)) folder_ = folder;
  }
  if (folder_.empty()) {
    err << "quill: error: cannot make a folder to build the game in\n";
    return false;
  }
  game_ = folder_ / "game";
  // What the build says of its own folder is of no use to the game maker: only what it
  // says of the translation is passed on.
  std::ostringstream said;
  const int status =
      BuildCommand().run({utf8Of(sources), "-o", utf8Of(game_), "--lang", language}, said, err);
  std::istringstream lines(said.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(utf8Of(folder_), 0) != 0) out << line << "\n";
  }
  return status == 0;
}
