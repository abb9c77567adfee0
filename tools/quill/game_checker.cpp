/*
 * Checks a game folder in passes that feed one another and put their findings in one Diagnostics.
 * The map pass notes which maps and persons belong to each script folder and which position
 * scripts run as step events; the script pass looks these up, both by names in capitals. The
 * scripts' flags gather in flags_ and are judged at the end. Files are opened through GameFacts,
 * so a path is found here as the game would find it.
 */
#include "game_checker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "host/host.h"
#include "known_images.h"
#include "persons/person_set.h"
#include "record_file_checker.h"
#include "script_checker.h"
#include "world/tile_bank.h"

namespace {

// Cells are stored with the first coordinate counting in steps of 256: cell 515 is (2,3), as 2 *
// 256 + 3 = 515.
std::string cellText(std::size_t i) {
  return "(" + std::to_string(i / 256) + "," + std::to_string(i % 256) + ")";
}

// Files of a game folder in a fixed order, so that reports do not change from run to run.
std::vector<std::filesystem::path> sortedFiles(const std::filesystem::path& folder,
                                               bool recursive) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  if (recursive) {
    // A folder that cannot be opened sets ec at once, so the loop does not start and the list
    // comes back empty.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file()) files.push_back(it->path());
    }
  } else {
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file()) files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void GameChecker::checkImages() {
  for (const KnownImage* image = knownImagesBegin(); image != knownImagesEnd(); ++image) {
    std::string gamePath = std::string(".\\data\\") + image->name;
    // Three bytes for each pixel and no header: a 10x10 picture needs exactly 300 bytes. A file
    // that is too long is an error as well, but only a short one gets the remark about white.
    std::size_t want =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 3;
    auto path = facts_.resolve(gamePath);
    if (!path) {
      report_.error(facts_.shown(facts_.root() / "data" / image->name), 0,
                    "the image is missing: the game draws it white");
      continue;
    }
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (size != want) {
      report_.error(facts_.shown(*path), 0,
                    "the file holds " + std::to_string(size) + " bytes; a " +
                        std::to_string(image->width) + "x" + std::to_string(image->height) +
                        " image needs " + std::to_string(want) +
                        (size < want ? " (the rest is drawn white)" : ""));
    }
  }
}

