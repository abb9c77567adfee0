/*
 * Turns 256 raw pixels into a PackedSprite: the words of its runs, plus the plain picture with its
 * first and last opaque rows. packedSize and packSprite walk the pixels in the same passes, one
 * counting and one writing, so a change to how runs break must be made in both. packInto sizes the
 * words with the first before the second fills them, as packSprite checks no bounds.
 */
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
        // With columns 0 to 14 opaque and 15 clear, the skip to the next row's first pixel is 1 +
        // 336 = 337.
        skip += kCanvasRowStep;
      }
    }
    words[w] = static_cast<std::int16_t>(skip);
    const int lengthAt = w + 1;
    w += 2;
    // Clear pixels at the end still write a skip and a length of 0 but count as no run, so a blank
    // sprite takes 3 words and has run count 0.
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
      // lastRow is still -1 only at the first opaque row, so firstRow is set once.
      if (sprite.lastRow < 0) sprite.firstRow = row;
      sprite.lastRow = row;
      break;
    }
  }
  sprite.picture.clear();
  if (sprite.lastRow >= 0) sprite.picture.assign(pixels);
}
