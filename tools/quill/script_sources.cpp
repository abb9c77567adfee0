/*
 * Gathers the .bqs scripts under a folder into memory as bytes in the game's own text form, and
 * sees to it that the game file names its letter set when texts need it. Reading finds and sorts
 * the files, translates them if asked, then converts them from UTF-8. Naming the letters works on
 * that converted list and the stored game name, so it has to come after reading. The sources on
 * disk are not changed here.
 */
#include "script_sources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/ascii_case.h"
#include "game_text.h"
#include "host/game_file.h"
#include "script/token_reader.h"
#include "translation.h"

namespace fs = std::filesystem;

namespace {

constexpr char kGameFile[] = "game.bqs";

// Only a file directly in the scripts folder counts, in any case: "Game.BQS" does, "town/game.bqs"
// does not.
bool isGameFile(const fs::path& relative) {
  return relative.parent_path().empty() && equalsNoCase(relative.filename().string(), kGameFile);
}

// Whether the game's file already has a Letters entry (any value: the game maker chose).
bool namesLetters(const std::string& bytes) {
  GameFile file;
  file.openBytes(std::make_shared<const std::string>(bytes), GameFile::Mode::Text);
  for (;;) {
    const Token token = readToken(file);
    // An empty token alone is not the end, since [] or "" gives one too.
    if (token.empty() && file.atEnd()) return false;
    if (equalsNoCase(token.view(), "Letters")) return true;
  }
}

}  // namespace

// False when a script could not be read or held refused text; the rest are still processed, so
// that one run reports every such error.
bool ScriptSources::read(const fs::path& folder, const std::string& gameName, std::ostream& err,
                         Translation* translation) {
  files_.clear();
  gameName_.clear();
  // The name is later written as Name [...], where a ']' would close it early: "A]B" becomes
  // "A_B".
  for (char c : gameName) gameName_ += c == ']' || c == '"' ? '_' : c;
  bool clean = true;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || !endsWithNoCase(it->path().filename().string(), ".bqs"))
      continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      err << it->path().string() << ": error: cannot read the script\n";
      clean = false;
      continue;
    }
    files_.push_back({it->path(), fs::relative(it->path(), folder, ec), std::move(utf8), false});
  }
  // Directory order is unspecified; sorting gives the same order on every run.
  std::sort(files_.begin(), files_.end(),
            [](const File& a, const File& b) { return a.relative < b.relative; });
  // A game in another language names its saves apart: it needs its own file to say so.
  if (translation != nullptr && !hasGameFile())
    files_.push_back({{}, kGameFile, "!Brightquill\nName [" + gameName_ + "]\n", false});
  for (File& file : files_) {
    // Translation comes before the conversion, which expects UTF-8. A game file made above passes
    // through both steps as well.
    if (translation != nullptr) file.bytes = translation->apply(file.relative, file.bytes);
    std::vector<gametext::Refusal> refusals;
    file.bytes = gametext::fromUtf8(file.bytes, refusals);
    file.refused = !refusals.empty();
    for (const gametext::Refusal& refusal : refusals) {
      err << file.source.string() << ":" << refusal.line << ":" << refusal.column
          << ": error: " << refusal.message << "\n";
    }
    clean = clean && refusals.empty();
  }
  return clean;
}

bool ScriptSources::hasGameFile() const {
  return std::any_of(files_.begin(), files_.end(),
                     [](const File& file) { return isGameFile(file.relative); });
}

void ScriptSources::nameTheLetters(std::ostream& out) {
  const bool latin1 = std::any_of(files_.begin(), files_.end(), [](const File& file) {
    return gametext::usesLatin1(file.bytes);
  });
  if (!latin1) return;
  auto game = std::find_if(files_.begin(), files_.end(),
                           [](const File& file) { return isGameFile(file.relative); });
  if (game == files_.end()) {
    // Without the file the game would name its saves by its folder; the made one names
    // them by the sources' folder instead.
    files_.push_back(
        {{}, kGameFile, "!Brightquill\nName [" + gameName_ + "]\nLetters Latin1\n", false});
    out << "scripts/game.bqs: made, with Letters Latin1 (the texts use letters beyond ASCII) "
           "and Name ["
        << gameName_ << "]\n";
    return;
  }
  if (namesLetters(game->bytes)) return;
  // Right after the header, so that no list left open further down can swallow it.
  std::string lower = game->bytes;
  // Lowering only A to Z keeps the length, so a position found in the copy also fits the original
  // bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  const std::size_t header = lower.find("!brightquill");
  // 12 is the length of "!brightquill". With the header at 0, the entry goes in at 12, before the
  // existing line break, and so gets a line of its own; without a header it becomes the first
  // line.
  const std::size_t at = header == std::string::npos ? 0 : header + 12;
  game->bytes.insert(at, header == std::string::npos ? "Letters Latin1\n" : "\nLetters Latin1");
  out << game->source.string()
      << ": the texts use letters beyond ASCII: the built game file says Letters Latin1\n";
}
