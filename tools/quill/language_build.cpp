#include "language_build.h"

#include <random>

#include "build_command.h"
#include "host/path_text.h"

namespace fs = std::filesystem;

LanguageBuild::~LanguageBuild() {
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
    if (fs::create_directory(folder, ec)) folder_ = folder;
  }
  if (folder_.empty()) {
    err << "quill: error: cannot make a folder to build the game in\n";
    return false;
  }
  game_ = folder_ / "game";
  return BuildCommand().run({utf8Of(sources), "-o", utf8Of(game_), "--lang", language}, out, err) ==
         0;
}
