/*
 * Keeps a byte of source bits per key and calls deliver_ only when that byte goes between zero and
 * nonzero, so overlapping sources make one press and one release.
 */
#include "host/sdl/key_sources.h"

namespace {

constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

}  // namespace

void KeySources::set(int key, std::uint8_t source, bool down) {
  if (key < 1 || key > 255) return;
  const bool wasHeld = held_[key] != 0;
  if (down) {
    held_[key] |= source;
  } else {
    held_[key] &= static_cast<std::uint8_t>(~source);
  }
  const bool held = held_[key] != 0;
  if (held != wasHeld) deliver_(key, held);
}

void KeySources::stickAxis(int negativeKey, int positiveKey, int value) {
  auto apply = [this](int key, int push) {
    if (key < 1 || key > 255) return;
    const bool held = (held_[key] & kPadStick) != 0;
    // Between the two thresholds nothing changes: a push of 17000 presses, 10000 keeps the key
    // held, 8000 releases it.
    if (!held && push > kStickPress) set(key, kPadStick, true);
    if (held && push < kStickRelease) set(key, kPadStick, false);
  };
  apply(negativeKey, -value);
  apply(positiveKey, value);
}

void KeySources::releaseAll(std::uint8_t sources) {
  for (int key = 1; key < 256; ++key) set(key, sources, false);
}
