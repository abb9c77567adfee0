/*
 * Moves the party by moving the view over the map, tests cells for the party and for persons,
 * warps between maps and starts talks. A facing selects a Direction record, and the right, left,
 * up and down methods pass theirs to one shared routine. Testing and stepping are separate:
 * stepParty checks only the view's bounds, so a caller that must respect blocked cells asks
 * canPartyMove first. The occupancy layer links the parts, as it holds the party's mark and the
 * persons' numbers that both the tests and the talk action read.
 */
#include "world/walking.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/screen_geometry.h"
#include "frame/game.h"
#include "host/host.h"

namespace {

// Rows grow downwards, so up is dy -1. The opposite facing is what a person gets when the party
// talks to it, and the command name appears in the trace when a step is refused.
constexpr Walking::Direction kRight{FacingRight, 1, 0, FacingLeft, "ScrollRight"};
constexpr Walking::Direction kLeft{FacingLeft, -1, 0, FacingRight, "ScrollLeft"};
constexpr Walking::Direction kUp{FacingUp, 0, -1, FacingDown, "ScrollUp"};
constexpr Walking::Direction kDown{FacingDown, 0, 1, FacingUp, "ScrollDown"};

// The records are constants, so the pointer stays valid for good. Null means the number is no
// facing, which callers must test before using the result.
const Walking::Direction* directionOf(std::uint8_t facing) {
  switch (facing) {
    case FacingRight: return &kRight;
    case FacingLeft: return &kLeft;
    case FacingUp: return &kUp;
    case FacingDown: return &kDown;
    default: return nullptr;
  }
}

}  // namespace

Walking::Walking(Game& game) : game_(game) {}

// Makes no bounds test of its own: callers first make sure that (x, y) is on the map. Any nonzero
// occupancy blocks, the party's mark included, which keeps persons from walking onto the party.
bool Walking::blocked(int x, int y) const {
  const WorldMap& map = game_.worldMap;
  const TileBank& tiles = game_.tileBank;
  const int cell = WorldMap::cellIndex(x, y);
  return tiles.blocksBackground(map.backgroundLayer[cell]) ||
         tiles.blocksObject(map.objectLayer[cell]) ||
         tiles.blocksAnimated(map.animatedLayer[cell]) || map.occupancyLayer[cell] != 0;
}

// Checks in the same order as blocked and names only the first reason. The party's own mark is
// passed over, so a cell holding nothing else gives an empty answer here although blocked returns
// true for it.
std::string Walking::whatBlocks(int x, int y) const {
  if (!WorldMap::onMap(x, y)) return "it is off the map";
  const WorldMap& map = game_.worldMap;
  const TileBank& tiles = game_.tileBank;
  const int cell = WorldMap::cellIndex(x, y);
  if (tiles.blocksBackground(map.backgroundLayer[cell]))
    return "its background tile " + std::to_string(map.backgroundLayer[cell]) + " blocks";
  if (tiles.blocksObject(map.objectLayer[cell]))
    return "its object tile " + std::to_string(map.objectLayer[cell]) + " blocks";
  if (tiles.blocksAnimated(map.animatedLayer[cell]))
    return "its animated tile " + std::to_string(map.animatedLayer[cell]) + " blocks";
  if (map.occupancyLayer[cell] != 0 && map.occupancyLayer[cell] != WorldMap::kPartyMark)
    return "person " + std::to_string(map.occupancyLayer[cell]) + " stands there";
  return {};
}

bool Walking::canPartyMove(const Direction& d) {
  // Set before any test, so the leader turns even when the step turns out to be impossible.
  game_.personSet.leaderFacing = d.facing;
  const WorldMap& map = game_.worldMap;
  const int viewX = map.viewX + d.dx;
  const int viewY = map.viewY + d.dy;
  if (viewX < 0 || viewX > WorldMap::kMaxViewX || viewY < 0 || viewY > WorldMap::kMaxViewY)
    return false;
  // The party's cell is derived from the moved view: a view at (5, 5) going right becomes (6, 5),
  // which puts the party on (16, 13).
  const MapCell party = partyCell(viewX, viewY);
  return !blocked(party.x, party.y);
}

bool Walking::canPartyMoveRight() { return canPartyMove(kRight); }
bool Walking::canPartyMoveLeft() { return canPartyMove(kLeft); }
bool Walking::canPartyMoveUp() { return canPartyMove(kUp); }
bool Walking::canPartyMoveDown() { return canPartyMove(kDown); }

