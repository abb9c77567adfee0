/*
 * Turns each byte from 0x80 up into two, so 0xE9 becomes 0xC3 0xA9; ASCII passes through
 * unchanged.
 */
#include "base/latin1.h"

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    if (c < 0x80) {
      out += b;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
