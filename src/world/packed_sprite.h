#pragma once

#include <cstdint>
#include <vector>

#include "base/color16.h"

// A 16x16 sprite with value 0 transparent, packed into runs of visible pixels laid out
// for the 352-pixel map canvas: word 0 the run count, then per run a skip, a length and
// the run's pixels. The words are the sprite's stored form (their size is its byte
// length).
//
// Drawing does not walk the runs: it puts rows `firstRow` to `lastRow` of the 16x16
// picture the words were packed from (the rows holding every opaque pixel) over the
// target in one masked step per row, a pixel 0 keeping the target's. That gives exactly
// the pixels the runs would copy, on either target width, without a branch per run.
struct PackedSprite {
  std::int16_t byteLength = 0;
  std::vector<std::int16_t> words;  // allocated once, at start-up
  std::vector<Color16> picture;     // 256 pixels, or none for a sprite without opaque ones
  int firstRow = 0;
  int lastRow = -1;
};

// The number of words packSprite writes for these 256 pixels.
int packedSize(const Color16* pixels);
// Writes the packed words (room for packedSize) and returns the run count.
int packSprite(const Color16* pixels, std::int16_t* words);
// Packs a sprite into its entry (allocating the words once).
void packInto(const Color16* pixels, PackedSprite& sprite);

// Draws into a target 352 pixels wide at pixel index y * 352 + x.
void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y);
// Draws a 16x16 opaque picture (its rows `underWidth` pixels apart) with two sprites
// over it, `lower` first, into a target 352 pixels wide at pixel index y * 352 + x, each
// target pixel written once: the same pixels as copying the picture and then drawing the
// sprites. A null sprite draws nothing.
void drawOver(const PackedSprite* lower, const PackedSprite* upper, const Color16* under,
              int underWidth, Color16* target, int x, int y);
// Draws into the 320-pixel back buffer.
void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y);
