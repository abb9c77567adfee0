/*
 * Turns a folder of sources into a game folder and checks the result. run reads the arguments and
 * make does the work: the steps for images, maps, scripts and plain files each bring their outputs
 * up to date and record them in made_. removeStale must follow all of them, because it takes a
 * file of the last manifest that is not in made_ for one whose source is gone. The checker then
 * reads the game folder, and its messages are led back to the sources through scriptSources_ and
 * madeFrom_, which the steps filled.
 */
#include "build_command.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "base/ascii_case.h"
#include "diagnostics.h"
#include "game_checker.h"
#include "game_facts.h"
#include "host/path_text.h"
#include "host/player_file.h"
#include "image_command.h"
#include "map_command.h"
#include "output_file.h"
#include "script_sources.h"
#include "translation.h"
#include "usage_error.h"

namespace fs = std::filesystem;

namespace {

// Printed by --help with status 0, and also the text of the UsageError when the source or the game
// folder is not given.
constexpr char kHelp[] =
    "usage: quill build SRC -o GAME [--all] [--lang LANGUAGE]\n"
    "\n"
    "Makes the game folder GAME from the game's sources in SRC:\n"
    "  SRC/images/NAME.png        -> GAME/data/NAME.raw   (as quill image to-raw)\n"
    "  SRC/maps/NAME.tmj or .tmx  -> GAME/maps/NAME.map   (as quill map build)\n"
    "  SRC/scripts/...            -> GAME/scripts/...     (UTF-8 text -> the game's bytes)\n"
    "  SRC/music/*.ogg, SRC/sound/*.wav -> GAME/music, GAME/sound (copied as they are)\n"
    "then checks GAME as quill check does. A file is made again only when it is missing\n"
    "or older than its source (for a map: than any file in SRC/maps, the tilesets among\n"
    "them) or than quill; --all makes everything again. A file an earlier build made\n"
    "whose source is gone is removed (GAME/.quill-build lists what the build made; other\n"
    "files are left alone). The exit status is 1 when a file cannot be made or the check\n"
    "finds errors.\n"
    "\n"
    "--lang LANGUAGE builds the game in another language: every text a player reads is\n"
    "replaced by its translation in SRC/lang/LANGUAGE.po (made from the list that quill\n"
    "strings writes, with gettext's tools); a text without one stays as written and is\n"
    "listed. The game's Name then carries the language, so that its saves are its own.\n";

// A missing folder gives an empty list, so the callers need no test for the source folders a game
// does without.
std::vector<fs::path> filesIn(const fs::path& folder, bool recursive) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path());
    }
  }
  // Directory order differs between systems; sorting keeps the messages, and the choice between
  // two maps of one name, the same everywhere.
  std::sort(files.begin(), files.end());
  return files;
}

// Whether the file holds exactly these bytes.
bool sameBytes(const fs::path& file, const std::string& bytes) {
  std::error_code ec;
  // A symbolic link does not count as a match even if its target holds the bytes. Comparing sizes
  // first spares reading a file that cannot match.
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) != bytes.size())
    return false;
  std::ifstream in(file, std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return held == bytes;
}

// A time that cannot be read counts as the oldest there is: such a source makes nothing stale, and
// such an output is older than any source with a real time.
fs::file_time_type timeOf(const fs::path& file) {
  std::error_code ec;
  fs::file_time_type t = fs::last_write_time(file, ec);
  return ec ? fs::file_time_type::min() : t;
}

}  // namespace

bool BuildCommand::stale(const fs::path& output, fs::file_time_type newest) const {
  std::error_code ec;
  if (everything_ || !fs::is_regular_file(output, ec)) return true;
  // Equal times count as up to date. An output made at 12:00 from a source of 11:00 is kept,
  // unless the tool's own time is 12:30, say.
  const fs::file_time_type made = timeOf(output);
  return made < newest || made < toolTime_;
}

void BuildCommand::buildImages(const fs::path& source, const fs::path& game, Counts& counts,
                               std::ostream& err) {
  std::vector<fs::path> made;
  std::error_code ec;
  fs::create_directories(game / "data", ec);
  for (const fs::path& png : filesIn(source / "images", false)) {
    if (!endsWithNoCase(png.filename().string(), ".png")) continue;
    fs::path raw = game / "data" / (png.stem().string() + ".raw");
    // Noted before it is known whether the picture is kept, made or fails: in all three cases the
    // source exists, so removeStale must not report it as gone.
    made.push_back(raw);
    // Both paths are normalized, since make looks the key up as plain text and "game/./data/a.raw"
    // would not match "game/data/a.raw".
    madeFrom_[raw.lexically_normal().string()] = png.lexically_normal().string();
    if (!stale(raw, timeOf(png))) {
      ++counts.kept;
      continue;
    }
    // The command's ordinary output is dropped; only its errors reach the build's messages.
    std::ostringstream quiet;
    if (ImageCommand().run({"to-raw", png.string(), raw.string()}, quiet, err) != 0) {
      // A half-written file would carry a fresh time and pass for up to date in the next build, so
      // it goes.
      fs::remove(raw, ec);
      counts.failed = true;
      continue;
    }
    ++counts.made;
  }
  made_.insert(made_.end(), made.begin(), made.end());
}