bool Walking::canPersonMove(const Direction& d, int x, int y) {
  // A person's walk never leaves the map (nor starts off it).
  if (!WorldMap::onMap(x, y) || !WorldMap::onMap(x + d.dx, y + d.dy)) return false;
  return !blocked(x + d.dx, y + d.dy);
}

bool Walking::canPersonMoveRight(int x, int y) { return canPersonMove(kRight, x, y); }
bool Walking::canPersonMoveLeft(int x, int y) { return canPersonMove(kLeft, x, y); }
bool Walking::canPersonMoveUp(int x, int y) { return canPersonMove(kUp, x, y); }
bool Walking::canPersonMoveDown(int x, int y) { return canPersonMove(kDown, x, y); }

namespace {

bool viewOnMap(std::int64_t x, std::int64_t y) {
  return x >= 0 && x <= WorldMap::kMaxViewX && y >= 0 && y <= WorldMap::kMaxViewY;
}

}  // namespace

// Both the present and the next view position must be within bounds. The sums are made in 64 bits
// so that an extreme view position cannot overflow. A refusal also writes to the script trace, so
// this is not a silent test.
bool Walking::refusedPastEdge(const Direction& d) {
  const WorldMap& map = game_.worldMap;
  if (viewOnMap(map.viewX, map.viewY) &&
      viewOnMap(std::int64_t{map.viewX} + d.dx, std::int64_t{map.viewY} + d.dy))
    return false;
  game_.scriptTrace.tell(std::string(d.scroll) + " would move the view past the edge of " +
                         std::string(map.mapPath) + " (view " + std::to_string(map.viewX) + ", " +
                         std::to_string(map.viewY) + "); the party stays where it is");
  return true;
}

void Walking::stepParty(const Direction& d) {
  WorldMap& map = game_.worldMap;
  MapView& view = game_.mapView;
  if (refusedPastEdge(d)) return;
  const WorldMap::ViewPosition start = map.viewPosition();
  const MapCell party = partyCell(start.x, start.y);
  const MapCell target{party.x + d.dx, party.y + d.dy};

  map.stepOffsetX = 0;
  map.stepOffsetY = 0;
  // The cell ahead is claimed before the first frame, because persons walk while the frames are
  // composed and could otherwise enter it.
  map.occupancyLayer[WorldMap::cellIndex(target.x, target.y)] = WorldMap::kPartyMark;
  PersonSet& persons = game_.personSet;
  // Eight frames at offsets 1, 3, ... 15 pixels. The window moves with the step while the step
  // offset holds the reverse amount. The leader's frame is 1 for offsets 5 to 11 and 0 again from
  // 13; the second test must come after the first, as both hold from 13 on.
  for (int i = 1; i <= 15; i += 2) {
    map.stepOffsetX = static_cast<std::int16_t>(-d.dx * i);
    map.stepOffsetY = static_cast<std::int16_t>(-d.dy * i);
    if (i >= 4) persons.leaderFrame = 1;
    if (i >= 13) persons.leaderFrame = 0;
    view.composeView();
    view.showView(d.dx * i, d.dy * i);
    view.finishFrame();
  }

  // The scripts run by those frames may have warped or scrolled the party; the step goes
  // on from where they left it. Then this step's own marks are stale: the one ahead of the
  // old cell is taken back where it is still there, and only the cell the party leaves
  // now is cleared if it holds the party's mark (after a warp it may hold a person).
  const WorldMap::ViewPosition now = map.viewPosition();
  const bool movedInside = now.x != start.x || now.y != start.y;
  if (movedInside) {
    std::uint8_t& ahead = map.occupancyLayer[WorldMap::cellIndex(target.x, target.y)];
    if (ahead == WorldMap::kPartyMark) ahead = 0;
    // The loop left an offset of 15 pixels here, which the early return below would otherwise
    // keep.
    map.stepOffsetX = 0;
    map.stepOffsetY = 0;
    // The check made at the start was for the old position, so it is repeated for the place the
    // scripts left the party in.
    if (refusedPastEdge(d)) {
      view.composeView();
      return;
    }
  }
  const MapCell from = partyCell(now.x, now.y);
  std::uint8_t& left = map.occupancyLayer[WorldMap::cellIndex(from.x, from.y)];
  if (!movedInside || left == WorldMap::kPartyMark) left = 0;
  map.viewX = now.x + d.dx;
  map.viewY = now.y + d.dy;
  map.occupancyLayer[WorldMap::cellIndex(from.x + d.dx, from.y + d.dy)] = WorldMap::kPartyMark;
  map.stepOffsetX = 0;
  map.stepOffsetY = 0;
  // Composes the canvas at the new position with no offset, but does not show it.
  view.composeView();
}

