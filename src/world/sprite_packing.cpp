#include "world/sprite_packing.h"

#include <cstring>

#include "base/screen_geometry.h"

namespace {

constexpr int kSpritePixels = 256;
constexpr int kSpriteWidth = 16;
constexpr int kCanvasRowStep =
    screen::kCanvasWidth - kSpriteWidth;  // from a sprite row's end to the next start

}  // namespace

int packedSize(const Color16* pixels) {
  // The same passes as packSprite, counting words only.
  int words = 1;
  int i = 0;
  int col = 0;
  while (i < kSpritePixels) {
    if (col == kSpriteWidth) col = 0;
    while (i < kSpritePixels && pixels[i] == 0) {
      ++i;
      if (++col == kSpriteWidth) col = 0;
    }
    words += 2;
    while (i < kSpritePixels && pixels[i] != 0) {
      ++i;
      ++words;
      if (++col == kSpriteWidth) break;
    }
  }
  return words;
}

int packSprite(const Color16* pixels, std::int16_t* words) {
  int i = 0;
  int w = 1;
  int col = 0;
  int runs = 0;
  while (i < kSpritePixels) {
    int skip = 0;
    if (col == kSpriteWidth) {
      // The previous run ended at a row's end: step to the next row.
      skip = kCanvasRowStep;
      col = 0;
    }
    while (i < kSpritePixels && pixels[i] == 0) {
      ++i;
      ++skip;
      if (++col == kSpriteWidth) {
        col = 0;
        skip += kCanvasRowStep;
      }
    }
    words[w] = static_cast<std::int16_t>(skip);
    const int lengthAt = w + 1;
    w += 2;
    if (i < kSpritePixels) ++runs;
    int length = 0;
    while (i < kSpritePixels && pixels[i] != 0) {
      words[w++] = static_cast<std::int16_t>(pixels[i]);
      ++i;
      ++length;
      if (++col == kSpriteWidth) break;  // col stays 16: the next pass starts a new row
    }
    words[lengthAt] = static_cast<std::int16_t>(length);
  }
  words[0] = static_cast<std::int16_t>(runs);
  return runs;
}

void packInto(const Color16* pixels, PackedSprite& sprite) {
  const int size = packedSize(pixels);
  sprite.words.assign(static_cast<std::size_t>(size), 0);
  sprite.byteLength = static_cast<std::int16_t>(size * 2);
  packSprite(pixels, sprite.words.data());
  sprite.firstRow = 0;
  sprite.lastRow = -1;
  for (int row = 0; row < kSpriteWidth; ++row) {
    for (int column = 0; column < kSpriteWidth; ++column) {
      if (pixels[row * kSpriteWidth + column] == 0) continue;
      if (sprite.lastRow < 0) sprite.firstRow = row;
      sprite.lastRow = row;
      break;
    }
  }
  sprite.picture.clear();
  if (sprite.lastRow >= 0) sprite.picture.assign(pixels);
}

namespace {

#if defined(__GNUC__) || defined(__clang__)

// A sprite row of 16 pixels as one vector: the compiler's vector extension gives the
// machine's own vector instructions (or plain code where it has none).
using Row = std::uint16_t __attribute__((vector_size(32)));

// Puts `picture` over `pixels`: where it is 0, pixels keeps its own.
inline void putOver(Row& pixels, const Row& picture) {
  pixels = picture | (pixels & reinterpret_cast<Row>(picture == 0));
}

#else

// The same without the extension: plain loops that compilers vectorize where they can.
struct Row {
  Color16 pixels[kSpriteWidth];
};

inline void putOver(Row& pixels, const Row& picture) {
  for (int c = 0; c < kSpriteWidth; ++c) {
    if (picture.pixels[c] != 0) pixels.pixels[c] = picture.pixels[c];
  }
}

#endif

inline void loadRow(Row& row, const Color16* from) { std::memcpy(&row, from, sizeof row); }

inline void storeRow(Color16* to, const Row& row) { std::memcpy(to, &row, sizeof row); }

// The rows a sprite draws (none for a sprite without opaque pixels), and its picture.
struct Rows {
  explicit Rows(const PackedSprite* sprite) {
    if (sprite == nullptr || sprite->picture.empty()) return;
    first = sprite->firstRow;
    last = sprite->lastRow;
    picture = sprite->picture.data();
  }
  bool has(int row) const { return row >= first && row <= last; }
  // Puts row `row` of the sprite over `pixels`.
  void putRowOver(Row& pixels, int row) const {
    Row mine;
    loadRow(mine, picture + row * kSpriteWidth);
    putOver(pixels, mine);
  }