void BuildCommand::buildMaps(const fs::path& source, const fs::path& game, Counts& counts,
                             std::ostream& err) {
  std::vector<fs::path> maps;
  // A map reads its tilesets and templates: the newest of those counts for every map.
  fs::file_time_type shared = fs::file_time_type::min();
  for (const fs::path& file : filesIn(source / "maps", true)) {
    const std::string name = file.filename().string();
    // Only Tiled files directly in maps are built. Everything else below it, a .tmx in a subfolder
    // too, only adds its time to shared.
    if (file.parent_path() == source / "maps" &&
        (endsWithNoCase(name, ".tmj") || endsWithNoCase(name, ".tmx"))) {
      maps.push_back(file);
    } else {
      shared = std::max(shared, timeOf(file));
    }
  }
  std::error_code ec;
  fs::create_directories(game / "maps", ec);
  std::vector<fs::path> made;
  std::set<std::string> names;
  for (const fs::path& tiled : maps) {
    fs::path map = game / "maps" / (tiled.stem().string() + ".map");
    // Names are compared without case, as the outputs could be one file on some systems: Town.tmj
    // and town.tmx both give TOWN.MAP. The first in sorted order is built and the second refused.
    if (!names.insert(upperCopy(map.filename().string())).second) {
      err << tiled.string() << ": error: another map in " << (source / "maps").string()
          << " is also built into " << map.filename().string() << "\n";
      counts.failed = true;
      continue;
    }
    made.push_back(map);
    madeFrom_[map.lexically_normal().string()] = tiled.lexically_normal().string();
    // With a tileset changed at 12:00 and a map drawn at 11:00, the map counts as changed at
    // 12:00.
    if (!stale(map, std::max(shared, timeOf(tiled)))) {
      ++counts.kept;
      continue;
    }
    std::ostringstream quiet;
    if (MapCommand().run({"build", tiled.string(), "-o", map.string()}, quiet, err) != 0) {
      fs::remove(map, ec);
      counts.failed = true;
      continue;
    }
    ++counts.made;
  }
  made_.insert(made_.end(), made.begin(), made.end());
}

void BuildCommand::copyScripts(const fs::path& source, const fs::path& game, Counts& counts,
                               std::ostream& out, std::ostream& err) {
  ScriptSources scripts;
  // The translation is handed to the reader here, so its report below has to come after this call.
  if (!scripts.read(source / "scripts", folderName(source), err, translation_.get()))
    counts.failed = true;
  if (translation_ && !translation_->report(out, err)) counts.failed = true;
  scripts.nameTheLetters(out);
  std::error_code ec;
  for (const ScriptSources::File& script : scripts.files()) {
    const fs::path copy = game / "scripts" / script.relative;
    made_.push_back(copy);
    // A script without a source path gets no entry, and messages about it keep the name of the
    // copy.
    if (!script.source.empty())
      scriptSources_[copy.lexically_normal().string()] = script.source.lexically_normal().string();
    if (script.refused) {
      fs::remove(copy, ec);  // a later build must not take it as up to date
      continue;
    }
    // The bytes are compared, not the times: another --lang changes a script's bytes though no
    // source is newer.
    if (!everything_ && sameBytes(copy, script.bytes)) {
      ++counts.kept;
      continue;
    }
    fs::create_directories(copy.parent_path(), ec);
    std::string whyNot;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.bytes.data());
    // Replaced whole, as the game replaces its player's files; a build needs no flush.
    if (writePlayerFile(copy, {bytes, script.bytes.size()}, {.flush = false}, &whyNot) !=
        PlayerFileResult::Ok) {
      err << copy.string() << ": error: cannot write the script (" << whyNot << ")\n";
      counts.failed = true;
      continue;
    }
    ++counts.made;
  }
}

