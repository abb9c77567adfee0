#pragma once

#include <cstdint>
#include <string_view>

class Game;
struct MapGlobals;

// A script's file name, such as 031040.bqs, p07.bqs or a13.bqs.
struct ScriptFileName {
  char text[16] = {};
  const char* c_str() const { return text; }
  std::string_view view() const { return text; }
};

// The path of a script of the current map: ".\scripts\<scriptFolder>\<file name>".
struct ScriptPath {
  char text[96] = {};
  const char* c_str() const { return text; }
  std::string_view view() const { return text; }
};

// The position script of cell (x, y): three digits of x, three of y (x and y taken as
// 16-bit values, the last three digits of x + 1000 and y + 1000), then ".bqs".
ScriptFileName positionScriptName(int x, int y);
// The talk script of person n ("p") and its automatic script ("a"): the first digit of
// n / 10 and the last digit of n, for the 8-bit number n (123 gives a13.bqs).
ScriptFileName personScriptName(int n);
ScriptFileName automaticScriptName(int n);
// Every script of a map lies in the map's script folder.
ScriptPath mapScriptPath(const MapGlobals& globals, std::string_view fileName);

// The triggers that run scripts during play. A missing or failing script changes nothing
// for them and shows nothing beyond the runner's own messages.
class EventTriggers {
 public:
  explicit EventTriggers(Game& game);
  // The position script of the party's cell, when that cell has an event.
  void runStepEvent();
  // The position script of the cell in front of the party, when that cell has an event
  // and a blocking tile.
  void runActionEvent();
  // The automatic script of every person on the 22x17 composed cells, row by row, each
  // with currentPerson set to it; currentPerson is given back afterwards.
  void runAutomaticScripts();

 private:
  // Whether the cell is on the map and its event text is anything but "No Event".
  bool hasEvent(int x, int y) const;
  void runPositionScript(int x, int y);

  Game& game_;
};
