#pragma once

#include <span>

#include "base/color16.h"
#include "world/cell_draw.h"
#include "world/packed_sprite.h"

// One build of the sprite and cell blends for one instruction set. The program carries a
// build for each vector width the processors it runs on may have and uses the widest the
// machine runs, chosen as the program loads; every build draws the same pixels.
//
// There is none for AVX-512: on a processor that has it, 64-byte vectors (two rows of a
// cell a step) drew the busy map no faster than 32-byte ones, which it runs too.
struct BlendClone {
  // What it is built for: "plain" (one pixel at a time), "sse2" (16-byte vectors, every
  // x86-64), "avx2" (32 bytes), "simd128" (the browser's 16 bytes).
  const char* name;
  // As drawCells, drawPacked and drawPackedOnBackBuffer in world/sprite_packing.h.
  void (*drawCells)(const CellDraw* cells, int count);
  void (*drawPacked)(const PackedSprite& sprite, Color16* target, int x, int y);
  void (*drawPackedOnBackBuffer)(const PackedSprite& sprite, Color16* backBuffer, int x, int y);
};

// The builds this machine runs, plainest first; the last is the one chosen at load.
std::span<const BlendClone* const> runnableBlendClones();
// The build in use.
const BlendClone& blendCloneInUse();
// Uses the build of that name, if this machine runs it (false, and no change, if not).
// For benchmarks and tests that compare the builds; the program keeps the one chosen.
bool useBlendClone(const char* name);

// Each build, null where this program was built without it (its file compiled for
// another instruction set).
const BlendClone* plainBlendClone();
const BlendClone* vector16BlendClone();
const BlendClone* avx2BlendClone();
