#include "world/packed_sprite.h"

#include <cstring>

namespace {

constexpr int kSpritePixels = 256;
constexpr int kSpriteWidth = 16;
constexpr int kCanvasRowStep = 352 - kSpriteWidth;  // from a sprite row's end to the next start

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
}

namespace {

// Copies one run's pixels (at most 16); the words hold the same 16 bits as the colours.
// Two fixed-size pieces that overlap in the middle cover every length of a size class
// without writing past the run, and compile to plain moves instead of a library call.
inline void copyRun(Color16* to, const std::int16_t* from, int length) {
  const std::size_t n = static_cast<std::size_t>(length);
  if (n >= 8) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 8, from + n - 8, 16);
  } else if (n >= 4) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 4, from + n - 4, 8);
  } else if (n >= 2) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 2, from + n - 2, 4);
  } else if (n == 1) {
    std::memcpy(to, from, 2);
  }
}

}  // namespace

void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  if (sprite.words.empty()) return;  // never packed: nothing to draw
  const std::int16_t* word = sprite.words.data();
  const int runs = *word++;
  Color16* at = target + y * 352 + x;
  for (int r = 0; r < runs; ++r) {
    at += word[0];
    const int length = word[1];
    copyRun(at, word + 2, length);
    at += length;
    word += 2 + length;
  }
}

void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y) {
  if (sprite.words.empty()) return;
  const std::int16_t* word = sprite.words.data();
  const int runs = *word++;
  Color16* at = backBuffer + y * 320 + x;
  for (int r = 0; r < runs; ++r) {
    int skip = word[0];
    // Every 352-pixel row step inside the skip becomes a 320-pixel one; a skip within
    // one row is at most 15 and stays as it is.
    if (skip > 300) skip -= (skip / kCanvasRowStep) * 32;
    at += skip;
    const int length = word[1];
    copyRun(at, word + 2, length);
    at += length;
    word += 2 + length;
  }
}
