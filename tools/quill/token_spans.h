#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The tokens of a Brightquill text file as the game reads them, each with where it stands
// in the file's bytes, so that a token can be replaced and the rest of the file (its
// comments, its layout) kept as the game maker wrote it.
struct TokenSpan {
  std::size_t begin = 0;  // the first byte of the token, its opening bracket or quote included
  std::size_t end = 0;    // past its last byte, its closing bracket or quote included
  int line = 1;           // where it begins, from 1
  char opener = 0;        // '[' or '"' for a quoted token, 0 for a plain one
  std::string text;       // the token as the game reads it (carriage returns dropped)
};

// Every token of the file, by the game's reading rules: blanks and "#" comments between
// tokens, "[" or a double quote opening a quoted token that "]" or a double quote closes,
// a carriage return dropped wherever it stands, byte 26 ending the file.
std::vector<TokenSpan> tokenSpans(std::string_view file);

// A token written so that the game reads `text` back: in brackets. False when it cannot
// be (a "]" or a double quote inside, which would close it).
bool quoteToken(std::string_view text, std::string& written);
