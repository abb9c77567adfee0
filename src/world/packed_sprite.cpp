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
  if (sprite.lastRow >= 0) sprite.picture.assign(pixels, pixels + kSpritePixels);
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

namespace {

// Eight pixels at a time; the compiler's vector extension gives the machine's own vector
// instructions (or plain code where it has none).
using Lane = std::uint16_t __attribute__((vector_size(16)));

// Rows firstRow..lastRow of the sprite's picture over a target of `width` pixels at
// `at` (its top-left pixel): a pixel 0 keeps what the target has.
inline void blendPicture(const PackedSprite& sprite, Color16* at, int width) {
  const Color16* from = sprite.picture.data() + sprite.firstRow * kSpriteWidth;
  Color16* to = at + sprite.firstRow * width;
  for (int row = sprite.firstRow; row <= sprite.lastRow; ++row, from += kSpriteWidth, to += width) {
    Lane left, right, underLeft, underRight;
    std::memcpy(&left, from, sizeof left);
    std::memcpy(&right, from + 8, sizeof right);
    std::memcpy(&underLeft, to, sizeof underLeft);
    std::memcpy(&underRight, to + 8, sizeof underRight);
    left |= underLeft & reinterpret_cast<Lane>(left == 0);
    right |= underRight & reinterpret_cast<Lane>(right == 0);
    std::memcpy(to, &left, sizeof left);
    std::memcpy(to + 8, &right, sizeof right);
  }
}

}  // namespace

void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  if (sprite.words.empty()) return;  // never packed: nothing to draw
  Color16* at = target + y * 352 + x;
  if (!sprite.picture.empty()) {
    blendPicture(sprite, at, 352);
    return;
  }
  const std::int16_t* word = sprite.words.data();
  const int runs = *word++;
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
  Color16* at = backBuffer + y * 320 + x;
  if (!sprite.picture.empty()) {
    blendPicture(sprite, at, 320);
    return;
  }
  const std::int16_t* word = sprite.words.data();
  const int runs = *word++;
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
