/*
 * Carries a width and a height together, without default values.
 */
#pragma once

struct ScreenSize {
  int width;
  int height;
};
