#pragma once

#include <cstdint>

// The values that belong to the current map but live outside the WorldMap object.
struct MapGlobals {
  char mapScriptName[50] = {};
  char scriptFolder[50] = {};
  std::int16_t backdropWrapX = 0;
  std::int16_t backdropWrapY = 0;
  std::int16_t backdropStepX = 0;
  std::int16_t backdropStepY = 0;
  std::int16_t backdropEnabled = 0;
  std::int16_t backdropTile = 0;
  std::int16_t backdropOffsetX = 0;
  std::int16_t backdropOffsetY = 0;
  std::uint8_t backdropTimer = 0;
};
