#pragma once

#include <cstdint>
#include <string_view>

class GameFile;

// One token of a Brightquill text file: at most 255 characters, kept in place so that
// reading a script allocates nothing. The empty token stands for the end of the file
// (and for an empty quoted token, which cannot be told from it).
struct Token {
  static constexpr int kMaxLength = 255;

  char text[kMaxLength + 1] = {};
  int length = 0;

  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
  const char* c_str() const { return text; }
  bool empty() const { return length == 0; }
};

// Reads the next token from a file opened in text mode. A longer token is cut to 255
// characters, and a zero byte ends the token's text; the rest of it is read and dropped.
Token readToken(GameFile& file);

// Line numbers for the content tool, which says where a token stands; the game reads
// without them. `line` is the line the reader has reached, `tokenLine` where the last
// token began (both from 1).
struct TokenLines {
  int line = 1;
  int tokenLine = 1;
  // The column (from 0, tabs to the next multiple of 8) the reader has reached on its
  // line, and the one the last token began at: how far in the game maker indented it.
  int column = 0;
  int tokenColumn = 0;
  // How the last token was quoted: its opening character ('[' or '"', 0 for a plain
  // token) and the one that closed it (0 when the file ended first); and whether it was
  // longer than a token holds.
  char opener = 0;
  char closer = 0;
  bool cut = false;
};
Token readToken(GameFile& file, TokenLines* lines);

// The standard decimal conversion: leading blanks, a sign, digits up to the first other
// character; no digits give 0. Saturates at the limits of 64 bits.
std::int64_t tokenNumber(std::string_view token);
