#pragma once

#include <cstdint>

#include "base/color16.h"
#include "world/packed_sprite.h"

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
// sprites. A null sprite draws nothing. Where `alsoTo` is not null the same 16x16 pixels
// go there too, in rows 320 pixels apart.
void drawOver(const PackedSprite* lower, const PackedSprite* upper, const Color16* under,
              int underWidth, Color16* target, int x, int y, Color16* alsoTo = nullptr);
// Draws into the 320-pixel back buffer.
void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y);
