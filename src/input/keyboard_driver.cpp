/*
 * Turns the keyboard's bytes into a table of held keys while installed as the host's key sink; an
 * extended key sits 128 places above its plain code.
 */
#include "input/keyboard_driver.h"

#include "host/host.h"

void KeyboardDriver::installKeyboard() {
  if (installed_) return;
  keyDown.fill(0);
  extendedPrefix = 0;
  host_.setKeySink(this);
  installed_ = true;
}

void KeyboardDriver::removeKeyboard() {
  if (installed_) host_.setKeySink(nullptr);
  installed_ = false;
}

void KeyboardDriver::receiveByte(std::uint8_t byte) {
  if (byte == 0xE0) {
    extendedPrefix = 128;
    return;
  }
  if (byte > 0x7F) {
    keyDown[(byte & 0x7F) + extendedPrefix] = 0;
  } else {
    const int key = byte + extendedPrefix;
    // Auto-repeat finds the key already down and leaves its read mark alone.
    if (keyDown[key] == 0) readDown_[key] = false;
    keyDown[key] = 1;
  }
  extendedPrefix = 0;
}
