/*
 * Keeps the persons of the map: draws them, walks them cell by cell and plays their short
 * animations. Parallel tables indexed by person number hold the state, and the map's occupancy
 * layer tells which person stands on which cell. A step changes the cell and the occupancy mark at
 * once and sets a pixel offset; updatePersons then shrinks that offset one pixel per call while
 * drawPersons adds it to the cell position. loadPersonSprites must run before anything can be
 * drawn.
 */
#include "persons/person_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/screen_geometry.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/host.h"
#include "world/sprite_packing.h"

namespace {

using screen::kCanvasHeight;
using screen::kCanvasWidth;
using screen::kViewColumns;
using screen::kViewRows;
// Equal to the 16-pixel cell, so that a person who has just stepped is drawn exactly on the cell
// it left.
constexpr int kWalkOffset = 16;
constexpr int kFramesPerStep = 8;  // updates between two changes of the walking frame
constexpr int kPosePictures = 10;
constexpr int kPoseWait = 6;

bool onMap(int x, int y) { return WorldMap::onMap(x, y); }

}  // namespace

PersonSet::PersonSet(Game& game) : game_(game) {}

void PersonSet::loadPersonSprites() {
  Color16* scratch = game_.pixels.loadScratch;
  // Without the scratch buffer the sprites stay empty, and spriteFor then answers null for each of
  // them.
  if (scratch == nullptr) return;
  loadRawImage(game_.host, ".\\data\\gfx.raw", scratch, kSheetPixels);
  // Cut as the tile sets are cut: sprite n at (16 * (n mod 20), 16 * (n div 20)).
  Color16 sprite[256];
  for (int n = 0; n < kSprites; ++n) {
    const int row = n / kSheetColumns;
    const int place = n % kSheetColumns;
    for (int k = 0; k < 16; ++k) {
      // The sheet is 320 pixels wide. Sprite 47 is in row 2 at place 7, so its first pixel is at
      // 32 * 320 + 112 = 10352.
      std::memcpy(sprite + k * 16, scratch + (16 * row + k) * 320 + 16 * place,
                  16 * sizeof(Color16));
    }
    packInto(sprite, personSprites[n]);
  }
}

const PackedSprite* PersonSet::spriteFor(int look, int pose, int frame) const {
  // Each look owns one row of 20 sprites, and the frame, 0 or 1, follows the pose. Look 1 with
  // pose 4 and frame 1 is sprite 25; look 15 would start at 300, past the sheet.
  const int n = look * kSheetColumns + pose + frame;
  if (n < 0 || n >= kSprites) return nullptr;
  const PackedSprite& sprite = personSprites[n];
  return sprite.words.empty() ? nullptr : &sprite;
}

const PackedSprite* PersonSet::restingSprite(int p) const {
  // The number is checked first because it indexes the offset tables. A walking person is refused
  // since it overlaps two cells.
  if (!validPerson(p) || personOffsetX[p] != 0 || personOffsetY[p] != 0) return nullptr;
  return spriteFor(personLook[p], personFacing[p], personFrame[p]);
}

void PersonSet::drawPersons(const std::uint8_t* drawnWithTiles) {
  Color16* canvas = game_.pixels.mapCanvas;
  if (canvas == nullptr) return;
  const WorldMap& map = game_.worldMap;
  // The same cells as the tiles under them: the map view holds the view on the map.
  const int viewX = std::clamp(map.viewX, 0, WorldMap::kMaxViewX);
  const int viewY = std::clamp(map.viewY, 0, WorldMap::kMaxViewY);
  for (int i = 0; i < kViewRows; ++i) {
    for (int j = 0; j < kViewColumns; ++j) {
      if (drawnWithTiles != nullptr && drawnWithTiles[i * kViewColumns + j]) continue;
      const int p = map.occupancyLayer[WorldMap::cellIndex(viewX + j, viewY + i)];
      if (p == 0 || p == WorldMap::kPartyMark) continue;
      if (!validPerson(p)) {
        reportBadOccupant(p);
        continue;
      }
      // A person stepping right is marked on the new cell with offset -16, so it first appears one
      // cell to the left and then slides in.
      const int x = 16 * j + personOffsetX[p];
      const int y = 16 * i + personOffsetY[p];
      // A person not wholly inside the canvas is outside the part that is shown.
      if (x < 0 || x + 16 > kCanvasWidth || y < 0 || y + 16 > kCanvasHeight) continue;
      // spriteFor would also refuse such a number, but with the same null as an empty sprite;
      // testing here lets the bad look be reported.
      const int n = personLook[p] * kSheetColumns + personFacing[p] + personFrame[p];
      if (n >= kSprites) {
        reportBadSprite(p, n);
        continue;
      }
      if (const PackedSprite* sprite = spriteFor(personLook[p], personFacing[p], personFrame[p]))
        drawPacked(*sprite, canvas, x, y);
    }
  }
}

