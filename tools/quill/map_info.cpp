/*
 * Prints a map's fields as text, in one pass from the script names through layers, blocking tables
 * and events to the persons. Nothing is changed or repaired, so odd values show as they are
 * stored. Cells are numbered x * 256 + y throughout, which is why index / 256 is the column and
 * index % 256 the row. The persons are checked both ways: from a person to its cell, then from
 * each occupied cell back to its person.
 */
#include "map_info.h"

#include <cstdio>
#include <string>

#include "base/ascii_case.h"
#include "base/fixed_field.h"

namespace {

void printText(std::ostream& out, const char* label, const char* field, std::size_t size) {
  out << label << ": \"" << fieldText(field, size) << "\"\n";
}

// `limit` is one past the last valid tile: with 300, tile 299 is inside, while 300 and -1 count as
// outside. The range starts from the first cell's value, so a layer filled with tile 5 gives 5 to
// 5, not 0 to 5.
void printLayer(std::ostream& out, const char* name, const std::int16_t* cells, int limit) {
  int used = 0, lowest = 0, highest = 0, outside = 0;
  bool first = true;
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    int t = cells[i];
    if (t != 0) ++used;
    if (t < 0 || t >= limit) ++outside;
    if (first || t < lowest) lowest = t;
    if (first || t > highest) highest = t;
    first = false;
  }
  out << "  " << name << ": " << used << " cells not 0, tiles " << lowest << " to " << highest;
  if (outside > 0)
    out << ", " << outside << " cells outside the tile set (0 to " << limit - 1 << ")";
  out << "\n";
}

void printBlocks(std::ostream& out, const char* name, const std::uint8_t* table) {
  out << "  " << name << ":";
  int count = 0;
  for (std::size_t t = 0; t < mapfile::kBlockTableBytes; ++t) {
    if (table[t] == 0) continue;
    out << " " << t;
    ++count;
  }
  out << (count == 0 ? " none\n" : "\n");
}

}  // namespace

void MapInfo::print(const mapfile::MapData& m, std::ostream& out) {
  std::string_view script = fieldText(m.mapScriptName, sizeof m.mapScriptName);
  // Without a dot, find gives npos and the whole name becomes the folder. The start script keeps
  // nine letters at most: longvillage.map gives the folder longvillage and the script
  // longvilla.bqs.
  std::string_view folder = script.substr(0, script.find('.'));
  printText(out, "script name", m.mapScriptName, sizeof m.mapScriptName);
  out << "script folder: scripts\\" << folder << "\\ (start script " << folder.substr(0, 9)
      << ".bqs)\n";
  printText(out, "header text A", m.headerTextA, sizeof m.headerTextA);
  printText(out, "header text B", m.headerTextB, sizeof m.headerTextB);
  out << "backdrop: " << (m.backdropEnabled ? "on" : "off") << ", tile " << m.backdropTile
      << ", step " << m.backdropStepX << "," << m.backdropStepY << ", wrap " << m.backdropWrapX
      << "," << m.backdropWrapY << "\n";
  out << "layers:\n";
  printLayer(out, "background", m.backgroundLayer, 1200);
  printLayer(out, "animated", m.animatedLayer, 297);
  printLayer(out, "object", m.objectLayer, 300);
  printLayer(out, "foreground", m.foregroundLayer, 300);
  out << "blocking tiles:\n";
  printBlocks(out, "background", m.backgroundBlocks);
  printBlocks(out, "animated", m.animatedBlocks);
  printBlocks(out, "object", m.objectBlocks);
  int events = 0;
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    if (!equalsNoCase(fieldText(m.cellEvents[i], mapfile::kEventTextBytes), "No Event")) ++events;
  }
  out << "event cells: " << events << "\n";
  // The events were counted beforehand so that the 50th line knows whether more follow; exactly 50
  // events print no dots. Cell 2565 is (10,5) and gives 010005.bqs.
  for (std::size_t i = 0, shown = 0; i < mapfile::kCells && shown < 50; ++i) {
    std::string_view text = fieldText(m.cellEvents[i], mapfile::kEventTextBytes);
    if (equalsNoCase(text, "No Event")) continue;
    char name[16];
    std::snprintf(name, sizeof name, "%03d%03d.bqs", static_cast<int>(i / 256),
                  static_cast<int>(i % 256));
    out << "  (" << i / 256 << "," << i % 256 << ") " << name << " \"" << text << "\"\n";
    if (++shown == 50 && events > 50) out << "  ...\n";
  }
  out << "persons:\n";
  int persons = 0;
  for (std::size_t n = 1; n < mapfile::kPersons; ++n) {
    int x = m.personX[n], y = m.personY[n];
    // The range tests come first because they guard the index into the occupancy layer. Number 0
    // means an empty cell, hence the loop from 1.
    bool onMap = x >= 0 && x < 256 && y >= 0 && y < 256 && m.occupancyLayer[x * 256 + y] == n;
    if (!onMap) continue;
    ++persons;
    out << "  " << n << " at (" << x << "," << y << ") look " << int(m.personLook[n]) << " facing "
        << int(m.personFacing[n]) << " wander " << int(m.personWanderChance[n]) << " animates "
        << int(m.personAnimates[n]) << " label \"" << fieldText(m.personLabels[n], 50) << "\"\n";
  }
  if (persons == 0) out << "  none\n";
  int strays = 0;
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    std::uint8_t v = m.occupancyLayer[i];
    if (v == 0) continue;
    // A number too large for the person arrays is a stray without being looked up. So is a second
    // cell with the same number: if person 3 stands at (4,7), which is cell 1031, a 3 in cell 1032
    // is counted.
    bool person = v < mapfile::kPersons && m.personX[v] == static_cast<int>(i / 256) &&
                  m.personY[v] == static_cast<int>(i % 256);
    if (!person) ++strays;
  }
  if (strays > 0) out << "occupied cells without their person's position: " << strays << "\n";
}
