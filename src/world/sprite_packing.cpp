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

}  // namespace

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
// A row is one vector where the machine has AVX2 (chosen as the program loads), two
// where it has only the x86-64 baseline. (Clang 14 names the clones' dispatcher apart
// from the function its callers call, so its builds, the fuzz targets', link without.)
#define BRIGHTQUILL_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BRIGHTQUILL_ROW_CLONES
#endif

BRIGHTQUILL_ROW_CLONES void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  blendPicture(sprite, target + y * screen::kCanvasWidth + x, screen::kCanvasWidth);
}

BRIGHTQUILL_ROW_CLONES void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer,
                                                   int x, int y) {
  blendPicture(sprite, backBuffer + y * screen::kWidth + x, screen::kWidth);
}

BRIGHTQUILL_ROW_CLONES void drawOver(const PackedSprite* lower, const PackedSprite* upper,
                                     const Color16* under, int underWidth, Color16* target, int x,
                                     int y) {
  const Rows first(lower);
  const Rows second(upper);
  Color16* to = target + y * screen::kCanvasWidth + x;
  for (int row = 0; row < kSpriteWidth; ++row, under += underWidth, to += screen::kCanvasWidth) {
    Row pixels;
    loadRow(pixels, under);
    if (first.has(row)) first.putRowOver(pixels, row);
    if (second.has(row)) second.putRowOver(pixels, row);
    storeRow(to, pixels);
  }
}
