#pragma once

#include <cstdint>

#include "base/color16.h"
#include "world/cell_draw.h"
#include "world/packed_sprite.h"

// The number of words packSprite writes for these 256 pixels.
int packedSize(const Color16* pixels);
// Writes the packed words (room for packedSize) and returns the run count.
int packSprite(const Color16* pixels, std::int16_t* words);
// Packs a sprite into its entry (allocating the words once).
void packInto(const Color16* pixels, PackedSprite& sprite);

// The drawing goes through the build of the blends in use (world/blend_clone.h).
//
// Draws into a target 352 pixels wide at pixel index y * 352 + x.
void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y);
// Writes each of the cells (world/cell_draw.h), each pixel once: the same pixels as
// copying its under picture and then drawing the pictures over it in turn.
void drawCells(const CellDraw* cells, int count);
// Draws into the 320-pixel back buffer.
void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y);
