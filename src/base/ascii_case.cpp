/*
 * Compares and converts text byte by byte through upperAscii and lowerAscii, so bytes other than
 * ASCII letters keep their value.
 */
#include "base/ascii_case.h"

#include <algorithm>

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  // The size test must come first: with a tail longer than the text the subtraction would wrap
  // around.
  return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool lessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = upperAscii(a[i]), y = upperAscii(b[i]);
    // Compared as unsigned, so bytes from 128 up sort after ASCII even where char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

std::string upperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperAscii(c);
  return out;
}

std::string lowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}
