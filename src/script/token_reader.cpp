/*
 * Cuts a text file into tokens at spaces, tabs and newlines, passing over comments, and converts
 * number tokens. Between calls the only state is the file's own position and, if given, the
 * caller's TokenLines, which must be the same object from the first read on for its counts to be
 * right.
 */
#include "script/token_reader.h"

#include <cstring>
#include <limits>

#include "host/game_file.h"

Token readToken(GameFile& file) { return readToken(file, nullptr); }

Token readToken(GameFile& file, TokenLines* lines) {
  auto next = [&file, lines]() {
    int ch = file.get();
    if (lines) {
      if (ch == '\n') {
        ++lines->line;
        lines->column = 0;
      } else if (ch == '\t') {
        // A tab moves to the next stop: from column 3 to 8, and from 8 to 16.
        lines->column = (lines->column / 8 + 1) * 8;
      } else if (ch >= 0) {
        ++lines->column;
      }
    }
    return ch;
  };
  Token token;
  int c;
  auto ended = [&token, lines]() {
    if (lines) {
      lines->tokenLine = lines->line;
      lines->opener = lines->closer = 0;
      lines->cut = false;
    }
    return token;
  };
  for (;;) {
    c = next();
    if (c < 0) return ended();
    if (c == ' ' || c == '\t' || c == '\n') continue;
    // A '#' opens a comment only where a token could begin; "a#b" is one plain token.
    if (c == '#') {
      do {
        c = next();
      } while (c >= 0 && c != '\n');
      if (c < 0) return ended();
      continue;
    }
    break;
  }
  if (lines) {
    lines->tokenLine = lines->line;
    // The first character is already counted, so a token at the very start of a line has column 1
    // here and is recorded as 0.
    lines->tokenColumn = lines->column - 1;
  }
  file.markTokenStart();
  // The game's strings end at their first zero byte, so a zero read inside a token ends
  // its text there (the rest of the token is still read and dropped); nothing after the
  // 255th character is kept.
  bool cut = false;
  bool tooLong = false;
  auto append = [&token, &cut, &tooLong](int ch) {
    if (ch == 0) cut = true;
    // This test comes before the length test, so characters dropped after a zero byte do not mark
    // the token as too long.
    if (cut) return;
    if (token.length >= Token::kMaxLength) {
      tooLong = true;
      return;
    }
    token.text[token.length++] = static_cast<char>(ch);
  };
  if (c == '[' || c == '"') {
    const char opener = static_cast<char>(c);
    for (;;) {
      c = next();
      // Either closing character ends either kind of opening, and it is consumed. Blanks, newlines
      // and '#' before it belong to the text.
      if (c < 0 || c == ']' || c == '"') break;
      append(c);
    }
    if (lines) {
      lines->opener = opener;
      lines->closer = c < 0 ? 0 : static_cast<char>(c);
    }
  } else {
    if (lines) lines->opener = lines->closer = 0;
    append(c);
    for (;;) {
      c = next();
      if (c < 0 || c == ' ' || c == '\n' || c == '\t') break;
      append(c);
    }
  }
  token.text[token.length] = '\0';
  if (lines) lines->cut = tooLong;
  return token;
}

std::int64_t tokenNumber(std::string_view token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  bool saturated = false;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    int digit = token[i] - '0';
    // Tested before multiplying, so value cannot overflow: at 922337203685477580 a next digit 7
    // still fits, and 8 saturates.
    if (value > (kLimit - digit) / 10) {
      // The flag has to stay set because value stops changing, and a smaller digit later on could
      // pass the test above.
      saturated = true;
    } else if (!saturated) {
      value = value * 10 + digit;
    }
  }
  if (saturated) return negative ? std::numeric_limits<std::int64_t>::min() : kLimit;
  return negative ? -value : value;
}
