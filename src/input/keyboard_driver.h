#pragma once

#include <array>
#include <cstdint>

#include "host/key_byte_sink.h"

class Host;

// The key-down table, fed byte by byte as the keyboard controller sends them.
class KeyboardDriver : public KeyByteSink {
 public:
  explicit KeyboardDriver(Host& host) : host_(host) {}

  void installKeyboard();
  void removeKeyboard();
  bool installed() const { return installed_; }

  // One byte from the keyboard: 0xE0 marks the next byte as an extended key, a byte
  // above 0x7F is a key coming up, any other a key going down (auto-repeat included).
  void receiveByte(std::uint8_t byte) override;

  bool isKeyDown(int key) const {
    if (key < 0 || key >= 256 || keyDown[key] == 0) return false;
    readDown_[key] = true;
    return true;
  }
  bool readDown(int key) const override { return key < 0 || key >= 256 || readDown_[key]; }

  std::array<std::uint8_t, 256> keyDown{};
  std::uint8_t extendedPrefix = 0;

 private:
  Host& host_;
  bool installed_ = false;
  // Set by a read that finds the key down; a key going down clears it.
  mutable std::array<bool, 256> readDown_{};
};