void PersonSet::drawLeader() {
  Color16* backBuffer = game_.pixels.backBuffer;
  if (backBuffer == nullptr) return;
  const int n = leaderLook * kSheetColumns + leaderFacing + leaderFrame;
  if (n >= kSprites) {
    // The leader is drawn again and again, so the report is made once and later calls just skip
    // the drawing.
    if (!badLeaderReported_) {
      badLeaderReported_ = true;
      // The leader's look is the first member's Gfx.
      char line[160];
      std::snprintf(line, sizeof line,
                    ".\\scripts\\players.bqs: the leader (Gfx %d) needs sprite %d, which is "
                    "not in the person sheet (0..299); it is not drawn.\n",
                    static_cast<int>(leaderLook), n);
      game_.host.writeErr(line);
    }
    return;
  }
  if (const PackedSprite* sprite = spriteFor(leaderLook, leaderFacing, leaderFrame))
    drawPackedOnBackBuffer(*sprite, backBuffer, kLeaderX, kLeaderY);
}

void PersonSet::updatePersons() {
  // Entry 0 is updated as well, because moveRandomly and the animations may act on it.
  for (int p = 0; p < kPersons; ++p) {
    bool moved = false;
    if (personOffsetX[p] < 0) {
      ++personOffsetX[p];
      moved = true;
    } else if (personOffsetX[p] > 0) {
      --personOffsetX[p];
      moved = true;
    }
    if (personOffsetY[p] < 0) {
      ++personOffsetY[p];
      moved = true;
    } else if (personOffsetY[p] > 0) {
      --personOffsetY[p];
      moved = true;
    }
    if (p == posingPerson_) continue;  // the animation sets this person's frame itself
    // A person with personAnimates set keeps changing frames while standing still. A 16-update
    // walk changes the frame twice, once every 8 updates.
    if (moved || personAnimates[p] != 0) {
      ++personFrameTimer[p];
      if (personFrameTimer[p] >= kFramesPerStep) {
        personFrameTimer[p] = 0;
        personFrame[p] = personFrame[p] == 0 ? 1 : 0;
      }
    } else {
      // Standing still shows frame 0. The timer is not cleared, so the next walk takes up its
      // count where it stopped.
      personFrame[p] = 0;
    }
  }
}

int PersonSet::commandPerson(int person) const {
  // talkPerson is 0 until someone has been talked to, and 0 then fails the check and gives -1.
  if (person == 0) person = talkPerson;
  return validPerson(person) ? person : -1;
}

// The caller must pass a person number of 1..99, since p indexes the tables and is written as the
// mark. Whether the target cell is free is not tested here; moveRandomly asks Walking first,
// movePerson does not.
bool PersonSet::stepPerson(int p, int dx, int dy) {
  const int fromX = personX[p];
  const int fromY = personY[p];
  const int toX = fromX + dx;
  const int toY = fromY + dy;
  if (!onMap(fromX, fromY) || !onMap(toX, toY)) return false;
  personX[p] = toX;
  personY[p] = toY;
  // Drawn at the old cell first; the offset shrinks to 0 over the next 16 frames.
  if (dx != 0) personOffsetX[p] = -kWalkOffset * dx;
  // The offset is opposite to the step: going up, dy -1 gives +16, which draws the person one cell
  // lower, where it came from.
  if (dy != 0) personOffsetY[p] = -kWalkOffset * dy;
  WorldMap& map = game_.worldMap;
  map.occupancyLayer[WorldMap::cellIndex(fromX, fromY)] = 0;
  map.occupancyLayer[WorldMap::cellIndex(toX, toY)] = static_cast<std::uint8_t>(p);
  return true;
}

void PersonSet::movePerson(int person, std::uint8_t facing, int dx, int dy) {
  const int p = commandPerson(person);
  if (p < 0) return;
  // A walk off the map is ignored as a whole, turn included.
  if (!onMap(personX[p], personY[p]) || !onMap(personX[p] + dx, personY[p] + dy)) return;
  personFacing[p] = facing;
  stepPerson(p, dx, dy);
}

void PersonSet::movePersonLeft(int person) { movePerson(person, FacingLeft, -1, 0); }
void PersonSet::movePersonRight(int person) { movePerson(person, FacingRight, 1, 0); }
void PersonSet::movePersonUp(int person) { movePerson(person, FacingUp, 0, -1); }
void PersonSet::movePersonDown(int person) { movePerson(person, FacingDown, 0, 1); }

void PersonSet::lookPerson(int person, std::uint8_t facing) {
  const int p = commandPerson(person);
  if (p >= 0) personFacing[p] = facing;
}

void PersonSet::lookPersonLeft(int person) { lookPerson(person, FacingLeft); }
void PersonSet::lookPersonRight(int person) { lookPerson(person, FacingRight); }
void PersonSet::lookPersonUp(int person) { lookPerson(person, FacingUp); }
void PersonSet::lookPersonDown(int person) { lookPerson(person, FacingDown); }

// The scripts are switched on again without looking at their earlier state, so they are on after
// this call in any case.
void PersonSet::showLook() {
  game_.worldMap.setAutoScripts(0);
  game_.mapView.redrawMap();
  game_.worldMap.setAutoScripts(1);
}

int PersonSet::posePerson(int person) const {
  if (person == 0) person = talkPerson;
  // Unlike commandPerson this lets 0 through, and the callers must cope with entry 0.
  return person >= 0 && person < kPersons ? person : -1;
}