void BuildCommand::copyFiles(const fs::path& source, const fs::path& game, const char* folder,
                             const char* ending, Counts& counts, std::ostream& err) {
  const fs::path from = source / folder;
  std::error_code ec;
  for (const fs::path& file : filesIn(from, true)) {
    if (!endsWithNoCase(file.filename().string(), ending)) continue;
    // Subfolders are kept: SRC/music/town/day.ogg becomes GAME/music/town/day.ogg.
    const fs::path copy = game / folder / fs::relative(file, from, ec);
    made_.push_back(copy);
    // The size is compared as well, so a copy that was cut short is made again even if its time is
    // newer than the source's.
    if (!stale(copy, timeOf(file)) && fs::file_size(copy, ec) == fs::file_size(file, ec)) {
      ++counts.kept;
      continue;
    }
    fs::create_directories(copy.parent_path(), ec);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::string whyNot;
    // A stream that could not be opened is neither good nor at its end; nothing is written then,
    // and the copy already there stays.
    if (!in.good() && !in.eof()) {
      whyNot = "cannot read " + file.string();
    } else if (writePlayerFile(copy, bytes, {.flush = false}, &whyNot) == PlayerFileResult::Ok) {
      ++counts.made;
      continue;
    }
    err << copy.string() << ": error: cannot write the file (" << whyNot << ")\n";
    counts.failed = true;
  }
}

void BuildCommand::removeStale(const fs::path& game, Counts& counts, std::ostream& out) {
  // Only what an earlier build made and this one did not: the game folder may hold files
  // of the game maker's own, which are never touched.
  const fs::path manifest = game / BuildCommand::kManifest;
  std::set<std::string> made;
  // Relative names with '/' on every system, the same form as the manifest's lines, so that the
  // two can be compared as text.
  for (const fs::path& file : made_) made.insert(file.lexically_relative(game).generic_string());
  std::ifstream previous(manifest);
  std::error_code ec;
  for (std::string line; std::getline(previous, line);) {
    // If the manifest lists data/old.raw and this build made no such file, the line goes on to the
    // removal below.
    if (line.empty() || made.count(line)) continue;
    const fs::path relative(line);
    // A manifest edited by hand must not name files outside the folder.
    // (On Windows "\\x" and "C:x" are not absolute, yet lead out of it.)
    if (relative.has_root_path() || relative.lexically_normal().string().rfind("..", 0) == 0)
      continue;
    const fs::path file = game / relative;
    // The link itself is looked at, not its target, so a symbolic link put in the place of a built
    // file stays.
    if (fs::is_regular_file(fs::symlink_status(file, ec)) && fs::remove(file, ec)) {
      out << file.string() << ": removed (its source is gone)\n";
      ++counts.removed;
    }
  }
  // Closed before it is replaced, since some systems refuse to replace an open file.
  previous.close();
  std::string list;
  for (const std::string& file : made) list += file + "\n";
  replaceOutputFile(manifest, list);
}

BuildCommand::BuildCommand() = default;

// Defined here, where translation.h is included: the unique_ptr needs the whole Translation type
// to delete it, and the header only declares it.
BuildCommand::~BuildCommand() = default;

int BuildCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a == "-o" || a == "--output") {
      if (i + 1 >= args.size()) throw UsageError("quill build: " + a + " needs the game folder");
      output = args[++i];
    } else if (a == "--all") {
      everything_ = true;
    } else if (a == "--lang") {
      if (i + 1 >= args.size()) throw UsageError("quill build: --lang needs a language");
      // Neither '/' nor '.' passes the test below, so the name stays within SRC/lang: pt_BR leads
      // to SRC/lang/pt_BR.po, while ../fr is a usage error.
      language_ = args[++i];
      // It names a file of the sources: letters, digits and the signs of language tags.
      const bool tag =
          !language_.empty() && language_.size() <= 20 &&
          std::all_of(language_.begin(), language_.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '@';
          });
      if (!tag) throw UsageError("quill build: --lang takes a language such as fr or pt_BR");
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill build: unknown option " + a);
    } else {
      // A lone "-" also lands here and is taken as a folder's name.
      positional.push_back(a);
    }
  }
  if (positional.size() != 1 || output.empty()) throw UsageError(kHelp);
  const fs::path source = pathFromUtf8(positional[0]);
  const fs::path game = pathFromUtf8(output);
  std::error_code ec;
  if (!isSourceFolder(source)) {
    err << source.string() << ": error: not a game's sources (no images, maps or scripts folder)\n";
    return 1;
  }
  // Compares the folders themselves, not their spelling, so a link or "./SRC" is caught too.
  // Scripts, music and sound keep their folder names, so a build into its own source would write
  // over what it reads.
  if (fs::exists(game, ec) && fs::equivalent(source, game, ec)) {
    err << game.string() << ": error: the game folder must not be the source folder\n";
    return 1;
  }
  return make(source, game, game.string(), true, out, err);
}

bool BuildCommand::isSourceFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "scripts", ec) || fs::is_directory(folder / "maps", ec) ||
         fs::is_directory(folder / "images", ec);
}

