/*
 * Creates the source folder of a starter game. The arguments are checked and the target folder is
 * refused if it holds anything, all before the first file is written. The game's name is then
 * settled and made fit for script texts, because both the pictures and the scripts are built from
 * it. After that come the pictures, the tilesets, the map, the scripts and the project file, with
 * one shared result deciding between the error and the build instructions at the end.
 */
#include "new_command.h"

#include <filesystem>
#include <fstream>

#include "host/path_text.h"
#include "host/png_codec.h"
#include "output_file.h"
#include "placeholder_art.h"
#include "template_map.h"
#include "usage_error.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the answer to --help and as the message of the usage error for a wrong number of
// folders.
constexpr char kHelp[] =
    "usage: quill new DIR [--name NAME]\n"
    "\n"
    "Writes the sources of a small game into DIR (which must be new or empty): a\n"
    "placeholder picture for every image the game reads (images/), the four tilesets and\n"
    "one map for Tiled (maps/), the scripts (scripts/: the game's own file, the start\n"
    "script, the items and players files, the map's scripts with a person and two\n"
    "events) and a Tiled project (game.tiled-project) that knows the map's properties and\n"
    "the classes person and event. NAME defaults to DIR's name. Then:\n"
    "\n"
    "  quill build DIR -o DIR/game\n"
    "  brightquill --game DIR/game\n";

// Names the Tiled map, the script folder and the map's start script, and is also the target of the
// Warp in start.bqs, so these change together.
constexpr char kMapName[] = "field";

// Wraps commands as a script with a single section under the flag NONE. `commands` must be empty
// or end with a newline, since the closing "end" is added straight after it. An empty string gives
// a section that does nothing.
std::string section(const std::string& commands) {
  return "HeaderList\n  FlagNeeded NONE\nend\n\nFlagNeeded NONE\n" + commands + "end\n";
}

// `path` is relative to the new game's folder.
struct TextFile {
  std::string path;
  std::string text;
};

// Builds the text of every script in memory; run() writes them. `name` is put between brackets
// unchanged, so the caller must have replaced the characters that would break such a text.
std::vector<TextFile> scripts(const std::string& name) {
  // An event script is named after its cell, three digits each for x and y, so cell (7,12) would
  // give 007012.bqs. Taking the numbers from TemplateMap keeps the file with the sign if the sign
  // is moved.
  const std::string cell = [] {
    char text[16];
    std::snprintf(text, sizeof text, "%03d%03d.bqs", TemplateMap::kSignX, TemplateMap::kSignY);
    return std::string(text);
  }();
  char chest[16];
  std::snprintf(chest, sizeof chest, "%03d%03d.bqs", TemplateMap::kChestX, TemplateMap::kChestY);
  const std::string folder = std::string("scripts/") + kMapName + "/";
  const std::string start =
      std::to_string(TemplateMap::kStartX) + " " + std::to_string(TemplateMap::kStartY);
  // Several names here must agree across files: Hero in start.bqs and players.bqs, Apple in
  // game.bqs and items.bqs, Old Key in items.bqs and the chest's script. In the scripts of the
  // Guide and the chest, the flag set at the end of the NONE section is the one listed last in the
  // header, so the next visit gets the other section.
  return {
      {"scripts/game.bqs",
       "!Brightquill\n# What the game says of itself, and what the party starts with.\n\n"
       "Name [" +
           name +
           "]\n"
           "TitleMessage [" +
           name +
           "`Copyright 2026 you`A game made with Brightquill]\n"
           "Farewell [" +
           name +
           "] [Thank you for playing!] end\n"
           "Gold 50\n"
           "Items [Apple] end\n"
           "# 2 opens a window at once (1: full screen); without it the player is asked.\n"
           "Mode 2\n"
           "# After the title message: New game, Continue, Load, Config and Quit.\n"
           "TitleMenu yes\n"
           "# Escape on the map asks before the game ends.\n"
           "QuitQuestion yes\n"},
      {"scripts/start.bqs",
       "!Brightquill\n# Run once at start-up: who is in the party, and the first map.\n" +
           section("  AddPlayer Hero\n  Warp " + start + " " + kMapName +
                   ".map down\n"
                   "  TextWindow [Walk with the arrow keys, talk and`read with the space bar, "
                   "open the`menu with M, leave with Escape.]\n")},
      {"scripts/items.bqs",
       "!Brightquill\n# Every item of the game, with the line the item menu shows.\n"
       "Item Apple\n  Description [Crisp and sweet.]\nend\n"
       "Item [Old Key]\n  Description [Found in the chest.]\nend\nEND!\n"},
      {"scripts/players.bqs",
       "!Brightquill\n# The characters that can join the party; Gfx is their row in gfx.png.\n"
       "Player\n  Name Hero\n  Class Wanderer\n  Level 1\n  HP 30\n  MP 10\n  Experience 0\n"
       "  NextLevel 50\n  FaceGfx 0\n  Gfx 0\nend\nEND!\n"},
      {folder + kMapName + ".bqs",
       "!Brightquill\n# The map's start script: run each time the party arrives.\n" + section("")},
      {folder + "p01.bqs",
       "!Brightquill\n# Talking to person 1, the Guide. The last listed flag that is set\n"
       "# chooses the section.\n"
       "HeaderList\n  FlagNeeded NONE\n  FlagNeeded MetGuide\nend\n\n"
       "FlagNeeded NONE\n"
       "  TextWindow [Hello! I am person 1. What I say is`in scripts/" +
           std::string(kMapName) +
           "/p01.bqs.]\n"
           "  ChoiceWindow [Shall I tell you about the chest?] Yes No end\n"
           "  $Choice1\n    TextWindow [Walk to the end of the path and`press space in front of "
           "it.]\n  end\n"
           "  SetFlag MetGuide\nend\n\n"
           "FlagNeeded MetGuide\n  TextWindow [Good luck!]\nend\n"},
      {folder + cell,
       "!Brightquill\n# The sign's cell: its object tile blocks, so the space bar in\n"
       "# front of it runs this script.\n" +
           section("  TextWindow [The sign says: this is the event of`cell " +
                   std::to_string(TemplateMap::kSignX) + ", " +
                   std::to_string(TemplateMap::kSignY) + ", scripts/" + kMapName + "/" + cell +
                   ".]\n")},
      {folder + chest,
       "!Brightquill\n# The chest: opened once. The flag keeps it from giving twice.\n"
       "HeaderList\n  FlagNeeded NONE\n  FlagNeeded ChestOpened\nend\n\n"
       "FlagNeeded NONE\n  BackgroundTile " +
           std::to_string(TemplateMap::kChestX) + " " + std::to_string(TemplateMap::kChestY) + " " +
           std::to_string(PlaceholderArt::kChestOpen) +
           "\n  AddItem [Old Key]\n  SetFlag ChestOpened\n  TextWindow [You found an Old "
           "Key!]\nend\n\n"
           "FlagNeeded ChestOpened\n  TextWindow [The chest is empty.]\nend\n"},
  };
}

