#include "world/world_map.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "host/program_exit.h"
#include "world/map_checks.h"

namespace {

// The start script keeps at most this many characters of the name before its '.'.
constexpr std::size_t kStartNameChars = 9;

}  // namespace

WorldMap::WorldMap(Game& game) : game_(game) {}

mapfile::FieldTargets WorldMap::fieldTargets() {
  TileBank& tiles = game_.tileBank;
  PersonSet& persons = game_.personSet;
  MapGlobals& globals = game_.mapGlobals;
  return mapfile::targetsOf(
      headerTextA, headerTextB, backgroundLayer, objectLayer, animatedLayer, foregroundLayer,
      occupancyLayer, cellEvents, tiles.backgroundBlocks, tiles.animatedBlocks, tiles.objectBlocks,
      persons.personX, persons.personY, persons.personLook, persons.personFacing,
      persons.personWanderChance, persons.personAnimates, globals.mapScriptName,
      persons.personLabels, globals.backdropWrapX, globals.backdropWrapY, globals.backdropStepX,
      globals.backdropStepY, globals.backdropEnabled, globals.backdropTile);
}

void WorldMap::loadMap(std::string_view path) {
  GameFile file;
  if (!file.open(game_.host, path, GameFile::Mode::Raw)) {
    game_.host.writeOut("File missing: " + std::string(path) + "\n");
    // The game maker is told which script asked for it.
    if (!game_.scriptRunner.currentPath().empty())
      game_.scriptTrace.tell("File missing: " + std::string(path));
    // A missing map is a fatal error of the game: it must not look like a normal end.
    throw ProgramExit{1};
  }
  const std::size_t pathChars = path.size() < sizeof mapPath ? path.size() : sizeof mapPath - 1;
  std::memcpy(mapPath, path.data(), pathChars);
  mapPath[pathChars] = '\0';

  // Each field is read straight into its place; a short file leaves the fields it does
  // not reach as the previous map had them. No copy of the file stays in memory while
  // the map's start script runs (which may warp again, and again).
  const mapfile::FieldTargets targets = fieldTargets();
  for (std::size_t field = 0; field < targets.size(); ++field) {
    const std::size_t want = mapfile::kFieldSizes[field];
    if (targets[field].size() != want || file.read(targets[field].data(), want) < want) break;
  }
  file.close();

  const std::string faults = repairLoadedMap(game_, path);
  if (!faults.empty()) game_.host.writeErr(faults);

  game_.textPen.setPresentEachGlyph(1);

  MapGlobals& globals = game_.mapGlobals;
  const char* name = globals.mapScriptName;  // zero-terminated after the repair
  const char* dot = std::strchr(name, '.');
  const std::size_t stem = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);

  const std::size_t startChars = stem < kStartNameChars ? stem : kStartNameChars;
  std::memcpy(startScriptName, name, startChars);
  std::memcpy(startScriptName + startChars, ".bqs", 5);

  std::memcpy(globals.scriptFolder, name, stem);
  globals.scriptFolder[stem] = '\0';

  const auto startScript = mapScriptPath(globals, startScriptName);
  if (game_.scriptRunner.runScript(startScript.view()) == ScriptStatus::Failed) {
    char message[] = "Script failed!";
    game_.scriptTrace.fault("Script failed! (the map's start script " +
                            std::string(startScript.view()) + ")");
    game_.textWindow.showMessage(message);
  }
}
