#pragma once

#include <cstdint>
#include <string>

#include "world/packed_sprite.h"

class Game;

// The persons on the map and the party leader's sprite.
//
// Person numbers are 1..99. A number outside that range, met in the occupancy layer or
// given to an operation, is ignored: no table is indexed with it. The operations that
// take a number from a script command read 0 as talkPerson.
class PersonSet {
 public:
  static constexpr int kPersons = 100;
  static constexpr int kSprites = 300;
  static constexpr int kSheetColumns = 20;
  static constexpr int kSheetPixels = 76800;  // 320x240
  // The map-view positions: the leader stands on the centre cell of the screen.
  static constexpr int kLeaderX = 144;
  static constexpr int kLeaderY = 112;

  explicit PersonSet(Game& game);

  // Reads ".\data\gfx.raw" and packs its 300 sprites (once, at start-up).
  void loadPersonSprites();
  // Map view hooks: the persons of the composed cells into the map canvas, the leader
  // into the back buffer, and one composed frame of walking and animation. The persons
  // on the cells flagged in `drawnWithTiles` (the view's 17 rows of 22 cells, row by row)
  // are left out: the map view drew them with those cells' tiles.
  void drawPersons(const std::uint8_t* drawnWithTiles = nullptr);
  // The sprite drawPersons draws for occupant `person` where that person stands still
  // (no walking offset), so that it covers its cell exactly; null where it draws none.
  const PackedSprite* restingSprite(int person) const;
  void drawLeader();
  void updatePersons();

  // Start a one-cell walk without any test; nothing is redrawn.
  void movePersonLeft(int person);
  void movePersonRight(int person);
  void movePersonUp(int person);
  void movePersonDown(int person);
  // Turn a person; nothing is redrawn.
  void lookPersonLeft(int person);
  void lookPersonRight(int person);
  void lookPersonUp(int person);
  void lookPersonDown(int person);
  // One redraw with the automatic scripts off, so that turned persons are seen.
  void showLook();
  // Perhaps starts a walk in a random direction, if that way is free.
  void moveRandomly(int person);
  // The short animations: twelve pictures of seven retraces each.
  void laugh(int person);
  void sayNo(int person);

  void setTalker(int person);
  std::uint8_t getCurrentPerson() const { return currentPerson; }
  std::uint8_t getLeaderFacing() const { return leaderFacing; }
  void setLeaderFacing(std::uint8_t facing) { leaderFacing = facing; }
  void setLeaderFrame(std::uint8_t frame) { leaderFrame = frame; }
  // Facing 0 for a number outside 1..99; setting one is ignored.
  std::uint8_t getPersonFacing(int person) const;
  void setPersonFacing(int person, std::uint8_t facing);

  PackedSprite personSprites[kSprites];
  std::uint8_t personFacing[kPersons] = {};
  std::uint8_t personFrame[kPersons] = {};
  char personLabels[kPersons][50] = {};
  std::int32_t personOffsetX[kPersons] = {};
  std::int32_t personOffsetY[kPersons] = {};
  std::int32_t personX[kPersons] = {};
  std::int32_t personY[kPersons] = {};
  std::uint8_t personWanderChance[kPersons] = {};
  std::uint8_t personLook[kPersons] = {};
  std::uint8_t currentPerson = 0;
  std::uint8_t talkPerson = 0;
  std::uint8_t personFrameTimer[kPersons] = {};
  std::uint8_t personAnimates[kPersons] = {};
  std::uint8_t leaderFrame = 0;
  std::uint8_t leaderLook = 0;
  std::uint8_t leaderFacing = 2;

 private:
  static bool validPerson(int person) { return person >= 1 && person < kPersons; }
  // 0 means the person last talked to; -1 for a number that names nobody.
  int commandPerson(int person) const;
  // The same for moveRandomly, laugh and sayNo, which act on entry 0 of the tables when
  // nobody has been talked to.
  int posePerson(int person) const;
  // The sprite for a look, pose and frame, or null when it lies beyond the sheet or
  // the sheet was never loaded.
  const PackedSprite* spriteFor(int look, int pose, int frame) const;
  // Moves person p one cell by (dx, dy) with the walking offset that keeps it drawn at
  // its old place, and moves its mark in the occupancy layer. False (and nothing
  // changed) when either cell is off the map.
  bool stepPerson(int p, int dx, int dy);
  void movePerson(int person, std::uint8_t facing, int dx, int dy);
  void lookPerson(int person, std::uint8_t facing);
  void playPose(int person, std::uint8_t pose);
  void reportBadOccupant(int value);
  void reportBadSprite(int person, int sprite);
  // A message about the map's persons, named by the map file they came from.
  std::string mapNamed(const char* message) const;

  Game& game_;
  // The person whose laugh or "no" is playing: its frame belongs to that animation.
  int posingPerson_ = -1;
  bool badOccupantReported_ = false;
  bool badSpriteReported_ = false;
  bool badLeaderReported_ = false;
};
