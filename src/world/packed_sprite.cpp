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

#if defined(__GNUC__) || defined(__clang__)

// Eight pixels at a time; the compiler's vector extension gives the machine's own vector
// instructions (or plain code where it has none).
using Lane = std::uint16_t __attribute__((vector_size(16)));

// One 16-pixel row of the picture over the target: a pixel 0 keeps what the target has.
inline void blendRow(const Color16* from, Color16* to) {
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

#else

// The same without the extension: a plain loop that compilers vectorize where they can.
inline void blendRow(const Color16* from, Color16* to) {
  for (int c = 0; c < kSpriteWidth; ++c) {
    const Color16 keep = from[c] == 0 ? Color16{0xFFFF} : Color16{0};
    to[c] = static_cast<Color16>(from[c] | (to[c] & keep));
  }
}

#endif

// Rows firstRow..lastRow of the sprite's picture over a target of `width` pixels at
// `at` (its top-left pixel). A sprite without opaque pixels has no rows to draw.
inline void blendPicture(const PackedSprite& sprite, Color16* at, int width) {
  if (sprite.picture.empty()) return;
  const Color16* from = sprite.picture.data() + sprite.firstRow * kSpriteWidth;
  Color16* to = at + sprite.firstRow * width;
  for (int row = sprite.firstRow; row <= sprite.lastRow; ++row, from += kSpriteWidth, to += width)
    blendRow(from, to);
}

}  // namespace

void drawPacked(const PackedSprite& sprite, Color16* target, int x, int y) {
  blendPicture(sprite, target + y * 352 + x, 352);
}

void drawPackedOnBackBuffer(const PackedSprite& sprite, Color16* backBuffer, int x, int y) {
  blendPicture(sprite, backBuffer + y * 320 + x, 320);
}
