#include "world/map_checks.h"

#include <cstdlib>
#include <cstring>

#include "frame/game.h"

namespace {

constexpr int kCells = static_cast<int>(mapfile::kCells);
// The backdrop window may move this far from its resting place inside the backdrop canvas.
constexpr int kBackdropReach = 16;

class FaultList {
 public:
  explicit FaultList(std::string_view path) : path_(path) {}
  void add(int count, const std::string& what) {
    if (count == 0) return;
    text_ += path_ + ": " + std::to_string(count) + " " + what + "\n";
  }
  void addLine(const std::string& what) { text_ += path_ + ": " + what + "\n"; }
  std::string take() { return std::move(text_); }

 private:
  std::string path_;
  std::string text_;
};

// A plain loop, not a library call: of a map's 65,536 event texts nearly all end within
// their first few bytes ("No Event").
template <std::size_t N>
bool terminate(char (&text)[N]) {
  for (std::size_t k = 0; k < N; ++k) {
    if (text[k] == '\0') return false;
  }
  text[N - 1] = '\0';
  return true;
}

// Sets every value outside lo..hi to 0; returns how many there were. Without a branch,
// so that the compiler can take many cells at a time.
int clearOutside(std::int16_t* layer, int lo, int hi) {
  int count = 0;
  for (int i = 0; i < kCells; ++i) {
    const int value = layer[i];
    const bool outside = value < lo || value > hi;
    count += outside ? 1 : 0;
    layer[i] = static_cast<std::int16_t>(outside ? 0 : value);
  }
  return count;
}

// True when an offset that starts at 0 and moves by `step` meets `wrap` before it would
// take the backdrop window outside its canvas. The offset equal to `wrap` is never drawn.
bool backdropAxisSound(int step, int wrap) {
  if (step == 0) return true;
  if (wrap % step != 0 || wrap / step < 1) return false;
  return std::abs(wrap - step) <= kBackdropReach;
}

}  // namespace

std::string repairLoadedMap(Game& game, std::string_view path) {
  WorldMap& map = game.worldMap;
  PersonSet& persons = game.personSet;
  MapGlobals& globals = game.mapGlobals;
  FaultList faults(path);

  // Texts: each must end within its field.
  int events = 0;
  for (auto& text : map.cellEvents) events += terminate(text) ? 1 : 0;
  faults.add(events, "event texts have no ending zero byte; cut to 50 characters");
  int labels = 0;
  for (auto& text : persons.personLabels) labels += terminate(text) ? 1 : 0;
  faults.add(labels, "person labels have no ending zero byte; cut to 49 characters");
  const bool headerA = terminate(map.headerTextA);
  const bool headerB = terminate(map.headerTextB);
  if (headerA || headerB) faults.addLine("a header text has no ending zero byte; cut to fit");
  if (terminate(globals.mapScriptName))
    faults.addLine("the script name has no ending zero byte; cut to 49 characters");

  // Tile numbers: a number outside its set becomes 0 (no tile; background tile 0).
  faults.add(clearOutside(map.backgroundLayer, 0, TileBank::kBackgroundTiles - 1),
             "background tile numbers outside 0..1199 set to 0");
  faults.add(clearOutside(map.animatedLayer, 0, TileBank::kSetTiles - 1),
             "animated tile numbers outside 0..299 set to 0 (no tile)");
  faults.add(clearOutside(map.objectLayer, 0, TileBank::kSetTiles - 1),
             "object tile numbers outside 0..299 set to 0 (no tile)");
  faults.add(clearOutside(map.foregroundLayer, 0, TileBank::kSetTiles - 1),
             "foreground tile numbers outside 0..299 set to 0 (no tile)");
  int lateAnimations = 0;
  for (std::int16_t base : map.animatedLayer) lateAnimations += base > 296 ? 1 : 0;
  faults.add(lateAnimations,
             "animated tile numbers 297..299 run past the set; their frames past 299 show "
             "no animated tile");

  // Occupants: 0 free, 1..99 a person, 254 the party; anything else is cleared. The first
  // cell of each person is kept, to put back a person whose own position is off the map.
  int strangers = 0;
  int firstCell[PersonSet::kPersons];
  for (int& cell : firstCell) cell = -1;
  for (int i = 0; i < kCells; ++i) {
    const std::uint8_t who = map.occupancyLayer[i];
    if (who >= PersonSet::kPersons && who != WorldMap::kPartyMark) {
      map.occupancyLayer[i] = 0;
      ++strangers;
    } else if (who != 0 && who < PersonSet::kPersons && firstCell[who] < 0) {
      firstCell[who] = i;
    }
  }
  faults.add(strangers, "occupancy values outside 0..99 and 254 cleared");

  int offMap = 0;
  for (int p = 0; p < PersonSet::kPersons; ++p) {
    std::int32_t& x = persons.personX[p];
    std::int32_t& y = persons.personY[p];
    if (WorldMap::onMap(x, y)) continue;
    ++offMap;
    if (firstCell[p] >= 0) {
      x = firstCell[p] / 256;
      y = firstCell[p] % 256;
    } else {
      x = x < 0 ? 0 : (x > 255 ? 255 : x);
      y = y < 0 ? 0 : (y > 255 ? 255 : y);
    }
  }
  faults.add(offMap,
             "persons stand off the map; moved to their cell in the occupancy layer "
             "or to the nearest edge");

  // The backdrop: an axis whose offset would leave the canvas stands still.
  if (globals.backdropEnabled != 0) {
    if (!backdropAxisSound(globals.backdropStepX, globals.backdropWrapX)) {
      faults.addLine("backdrop step x " + std::to_string(globals.backdropStepX) +
                     " never meets wrap x " + std::to_string(globals.backdropWrapX) +
                     " within 16 pixels; the backdrop does not scroll sideways");
      globals.backdropStepX = 0;
    }
    if (!backdropAxisSound(globals.backdropStepY, globals.backdropWrapY)) {
      faults.addLine("backdrop step y " + std::to_string(globals.backdropStepY) +
                     " never meets wrap y " + std::to_string(globals.backdropWrapY) +
                     " within 16 pixels; the backdrop does not scroll up or down");
      globals.backdropStepY = 0;
    }
    if (globals.backdropTile < 0 || globals.backdropTile > TileBank::kSetTiles - 4) {
      faults.addLine("backdrop tile " + std::to_string(globals.backdropTile) +
                     " is outside 0..296; frames past the animated set show animated tile 0");
    }
  }
  return faults.take();
}
