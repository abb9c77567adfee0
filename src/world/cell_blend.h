#pragma once

// The blends of one build (world/blend_clone.h), over vectors of one width. Included only
// by the files that make the builds, each compiled for its own instruction set; so that no
// code made for one instruction set is shared with another, everything here has internal
// linkage and uses nothing of the standard library that the compiler would emit out of
// line.

#include <cstdint>
#include <cstring>

#include "base/color16.h"
#include "base/screen_geometry.h"
#include "world/blend_clone.h"
#include "world/packed_sprite.h"

#define BRIGHTQUILL_BLEND_INLINE __attribute__((always_inline)) inline

namespace {

constexpr int kSide = 16;                              // a cell's and a sprite's rows and columns
constexpr int kPictureLines = kSide * kSide * 2 / 64;  // a packed picture's cache lines
// How many cells ahead their pictures are asked for: the best of 1 to 6 measured.
constexpr int kPrefetchAhead = 2;

// The compiler's vectors of 8 and 16 pixels: the machine's own vector instructions where
// its vectors are that wide.
using Pixels8 = std::uint16_t __attribute__((vector_size(16)));
using Pixels16 = std::uint16_t __attribute__((vector_size(32)));

// The blends on vectors V, each holding a row of a cell (Pixels16) or half a row (Pixels8).
template <class V>
struct Blocks {
  static constexpr int kPixels = static_cast<int>(sizeof(V) / sizeof(Color16));
  static_assert(kSide % kPixels == 0);

  static BRIGHTQUILL_BLEND_INLINE V load(const Color16* at) {
    V block;
    std::memcpy(&block, at, sizeof block);
    return block;
  }

  static BRIGHTQUILL_BLEND_INLINE void store(Color16* at, const V& block) {
    std::memcpy(at, &block, sizeof block);
  }

  // `mine` over `under`: where a pixel of mine is 0, under's shows.
  static BRIGHTQUILL_BLEND_INLINE V putOver(const V& under, V mine) {
#if defined(__SSE2__) && !defined(__AVX__)
    // Without AVX's three-operand instructions the compiler reads `mine` from memory once
    // for the comparison and once more for the or, which made the 16-byte blend the
    // slowest part of the redraw: held in a register, it is read once (about 15 % less time for a
    // redraw).
    asm("" : "+x"(mine));
#endif
#if defined(__GNUC__) && !defined(__clang__)
    // As a select GCC makes one blend instruction of it where the machine has one (SSE4.1
    // and later); on SSE2 the mask's and and or are one instruction fewer.
    constexpr bool kSelect = kPixels > 8;
#else
    constexpr bool kSelect = false;
#endif
    if constexpr (kSelect) {
      return mine == 0 ? under : mine;
    } else {
      const V keep = reinterpret_cast<V>(mine == 0);
      return mine | (under & keep);
    }
  }

  // A cell's 16 rows: the opaque picture `under` (rows `underWidth` apart) with `layers`
  // pictures put over it, over[0] first, into `to` (rows of the map canvas) and, where
  // `shown`, into `alsoTo` (rows of the screen). Every row of a picture is blended: the
  // rows outside a sprite's opaque ones are all 0 and keep what is under them, and a loop
  // without a test per row is faster.
  template <int layers, bool shown>
  static BRIGHTQUILL_BLEND_INLINE void cell(const Color16* const* over, const Color16* under,
                                            int underWidth, Color16* to, Color16* alsoTo) {
#pragma GCC unroll 16
    for (int row = 0; row < kSide; ++row) {
#pragma GCC unroll 2
      for (int column = 0; column < kSide; column += kPixels) {
        V pixels = load(under + row * underWidth + column);
        for (int layer = 0; layer < layers; ++layer)
          pixels = putOver(pixels, load(over[layer] + row * kSide + column));
        store(to + row * screen::kCanvasWidth + column, pixels);
        if constexpr (shown) store(alsoTo + row * screen::kWidth + column, pixels);
      }
    }
  }

  // One cell of the view, its under picture's row width known where it is a packed tile.
  // Its pointers are taken out first: the stores of the cell's rows might be to the cell's
  // own description as far as the compiler knows, which would read them again every row.
  template <int layers>
  static BRIGHTQUILL_BLEND_INLINE void cell(const CellDraw& c) {
    const Color16* over[layers > 0 ? layers : 1];
    for (int layer = 0; layer < layers; ++layer) over[layer] = c.over[layer];
    const Color16* under = c.under;
    const int underWidth = c.underWidth;
    Color16* to = c.to;
    Color16* alsoTo = c.alsoTo;
    if (alsoTo == nullptr) {
      if (underWidth == kSide)
        cell<layers, false>(over, under, kSide, to, nullptr);
      else
        cell<layers, false>(over, under, underWidth, to, nullptr);
    } else {
      if (underWidth == kSide)
        cell<layers, true>(over, under, kSide, to, alsoTo);
      else
        cell<layers, true>(over, under, underWidth, to, alsoTo);
    }
  }

  // Asks for a cell's pictures ahead of their use: the cells' pictures lie all over the
  // tile sets, and waiting for each in turn costs more than blending on 32 bytes a step.
  // On 16 bytes the blending itself takes longer, and asking made it slower.
  static constexpr bool kPrefetch = kPixels >= 16;
  static BRIGHTQUILL_BLEND_INLINE void prefetch(const CellDraw& c) {
    for (int layer = 0; layer < c.layers; ++layer) {
#pragma GCC unroll 8
      for (int line = 0; line < kPictureLines; ++line)
        __builtin_prefetch(reinterpret_cast<const char*>(c.over[layer]) + 64 * line);
    }
    if (c.underWidth == kSide) {
#pragma GCC unroll 8
      for (int line = 0; line < kPictureLines; ++line)
        __builtin_prefetch(reinterpret_cast<const char*>(c.under) + 64 * line);
    }
  }

  static void drawCells(const CellDraw* cells, int count) {
    for (int k = 0; k < count; ++k) {
      if (kPrefetch && k + kPrefetchAhead < count) prefetch(cells[k + kPrefetchAhead]);
      const CellDraw& c = cells[k];
      switch (c.layers) {
        case 0: cell<0>(c); break;
        case 1: cell<1>(c); break;
        case 2: cell<2>(c); break;
        default: cell<3>(c); break;
      }
    }
  }

  // Over what the canvas holds there: the cell with the target itself under it.
  static void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
    if (sprite.picture.empty()) return;
    const Color16* over[1] = {sprite.picture.data()};
    Color16* to = target + y * screen::kCanvasWidth + x;
    cell<1, false>(over, to, screen::kCanvasWidth, to, nullptr);
  }

  // The sprite's opaque rows over the back buffer.
  static void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x,
                                     int y) {
    if (sprite.picture.empty()) return;
    const Color16* picture = sprite.picture.data();
    Color16* to = backBuffer + (y + sprite.firstRow) * screen::kWidth + x;
    for (int row = sprite.firstRow; row <= sprite.lastRow; ++row, to += screen::kWidth) {
#pragma GCC unroll 2
      for (int column = 0; column < kSide; column += kPixels)
        store(to + column, putOver(load(to + column), load(picture + row * kSide + column)));
    }
  }

  static constexpr BlendClone clone(const char* name) {
    return {name, &drawCells, &drawPacked, &drawPackedOnBackBuffer};
  }
};

}  // namespace
