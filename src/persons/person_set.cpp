#include "persons/person_set.h"

#include "frame/game.h"

PersonSet::PersonSet(Game& game) : game_(game) {}

void PersonSet::loadPersonSprites() {}

void PersonSet::drawPersons() {}

void PersonSet::drawLeader() {}

void PersonSet::updatePersons() {}