void GameChecker::checkMap(const std::string& name) {
  auto path = facts_.resolve(".\\maps\\" + name);
  const mapfile::MapData* map = facts_.map(name);
  // A map that is missing or could not be loaded is passed over without a finding of its own.
  if (!path || !map) return;
  std::string shown = facts_.shown(*path);
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(*path, ec);
  if (size != mapfile::kFileSize) {
    report_.error(shown, 0,
                  "the file holds " + std::to_string(size) + " bytes; a map file holds " +
                      std::to_string(mapfile::kFileSize));
  }
  std::string script(fieldText(map->mapScriptName, sizeof map->mapScriptName));
  // The folder is the script name up to its first dot, so "town.bqs" gives "town". Without a dot,
  // find returns npos and the whole name is taken.
  std::string folder = script.substr(0, script.find('.'));
  if (folder.empty()) {
    report_.error(shown, 0, "the map's script name is empty: its scripts cannot be found");
    return;
  }
  // Maps that name the same script folder, in whatever letter case, share one entry, so their
  // persons are merged and a script there is checked against all of them.
  MapPersons& persons = folders_[upperCopy(folder)];
  persons.maps.push_back(name);
  for (std::uint8_t v : map->occupancyLayer) {
    if (v != 0 && v < PersonSet::kPersons) persons.persons.insert(v);
  }
  // Only the file name is cut to nine characters, not the folder: "lighthouse" gives
  // scripts\lighthouse\lighthous.bqs.
  std::string startName = folder.substr(0, 9) + ".bqs";
  std::string scripts = ".\\scripts\\" + folder + "\\";
  if (!facts_.resolve(scripts + startName)) {
    report_.error(shown, 0,
                  "the map's start script scripts\\" + folder + "\\" + startName +
                      " is missing: loading the map shows \"Script failed!\"");
  }

  int missingEvents = 0, badTiles = 0;
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    if (equalsNoCase(fieldText(map->cellEvents[i], mapfile::kEventTextBytes), "No Event")) continue;
    char file[16];
    // Three digits for each coordinate: cell 515 looks for 002003.bqs. With the closing zero that
    // takes 11 of the 16 bytes.
    std::snprintf(file, sizeof file, "%03d%03d.bqs", static_cast<int>(i / 256),
                  static_cast<int>(i % 256));
    if (facts_.resolve(scripts + file)) {
      // A cell the party can stand on runs its script as a step event, on every pass.
      auto blocks = [](const std::uint8_t* table, int tile) {
        // The range is tested before the table is read, since layer values come straight from the
        // file and may be negative or too large. Such a tile counts as not blocking here and is
        // reported by the layer check below.
        return tile >= 0 && tile < static_cast<int>(mapfile::kBlockTableBytes) && table[tile] != 0;
      };
      if (!blocks(map->backgroundBlocks, map->backgroundLayer[i]) &&
          !blocks(map->objectBlocks, map->objectLayer[i]) &&
          !blocks(map->animatedBlocks, map->animatedLayer[i])) {
        // The file name holds the cell, so a second map with the same script folder writes the
        // same text under the same key. checkScripts builds its key in this form too; a change to
        // one must be made in both.
        stepCells_[upperCopy(scripts + file)] = cellText(i);
      }
      continue;
    }
    // Counting goes on after the tenth so that the rest can be told in one line: 13 missing
    // scripts give ten warnings and "3 more".
    if (++missingEvents <= 10) {
      report_.warning(shown, 0,
                      "cell " + cellText(i) + " has an event but no position script scripts\\" +
                          folder + "\\" + file + ": nothing happens there");
    }
  }
  if (missingEvents > 10) {
    report_.warning(
        shown, 0,
        std::to_string(missingEvents - 10) + " more event cells without their position script");
  }
  // The limit is the highest tile number allowed, itself included. For an animated layer with a
  // set of 100 tiles it would be 96, which uses 96 to 99.
  struct Layer {
    const char* name;
    const std::int16_t* cells;
    int limit;
  } layers[] = {{"background", map->backgroundLayer, TileBank::kBackgroundTiles - 1},
                // An animated tile shows itself and the three after it.
                {"animated", map->animatedLayer, TileBank::kSetTiles - 4},
                {"object", map->objectLayer, TileBank::kSetTiles - 1},
                {"foreground", map->foregroundLayer, TileBank::kSetTiles - 1}};
  for (const Layer& layer : layers) {
    for (std::size_t i = 0; i < mapfile::kCells; ++i) {
      int t = layer.cells[i];
      if (t >= 0 && t <= layer.limit) continue;
      // The count runs over all four layers together, so a map gets at most ten of these lines,
      // not ten for each layer.
      if (++badTiles <= 10) {
        report_.error(shown, 0,
                      std::string(layer.name) + " layer cell " + cellText(i) + ": tile " +
                          std::to_string(t) + " is outside the tile set (0 to " +
                          std::to_string(layer.limit) + ")");
      }
    }
  }
  if (badTiles > 10)
    report_.error(shown, 0,
                  std::to_string(badTiles - 10) + " more cells with tiles outside their set");

  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    std::uint8_t v = map->occupancyLayer[i];
    if (v == 0) continue;
    // The continue matters: the person tables below are indexed by v, which has to be a valid
    // person number by then.
    if (v >= mapfile::kPersons) {
      report_.error(shown, 0,
                    "cell " + cellText(i) + " holds the occupant " + std::to_string(v) +
                        ", which is no person number (1 to " +
                        std::to_string(PersonSet::kPersons - 1) + ")");
      continue;
    }
    // The map stores a person's place twice, as the occupant of a cell and as a position of its
    // own. Here the two are compared; a person found on two cells fails on at least one of them.
    if (map->personX[v] != static_cast<int>(i / 256) ||
        map->personY[v] != static_cast<int>(i % 256)) {
      report_.warning(shown, 0,
                      "person " + std::to_string(v) + " stands on cell " + cellText(i) +
                          " but its position says (" + std::to_string(map->personX[v]) + "," +
                          std::to_string(map->personY[v]) + ")");
    }
    // The sheet is laid out with one look to a row, so dividing its sprites by its columns gives
    // the number of looks.
    constexpr int kLooks = PersonSet::kSprites / PersonSet::kSheetColumns;
    if (map->personLook[v] >= kLooks) {
      report_.warning(shown, 0,
                      "person " + std::to_string(v) + " on cell " + cellText(i) + " has look " +
                          std::to_string(map->personLook[v]) +
                          "; the person sheet (gfx) has looks 0 to " + std::to_string(kLooks - 1) +
                          ": the person is not drawn");
    }
    char file[8];
    // Person 3 gives p03.bqs, whose seven characters and closing zero fill the eight bytes
    // exactly.
    std::snprintf(file, sizeof file, "p%02d.bqs", static_cast<int>(v));
    if (!facts_.resolve(scripts + file)) {
      report_.warning(shown, 0,
                      "person " + std::to_string(v) + " on cell " + cellText(i) +
                          " has no talk script scripts\\" + folder + "\\" + file +
                          ": talking to it does nothing");
    }
  }
}

