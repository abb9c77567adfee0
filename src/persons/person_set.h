#pragma once

#include <cstdint>

#include "world/packed_sprite.h"

class Game;

// The persons on the map and the party leader's sprite.
class PersonSet {
 public:
  static constexpr int kPersons = 100;
  static constexpr int kSprites = 300;

  explicit PersonSet(Game& game);

  void loadPersonSprites();
  // Map view hooks: the persons of the composed cells into the map canvas, the leader
  // into the back buffer, and one composed frame of walking and animation.
  void drawPersons();
  void drawLeader();
  void updatePersons();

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
  Game& game_;
};
