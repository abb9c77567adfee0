/*
 * Turns map cells and person numbers into script file names and starts those scripts through the
 * game's script runner. The step and action triggers look at one cell, the party's own or the one
 * ahead, and both ask hasEvent before a position script is named. The automatic pass walks the
 * cells in view instead and sets currentPerson, which some script commands act on, for each person
 * it meets.
 */
#include "script/event_triggers.h"

#include <charconv>
#include <cstdio>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "base/screen_geometry.h"
#include "frame/game.h"
#include "host/host.h"

namespace {

bool onMap(int x, int y) { return x >= 0 && x <= 255 && y >= 0 && y <= 255; }

// Appends characters 1 to 3 of the decimal form of value + 1000 (fewer when that form is
// shorter, as for the values far below zero).
void appendThreeDigits(char*& out, int value) {
  // The 16-bit cast keeps the sum between -31768 and 33767, so it fits; 31 becomes 1031 and gives
  // 031.
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits,
                              static_cast<int>(static_cast<std::int16_t>(value)) + 1000);
  for (char* p = digits + 1; p < result.ptr && p < digits + 4; ++p) *out++ = *p;
}

ScriptFileName personName(char letter, int n) {
  // Eight bits keep number / 10 at 25 or less; for 7 it is 0, which gives the leading zero of
  // p07.bqs.
  std::uint8_t number = static_cast<std::uint8_t>(n);
  char tens[4];
  std::to_chars(tens, tens + sizeof tens, number / 10);
  ScriptFileName name;
  std::snprintf(name.text, sizeof name.text, "%c%c%d.bqs", letter, tens[0], number % 10);
  return name;
}

}  // namespace

ScriptFileName positionScriptName(int x, int y) {
  ScriptFileName name;
  char* out = name.text;
  appendThreeDigits(out, x);
  appendThreeDigits(out, y);
  for (char c : std::string_view(".bqs")) *out++ = c;
  *out = '\0';
  return name;
}

ScriptFileName personScriptName(int n) { return personName('p', n); }

ScriptFileName automaticScriptName(int n) { return personName('a', n); }

ScriptPath mapScriptPath(const MapGlobals& globals, std::string_view fileName) {
  std::string_view folder = fieldText(globals.scriptFolder, sizeof globals.scriptFolder);
  ScriptPath path;
  std::snprintf(path.text, sizeof path.text, ".\\scripts\\%.*s\\%.*s",
                static_cast<int>(folder.size()), folder.data(), static_cast<int>(fileName.size()),
                fileName.data());
  return path;
}

EventTriggers::EventTriggers(Game& game) : game_(game) {}

bool EventTriggers::hasEvent(int x, int y) const {
  // cellIndex must only see cells on the map, so the range test comes first.
  if (!onMap(x, y)) return false;
  const char* text = game_.worldMap.cellEvents[WorldMap::cellIndex(x, y)];
  return !equalsNoCase(fieldText(text, mapfile::kEventTextBytes), "No Event");
}

void EventTriggers::runPositionScript(int x, int y) {
  ScriptPath path = mapScriptPath(game_.mapGlobals, positionScriptName(x, y).view());
  game_.scriptRunner.runScript(path.view());
}

void EventTriggers::runStepEvent() {
  const MapCell party = partyCell(game_.worldMap.viewX, game_.worldMap.viewY);
  if (!hasEvent(party.x, party.y)) return;
  runPositionScript(party.x, party.y);
}

void EventTriggers::runActionEvent() {
  int x = 0;
  int y = 0;
  game_.walking.cellAhead(x, y);
  // This also turns away a cell off the map, before the layers below are indexed with it.
  if (!hasEvent(x, y)) return;
  const WorldMap& map = game_.worldMap;
  int cell = WorldMap::cellIndex(x, y);
  bool blocks = game_.tileBank.blocksBackground(map.backgroundLayer[cell]) ||
                game_.tileBank.blocksObject(map.objectLayer[cell]) ||
                game_.tileBank.blocksAnimated(map.animatedLayer[cell]);
  if (!blocks) return;
  runPositionScript(x, y);
}

void EventTriggers::runAutomaticScripts() {
  // A script written during the pass counts from the next one.
  Host::LookupPass pass(game_.host);
  PersonSet& persons = game_.personSet;
  std::uint8_t remembered = persons.currentPerson;
  for (int i = 0; i < screen::kViewRows; ++i) {
    for (int j = 0; j < screen::kViewColumns; ++j) {
      // viewX and viewY are read inside the loop, since a script run for an earlier cell may have
      // scrolled the view.
      int x = game_.worldMap.viewX + j;
      int y = game_.worldMap.viewY + i;
      // Read afresh for every cell: a script may have walked someone onto a later one.
      if (!onMap(x, y)) continue;
      std::uint8_t v = game_.worldMap.occupancyLayer[WorldMap::cellIndex(x, y)];
      if (v == 0 || v == 254) continue;
      // Set before the script starts, because MoveRandomly, Laugh and SayNo take their person from
      // here and not from an argument.
      persons.currentPerson = v;
      ScriptPath path = mapScriptPath(game_.mapGlobals, automaticScriptName(v).view());
      game_.scriptRunner.runScript(path.view());
    }
  }
  persons.currentPerson = remembered;
}