bool BuildCommand::looksLikeSources(const fs::path& folder) {
  // Looked at first, so that one .raw file in data settles it as a game, even with Tiled maps
  // lying beside it.
  for (const fs::path& file : filesIn(folder / "data", false)) {
    if (endsWithNoCase(file.filename().string(), ".raw")) return false;
  }
  for (const fs::path& file : filesIn(folder / "images", false)) {
    if (endsWithNoCase(file.filename().string(), ".png")) return true;
  }
  for (const fs::path& file : filesIn(folder / "maps", false)) {
    const std::string name = file.filename().string();
    if (endsWithNoCase(name, ".tmj") || endsWithNoCase(name, ".tmx")) return true;
  }
  return false;
}

int BuildCommand::make(const fs::path& source, const fs::path& game, const std::string& shownAs,
                       bool tellMade, std::ostream& out, std::ostream& err) {
  // A language without its translation is that one error: nothing is built, and nothing an
  // earlier build made is taken for gone.
  if (!language_.empty()) {
    translation_ = std::make_unique<Translation>();
    if (!translation_->load(source / "lang" / (language_ + ".po"), language_, err)) {
      out << shownAs << ": 1 error(s), 0 warning(s)\n";
      return 1;
    }
  }

  std::error_code ec;
  fs::create_directories(game, ec);
  // The folder itself is tested because create_directories also returns false when it was there
  // already.
  if (!fs::is_directory(game, ec)) {
    err << game.string() << ": error: cannot make the game folder\n";
    return 1;
  }
  // A newer quill may build the same sources differently.
  toolTime_ = timeOf("/proc/self/exe");

  Counts counts;
  // What the steps say is counted with what the check finds, so that the summary
  // tells every error printed.
  std::ostringstream steps;
  buildImages(source, game, counts, steps);
  buildMaps(source, game, counts, steps);
  copyScripts(source, game, counts, out, steps);
  copyFiles(source, game, "music", ".ogg", counts, steps);
  copyFiles(source, game, "sound", ".wav", counts, steps);
  removeStale(game, counts, steps);
  err << steps.str();
  int stepErrors = 0, stepWarnings = 0;
  std::istringstream stepLines(steps.str());
  for (std::string line; std::getline(stepLines, line);) {
    // A line counts once, and only with the word between colons: "town.tmx: error: another map"
    // adds one error. The notes about removed files add nothing.
    stepErrors += line.find(": error: ") != std::string::npos;
    stepWarnings += line.find(": warning: ") != std::string::npos;
  }
  if (tellMade) {
    out << game.string() << ": " << counts.made << " file(s) made, " << counts.kept
        << " up to date";
    if (counts.removed > 0) out << ", " << counts.removed << " removed";
    out << "\n";
  }

  Diagnostics report;
  GameFacts facts(game);
  // Runs even after a step has failed, so one build shows the faults of the steps and of the game
  // together.
  GameChecker(facts, report).run();
  // The scripts are copied as they are: a message names the source, also where it
  // points at another script's line.
  const std::string copies = (game / "scripts").lexically_normal().string();
  const std::string sources = (source / "scripts").lexically_normal().string();
  // Taken by value, since the file and the message are rewritten for printing while the report
  // keeps its own.
  for (Diagnostics::Entry entry : report.entries()) {
    auto found = scriptSources_.find(entry.file);
    if (found != scriptSources_.end()) entry.file = found->second;
    auto from = madeFrom_.find(entry.file);
    if (from != madeFrom_.end()) entry.file = from->second;
    // A picture the game reads and the sources lack is named by the source to add.
    const fs::path file(entry.file);
    // Only a picture without a PNG still has its data path here, because madeFrom_ has already
    // renamed the others: GAME/data/hero.raw becomes SRC/images/hero.png.
    if (file.parent_path() == (game / "data").lexically_normal() &&
        !fs::exists(source / "images" / (file.stem().string() + ".png"), ec)) {
      entry.file =
          (source / "images" / (file.stem().string() + ".png")).lexically_normal().string();
    }
    // The search goes on behind the inserted text. With the copies in g/scripts and the sources in
    // a/g/scripts, the new text contains the old, and searching from the same place would never
    // end.
    for (std::size_t at = entry.message.find(copies); at != std::string::npos;
         at = entry.message.find(copies, at + sources.size())) {
      entry.message.replace(at, copies.size(), sources);
    }
    err << Diagnostics::format(entry) << "\n";
  }
  out << shownAs << ": " << report.errorCount() + stepErrors << " error(s), "
      << report.warningCount() + stepWarnings << " warning(s)\n";
  // Warnings alone leave the status 0; a failed step gives 1 even when the check finds nothing.
  return counts.failed || report.hasErrors() ? 1 : 0;
}
