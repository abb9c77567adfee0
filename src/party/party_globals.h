#pragma once

#include <cstdint>

#include "party/player_record.h"

// The party's shared values: templates, members, gold and the start of the play clock.
struct PartyGlobals {
  static constexpr int kMaxTemplates = 20;
  static constexpr int kMaxMembers = 4;

  PlayerRecord playerTemplates[kMaxTemplates] = {};
  std::uint8_t templateCount = 0;
  PlayerRecord partyMembers[kMaxMembers] = {};
  std::uint8_t partyCount = 0;
  std::int32_t gold = 0;
  std::int32_t playClockStart = 0;
};
