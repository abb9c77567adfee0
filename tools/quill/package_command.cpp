/*
 * Packs a game and an engine into one download, built whole in memory and written in a single
 * replacement at the end. The run takes the program's name from the package's file name, builds
 * the game in another language if asked, and checks the game folder and the engine before it
 * gathers files. Listing comes first and reading second: links are sorted out as warnings, then
 * each listed file is read and added under the one top folder. A bad command line throws
 * UsageError; a later failure prints to err and returns 1 before the old package is replaced.
 */
#include "package_command.h"

#include <algorithm>
#include <chrono>

#include "archive_writer.h"
#include "build_command.h"
#include "host/game_paths.h"
#include "host/path_text.h"
#include "host/player_file.h"
#include "host/system_folder.h"
#include "host/windows_names.h"
#include "language_build.h"
#include "output_file.h"
#include "usage_error.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHelp[] =
    "usage: quill package GAME_DIR --windows -o NAME.zip [--engine FILE] [--lang LANGUAGE]\n"
    "       quill package GAME_DIR --linux -o NAME.tar.gz [--engine FILE] [--lang LANGUAGE]\n"
    "\n"
    "Writes what a player downloads: one folder NAME holding the engine named NAME (NAME.exe\n"
    "on Windows), the game folder as game/, README.txt and, for Linux, NAME.desktop. The\n"
    "player unpacks it and starts NAME; the game opens in its window (in the display mode\n"
    "its game file names, else windowed) and keeps its saves in the player's own folders.\n"
    "The engine comes from --engine FILE, by default the Windows build's brightquillw.exe\n"
    "(cmake --preset windows && cmake --build --preset windows) or the Linux build's\n"
    "player/brightquill. A Linux engine's lib/ folder (the libraries it brings, with their\n"
    "copyright files) goes beside it as lib/.\n"
    "With --lang LANGUAGE, GAME_DIR is the game's sources: they are built in that language\n"
    "first, as quill build --lang does.\n";

// The limit handed to readPlayerFile for one file, 1,073,741,824 bytes. It holds for the engine,
// each library and each game file on its own, not for their sum.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// The name the folder and the program take: a file name on both systems.
bool plainName(const std::string& name) {
  // A leading dot would hide the unpacked folder on Linux, and a leading dash would look like an
  // option to command-line tools. The empty test comes first because name[0] is read right after
  // it.
  return !name.empty() && name[0] != '.' && name[0] != '-' && !windowsRefusesName(name) &&
         name.find('/') == std::string::npos;
}

std::time_t modifiedTime(const fs::path& file) {
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time(file, ec);
  // A time that cannot be read becomes 0, the start of 1970, and does not stop the packing.
  if (ec) return 0;
  return std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(
          std::chrono::file_clock::to_sys(time)));
}

// One entry to pack. A folder's entry stands before those of its contents, and the archive is
// filled in that order.
struct GameFile {
  std::string name;  // inside the game folder, '/' between components
  fs::path path;
  bool folder;
};

// The game folder's folders and regular files, in name order, as the game may read them:
// links are left out (the game never follows them), and so are the build's record and
// the package itself when it is written inside the folder.
void listGame(const fs::path& folder, const std::string& prefix, const fs::path& leaveOut,
              std::vector<GameFile>& files, std::vector<std::string>& links) {
  // Entries are collected before any is handled, since they must be sorted first: the order in the
  // package then follows the names and not the order in which the disk lists them.
  std::vector<std::pair<std::string, EntryKind>> entries;
  listFolder(utf8Of(folder), [&](std::string_view name, EntryKind kind) {
    entries.emplace_back(std::string(name), kind);
  });
  std::sort(entries.begin(), entries.end());
  for (const auto& [name, kind] : entries) {
    // The top call has an empty prefix, so "scripts" stays "scripts"; one level down, "a.bqs"
    // becomes "scripts/a.bqs". The separator is '/' on every system, as the archive's names need
    // it.
    const std::string inside = prefix.empty() ? name : prefix + "/" + name;
    const fs::path path = folder / pathFromUtf8(name);
    std::error_code ec;
    // Compares the files themselves, not their names, so another spelling of the output path is
    // still recognised. When the package does not exist yet, the call fails into `ec` and returns
    // false, and the entry is kept.
    if (fs::equivalent(path, leaveOut, ec)) continue;
    // `inside` is the path from the game folder down, so a file of the same name deeper in the
    // tree is still packed.
    if (inside == BuildCommand::kManifest) continue;
    if (kind == EntryKind::Link) {
      links.push_back(inside);
      continue;
    }
    // The folder is pushed before the call that lists it, which puts it ahead of its own files.
    files.push_back({inside, path, kind == EntryKind::Folder});
    if (kind == EntryKind::Folder) listGame(path, inside, leaveOut, files, links);
  }
}