void Walking::stepPartyRight() { stepParty(kRight); }
void Walking::stepPartyLeft() { stepParty(kLeft); }
void Walking::stepPartyUp() { stepParty(kUp); }
void Walking::stepPartyDown() { stepParty(kDown); }

void Walking::warp(int x, int y, std::string_view mapName, std::uint8_t facing) {
  WorldMap& map = game_.worldMap;
  MapGlobals& globals = game_.mapGlobals;

  const std::string path = ".\\maps\\" + std::string(mapName);
  if (directionOf(facing) == nullptr) {
    game_.scriptTrace.tell("Warp to " + path + ": facing " + std::to_string(facing) +
                           " is not 0, 2, 4 or 6; the party faces down");
    facing = FacingDown;
  }
  game_.personSet.leaderFacing = facing;

  // The old view fades out before the view position and the map are changed.
  game_.screenEffects.fadeOut();
  // The party stands on (x, y) only where the whole view stays on the map; elsewhere the
  // view is held at the edge and the party stands as near as it can.
  // Wide, so that any number a script gives stays a number (x - 10 of the lowest int).
  const auto viewX = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{x} - screen::kPartyColumn, 0, WorldMap::kMaxViewX));
  const auto viewY = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{y} - screen::kPartyRow, 0, WorldMap::kMaxViewY));
  const MapCell party = partyCell(viewX, viewY);
  if (party.x != x || party.y != y) {
    game_.scriptTrace.tell("Warp to " + path + ": cell (" + std::to_string(x) + ", " +
                           std::to_string(y) + ") is too near the map's edge for the view; the " +
                           "party stands on (" + std::to_string(party.x) + ", " +
                           std::to_string(party.y) + ")");
  }
  map.viewX = viewX;
  map.viewY = viewY;
  globals.backdropOffsetX = 0;
  globals.backdropOffsetY = 0;
  map.loadMap(path);

  MapView& view = game_.mapView;
  view.composeView();
  view.showView(0, 0);
  // With presenting off, finishFrame only completes the back buffer, and scatterIn brings the new
  // view in. It must be switched on again afterwards or later frames would not be presented.
  map.presentAfterDraw = 0;
  view.finishFrame();
  game_.screenEffects.scatterIn();
  map.presentAfterDraw = 1;
}

void Walking::waitForMoves() {
  for (int i = 0; i < 16; ++i) game_.mapView.redrawMap();
}

// Looks one cell from (fromX, fromY) in the leader's facing, and does nothing when that cell is
// off the map or holds no person.
void Walking::talkTo(int fromX, int fromY) {
  PersonSet& persons = game_.personSet;
  const Direction* d = directionOf(persons.leaderFacing);
  if (d == nullptr) return;
  const int x = fromX + d->dx;
  const int y = fromY + d->dy;
  if (!WorldMap::onMap(x, y)) return;
  const std::uint8_t p = game_.worldMap.occupancyLayer[WorldMap::cellIndex(x, y)];
  // Nobody, or the party's own mark: there is no person to talk to.
  if (p == 0 || p >= PersonSet::kPersons) return;

  persons.currentPerson = p;
  persons.talkPerson = p;
  const std::uint8_t facing = persons.personFacing[p];
  persons.personFacing[p] = d->opposite;
  // Drawn before the script starts, so that the person is seen turned towards the party.
  game_.mapView.redrawMap();

  game_.scriptRunner.runScript(mapScriptPath(game_.mapGlobals, personScriptName(p).view()).view());
  // Uses the local p, since the script may have changed currentPerson. The saved facing replaces
  // whatever facing the person has by then.
  persons.personFacing[p] = facing;
}

void Walking::talkToFacing() {
  const WorldMap& map = game_.worldMap;
  const MapCell party = partyCell(map.viewX, map.viewY);
  talkTo(party.x, party.y);
}

// Starting from the counter's cell makes talkTo look beyond it: with the leader on (10, 8) facing
// up and the counter on (10, 7), the person is sought on (10, 6).
void Walking::talkAcrossCounter(int x, int y) { talkTo(x, y); }

void Walking::cellAhead(int& x, int& y) const {
  const MapCell party = partyCell(game_.worldMap.viewX, game_.worldMap.viewY);
  x = party.x;
  y = party.y;
  if (const Direction* d = directionOf(game_.personSet.leaderFacing)) {
    x += d->dx;
    y += d->dy;
  }
}
