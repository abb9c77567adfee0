#pragma once

#include <cstdint>

// The receiving end of the emulated keyboard controller: the host feeds it the bytes a
// PC keyboard would send (set-1 make and break codes, 0xE0 before the extended keys).
class KeyByteSink {
 public:
  virtual ~KeyByteSink() = default;
  virtual void receiveByte(std::uint8_t byte) = 0;
  // Whether the game has read the key (a key number) down since it last went down.
  virtual bool readDown(int /*key*/) const { return true; }
};