void GameChecker::checkScripts() {
  // This asks the host and not facts_.resolve, which accepts only regular files and would turn a
  // folder away.
  auto folder = facts_.host().resolve(".\\scripts");
  if (!folder || !std::filesystem::is_directory(*folder)) {
    report_.error(facts_.shown(facts_.root() / "scripts"), 0, "there is no scripts folder");
    return;
  }
  if (!facts_.resolve(".\\scripts\\start.bqs")) {
    report_.error(facts_.shown(*folder / "start.bqs"), 0,
                  "the start script is missing: the game starts on no map");
  }
  ScriptChecker checker(facts_, report_, flags_);
  for (const std::filesystem::path& file : sortedFiles(*folder, true)) {
    std::string name = file.filename().string();
    if (!endsWithNoCase(name, ".bqs")) continue;
    std::filesystem::path relative = std::filesystem::relative(file, *folder);
    // These three names are skipped only at the top of the scripts folder. A file called items.bqs
    // inside a map's folder is still checked as a script.
    if (relative.parent_path().empty() &&
        (equalsNoCase(name, "players.bqs") || equalsNoCase(name, "items.bqs") ||
         equalsNoCase(name, "game.bqs"))) {
      continue;
    }
    std::string gamePath = ".\\scripts";
    for (const auto& part : relative) gamePath += "\\" + part.string();
    const MapPersons* maps = nullptr;
    if (!relative.parent_path().empty()) {
      // The first part of the path decides, so a script in a deeper folder still belongs to the
      // maps of the outer one. maps stays null for a script at the top or in a folder that no
      // checked map names.
      auto folderMaps = folders_.find(upperCopy(relative.begin()->string()));
      if (folderMaps != folders_.end()) maps = &folderMaps->second;
    }
    // The checker keeps the script it was last given: shown(), startWarps() and onlyShowsText()
    // take no path, so they have to follow this call and come before the next file.
    checker.check(gamePath, maps);
    std::string why;
    int startLine = 0;
    if (relative.parent_path().empty() && equalsNoCase(name, "start.bqs") &&
        !checker.startWarps(why, startLine)) {
      report_.error(checker.shown(), startLine,
                    "the start script never warps: " + why +
                        "; the game then starts on no map, the party on an empty screen");
    }
    auto step = stepCells_.find(upperCopy(gamePath));
    int line = 0;
    if (step != stepCells_.end() && checker.onlyShowsText(line)) {
      report_.warning(
          checker.shown(), line,
          "the step event of cell " + step->second +
              " only shows text: it runs on every pass while the party stands on the "
              "cell, so the text comes back at once; guard it with a flag (SetFlag, and "
              "a section for the flag in the HeaderList) or move the party (a Scroll "
              "command, a Warp)");
    }
  }
}

// The order matters. The maps go before the scripts, because checkMap fills folders_ and
// stepCells_, which checkScripts reads; flags_ is reported last, when the scripts have been gone
// through. A missing maps folder is one error and does not stop the script checks.
void GameChecker::run() {
  RecordFileChecker records(facts_, report_);
  records.checkItems();
  records.checkPlayers();
  records.checkGameFile();
  checkImages();
  auto maps = facts_.host().resolve(".\\maps");
  if (!maps || !std::filesystem::is_directory(*maps)) {
    report_.error(facts_.shown(facts_.root() / "maps"), 0, "there is no maps folder");
  } else {
    // The map files by their usual name; the scripts' warps may name others, checked below.
    for (const std::filesystem::path& file : sortedFiles(*maps, false)) {
      std::string name = file.filename().string();
      if (endsWithNoCase(name, ".map")) checkMap(name);
    }
  }
  checkScripts();
  std::vector<std::string> warped = facts_.mapsAskedFor();
  for (const std::string& name : warped) {
    // The list also holds the maps read in the loop above, as GameFacts notes each name it is
    // asked for. Names ending in .map were dealt with there, and checking them again would report
    // their faults twice.
    if (!endsWithNoCase(name, ".map")) checkMap(name);
  }
  flags_.report(report_);
}
