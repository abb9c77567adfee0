#include "game_text.h"

#include <cstdio>

namespace gametext {

namespace {

// Typing marks an editor puts in for the plain ones, drawn by the glyphs that look like
// them: the font draws "(" and ")" as curly double quotes, "'" as a closing quote, and
// the codes from 123 to 141 as an ellipsis (133 being the one no keyboard types).
char lookalike(char32_t c) {
  switch (c) {
    case 0x2018:  // left single quotation mark
    case 0x2019: return '\'';
    case 0x201C: return '(';
    case 0x201D: return ')';
    case 0x2013:  // en dash
    case 0x2014: return '-';
    case 0x2026: return '\x85';  // the ellipsis
    default: return 0;
  }
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character starting at `at`, and its length in bytes; 0 for a byte that does not
// begin a well-formed UTF-8 sequence (overlong forms and surrogates included).
std::size_t decode(std::string_view text, std::size_t at, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string describe(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  std::string shown;
  if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0)) {
    shown = "'";
    appendUtf8(shown, character);
    shown += "' ";
  }
  return shown + "(" + code + ")";
}

std::string fromUtf8(std::string_view utf8, std::vector<Refusal>& refusals) {
  std::string out;
  out.reserve(utf8.size());
  int line = 1, column = 1;
  std::size_t at = 0;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  while (at < utf8.size()) {
    char32_t c = 0;
    const std::size_t length = decode(utf8, at, c);
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[at]));
      refusals.push_back({line, column,
                          std::string("the byte ") + byte +
                              " is not UTF-8 (save the file as UTF-8 in your editor)"});
      ++at;
      ++column;
      continue;
    }
    at += length;
    if (c == '\n') {
      out += '\n';
      ++line;
      column = 1;
      continue;
    }
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
    } else if (const char plain = lookalike(c)) {
      out += plain;
    } else {
      refusals.push_back({line, column,
                          "the character " + describe(c) +
                              " has no letter in the game's font (it draws ASCII and Latin-1)"});
    }
    ++column;
  }
  return out;
}

bool usesLatin1(std::string_view bytes) {
  for (char b : bytes) {
    if (static_cast<unsigned char>(b) >= 0xA0) return true;
  }
  return false;
}

}  // namespace gametext