// For Windows each '\n' becomes "\r\n". The text must come with bare '\n' ends, as readme() writes
// them: a "\r\n" already there would turn into "\r\r\n".
std::string withLineEnds(const std::string& text, bool windows) {
  if (!windows) return text;
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The regular files of the lib/ folder beside a Linux engine, in name order: the shared
// libraries it finds there through its run path, and their copyright files.
std::vector<std::string> libraryFiles(const fs::path& engine, std::vector<std::string>& links) {
  std::vector<std::string> names;
  // Folders inside lib/ are neither of the two kinds tested here, so they are passed over without
  // a warning. Links are gathered for the caller to report.
  listFolder(utf8Of(engine.parent_path() / "lib"), [&](std::string_view name, EntryKind kind) {
    if (kind == EntryKind::Other) names.emplace_back(name);
    if (kind == EntryKind::Link) links.push_back("lib/" + std::string(name));
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::string readme(const std::string& name, bool windows, bool bringsLibraries) {
  // Lines of at most 80 letters, as a terminal or a plain editor shows them.
  const std::string needs =
      bringsLibraries ? "It needs only a desktop with X11 or Wayland: the other libraries it uses\n"
                        "come with it, in lib/ (their licences beside them).\n"
                      : "It needs SDL2 (on Debian and Ubuntu: libsdl2-2.0-0).\n";
  // `needs` belongs to the Linux branch alone, since the + binds tighter than the ?:. On Windows
  // the value of bringsLibraries therefore changes nothing.
  const std::string start =
      windows ? "Double-click " + name + ".exe.\n"
              : "Open " + name + ".desktop, or run ./" + name + " in this folder.\n" + needs;
  const std::string saves = windows
                                ? "%APPDATA%\\Brightquill"
                                : "~/.local/share/brightquill (settings: ~/.config/brightquill)";
  return name + "\n\n" + start +
         "\n"
         "Walk with the arrow keys; talk and answer with the space bar; M opens the menu;\n"
         "Escape leaves the game. F11 switches between full screen and a window, F12 keeps\n"
         "a picture of the screen in your pictures folder. The keys can be changed in the\n"
         "menu's Config.\n"
         "\n"
         "The game keeps your saves and settings in " +
         saves +
         ",\n"
         "never in this folder: replacing the folder with a newer one keeps them.\n"
         "\n"
         "Made with Brightquill.\n";
}

// A menu entry that starts the program beside it, wherever the folder was unpacked (%k:
// the entry's own file, as a file manager opens it). Quoted as entries are: in double
// quotes, with " and $ escaped by a backslash, itself written twice in the file.
std::string desktopEntry(const std::string& name) {
  // Three layers of escapes come off in turn. The file holds \\" and \\$, the entry's string rule
  // leaves \" and \$, and its quoting rule leaves plain " and $. For a game called Quest the shell
  // then runs exec "$(dirname "$1")/Quest". The word sh after the command fills $0, so that %k
  // arrives as $1; the inner quotes keep a folder with spaces in one piece.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         name +
         "\n"
         "Exec=sh -c \"exec \\\\\"\\\\$(dirname \\\\\"\\\\$1\\\\\")/" +
         name +
         "\\\\\"\" sh %k\n"
         "Terminal=false\n"
         "Categories=Game;\n";
}

}  // namespace

// Returns 0 when the package is written or help was asked for, and 1 after a message on err.
// Mistakes in the arguments leave as UsageError instead.
int PackageCommand::run(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  std::string game, output, engineArgument, language;
  // -1 is no choice yet, 0 Linux and 1 Windows. The check after the loop refuses -1, so from there
  // on it reads as a plain yes or no.
  int windows = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a == "--windows" || a == "--linux") {
      // Naming the same system twice is refused too, not just naming both.
      if (windows != -1) throw UsageError("quill package: --windows or --linux, once");
      windows = a == "--windows";
      continue;
    }
    if (a == "-o" || a == "--engine") {
      if (i + 1 >= args.size()) throw UsageError("quill package: " + a + " needs a file");
      (a == "-o" ? output : engineArgument) = args[++i];
      continue;
    }
    if (a == "--lang") {
      if (i + 1 >= args.size()) throw UsageError("quill package: --lang needs a language");
      language = args[++i];
      continue;
    }
    // A single "-" is not an option here and is taken as the game folder.
    if (a.size() > 1 && a[0] == '-') throw UsageError("quill package: unknown option " + a);
    if (!game.empty()) throw UsageError(kHelp);
    game = a;
  }
  if (game.empty() || output.empty() || windows == -1) throw UsageError(kHelp);
  const std::string ending = windows ? ".zip" : ".tar.gz";
  const fs::path outputPath = pathFromUtf8(output);
  const std::string file = utf8Of(outputPath.filename());
  // The `<=` asks for at least one letter before the ending, and it keeps the subtraction below
  // from wrapping round on a short name. The comparison minds case: Quest.ZIP is refused.
  if (file.size() <= ending.size() ||
      file.compare(file.size() - ending.size(), ending.size(), ending) != 0)
    throw UsageError("quill package: the " + std::string(windows ? "Windows" : "Linux") +
                     " download is a " + ending + " file: -o NAME" + ending);
  // Quest.tar.gz has 12 letters and its ending 7, so the first 5, Quest, name both the folder and
  // the program.
  const std::string name = file.substr(0, file.size() - ending.size());
  if (!plainName(name))
    throw UsageError("quill package: " + name +
                     " cannot name a program on every system (no leading dot or dash, no "
                     "<>:\"/\\|?*, no device name such as CON)");

  // Declared outside the block so that it lives until the run returns: from here on `game` may
  // name the folder it made, whose files are read much later.
  LanguageBuild translated;
  if (!language.empty()) {
    if (!translated.make(pathFromUtf8(game), language, out, err)) return 1;
    game = utf8Of(translated.game());
  }
  const fs::path gameRoot = pathFromUtf8(game);
  // Checked after the language build, so with --lang it is the built folder that must have
  // scripts.
  if (!resolveGamePath(gameRoot, "scripts")) {
    err << game << ": error: no game folder here (it has no scripts folder)\n";
    return 1;
  }
  const fs::path engine = pathFromUtf8(engineArgument).empty()
                              ? (windows ? engines_.windows : engines_.linux)
                              : pathFromUtf8(engineArgument);
  std::vector<std::uint8_t> program;
  // The engine is read before the game is listed, so a missing one is reported early. Any result
  // but Ok ends here, with the hint on how to build it.
  if (readPlayerFile(engine, program, kMaxFileBytes) != PlayerFileResult::Ok) {
    err << utf8Of(engine) << ": error: "
        << (windows ? "the Windows engine is not built (scripts/ensure-windows-build, cmake "
                      "--preset windows && cmake --build --preset windows)"
                    : "the Linux engine is not built (cmake --preset default && cmake --build "
                      "--preset default)")
        << ", or name it with --engine\n";
    return 1;
  }
  // Windows programs begin with the letters MZ, Linux ones with the byte 7F and ELF. This catches
  // an --engine meant for the other system. The sizes are tested first, so that a tiny file is not
  // read past its end.
  const bool looksRight = windows ? program.size() > 2 && program[0] == 'M' && program[1] == 'Z'
                                  : program.size() > 4 && program[0] == 0x7F && program[1] == 'E' &&
                                        program[2] == 'L' && program[3] == 'F';
  if (!looksRight) {
    err << utf8Of(engine) << ": error: not a " << (windows ? "Windows" : "Linux") << " program\n";
    return 1;
  }

  std::vector<GameFile> files;
  std::vector<std::string> links;
  listGame(gameRoot, "", outputPath, files, links);
  // With --lang these paths lie in the built folder, since `game` was changed above.
  for (const std::string& link : links)
    err << game << "/" << link << ": warning: a link, left out (the game never follows links)\n";
  std::vector<std::string> libraryLinks;
  // An empty list for Windows makes every later step about lib/ fall away without another test of
  // the system.
  const std::vector<std::string> libraries =
      windows ? std::vector<std::string>{} : libraryFiles(engine, libraryLinks);
  for (const std::string& link : libraryLinks)
    err << utf8Of(engine.parent_path() / pathFromUtf8(link))
        << ": warning: a link, left out (the engine's libraries are packed as files)\n";

  ArchiveWriter archive(windows ? ArchiveWriter::Format::Zip : ArchiveWriter::Format::TarGz);
  // The texts written here and the top folder carry this one time; files and folders copied from
  // disk keep their own.
  const std::time_t now = std::time(nullptr);
  const std::string top = name + "/";
  archive.addFolder(name, now);
  // The last argument is true for the program and the .desktop entry, the two files a Linux player
  // starts.
  archive.addFile(top + name + (windows ? ".exe" : ""),
                  std::string_view(reinterpret_cast<const char*>(program.data()), program.size()),
                  modifiedTime(engine), true);
  // The libraries must be listed by now, because the text names lib/ if there are any and the SDL2
  // package if there are none.
  archive.addFile(top + "README.txt",
                  withLineEnds(readme(name, windows, !libraries.empty()), windows), now);
  if (!windows) archive.addFile(top + name + ".desktop", desktopEntry(name), now, true);
  if (!libraries.empty()) {
    const fs::path folder = engine.parent_path() / "lib";
    archive.addFolder(top + "lib", modifiedTime(folder));
    for (const std::string& library : libraries) {
      const fs::path path = folder / pathFromUtf8(library);
      std::vector<std::uint8_t> bytes;
      // One unreadable library ends the run instead of leaving a package whose engine could not
      // start. The game's files are held to the same rule below.
      if (readPlayerFile(path, bytes, kMaxFileBytes) != PlayerFileResult::Ok) {
        err << utf8Of(path) << ": error: cannot read it\n";
        return 1;
      }
      archive.addFile(top + "lib/" + library,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      modifiedTime(path));
    }
  }
  archive.addFolder(top + "game", modifiedTime(gameRoot));
  // Counts the game's files before packing; the engine, its libraries and the texts are not in it.
  std::uint64_t gameBytes = 0;
  for (const GameFile& entry : files) {
    if (entry.folder) {
      archive.addFolder(top + "game/" + entry.name, modifiedTime(entry.path));
      continue;
    }
    std::vector<std::uint8_t> bytes;
    if (readPlayerFile(entry.path, bytes, kMaxFileBytes) != PlayerFileResult::Ok) {
      err << utf8Of(entry.path) << ": error: cannot read it\n";
      return 1;
    }
    gameBytes += bytes.size();
    archive.addFile(top + "game/" + entry.name,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    modifiedTime(entry.path));
  }
  std::string whyNot;
  // finish() comes before bytes() is used, so an archive that could not be completed does not
  // reach the disk.
  if (!archive.finish()) {
    err << output << ": error: " << archive.error() << "\n";
    return 1;
  }
  if (!replaceOutputFile(outputPath, archive.bytes(), &whyNot)) {
    err << output << ": error: cannot write it (" << whyNot << ")\n";
    return 1;
  }
  // Folders are in `files` as well, so the game files are counted without them. A run may print:
  // Quest.zip: Quest.exe and 12 game files (3400 bytes), 910000 bytes packed.
  out << output << ": " << name << (windows ? ".exe" : "");
  if (!libraries.empty()) out << ", " << libraries.size() << " files in lib/";
  out << " and "
      << std::count_if(files.begin(), files.end(), [](const GameFile& f) { return !f.folder; })
      << " game files (" << gameBytes << " bytes), " << archive.bytes().size() << " bytes packed\n";
  return 0;
}
