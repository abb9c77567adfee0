/*
 * Checks everything it can before it fills DIR: the arguments, then the engine files, then the
 * game folder, and only after the pack is read does it make the folder, copy the engine and write
 * the pack. With --lang the game is first built, and the path of that build takes the place of
 * GAME_DIR for the steps that follow. A command line it cannot act on is thrown as UsageError; a
 * failure in the work itself is told on `err` and returns 1.
 */
#include "web_command.h"

#include "game_pack.h"
#include "host/game_paths.h"
#include "host/path_text.h"
#include "language_build.h"
#include "output_file.h"
#include "usage_error.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHelp[] =
    "usage: quill web GAME_DIR -o DIR [--engine DIR] [--lang LANGUAGE]\n"
    "\n"
    "Writes a folder of static files that plays the game in a browser: index.html,\n"
    "page.js, brightquill.js, brightquill.wasm and game.pack (the game folder, gzipped).\n"
    "Serve DIR from any web server (the page does not open from file://).\n"
    "The engine files come from --engine DIR, by default the browser build of this\n"
    "source tree (cmake --preset web && cmake --build --preset web).\n"
    "With --lang LANGUAGE, GAME_DIR is the game's sources: they are built in that language\n"
    "first, as quill build --lang does.\n";

}  // namespace

int WebCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string game;
  std::string output;
  std::string language;
  fs::path engine = defaultEngine_;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help ends the run at once, but arguments are read in order, so a bad one before it throws
    // first.
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a == "-o" || a == "--engine" || a == "--lang") {
      if (i + 1 >= args.size())
        throw UsageError("quill web: " + a +
                         (a == "--lang" ? " needs a language" : " needs a folder"));
      // The word after an option is taken as its value even when it starts with a dash, and an
      // option given twice keeps its last value.
      if (a == "-o") {
        output = args[++i];
      } else if (a == "--engine") {
        engine = pathFromUtf8(args[++i]);
      } else {
        language = args[++i];
      }
      continue;
    }
    // A lone "-" passes as a folder name.
    if (a.size() > 1 && a[0] == '-') throw UsageError("quill web: unknown option " + a);
    if (!game.empty()) throw UsageError(kHelp);
    game = a;
  }
  if (game.empty() || output.empty()) throw UsageError(kHelp);
  std::error_code ec;
  for (const char* name : kEngineFiles) {
    if (!fs::is_regular_file(engine / name, ec)) {
      err << utf8Of(engine / name)
          << ": error: the browser engine is not built (cmake --preset web && cmake --build "
             "--preset web), or name its folder with --engine\n";
      return 1;
    }
  }
  // Declared outside the `if` so that it lives until the pack has been read from its folder.
  LanguageBuild translated;
  if (!language.empty()) {
    if (!translated.make(pathFromUtf8(game), language, out, err)) return 1;
    game = utf8Of(translated.game());
  }
  // A folder the game cannot start from would make a page that plays nothing.
  const std::optional<fs::path> start = resolveGamePath(game, ".\\scripts\\start.bqs");
  // A path that is no directory passes this test and goes on to pack.read, whose message is the
  // one told.
  if (fs::is_directory(game, ec) && (!start || !fs::is_regular_file(*start, ec))) {
    err << game
        << ": error: not a game folder (it has no scripts/start.bqs); a game's sources are "
           "built into one with quill build\n";
    return 1;
  }
  GamePack pack;
  std::string error;
  if (!pack.read(game, error, output)) {
    err << error << "\n";
    return 1;
  }
  for (const std::string& skipped : pack.skipped()) {
    err << game << "/" << skipped << ": warning: a link, left out (the game never follows links)\n";
  }
  fs::create_directories(output, ec);
  // The folder itself is tested, not the result of making it, since one that already exists is
  // fine.
  if (!fs::is_directory(output, ec)) {
    err << output << ": error: cannot make the folder\n";
    return 1;
  }
  for (const char* name : kEngineFiles) {
    std::string whyNot;
    if (!copyOutputFile(engine / name, pathFromUtf8(output) / name, &whyNot)) {
      err << utf8Of(pathFromUtf8(output) / name) << ": error: cannot write: " << whyNot << "\n";
      return 1;
    }
  }
  // Written last, so a failure here leaves the engine files already copied in DIR.
  const fs::path packFile = pathFromUtf8(output) / "game.pack";
  if (!pack.write(packFile, error)) {
    err << error << "\n";
    return 1;
  }
  out << output << ": " << pack.entries().size() << " game files, " << pack.bytes() << " bytes ("
      << fs::file_size(packFile, ec) << " in game.pack), and the page\n";
  return 0;
}