void PersonSet::moveRandomly(int person) {
  // Number 0 with nobody talked to still draws its numbers, so that a replay keeps its
  // course; there is no person to walk.
  const int p = posePerson(person);
  if (p < 0) return;
  const int chance = game_.random.next() % 255;
  // With a remainder of 0..254, a wander chance of 0 never passes and 255 always does; 51 passes
  // for 51 of the 255 values.
  if (personWanderChance[p] <= chance) return;
  if (personOffsetX[p] != 0 || personOffsetY[p] != 0) return;  // still walking
  // The second number is drawn only for a person that passed the chance and stands still. Doubling
  // 0..3 gives 0, 2, 4 or 6, leaving room for the second frame of each facing.
  const auto facing = static_cast<std::uint8_t>((game_.random.next() % 4) * 2);
  personFacing[p] = facing;  // turns even when the way is blocked
  const int x = personX[p];
  const int y = personY[p];
  // Entry 0 is turned but never walks: its mark in the occupancy layer would mean an empty cell.
  if (p == 0 || !onMap(x, y)) return;
  Walking& walking = game_.walking;
  switch (facing) {
    case FacingUp:
      if (walking.canPersonMoveUp(x, y)) stepPerson(p, 0, -1);
      break;
    case FacingDown:
      if (walking.canPersonMoveDown(x, y)) stepPerson(p, 0, 1);
      break;
    case FacingLeft:
      if (walking.canPersonMoveLeft(x, y)) stepPerson(p, -1, 0);
      break;
    default:
      if (walking.canPersonMoveRight(x, y)) stepPerson(p, 1, 0);
      break;
  }
}

void PersonSet::playPose(int person, std::uint8_t pose) {
  // Number 0 with nobody talked to plays its twelve pictures all the same (nobody stands
  // on the map as 0, so none is drawn), keeping the script's timing.
  const int p = posePerson(person);
  if (p < 0) return;
  const int posingBefore = posingPerson_;
  // Must be set before the first redraw, or updatePersons would put a standing person's frame back
  // to 0 and the animation would not alternate.
  posingPerson_ = p;
  MapView& view = game_.mapView;
  Display& display = game_.display;
  WorldMap& map = game_.worldMap;

  const std::uint8_t facingBefore = personFacing[p];
  personFacing[p] = pose;
  personFrame[p] = 0;
  map.setAutoScripts(0);
  // Ten pictures alternate between frames 0 and 1. One facing down and one with the old facing
  // follow, which makes twelve.
  for (int i = 0; i < kPosePictures; ++i) {
    view.redrawMap();
    display.waitFrames(kPoseWait);
    personFrame[p] = personFrame[p] == 0 ? 1 : 0;
  }
  personFacing[p] = FacingDown;
  personFrame[p] = 0;
  view.redrawMap();
  display.waitFrames(kPoseWait);
  // The scripts are on again for the last redraw, while posingPerson_ still holds this person
  // until its wait is over.
  map.setAutoScripts(1);
  personFacing[p] = facingBefore;
  view.redrawMap();
  display.waitFrames(kPoseWait);

  // Restoring the earlier value instead of -1 lets an animation started during another hand the
  // frame back to it.
  posingPerson_ = posingBefore;
}

void PersonSet::laugh(int person) { playPose(person, FacingLaughing); }
void PersonSet::sayNo(int person) { playPose(person, FacingSayingNo); }

void PersonSet::setTalker(int person) {
  // A number outside 1..99 leaves the previous talker in place, so 0 in later commands still means
  // that person.
  if (!validPerson(person)) return;
  currentPerson = static_cast<std::uint8_t>(person);
  talkPerson = static_cast<std::uint8_t>(person);
}

std::uint8_t PersonSet::getPersonFacing(int person) const {
  return validPerson(person) ? personFacing[person] : 0;
}

void PersonSet::setPersonFacing(int person, std::uint8_t facing) {
  if (validPerson(person)) personFacing[person] = facing;
}

void PersonSet::reportBadOccupant(int value) {
  // drawPersons meets the same bad cell at every redraw, so only the first is reported for the
  // life of this object.
  if (badOccupantReported_) return;
  badOccupantReported_ = true;
  char line[120];
  std::snprintf(line, sizeof line,
                "the occupancy layer holds %d, which is not a person number (1..99); "
                "that cell is drawn without a person.\n",
                value);
  game_.host.writeErr(mapNamed(line));
}

void PersonSet::reportBadSprite(int person, int sprite) {
  if (badSpriteReported_) return;
  badSpriteReported_ = true;
  char line[120];
  std::snprintf(line, sizeof line,
                "person %d needs sprite %d, which is not in the person sheet (0..299); "
                "it is not drawn.\n",
                person, sprite);
  game_.host.writeErr(mapNamed(line));
}

std::string PersonSet::mapNamed(const char* message) const {
  const char* map = game_.worldMap.mapPath;
  // With no map path the message stands alone, without a leading colon.
  return map[0] == '\0' ? std::string(message) : std::string(map) + ": " + message;
}