// A failure to create the folder is not looked at here, because the write into it then fails and
// gives the false result.
bool writeText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return replaceOutputFile(file, text);
}

}  // namespace

// Returns 0 on success or help and 1 when the folder is refused or a file cannot be written; wrong
// arguments throw UsageError instead. Arguments are taken from left to right, so an unknown option
// before --help still throws.
int NewCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    if (a == "--name") {
      if (i + 1 >= args.size()) throw UsageError("quill new: --name needs the game's name");
      // The next argument is taken as it is, even if it starts with a dash, and a repeated --name
      // replaces the earlier one. A lone "-" is not an option but a folder name.
      name = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill new: unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1) throw UsageError(kHelp);
  // An empty name would be the current folder, whatever it holds.
  if (positional[0].empty()) throw UsageError("quill new: the new game's folder has no name");
  const fs::path dir = pathFromUtf8(positional[0]);
  std::error_code ec;
  // A path that does not exist and an empty folder both pass. The order matters: is_empty is asked
  // only once the path is known to be a folder.
  if (fs::exists(dir, ec) && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))) {
    err << utf8Of(dir)
        << ": error: already there and not empty; quill new writes only into a new folder\n";
    return 1;
  }
  // An empty --name counts as none given, so the folder's name is tried next and the fixed name
  // last.
  if (name.empty()) name = folderName(dir);
  if (name.empty()) name = "New Game";
  // The name goes into bracketed script texts, which end at a bracket or a quote.
  for (char& c : name) {
    if (c == ']' || c == '"' || c == '[' || c == '`') c = ' ';
  }

  // `&=` does not short-circuit, so the remaining files are still tried after a failure and one
  // message covers them all. Files already written stay, and a second run into the same folder is
  // then refused because it is no longer empty.
  bool ok = true;
  for (const PlaceholderArt::Picture& picture : PlaceholderArt::all(name)) {
    fs::path file = dir / "images" / picture.file;
    fs::create_directories(file.parent_path(), ec);
    ok &= writePngRgba(utf8Of(file), picture.width, picture.height, picture.rgba);
  }
  for (const char* layer : {"background", "animated", "object", "foreground"}) {
    ok &= writeText(dir / "maps" / (std::string(layer) + ".tsj"), TemplateMap::tileset(layer));
  }
  // The name passed here matches the one start.bqs warps to.
  ok &= writeText(dir / "maps" / (std::string(kMapName) + ".tmj"),
                  TemplateMap::map(std::string(kMapName) + ".map"));
  for (const TextFile& file : scripts(name)) ok &= writeText(dir / file.path, file.text);
  std::string projectName = "game";
  ok &= writeText(dir / (projectName + ".tiled-project"), TemplateMap::project());
  if (!ok) {
    err << utf8Of(dir) << ": error: cannot write the new game's files\n";
    return 1;
  }
  auto shell = [](const fs::path& path) {
    std::string text = utf8Of(path);
    return text.find_first_of(" '\"$`\\") == std::string::npos ? text : "'" + text + "'";
  };
  out << utf8Of(dir) << ": a new game \"" << name << "\". Build and play it with\n"
      << "  quill build " << shell(dir) << " -o " << shell(dir / "game") << "\n"
      << "  brightquill --game " << shell(dir / "game") << "\n";
  return 0;
}
