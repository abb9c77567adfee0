/*
 * Builds the translators' template in one pass over the scripts: it gathers the .bqs files in a
 * fixed order, finds each file's player texts among its tokens and adds them to one PoCatalog,
 * then adds the engine's words and writes the result. Refused characters are told for all the
 * files before the command gives up, so no template is written unless every script converts. The
 * game's name is picked up along the way and handed over when the template is written.
 */
#include "strings_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ascii_case.h"
#include "base/engine_word.h"
#include "frame/game_info.h"
#include "game_text.h"
#include "host/path_text.h"
#include "host/player_file.h"
#include "player_texts.h"
#include "po_catalog.h"
#include "token_spans.h"
#include "usage_error.h"

namespace fs = std::filesystem;

namespace {

// Shown by --help, and also thrown as the usage error's text when SRC or the output file is
// missing.
constexpr char kHelp[] =
    "usage: quill strings SRC -o FILE.pot\n"
    "\n"
    "Lists every text of the game's sources in SRC that a player reads: what the text\n"
    "window and the choice window show, the names and descriptions of items, the names\n"
    "and classes of players, the game's name, title message and farewell. Each stands\n"
    "once, with the places it is written (file:line), in gettext's template form:\n"
    "translators make SRC/lang/LANGUAGE.po from it with msginit, keep it up to date with\n"
    "msgmerge, and quill build SRC --lang LANGUAGE builds the game in their language.\n"
    "Names are marked (msgctxt item, player, class, game name) so that an item's name is\n"
    "translated alike wherever it stands. The engine's own words (its menus, panels and\n"
    "questions) follow, marked by their place (msgctxt \"engine: main menu\", ...), each\n"
    "with its name as its reference (engine:MenuSave); where\n"
    "one holds %d or %s, the translation keeps it once: the program puts a number or a\n"
    "name there.\n";

}  // namespace

// Gives 0 when done or after the help, and 1 when the sources or the output fail, which is told on
// `err`; a wrong command line throws UsageError instead.
int StringsCommand::run(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  std::vector<std::string> positional;
  std::string output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) throw UsageError("quill strings: " + a + " needs the file");
      // Stepping the index past the file's name keeps the loop from taking it for SRC or for an
      // option.
      output = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill strings: unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1 || output.empty()) throw UsageError(kHelp);
  const fs::path scripts = pathFromUtf8(positional[0]) / "scripts";
  std::error_code ec;
  if (!fs::is_directory(scripts, ec)) {
    err << positional[0] << ": error: not a game's sources (no scripts folder)\n";
    return 1;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(scripts, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && endsWithNoCase(utf8Of(it->path().filename()), ".bqs"))
      files.push_back(fs::relative(it->path(), scripts, ec));
  }
  // The game's own file first: its name and title come before the story.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const bool gameA = playertexts::kindOf(a) == playertexts::FileKind::GameFile;
    const bool gameB = playertexts::kindOf(b) == playertexts::FileKind::GameFile;
    // Files of the same kind go by path. Directory iteration has no promised order, so without
    // this the entries could change places from one machine to another.
    return gameA != gameB ? gameA : a < b;
  });
  PoCatalog catalog;
  std::string gameName = GameInfo().name;
  bool clean = true;
  for (const fs::path& relative : files) {
    std::ifstream in(scripts / relative, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A byte order mark would otherwise stand before the first token. substr copes with a text
    // shorter than three bytes.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.erase(0, 3);
    // A template for the translators' tools must be UTF-8 throughout.
    std::vector<gametext::Refusal> refusals;
    // Only the refusals are wanted: the converted bytes are dropped, and the catalog takes its
    // texts from the UTF-8 source.
    gametext::fromUtf8(text, refusals);
    for (const gametext::Refusal& refusal : refusals) {
      err << utf8Of(scripts / relative) << ":" << refusal.line << ":" << refusal.column
          << ": error: " << refusal.message << "\n";
      clean = false;
    }
    const std::vector<TokenSpan> tokens = tokenSpans(text);
    const playertexts::FileKind kind = playertexts::kindOf(relative);
    for (const playertexts::Found& found : playertexts::find(kind, tokens)) {
      const TokenSpan& token = tokens[found.token];
      // In the PO form an empty msgid without a context is the header entry, so an empty text must
      // not become one.
      if (token.text.empty()) continue;
      if (found.context == playertexts::kGameName && kind == playertexts::FileKind::GameFile)
        gameName = token.text;
      catalog.add(found.context, token.text,
                  "scripts/" + genericUtf8Of(relative) + ":" + std::to_string(token.line));
    }
  }
  // Checked after the loop, so that one run tells the refusals of every file.
  if (!clean) return 1;
  // After the story: the words of the engine's menus and questions, which every game shows.
  for (int i = 0; i < kEngineWordCount; ++i) {
    const auto word = static_cast<EngineWord>(i);
    const EngineWordInfo& info = engineWordInfo(word);
    const std::string context = playertexts::kEngine + std::string(engineWordPlace(word));
    catalog.add(context, info.english, std::string("engine:") + info.name);
    // A word with a marker holds a value put in by the program; the same context and text find the
    // entry just added.
    if (info.marker != '\0') catalog.markValues(context, info.english);
  }
  const std::string pot = catalog.writeTemplate(gameName);
  const fs::path target = pathFromUtf8(output);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string whyNot;
  if (writePlayerFile(target, {reinterpret_cast<const std::uint8_t*>(pot.data()), pot.size()},
                      {.flush = false}, &whyNot) != PlayerFileResult::Ok) {
    err << output << ": error: cannot write it (" << whyNot << ")\n";
    return 1;
  }
  // The texts counted include the engine's words; the files counted include scripts in which no
  // text was found.
  out << output << ": " << catalog.entries().size() << " texts from " << files.size() << " files\n";
  return 0;
}