  int first = kSpriteWidth;
  int last = -1;
  const Color16* picture = nullptr;
};

// The sprite's rows over a target of `width` pixels at `at` (its top-left pixel): a
// pixel 0 keeps what the target has.
inline void blendPicture(const PackedSprite& sprite, Color16* at, int width) {
  const Rows rows(&sprite);
  Color16* to = at + rows.first * width;
  for (int row = rows.first; row <= rows.last; ++row, to += width) {
    Row pixels;
    loadRow(pixels, to);
    rows.putRowOver(pixels, row);
    storeRow(to, pixels);
  }
}

// Two rows a step where the compiler has vectors; the browser's build has no vector
// instructions, where a pair of rows would be 32 lanes of scalar code: a row at a time.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)

// The cell's rows are blended inside each clone below, never through a call.
#define BRIGHTQUILL_ALWAYS_INLINE __attribute__((always_inline)) inline

// Two rows of a cell as one vector: where the machine has 64-byte vectors, one step of
// the blend does both.
using Pair = std::uint16_t __attribute__((vector_size(64)));

// A cell's 16 rows: the opaque picture under it (rows `underWidth` apart, 16 when they
// follow each other) with `layers` (0, 1 or 2) pictures put over it, `over[0]` first.
// Every row of a picture is blended: the rows outside a sprite's opaque ones are all 0
// and keep what is under them, and a loop without a test per row is faster.
template <int layers, bool packedUnder, bool shown>
BRIGHTQUILL_ALWAYS_INLINE void blendCell(const Color16* const* over, const Color16* under,
                                         int underWidth, Color16* to, Color16* alsoTo) {
#pragma GCC unroll 8
  for (int row = 0; row < kSpriteWidth; row += 2) {
    Pair pixels;
    if constexpr (packedUnder) {
      std::memcpy(&pixels, under + row * kSpriteWidth, sizeof pixels);
    } else {
      Row upper, lower;
      loadRow(upper, under + row * underWidth);
      loadRow(lower, under + (row + 1) * underWidth);
      pixels = __builtin_shufflevector(upper, lower, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                       14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                       29, 30, 31);
    }
    for (int layer = 0; layer < layers; ++layer) {
      Pair mine;
      std::memcpy(&mine, over[layer] + row * kSpriteWidth, sizeof mine);
      pixels = mine == 0 ? pixels : mine;
    }
    const Row upper = __builtin_shufflevector(pixels, pixels, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                              12, 13, 14, 15);
    const Row lower = __builtin_shufflevector(pixels, pixels, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                              25, 26, 27, 28, 29, 30, 31);
    storeRow(to + row * screen::kCanvasWidth, upper);
    storeRow(to + (row + 1) * screen::kCanvasWidth, lower);
    if constexpr (shown) {
      storeRow(alsoTo + row * screen::kWidth, upper);
      storeRow(alsoTo + (row + 1) * screen::kWidth, lower);
    }
  }
}

#else

#define BRIGHTQUILL_ALWAYS_INLINE inline

// A cell's 16 rows a row at a time, blended as described above.
template <int layers, bool packedUnder, bool shown>
inline void blendCell(const Color16* const* over, const Color16* under, int underWidth, Color16* to,
                      Color16* alsoTo) {
  for (int row = 0; row < kSpriteWidth; ++row) {
    Row pixels;
    loadRow(pixels, under + row * (packedUnder ? kSpriteWidth : underWidth));
    for (int layer = 0; layer < layers; ++layer) {
      Row mine;
      loadRow(mine, over[layer] + row * kSpriteWidth);
      putOver(pixels, mine);
    }
    storeRow(to + row * screen::kCanvasWidth, pixels);
    if constexpr (shown) storeRow(alsoTo + row * screen::kWidth, pixels);
  }
}

#endif

template <int layers>
BRIGHTQUILL_ALWAYS_INLINE void blendCell(const Color16* const* over, const Color16* under,
                                         int underWidth, Color16* to, Color16* alsoTo) {
  const bool packed = underWidth == kSpriteWidth;
  if (alsoTo == nullptr) {
    if (packed)
      blendCell<layers, true, false>(over, under, underWidth, to, alsoTo);
    else
      blendCell<layers, false, false>(over, under, underWidth, to, alsoTo);
  } else {
    if (packed)
      blendCell<layers, true, true>(over, under, underWidth, to, alsoTo);
    else
      blendCell<layers, false, true>(over, under, underWidth, to, alsoTo);
  }
}

}  // namespace

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
// A row is one vector where the machine has AVX2, and a cell's two rows one where it has
// AVX-512 (chosen as the program loads); plain x86-64 takes two or four. (Clang 14 names the
// clones' dispatcher apart from the function its callers call, so its builds, the fuzz targets',
// link without.)
#define BRIGHTQUILL_ROW_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define BRIGHTQUILL_ROW_CLONES
#endif

BRIGHTQUILL_ROW_CLONES void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  // Over what the canvas holds there: the cell blend with the target itself under it.
  if (sprite.picture.empty()) return;
  const Color16* over[1] = {sprite.picture.data()};
  Color16* to = target + y * screen::kCanvasWidth + x;
  blendCell<1, false, false>(over, to, screen::kCanvasWidth, to, nullptr);
}

BRIGHTQUILL_ROW_CLONES void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer,
                                                   int x, int y) {
  blendPicture(sprite, backBuffer + y * screen::kWidth + x, screen::kWidth);
}

BRIGHTQUILL_ROW_CLONES void drawOver(const PackedSprite* lower, const PackedSprite* upper,
                                     const Color16* under, int underWidth, Color16* target, int x,
                                     int y, Color16* alsoTo) {
  const Color16* over[2];
  int layers = 0;
  for (const PackedSprite* sprite : {lower, upper}) {
    // An empty sprite's picture is all 0 and blending it changes nothing: not asking
    // spares a read of the sprite apart from its picture.
    if (sprite != nullptr) over[layers++] = sprite->picture.data();
  }
  Color16* to = target + y * screen::kCanvasWidth + x;
  switch (layers) {
    case 0: blendCell<0>(over, under, underWidth, to, alsoTo); break;
    case 1: blendCell<1>(over, under, underWidth, to, alsoTo); break;
    default: blendCell<2>(over, under, underWidth, to, alsoTo); break;
  }
}
