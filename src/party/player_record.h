#pragma once

#include <cstdint>

// One character, as a template from the players file or as a party member.
struct PlayerRecord {
  std::uint16_t hp = 0;
  std::uint16_t mp = 0;
  std::uint16_t hpMax = 0;
  std::uint16_t mpMax = 0;
  std::int32_t experience = 0;
  std::int32_t nextLevel = 0;
  std::int32_t expProgress = 0;
  char name[20] = {};
  char className[20] = {};
  std::uint8_t level = 0;
  std::uint8_t faceGfx = 0;
  std::uint8_t gfx = 0;
};
