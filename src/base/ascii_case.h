#pragma once

#include <string>
#include <string_view>

// Letter case the way DOS and the game's data see it: only a..z and A..Z have a case,
// whatever the locale says.
constexpr char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Same length and the same characters once a..z are made upper case.
bool equalsNoCase(std::string_view a, std::string_view b);

// Whether `text` ends with `tail`, without regard to letter case.
bool endsWithNoCase(std::string_view text, std::string_view tail);

// Orders by the upper-case form, byte by byte, a shorter prefix first.
bool lessNoCase(std::string_view a, std::string_view b);

std::string upperCopy(std::string_view text);
std::string lowerCopy(std::string_view text);
